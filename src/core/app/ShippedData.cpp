#include "ShippedData.h"

#include "DataFolder.h"

#include "BuildConfig.h"

#include "core/storage/FileIO.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace korvane {

QStringList ShippedDataFiles()
{
    return {QStringLiteral("foods.dat"), QStringLiteral("SAA.DAT"), QStringLiteral("GDDB.DAT"),
            QStringLiteral("rs.dat"), QStringLiteral("Help.dat")};
}

QStringList ShippedDataFolders()
{
    QStringList candidates;
    // The build tree mirrors an installation: its shipped folder is
    // share/korvane beside the program's folder there too.
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/korvane");
    candidates << QStringLiteral(KORVANE_SHIPPED_DATA_INSTALL_DIR) << QStringLiteral(KORVANE_SHIPPED_DATA_BUILD_DIR);

    QStringList folders;
    for (const QString &candidate : std::as_const(candidates)) {
        const QFileInfo info(candidate);
        if (!info.isDir())
            continue;
        const QString folder = info.canonicalFilePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QStringList InstallShippedData(const QStringList &sourceFolders)
{
    const QString target = DataFolder();
    QStringList installed;
    for (const QString &name : ShippedDataFiles()) {
        if (QFileInfo::exists(FindFileNoCase(target, name)))
            continue;
        for (const QString &folder : sourceFolders) {
            const QString source = FindFileNoCase(folder, name);
            if (!QFileInfo(source).isFile())
                continue;
            // Written through a temporary file and renamed, so an interrupted
            // copy never leaves a partial file that would then count as present.
            ReplaceFileSafely(target + u'/' + name, ReadWholeFile(source));
            installed << name;
            break;
        }
    }
    return installed;
}

} // namespace korvane
