#include "DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace korvane {

namespace {
QString &Override()
{
    static QString folder;
    return folder;
}
} // namespace

QString DataFolder()
{
    QString folder = Override();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Korvane");
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}

QString DataFile(const QString &name)
{
    return FindFileNoCase(DataFolder(), name);
}

void SetDataFolder(const QString &folder)
{
    Override() = folder;
}

QString FindFileNoCase(const QString &folder, const QString &name)
{
    const QString exact = folder + u'/' + name;
    if (QFileInfo::exists(exact))
        return exact;
    // Files may come from an installation on a case-insensitive file system.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + u'/' + entry;
    }
    return exact;
}

} // namespace korvane
