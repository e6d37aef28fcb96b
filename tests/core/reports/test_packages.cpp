// Import/export packages: the package file, the six item kinds carried from
// one installation to another, the question about existing items, and the
// packages that are refused.
#include "../nutrition/NutritionStores.h"
#include "../../support/PackageSamples.h"

#include "core/activity/SportsDB.h"
#include "core/reports/IE.h"
#include "core/reports/ImportExportModel.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/training/DrillDB.h"
#include "core/training/TrainDB.h"

#include <QDirIterator>

#include <cstdio>
#include <functional>
#include <iterator>
#include <map>

using namespace korvane;
using namespace korvane::test;

namespace {

/** An exercise in the in-memory dictionary only. */
TDrill *AddDrill(int32_t id, const QString &name, TDM kind)
{
    // Ownership passes to AddDrillToLists, and its result is returned; AddOneOfEach sets further
    // fields through that pointer after adding.
    auto drill = std::make_unique<TDrill>();
    drill->DID = id;
    drill->Name = name;
    drill->DrillTDM = kind;
    return AddDrillToLists(std::move(drill));
}

// Each test starts in installation "a" with the sample food tree. SwitchInstallation moves to a
// fresh data folder under the test folder, so a package written in one installation can be
// imported into another. Bench and Row are exercise identifiers shared by AddOneOfEach, the
// template and the checks.
class Packages : public NutritionStoreTest
{
protected:
    static constexpr int32_t Bench = 30;
    static constexpr int32_t Row = 31;

    void SetUp() override
    {
        NutritionStoreTest::SetUp();
        // PackageFile lies beside the installation folders, not inside one, so the package
        // survives every switch.
        SwitchInstallation(QStringLiteral("a"));
    }

    void TearDown() override
    {
        // Closes this fixture's stores before the base class tears down its own state.
        ReleaseEverything();
        NutritionStoreTest::TearDown();
    }

    static void ReleaseEverything() { samples::CloseStores(); }

    /** Another data folder with empty dictionaries and the sample food tree. */
    void SwitchInstallation(const QString &name)
    {
        // The previous folder's stores are closed before the data folder changes, so later loads
        // and saves reach only the new folder.
        ReleaseEverything();
        ASSERT_TRUE(QDir().mkpath(Path(name)));
        SetDataFolder(Path(name));
        InstallSampleTree();
    }

    // One package path is shared by the export and import steps of a test.
    QString PackageFile() const { return Path(QStringLiteral("share.KVP")); }

    /** One item of every kind in the current installation. */
    static void AddOneOfEach()
    {
        // Food, recipe and menu are saved to file and also pushed into the in-memory lists; the
        // export reads the lists, as the unsaved food exported in the password test shows.
        auto food = std::make_unique<TUserFood>(QStringLiteral("Oat bar"));
        food->Energy = 410;
        food->Proteins = 9;
        food->CategoryID = 0;
        food->ServingSize = 40;
        food->Weights = {TWeightItem(QStringLiteral("bar"), 1, 40)};
        SaveUserFood(*food);
        FoodTree()->UserFoodsCategory()->FList.push_back(std::move(food));

        std::vector<std::unique_ptr<TWFoodItem>> ingredients;
        // Ingredients and meal entries refer to foods of the sample tree, which every installation
        // installs, so they still resolve after import.
        ingredients.push_back(Grams(TreeFood(0, 1), 200));
        auto recipe = MakeRecipe(QStringLiteral("Banana mash"), 2, std::move(ingredients));
        SaveRecipe(*recipe);
        RecipesCategory()->FList.push_back(std::move(recipe));

        auto menu = std::make_unique<TDaysMeals>();
        menu->MenuName = QStringLiteral("Rest day");
        auto meal = std::make_unique<TMeal>(QStringLiteral("Breakfast"), 0.3);
        meal->WFL.push_back(Grams(TreeFood(1, 0), 250));
        menu->Meals.push_back(std::move(meal));
        SaveMenu(*menu);
        MenuList().push_back(std::move(menu));

        // Bench carries user fields and an image path that the import is expected not to keep; Row
        // has only a name and a kind.
        TDrill *bench = AddDrill(Bench, QStringLiteral("Bench Press"), tdmWeight);
        bench->UD1 = QStringLiteral("Chest day");
        bench->URLImage = QStringLiteral("/home/alex/bench.png");
        bench->Instructions = QStringLiteral("Lower to the chest.");
        AddDrill(Row, QStringLiteral("Row"), tdmWeight);

        auto sport = std::make_unique<TSport>();
        sport->Activity = QStringLiteral("Rowing, moderate");
        sport->METValue = 7;
        sport->DefaultPeriod = 30;
        sport->Save();
        SportsList().push_back(std::move(sport));

        // The template uses Bench twice and also 77, which no exercise has, so the checks can tell
        // deduplication from an unresolved reference.
        samples::SaveSampleTemplate(QStringLiteral("Push day"), {Bench, Row, Bench, int32_t(77)});
    }

