// The package opener and the import: a package either is refused or its
// items become new records of the installation's own files, every one of
// which reads back; nothing else is written and nothing outside the data
// folder changes.

#include "FuzzSupport.h"

#include "../support/PackageSamples.h"

#include "core/reports/ImportExportModel.h"
#include "core/storage/VarConsts.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <dirent.h>

using namespace korvane;
using namespace korvane::samples;

namespace {
QString g_root;
QString g_data;
QString g_package;
QString g_canary;

/** The files an import may write: the stores of the six item kinds. */
const QStringList &StoreFiles()
{
    static const QStringList files = {QStringLiteral("UA.DAT"),   QStringLiteral("RBOX.DAT"), QStringLiteral("FM.DAT"),
                                      QStringLiteral("GDDB.DAT"), QStringLiteral("SAA.DAT"),  QStringLiteral("PWTD.DAT")};

    return files;
}

/** Every list of the stores empty and every store closed, its file gone. */
void Clear()
{
    CloseUserFoodsStore();
    CloseRecipeBox();
    CloseMenuStore();
    CloseSportsDB();
    CloseDrillDB();
    CloseTemplateDB();
    FreeLists();
    for (const QString &name : StoreFiles())
        QFile::remove(g_data + u'/' + name);
}

/** The names in a folder, sorted (readdir: no allocation per name beyond the list). */
std::vector<std::string> Listing(const QString &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/** What the import added to the lists reads back from the files. */
void CheckReadBack(int imported)
{
    const size_t foods = FoodTree()->UserFoodsCategory()->FList.size();
    const size_t recipes = RecipesCategory()->FList.size();
    const size_t menus = MenuList().size();
    const size_t drills = ActiveDrills().size() + DeletedDrills().size();
    const size_t sports = SportsList().size();
    const size_t templates = Templates().size();
    FreeLists();
    try {
        LoadStores();
    } catch (const EKorvaneError &e) {
        fuzz::Violation("import", QStringLiteral("an imported item cannot be read back: %1").arg(e.detail()));
    }
    if (FoodTree()->UserFoodsCategory()->FList.size() != foods || RecipesCategory()->FList.size() != recipes
        || MenuList().size() != menus || ActiveDrills().size() + DeletedDrills().size() != drills
        || SportsList().size() != sports || Templates().size() != templates)
        fuzz::Violation("import", QStringLiteral("the files do not hold the %1 imported items").arg(imported));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_root = fuzz::Scratch() + QStringLiteral("/root");
    g_data = g_root + QStringLiteral("/data");
    g_package = g_root + QStringLiteral("/in/P.KVP");
    g_canary = g_root + QStringLiteral("/canary.dat");
    QDir().mkpath(g_data);
    QDir().mkpath(g_root + QStringLiteral("/in"));
    fuzz::WriteInput(g_canary, reinterpret_cast<const uint8_t *>("canary"), 6);
    UseDataFolder(g_data);
    Clear();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize, unsigned int seed)
{
    return fuzz::MutateDatabaseRecord(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WriteInput(g_package, data, size);
    static const std::vector<std::string> root = Listing(g_root);
    static const std::vector<std::string> in = {"P.KVP"};

    int imported = 0;
    bool ran = false;
    {
        TImportExportModel model;
        TPackageState state = psUnreadable;
        try {
            state = model.OpenPackage(g_package, QString());
        } catch (const EXMLIOError &) {
        } catch (const EInvalidXMLFile &) {
        }
        if (state == psOpen) {
            for (int tab = 0; tab <= IEKindCount; ++tab) {
                model.PackageTab = tab;
                (void)model.PackageRows();
            }
            model.PackageTab = 0;
            QList<int> all;
            for (const TIERow &row : model.PackageRows())
                all.append(row.Index);
            if (!all.isEmpty()) {
                all.append(int(model.Package()->Items().size())); // a position past the end is left out
                ran = true;
                try {
                    imported = model.Import(all, [](const QString &) { return iaYesToAll; }).Imported;
                } catch (const EKorvaneError &e) {
                    fuzz::Violation("import",
                                    QStringLiteral("the import of a package that opened failed: %1").arg(e.detail()));
                }
            }
            model.ClosePackage();
        }
    }

    if (ran)
        CheckReadBack(imported);
    for (const std::string &name : Listing(g_data)) {
        if (!ran || !StoreFiles().contains(QString::fromStdString(name)))
            fuzz::Violation("sink", QStringLiteral("the import wrote %1").arg(QString::fromStdString(name)));
    }
    if (Listing(g_root) != root || Listing(g_root + QStringLiteral("/in")) != in || Read(g_canary) != "canary")
        fuzz::Violation("sink", QStringLiteral("a path outside the data folder changed"));
    // Everything freed again: a run that keeps memory looks like a leak to libFuzzer, which then runs it twice.
    Clear();
    return 0;
}
