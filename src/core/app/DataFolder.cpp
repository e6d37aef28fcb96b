#include "DataFolder.h"

#include <QDir>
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
    return DataFolder() + u'/' + name;
}

void SetDataFolder(const QString &folder)
{
    Override() = folder;
}

} // namespace korvane