    /** Exports every item of every kind into the package. */
    void ExportEverything(const QString &password = QString())
    {
        TImportExportModel model;
        // Opening a path with no file yet creates the package; an empty password leaves it
        // unprotected.
        ASSERT_EQ(model.OpenPackage(PackageFile(), password), psOpen);
        // The listing check below shows the resulting order: food, recipe, menu, the two
        // exercises, sport, template.
        samples::ExportEveryKind(model);
        model.ClosePackage();
    }

    // Answer callback for imports where no existing item should match: any question fails the test
    // and is answered no.
    static TImportExportModel::TAskExisting Never()
    {
        return [](const QString &question) {
            ADD_FAILURE() << "asked " << question.toStdString();
            return iaNo;
        };
    }

    // Names of the template's exercises in set order; an identifier with no exercise shows as its
    // number, so a dangling reference stays visible in the comparison.
    static QStringList TemplateDrillNames(const TWorkout &w)
    {
        QStringList names;
        for (int i = 0; i < w.LineCount(); ++i) {
            const TDrill *drill = FindDrill(w.SetAt(i)->WDrillID);
            names << (drill ? drill->Name : QString::number(w.SetAt(i)->WDrillID));
        }
        return names;
    }
};

TEST_F(Packages, EveryKindTravelsToAnotherInstallation)
{
    AddOneOfEach();
    // XML of each item is taken before export, to compare with what the second installation later
    // reads back from its own files.
    const auto foodXml = UserFoodToXML(*static_cast<TUserFood *>(FoodTree()->UserFoodsCategory()->FList[0].get()));
    const auto recipeXml = FoodToXML(*RecipesCategory()->FList[0], QStringLiteral("Food"));
    const auto menuXml = FoodLogToXML(*MenuList()[0]);
    const auto sportXml = SportsList()[0]->ToXML();
    ExportEverything();

    // The package lists the six items with their kinds, in export order.
    TImportExportModel reader;
    ASSERT_EQ(reader.OpenPackage(PackageFile(), QString()), psOpen);
    QStringList listed;
    // Name|Type pairs make the kind part of the comparison.
    for (const TIERow &row : reader.PackageRows())
        listed << row.Name + u'|' + row.Type;
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Oat bar|Food Item"), QStringLiteral("Banana mash|Recipe"),
                                   QStringLiteral("Rest day|Daily Menu"), QStringLiteral("Bench Press|Exercise"),
                                   QStringLiteral("Row|Exercise"), QStringLiteral("Rowing, moderate|Sport, Activity"),
                                   QStringLiteral("Push day|Workout Template")}));
    reader.PackageTab = 4; // "Exercises"
    EXPECT_EQ(reader.PackageRows().size(), 2);
    // The filter ignores surrounding spaces and case: "  bench  " still finds "Bench Press".
    reader.PackageFilter = QStringLiteral("  bench  ");
    ASSERT_EQ(reader.PackageRows().size(), 1);
    // Index is the position in the whole package, not in the filtered list: Bench Press is the
    // fourth item, so index 3.
    EXPECT_EQ(reader.PackageRows()[0].Index, 3);
    reader.ClosePackage();

    // Installation b starts without user items or exercises, so every item must be created.
    SwitchInstallation(QStringLiteral("b"));
    TImportExportModel model;
    ASSERT_EQ(model.OpenPackage(PackageFile(), QString()), psOpen);
    QList<int> all;
    for (const TIERow &row : model.PackageRows())
        all.append(row.Index);
    // The template's exercises come along once each: 7 items plus none extra.
    const auto result = model.Import(all, Never());
    EXPECT_EQ(result.Imported, 7);
    EXPECT_EQ(result.Message(), QStringLiteral("7 item(s) imported successfully"));
    EXPECT_TRUE(result.UnreadableMessage().isEmpty());
    model.ClosePackage();

    // Read back from the second installation's files.
    ReleaseEverything();
    InstallSampleTree();
    // After ReleaseEverything emptied the lists, this reloads the stores from installation b's
    // data folder, so the checks below see the files rather than what the import kept in memory.
    samples::LoadStores();
    ASSERT_EQ(FoodTree()->UserFoodsCategory()->FList.size(), 1u);
    // Comparing serialized XML checks every stored field at once.
    EXPECT_EQ(*UserFoodToXML(*static_cast<TUserFood *>(FoodTree()->UserFoodsCategory()->FList[0].get())), *foodXml);
    ASSERT_EQ(RecipesCategory()->FList.size(), 1u);
    EXPECT_EQ(*FoodToXML(*RecipesCategory()->FList[0], QStringLiteral("Food")), *recipeXml);
    ASSERT_EQ(MenuList().size(), 1u);
    EXPECT_EQ(*FoodLogToXML(*MenuList()[0]), *menuXml);
    ASSERT_EQ(SportsList().size(), 1u);
    EXPECT_EQ(*SportsList()[0]->ToXML(), *sportXml);

    // Exercises: the user's own values and the image path stay behind; the
    // template's copies were not added a second time.
    ASSERT_EQ(ActiveDrills().size(), 2u);
    const TDrill &bench = *ActiveDrills()[0];
    EXPECT_EQ(bench.Name, QStringLiteral("Bench Press"));
    EXPECT_EQ(bench.Instructions, QStringLiteral("Lower to the chest."));
    EXPECT_TRUE(bench.UD1.isEmpty());
    EXPECT_TRUE(bench.URLImage.isEmpty());
    ASSERT_EQ(Templates().size(), 1u);
    EXPECT_EQ(Templates()[0].Name, QStringLiteral("Push day"));
    EXPECT_TRUE(Templates()[0].IsTemplate());
    // 77 had no exercise in installation a either, so it stays a bare number; the other three
    // resolve to the imported exercises.
    EXPECT_EQ(TemplateDrillNames(Templates()[0]), (QStringList{QStringLiteral("Bench Press"), QStringLiteral("Row"),
                                                               QStringLiteral("Bench Press"), QStringLiteral("77")}));
}

TEST_F(Packages, TemplateImportRelinksAndReactivatesExercises)
{
    AddOneOfEach();
    {
        TImportExportModel model;
        ASSERT_EQ(model.OpenPackage(PackageFile(), QString()), psOpen);
        model.ExportKind = 5;
        EXPECT_EQ(model.Export({0}), QStringLiteral("1 item(s) exported successfully"));
        // The exercises travel with their identifiers negated, once each, in order of first use.
        const XMLNode &item = *model.Package()->Items().at(0).Node;
        const XMLNode *drills = item.FindNode(u"IED");
        ASSERT_TRUE(drills);
        ASSERT_EQ(drills->Children.size(), 2u);
        // Bench (30) is written as -30 and Row (31) as -31; Bench appears once though the template
        // uses it twice, and 77, having no exercise, is not listed.
        EXPECT_EQ(drills->Children[0]->GetAttrI(u"ID"), -Bench);
        EXPECT_EQ(drills->Children[1]->GetAttrI(u"ID"), -Row);
    }

    SwitchInstallation(QStringLiteral("b"));
    // Here "bench press " exists only as a deleted exercise, "Row" not at all,
    // and an unrelated exercise holds Row's identifier of the other installation.
    TDrill deleted;
    // Lower case and a trailing space: the relink to this record below shows that names are
    // matched ignoring case and surrounding spaces.
    deleted.Name = QStringLiteral("bench press ");
    deleted.DrillTDM = tdmWeight;
    deleted.Deleted = true;
    SaveDrill(deleted);
    AddDrillToLists(std::make_unique<TDrill>(deleted));
    TDrill other;
    // Plank takes identifier 31, Row's identifier in installation a, so relinking by identifier
    // alone would pick the wrong exercise.
    other.DID = Row;
    other.Name = QStringLiteral("Plank");
    other.DrillTDM = tdmTime;
    SaveDrill(other);
    AddDrillToLists(std::make_unique<TDrill>(other));

    TImportExportModel model;
    ASSERT_EQ(model.OpenPackage(PackageFile(), QString()), psOpen);
    model.PackageTab = 6; // "Workouts"
    // Only the template row is selected; the exercises it needs come from its IED list.
    EXPECT_EQ(model.Import({0}, Never()).Imported, 1);

    // The deleted exercise was reused, not copied: it is active again under its own identifier.
    const TDrill *bench = FindDrill(deleted.DID);
    ASSERT_TRUE(bench);
    EXPECT_FALSE(bench->Deleted);
    EXPECT_TRUE(DeletedDrills().empty());
    // Three active exercises: the revived bench press, Plank, and a newly created Row.
    ASSERT_EQ(ActiveDrills().size(), 3u);
    ASSERT_EQ(Templates().size(), 1u);
    const TWorkout &t = Templates()[0];
    EXPECT_EQ(t.SetAt(0)->WDrillID, deleted.DID);
    EXPECT_EQ(t.SetAt(2)->WDrillID, deleted.DID);
    // Row gets a fresh identifier, since 31 belongs to Plank here.
    EXPECT_NE(t.SetAt(1)->WDrillID, Row);
    EXPECT_EQ(FindDrill(t.SetAt(1)->WDrillID)->Name, QStringLiteral("Row"));
    EXPECT_EQ(t.SetAt(3)->WDrillID, 77); // not carried: kept as it was

    // The reactivation is on file.
    model.ClosePackage();
    // Reloading the exercise dictionary from file shows that the undeletion was saved and not only
    // changed in memory.
    FreeDrillDB();
    LoadDrillDB();
    ASSERT_TRUE(FindDrill(deleted.DID));
    EXPECT_FALSE(FindDrill(deleted.DID)->Deleted);
}

TEST_F(Packages, ExistingItemsAreImportedOnlyWhenTheAnswerSaysSo)
{
    // An existing food "Oat bar"; it is renamed to " oat BAR " after the export, so every question
    // below depends on matching that ignores case and spaces.
    auto food = std::make_unique<TUserFood>(QStringLiteral("Oat bar"));
    SaveUserFood(*food);
    FoodTree()->UserFoodsCategory()->FList.push_back(std::move(food));
    {
        // The same food exported twice, then one that is new there.
        TImportExportModel model;
        ASSERT_EQ(model.OpenPackage(PackageFile(), QString()), psOpen);
        // Exporting index 0 twice gives two package items of the same name.
        EXPECT_EQ(model.Export({0, 0}), QStringLiteral("2 item(s) exported successfully"));
        // An empty selection writes nothing and returns this text.
        EXPECT_EQ(model.Export({}), QStringLiteral("No items Exported"));
        // Renamed in memory only, so the third package item is "Rice cake", which the receiving
        // list does not hold and which needs no question.
        FoodTree()->UserFoodsCategory()->FList[0]->Name = QStringLiteral("Rice cake");
        model.Export({0});
        FoodTree()->UserFoodsCategory()->FList[0]->Name = QStringLiteral(" oat BAR ");
    }

    // answers are used in order, and any question beyond them is answered no; questions and
    // imported are the expected counts for package items 0, 1 and 2.
    struct Case
    {
        const char *name;
        std::vector<TImportAnswer> answers;
        int questions;
        int imported;
    };
    // Traced for "no to all": item 0 asks and is refused, item 1 is refused without asking, Rice
    // cake needs no question, giving one question and one import. "Yes to all" asks once and
    // imports all three.
    const Case cases[] = {
        {"yes then no", {iaYes, iaNo}, 2, 2},
        {"no to all", {iaNoToAll}, 1, 1},
        {"yes to all", {iaYesToAll}, 1, 3},
        {"no then yes", {iaNo, iaYes}, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The food list as it was: only " oat BAR ".
        FoodTree()->UserFoodsCategory()->FList.resize(1);
        TImportExportModel model;
        ASSERT_EQ(model.OpenPackage(PackageFile(), QString()), psOpen);
        QStringList asked;
        auto answers = c.answers;
        // Takes one scripted answer per question and records the question text.
        const auto result = model.Import({0, 1, 2}, [&](const QString &question) {
            asked << question;
            if (answers.empty())
                return iaNo;
            const TImportAnswer a = answers.front();
            answers.erase(answers.begin());
            return a;
        });
        EXPECT_EQ(asked.size(), c.questions);
        // In every case the first question names the item as exported, "Oat bar", not the existing
        // " oat BAR ".
        EXPECT_EQ(asked.value(0),
                  QStringLiteral("Import Item \"Oat bar\" already exists. Do you want to import it now?"));
        EXPECT_EQ(result.Imported, c.imported);
        // Nothing is replaced: the old food stays and imports come after it.
        EXPECT_EQ(FoodTree()->UserFoodsCategory()->FList.size(), size_t(1 + c.imported));
        EXPECT_EQ(FoodTree()->UserFoodsCategory()->FList[0]->Name, QStringLiteral(" oat BAR "));
    }

    // The "Recipes" tab lets no food in.
    TImportExportModel model;
    ASSERT_EQ(model.OpenPackage(PackageFile(), QString()), psOpen);
    // The selected indices still point at the food items, but tab 2 filters them out.
    model.PackageTab = 2;
    const auto none = model.Import({0, 1, 2}, Never());
    EXPECT_EQ(none.Imported, 0);
    EXPECT_EQ(none.Message(), QStringLiteral("No items imported"));
}

TEST_F(Packages, NewPackagesPasswordsAndDeletedItems)
{
    // A new package closed at once: the database header and the header record only.
    {
        // The package is closed and written when the TPackage leaves this block.
        TPackage package(PackageFile());
        EXPECT_EQ(package.OpenPackage(QStringLiteral("s3cret")), psOpen);
        EXPECT_TRUE(package.HasPassword());
    }
    {
        // Read directly as a record database: the single record is the header, stored under the
        // fixed header key and date.
        XMLDB db(PackageFile(), PackageSubSign);
        ASSERT_EQ(db.XMList().size(), 1u);
        const XMLNode *header = db.Load(PackageHeaderID, DataPassString(), PackageHeaderDate);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->Name, QStringLiteral("IEKVP"));
        EXPECT_EQ(header->GetAttrI(u"REQ"), 1);
        // The password is kept as plain attribute text of the header record.
        EXPECT_EQ(header->GetAttrS(u"PASS"), QStringLiteral("s3cret"));
    }

    TImportExportModel model;
    // The password is compared exactly.
    EXPECT_EQ(model.OpenPackage(PackageFile(), QString()), psBadPassword);
    EXPECT_EQ(model.RetryPassword(QStringLiteral("S3cret")), psBadPassword);
    // Until the password is accepted, no rows are listed.
    EXPECT_TRUE(model.PackageRows().isEmpty());
    EXPECT_EQ(model.RetryPassword(QStringLiteral("s3cret")), psOpen);
    // Once open, the model works normally, and an empty export still changes nothing.
    EXPECT_EQ(model.Export({}), QStringLiteral("No items Exported"));

    auto food = std::make_unique<TUserFood>(QStringLiteral("Oat bar"));
    FoodTree()->UserFoodsCategory()->FList.push_back(std::move(food));
    // Three items of the same food; deleting package items 0 and 2 keeps the middle one, whose
    // record ID must survive the reopening.
    model.Export({0, 0, 0});
    model.DeleteItems({0, 2});
    ASSERT_EQ(model.PackageRows().size(), 1);
    const int32_t kept = model.Package()->Items()[0].ID;
    // A blank password removes it.
    model.SetPassword(QStringLiteral("   "));
    model.ClosePackage();

    EXPECT_EQ(model.OpenPackage(PackageFile(), QString()), psOpen);
    ASSERT_EQ(model.Package()->Items().size(), 1u);
    EXPECT_EQ(model.Package()->Items()[0].ID, kept);
    EXPECT_FALSE(model.Package()->HasPassword());
    EXPECT_EQ(model.PackageRows()[0].Name, QStringLiteral("Oat bar"));
}

TEST_F(Packages, WrongAndNewerPackagesAreRefused)
{
    // Without an open package, Export returns this fixed instruction text instead of exporting.
    EXPECT_EQ(TImportExportModel().Export({}), TImportExportModel::NoPackageText());
    EXPECT_EQ(
        TImportExportModel::NoPackageText(),
        QStringLiteral("You need to create a new import/export file, or open an existing one before exporting items!"));

    // Not a record database, and a record database of another kind.
    TUserFood stored(QStringLiteral("Oat bar"));
    SaveUserFood(stored);
    // A text file long enough to hold a header but with no record-database structure, so opening
    // it throws.
    WriteFile(Path(QStringLiteral("text.KVP")), "just some text, long enough to have a header");
    TImportExportModel model;
    EXPECT_THROW(model.OpenPackage(Path(QStringLiteral("text.KVP")), QString()), EXMLIOError);
    EXPECT_FALSE(model.HasPackage());
    // A real record database made with another sub-sign than PackageSubSign is refused with an
    // exception too, and no package is left open.
    EXPECT_THROW(model.OpenPackage(UserFoodsFile(), QString()), EXMLIOError);
    EXPECT_FALSE(model.HasPackage());

    // Packages of the right kind whose header is wrong.
    struct Case
    {
        const char *name;
        const char *element;
        const char *req; // none: no "REQ"
        TPackageState state;
    };
    // Each file has the right sub-sign and one item record, and only the header differs: a REQ
    // above 1 asks for a newer reader, while a missing REQ, another element name or no header
    // record at all make the file unreadable.
    const Case cases[] = {
        {"later format level", "IEKVP", "2", psNeedsNewer},
        {"no REQ", "IEKVP", nullptr, psUnreadable},
        {"another header", "Header", "1", psUnreadable},
        {"no header", nullptr, nullptr, psUnreadable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Path(QString::fromLatin1(c.name) + QStringLiteral(".KVP"));
        {
            XMLDB db(file, PackageSubSign);
            if (c.element) {
                auto header = std::make_unique<XMLNode>(QString::fromLatin1(c.element));
                if (c.req)
                    header->AddAttr(QStringLiteral("REQ"), QString::fromLatin1(c.req));
                db.Save(std::move(header), PackageHeaderID, DataPassString(), PackageHeaderDate);
            }
            // The item goes under key 20 with date 0, as in the item records of the later cases.
            db.Save(std::make_unique<XMLNode>(QStringLiteral("UFood")), 20, DataPassString(), 0);
            db.Commit();
        }
        EXPECT_EQ(model.OpenPackage(file, QString()), c.state);
        EXPECT_FALSE(model.HasPackage()); // closed again
    }

    // An item record that cannot be read.
    {
        TPackage package(PackageFile());
        ASSERT_EQ(package.OpenPackage(QString()), psOpen);
        auto item = std::make_unique<XMLNode>(QStringLiteral("Sport"));
        item->AddAttr(QStringLiteral("Activity"), QStringLiteral("Rowing, moderate"));
        package.AddPackageItem(std::move(item));
    }
    // Flipping the byte five from the end damages the last record, the item, and the whole package
    // is then refused as unreadable.
    FlipByte(PackageFile(), QFileInfo(PackageFile()).size() - 5);
    EXPECT_EQ(model.OpenPackage(PackageFile(), QString()), psUnreadable);
    EXPECT_FALSE(model.HasPackage());

    // A readable record that is no valid item is left out of the import and counted.
    {
        // A Sport node without Activity is stored intact and opens, but the import cannot build a
        // sport from it.
        TPackage package(Path(QStringLiteral("damaged.KVP")));
        ASSERT_EQ(package.OpenPackage(QString()), psOpen);
        package.AddPackageItem(std::make_unique<XMLNode>(QStringLiteral("Sport"))); // no "Activity"
    }
    ASSERT_EQ(model.OpenPackage(Path(QStringLiteral("damaged.KVP")), QString()), psOpen);
    const auto result = model.Import({0}, Never());
    EXPECT_EQ(result.Imported, 0);
    // It is counted as unreadable rather than imported, and no sport is created.
    EXPECT_EQ(result.Unreadable, 1);
    EXPECT_EQ(result.UnreadableMessage(),
              QStringLiteral("1 item(s) of the file could not be read and were not imported."));
    EXPECT_TRUE(SportsList().empty());
}

} // namespace

namespace {

/** Every file below @p folder but the data folder @p data, with its bytes. */
std::map<QString, QByteArray> OutsideTheData(const QString &folder, const QString &data = QStringLiteral("a"))
{
    // Maps each relative path to its bytes, to "folder", or to "link " plus the target, so any
    // file, folder or link outside the data folder that is added, changed or removed makes two
    // snapshots differ.
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Strips the folder and its slash: "/t/a/UA.DAT" under "/t" becomes "a/UA.DAT".
        const QString rel = it.next().mid(folder.size() + 1);
        // The data folder and everything below it are skipped; a sibling such as "ab" is kept,
        // because the prefix check includes the slash.
        if (rel != data && !rel.startsWith(data + u'/'))
            files[rel] = it.fileInfo().isSymLink() ? "link " + it.fileInfo().symLinkTarget().toUtf8()
                         : it.fileInfo().isDir()   ? QByteArray("folder")
                                                   : ReadFile(it.filePath());
    }
    return files;
}

// Minimal items of three kinds carrying the given name, used to write package records directly.
std::unique_ptr<XMLNode> FoodNamed(const QString &name)
{
    TUserFood food(name);
    food.Energy = 100;
    return UserFoodToXML(food);
}

std::unique_ptr<XMLNode> SportNamed(const QString &name)
{
    TSport sport;
    sport.Activity = name;
    sport.METValue = 4;
    return sport.ToXML();
}

std::unique_ptr<XMLNode> DrillNamed(const QString &name)
{
    TDrill drill;
    drill.Name = name;
    drill.DrillTDM = tdmWeight;
    return DrillToXML(drill);
}

} // namespace

// Hostile packages: names that look like paths, duplicates, unknown kinds,
// damaged records. Whatever they hold becomes records of the installation's
// own files or nothing: no other file is written, and what was imported
// reads back as it was imported.
TEST_F(Packages, HostilePackagesWriteOnlyTheirItemsIntoTheStores)
{
    // A name of 70000 characters for the over-long case.
    const QString longName(70000, u'x');
    struct Case
    {
        const char *name;
        std::function<void(XMLDB &)> records; // besides the header
        std::function<void(const QString &)> damage;
        int opens; // -1: refused with an error, 0: psUnreadable, 1: psOpen
        int imported;
        int unreadable;
        QStringList names; // of the imported items, read back
    };
    // Stores a node under record key id with date 0.
    const auto put = [](XMLDB &db, int32_t id, std::unique_ptr<XMLNode> node) {
        db.Save(std::move(node), id, DataPassString(), 0);
    };
    // For "the same record key twice", saving key 20 again after a commit leaves one readable
    // record, the later one, so a single import named "second" is expected.
    const Case cases[] = {
        {"names like paths", [&](XMLDB &db) {
             put(db, 20, FoodNamed(QStringLiteral("../../../etc/passwd")));
             put(db, 21, SportNamed(QStringLiteral("/tmp/korvane-sport")));
             put(db, 22, DrillNamed(QStringLiteral("..\\..\\Windows\\system.ini")));
         }, {}, 1, 3, 0,
         {QStringLiteral("../../../etc/passwd"), QStringLiteral("/tmp/korvane-sport"), QStringLiteral("..\\..\\Windows\\system.ini")}},
        {"a NUL in a name", [&](XMLDB &db) { put(db, 20, FoodNamed(QStringLiteral("oat\u0000bar"))); }, {}, 1, 1, 0,
         {QStringLiteral("oat\u0000bar")}},
        {"empty and blank names", [&](XMLDB &db) {
             put(db, 20, FoodNamed(QString()));
             put(db, 21, SportNamed(QStringLiteral("   ")));
         }, {}, 1, 2, 0, {QString(), QStringLiteral("   ")}},
        {"an over-long name", [&](XMLDB &db) { put(db, 20, FoodNamed(longName)); }, {}, 1, 1, 0, {longName}},
        {"the same name twice", [&](XMLDB &db) {
             put(db, 20, FoodNamed(QStringLiteral("Oat bar")));
             put(db, 21, FoodNamed(QStringLiteral("oat BAR ")));
         }, {}, 1, 2, 0, {QStringLiteral("Oat bar"), QStringLiteral("oat BAR ")}},
        {"the same record key twice", [&](XMLDB &db) {
             put(db, 20, FoodNamed(QStringLiteral("first")));
             db.Commit();
             put(db, 20, FoodNamed(QStringLiteral("second")));
         }, {}, 1, 1, 0, {QStringLiteral("second")}},
        {"an unknown kind", [&](XMLDB &db) {
             auto virus = std::make_unique<XMLNode>(QStringLiteral("Virus"));
             virus->AddAttr(QStringLiteral("Name"), QStringLiteral("payload"));
             put(db, 20, std::move(virus));
         }, {}, 1, 0, 0, {}},
        {"a template carrying an exercise of another kind", [&](XMLDB &db) {
             auto item = std::make_unique<XMLNode>(QStringLiteral("IEW"));
             TWorkout w;
             w.Name = QStringLiteral("Push day");
             item->AddNode(w.CopyToXML());
             // An IED list whose only child is an unknown element: the whole item counts as
             // unreadable, and not even the template is stored.
             item->AddNode(QStringLiteral("IED"))->AddNode(QStringLiteral("Virus"));
             put(db, 20, std::move(item));
         }, {}, 1, 0, 1, {}},
        {"a record running past the end", [&](XMLDB &db) { put(db, 20, FoodNamed(QStringLiteral("cut"))); },
         [](const QString &file) { WriteFile(file, ReadFile(file).chopped(7)); }, -1, 0, 0, {}},
        {"a bad CRC", [&](XMLDB &db) { put(db, 20, FoodNamed(QStringLiteral("flipped"))); },
         [](const QString &file) { FlipByte(file, QFileInfo(file).size() - 3); }, 0, 0, 0, {}},
    };
    // Numbers each case's data folder: case1, case2 and so on.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString data = QStringLiteral("case%1").arg(++n);
        // A fresh installation per case, so a case cannot read back what an earlier case wrote.
        SwitchInstallation(data);
        const QString file = Path(QString::fromLatin1(c.name) + QStringLiteral(".KVP"));
        {
            // TPackage creates the file with its header; it is then closed and reopened as a bare
            // record database so that records of any shape can be written.
            TPackage package(file);
            ASSERT_EQ(package.OpenPackage(QString()), psOpen);
            package.Close();
            XMLDB db(file, PackageSubSign);
            c.records(db);
            db.Commit();
        }
        if (c.damage)
            c.damage(file);
        // Snapshot of everything outside this case's data folder, taken after the package is
        // complete; the package file itself is included, so the import must leave it unchanged
        // too.
        const auto outside = OutsideTheData(Folder(), data);

        TImportExportModel model;
        // Cases that throw on open end here, with nothing imported or read back.
        if (c.opens < 0) {
            EXPECT_THROW(model.OpenPackage(file, QString()), EXMLIOError);
            continue;
        }
        const TPackageState state = model.OpenPackage(file, QString());
        ASSERT_EQ(state, c.opens ? psOpen : psUnreadable);
        if (state == psOpen) {
            QList<int> all;
            for (const TIERow &row : model.PackageRows())
                all.append(row.Index);
            // Every question is answered yes to all, so name matching cannot hold any item back.
            const auto result = model.Import(all, [](const QString &) { return iaYesToAll; });
            EXPECT_EQ(result.Imported, c.imported);
            EXPECT_EQ(result.Unreadable, c.unreadable);
            model.ClosePackage();
        }
        // No file outside the data folder was created, changed or removed.
        EXPECT_EQ(OutsideTheData(Folder(), data), outside);
        // Every file in the data folder must be one of the installation's store files; a name
        // taken from an item must never have become a file.
        for (const QString &name : QDir(Path(data)).entryList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_TRUE(QStringList({QStringLiteral("UA.DAT"), QStringLiteral("SAA.DAT"), QStringLiteral("GDDB.DAT"),
                                     QStringLiteral("PWTD.DAT"), QStringLiteral("FM.DAT"), QStringLiteral("RBOX.DAT")})
                            .contains(name))
                << name.toStdString();

        // Read back from the files.
        ReleaseEverything();
        // The stores are reloaded from the data folder, so the names below are what the import
        // wrote to file.
        InstallSampleTree();
        LoadUserFoods(*FoodTree()->UserFoodsCategory());
        LoadSports();
        LoadDrillDB();
        LoadTemplates();
        QStringList names;
        for (const auto &food : FoodTree()->UserFoodsCategory()->FList)
            names << food->Name;
        for (const auto &sport : SportsList())
            names << sport->Activity;
        for (const auto &drill : ActiveDrills())
            names << drill->Name;
        // The order is foods, then sports, then exercises, matching how each case lists its names.
        EXPECT_EQ(names, c.names);
        // No case stores a template: the only template case is counted unreadable.
        EXPECT_TRUE(Templates().empty());
    }
    // Prints the number of cases for a summary line.
    std::printf("FIGURES crafted packages cases=%zu\n", std::size(cases));
}

// A store file of the data folder that is a link: the import never writes
// through it to the file it points to.
TEST_F(Packages, LinksPlantedInTheDataFolderLeadNoByteOutsideIt)
{
    {
        TPackage package(PackageFile());
        ASSERT_EQ(package.OpenPackage(QString()), psOpen);
        package.AddPackageItem(FoodNamed(QStringLiteral("Oat bar")));
        package.AddPackageItem(SportNamed(QStringLiteral("Rowing")));
    }
    // An activity file elsewhere, and a sentinel that is no record database.
    const QString elsewhere = Path(QStringLiteral("elsewhere"));
    // A folder outside installation a, holding a real sports store and a plain file.
    QDir().mkpath(elsewhere);
    {
        XMLDB sports(elsewhere + QStringLiteral("/SAA.DAT"), SportsDBSubSign);
        sports.Save(SportNamed(QStringLiteral("Walking")), 20, DataPassString(), 0);
        sports.Commit();
    }
    WriteFile(elsewhere + QStringLiteral("/sentinel"), "not a record database");
    ReleaseEverything();
    // Installation a's sports store becomes a link to the outside store.
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/SAA.DAT"), Path(QStringLiteral("a/SAA.DAT"))));
    // This snapshot includes the outside folder; only installation a itself is left out.
    const auto outside = OutsideTheData(Folder());

    {
        TImportExportModel model;
        ASSERT_EQ(model.OpenPackage(PackageFile(), QString()), psOpen);
        // Both items are imported even though the sports store was a link.
        EXPECT_EQ(model.Import({0, 1}, Never()).Imported, 2);
    }
    EXPECT_EQ(OutsideTheData(Folder()), outside);
    // A regular file now stands in the data folder where the link was, and the outside store keeps
    // its bytes, so the new sport went only into installation a.
    EXPECT_FALSE(QFileInfo(Path(QStringLiteral("a/SAA.DAT"))).isSymLink());

    // A link to a file that is no record database: the import fails and writes nothing there.
    ReleaseEverything();
    // Removes UA.DAT so that a link can take its name.
    QFile::remove(Path(QStringLiteral("a/UA.DAT")));
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/sentinel"), Path(QStringLiteral("a/UA.DAT"))));
    const auto before = OutsideTheData(Folder());
    TImportExportModel model;
    ASSERT_EQ(model.OpenPackage(PackageFile(), QString()), psOpen);
    // The link target is no record database, so opening the store fails and the import throws.
    EXPECT_THROW(model.Import({0, 1}, Never()), EXMLIOError);
    EXPECT_EQ(OutsideTheData(Folder()), before);
    std::printf("FIGURES crafted packagelinks planted=2\n");
}
