/*
 * Tests the exercise dictionary store: loading a file written record by record, creating the
 * standard classifications it lacks, the storage and exchange XML forms of an exercise, and
 * saving, deleting and restoring. They also cover the in-memory name check, filters and sort.
 * DrillDBTest writes raw records through XMLDB under the dictionary's file name, sub-signature and
 * pass string, so LoadDrillDB reads them as it would records another installation saved. Tests
 * that need only the in-memory lists add exercises with AddDrill and never touch the file. The
 * last test is compiled only when a shipped dictionary path is defined.
 */
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"
#include "core/training/DrillDB.h"

#include "TrainingTestSupport.h"

#include <QFile>

using namespace korvane;
using korvane::test::TrainingTest;

namespace {

class DrillDBTest : public TrainingTest
{
protected:
    /** Writes records straight into the dictionary file, as another installation could have. */
    void WriteRecords(const std::vector<std::pair<int32_t, std::unique_ptr<XMLNode>>> &records)
    {
        // The same file name and sub-signature the loader uses, with Commit writing the records
        // before any load reads them.
        XMLDB db(DrillDBFileName(), DrillDBSubSign);
        for (const auto &[id, node] : records)
            db.Save(node->Clone(), id, DataPassString(), 0);
        db.Commit();
    }

    // Only name and measurement kind, in storage form; a load gives the exercise its ID from the
    // record ID.
    static std::unique_ptr<XMLNode> DrillNode(const QString &name, TDM kind)
    {
        TDrill d;
        d.Name = name;
        d.DrillTDM = kind;
        return DrillToXML(d);
    }

    // Names of the active exercises in list order, so a comparison checks order as well as
    // content.
    static QStringList ActiveNames()
    {
        QStringList names;
        for (const auto &d : ActiveDrills())
            names.append(d->Name);
        return names;
    }
};

// The file holds three exercises, one marked deleted, and only the equipment classification, so
// the loader must create the six other standard ones.
TEST_F(DrillDBTest, LoadingCreatesTheMissingStandardClassifications)
{
    std::vector<std::pair<int32_t, std::unique_ptr<XMLNode>>> records;
    records.emplace_back(40, DrillNode(QStringLiteral("squat"), tdmWeight));
    records.emplace_back(41, DrillNode(QStringLiteral("Bench Press"), tdmWeight));
    auto deleted = DrillNode(QStringLiteral("Old Curl"), tdmWeight);
    deleted->AddAttr(QStringLiteral("Deleted"), QStringLiteral("yes")); // any value marks it
    records.emplace_back(42, std::move(deleted));
    // Saved under its own classification ID with a name unlike the standard one, which the load
    // must keep.
    TDClass equipment{dcEquipment, QStringLiteral("Gear"), {QStringLiteral("Barbell")}};
    records.emplace_back(dcEquipment, DClassToXML(equipment));
    WriteRecords(records);

    LoadDrillDB();
    EXPECT_FALSE(DrillDBOpen()); // opened for the load only

    QList<int32_t> order;
    for (const auto &c : DClassList())
        order.append(c->CID);
    // The whole ID list is compared, fixing both which classifications exist and their order after
    // the load.
    EXPECT_EQ(order, (QList<int32_t>{13, 11, 12, 14, 15, 16, 17}));
    EXPECT_EQ(FindDClass(dcEquipment)->Name, QStringLiteral("Gear"));
    EXPECT_EQ(FindDClass(dcMuscles)->Name, QStringLiteral("Target Muscles"));
    EXPECT_EQ(FindDClass(dcMovementType)->Name, QStringLiteral("Movement Type"));
    EXPECT_EQ(FindDClass(dcUser3)->Name, QStringLiteral("User Defined #3"));
    EXPECT_TRUE(FindDClass(dcUser3)->SubS.isEmpty());

    // The active list comes back sorted by name rather than in record order, and without the
    // deleted exercise.
    EXPECT_EQ(ActiveNames(), (QStringList{QStringLiteral("Bench Press"), QStringLiteral("squat")}));
    ASSERT_EQ(DeletedDrills().size(), 1u);
    EXPECT_EQ(DeletedDrills()[0]->DID, 42);
    // A deleted exercise stays resolvable by ID with its name.
    EXPECT_TRUE(FindDrill(42)->Deleted);
    EXPECT_EQ(FindDrill(42)->Name, QStringLiteral("Old Curl"));
    EXPECT_EQ(FindDrill(41)->DID, 41);
    EXPECT_EQ(FindDrill(99), nullptr);

    // The created classifications were written: a second load finds all seven in file order.
    FreeDrillDB();
    // FreeDrillDB empties memory, so this load reads the file alone; seven classifications show
    // that the created ones were written.
    LoadDrillDB();
    order.clear();
    for (const auto &c : DClassList())
        order.append(c->CID);
    EXPECT_EQ(order.size(), 7);
    EXPECT_TRUE(order.contains(dcUser4));
}

TEST_F(DrillDBTest, AMissingFileIsCreatedWithTheStandardClassifications)
{
    // With no file at all, loading creates it holding the seven standard classifications and no
    // exercises.
    LoadDrillDB();
    EXPECT_TRUE(QFile::exists(DrillDBFileName()));
    EXPECT_EQ(DClassList().size(), 7u);
    EXPECT_TRUE(ActiveDrills().empty());
}

TEST_F(DrillDBTest, UnreadableRecordIsAnInvalidFile)
{
    std::vector<std::pair<int32_t, std::unique_ptr<XMLNode>>> records;
    auto bad = DrillNode(QStringLiteral("Broken"), tdmWeight);
    // A measurement kind the loader does not accept; the load throws EInvalidXMLFile and leaves
    // the database closed.
    bad->FindAttr(u"TDM")->Value = QStringLiteral("9");
    records.emplace_back(50, std::move(bad));
    WriteRecords(records);
    EXPECT_THROW(LoadDrillDB(), EInvalidXMLFile);
    EXPECT_FALSE(DrillDBOpen());
}

TEST_F(DrillDBTest, StorageAndExchangeForms)
{
    TDrill d;
    d.DID = 77;
    d.Name = QStringLiteral("Dumbbell Curl");
    d.ShorterName = QStringLiteral("DB Curl");
    d.Muscles = QStringLiteral("Biceps, Forearms");
    d.Equipment = QStringLiteral("Dumbbell");
    d.TOM = QStringLiteral("Isolation");
    d.DrillTDM = tdmWeight;
    d.Lat = tlUnilateral;
    d.Instructions = QStringLiteral("Curl.\nSlowly.");
    d.UD1 = QStringLiteral("a");
    d.UD4 = QStringLiteral("d");

    std::unique_ptr<XMLNode> x = DrillToXML(d);
    QStringList keys;
    for (const XMLAttr &a : x->Attrs)
        keys.append(a.Key);
    // The keys come in a fixed order, and UDTwo and UDThree are written although those fields are
    // empty.
    EXPECT_EQ(keys.join(u','), QStringLiteral("Name,ShortName,Muscles,Equipment,TOM,TDM,LAT,Instructions,"
                                              "UDOne,UDTwo,UDThree,UDFour"));
    // Measurement kind and laterality are stored as numbers.
    EXPECT_EQ(x->GetAttrS(u"TDM"), QStringLiteral("1"));
    EXPECT_EQ(x->GetAttrS(u"LAT"), QStringLiteral("1"));

    d.URLImage = QStringLiteral("/pictures/curl.png");
    d.Deleted = true;
    x = DrillToXML(d);
    // An image path and the deleted mark add exactly two attributes to the twelve above.
    EXPECT_EQ(x->Attrs.size(), 14);
    EXPECT_EQ(x->GetAttrS(u"UImg"), d.URLImage);
    ASSERT_NE(x->FindAttr(u"Deleted"), nullptr);
    // Deleted is written with an empty value; its presence alone marks the exercise.
    EXPECT_TRUE(x->GetAttrS(u"Deleted").isEmpty());

    TDrill back;
    DrillFromXML(*x, back);
    // After the ID is put back, the round trip gives an equal exercise.
    EXPECT_EQ(back.DID, -1); // the record ID holds it
    back.DID = d.DID;
    EXPECT_EQ(back, d);

    // The exchange form leads with the ID and omits image path and deleted mark, so an import
    // keeps ID 77 but has no image and is not deleted.
    const std::unique_ptr<XMLNode> e = DrillToExportXML(d);
    EXPECT_EQ(e->Attrs.first().Key, QStringLiteral("ID"));
    EXPECT_EQ(e->FindAttr(u"UImg"), nullptr);
    EXPECT_EQ(e->FindAttr(u"Deleted"), nullptr);
    TDrill imported;
    DrillFromExportXML(*e, imported);
    EXPECT_EQ(imported.DID, 77);
    EXPECT_EQ(imported.Name, d.Name);
    EXPECT_TRUE(imported.URLImage.isEmpty());
    EXPECT_FALSE(imported.Deleted);

    // The copy loses its ID, so saving it makes a new record, and keeps the other fields.
    const TDrill copy = d.CopyAsNew();
    EXPECT_EQ(copy.DID, -1);
    EXPECT_EQ(copy.Instructions, d.Instructions);
}

TEST_F(DrillDBTest, SavingGivesNewExercisesAnIdAndKeepsIt)
{
    LoadDrillDB();
    TDrill d;
    d.Name = QStringLiteral("Front Squat");
    d.DrillTDM = tdmWeight;
    // An exercise without an ID is given one in [FirstDrillID, LastDrillID); a second save keeps
    // it and updates the same record.
    SaveDrill(d);
    EXPECT_GE(d.DID, FirstDrillID);
    EXPECT_LT(d.DID, LastDrillID);
    const int32_t id = d.DID;
    d.Instructions = QStringLiteral("Elbows up");
    SaveDrill(d);
    EXPECT_EQ(d.DID, id);

    TDClass muscles = *FindDClass(dcMuscles);
    muscles.SubS = {QStringLiteral("Quadriceps"), QStringLiteral("Glutes")};
    SaveDClass(muscles);
    TDClass noID;
    // A classification without an ID is refused with EInternalError.
    EXPECT_THROW(SaveDClass(noID), EInternalError);

    FreeDrillDB();
    LoadDrillDB();
    // One exercise with the new instructions shows that the second save replaced the record
    // instead of adding one.
    ASSERT_EQ(ActiveDrills().size(), 1u);
    EXPECT_EQ(ActiveDrills()[0]->DID, id);
    EXPECT_EQ(ActiveDrills()[0]->Instructions, QStringLiteral("Elbows up"));
    EXPECT_EQ(FindDClass(dcMuscles)->SubS, muscles.SubS);

    // Deleting keeps it in the file and resolvable by ID; restoring brings it back.
    DeleteDrill(id);
    // Deletion removes the exercise from the active list at once, before any reload.
    EXPECT_TRUE(ActiveDrills().empty());
    FreeDrillDB();
    LoadDrillDB();
    ASSERT_NE(FindDrill(id), nullptr);
    EXPECT_TRUE(FindDrill(id)->Deleted);
    // Restoring clears the mark in the file, so the reload lists it as active again.
    RestoreDrill(id);
    FreeDrillDB();
    LoadDrillDB();
    ASSERT_EQ(ActiveDrills().size(), 1u);
    EXPECT_FALSE(ActiveDrills()[0]->Deleted);
}

TEST_F(DrillDBTest, DuplicateNamesIgnoreSpacesAndLetterCase)
{
    // Stored without a space; names are compared with spaces removed and case folded, so "Bench
    // Press" matches.
    AddDrill(30, QStringLiteral("benchpress"), tdmWeight);
    AddDrill(31, QStringLiteral("Squat"), tdmWeight);
    auto old = std::make_unique<TDrill>();
    old->DID = 32;
    old->Name = QStringLiteral("Old Press");
    old->Deleted = true;
    // Added directly with the deleted mark, so it lands in the deleted list.
    AddDrillToLists(std::move(old));

    EXPECT_TRUE(DrillNameExists(QStringLiteral("Bench Press"), -1));
    // The second argument is the ID of the exercise being edited; 31 is Squat, so the match still
    // counts.
    EXPECT_TRUE(DrillNameExists(QStringLiteral("  BENCH  press "), 31));
    EXPECT_FALSE(DrillNameExists(QStringLiteral("Bench Press"), 30)); // renaming itself
    EXPECT_FALSE(DrillNameExists(QStringLiteral("Bench Presses"), -1));
    EXPECT_FALSE(DrillNameExists(QStringLiteral("Old Press"), -1)); // deleted ones do not count
}

TEST_F(DrillDBTest, FiltersMatchEveryWordOfEveryField)
{
    TDrill *bench = AddDrill(30, QStringLiteral("Bench Press"), tdmWeight, tlBilateral, QStringLiteral("BP"));
    bench->Muscles = QStringLiteral("Chest, Triceps");
    bench->Equipment = QStringLiteral("Barbell");
    TDrill *curl = AddDrill(31, QStringLiteral("Barbell Curl"), tdmWeight);
    curl->Muscles = QStringLiteral("Biceps");
    curl->Equipment = QStringLiteral("Barbell");
    curl->UD2 = QStringLiteral("Arms day");
    AddDrill(32, QStringLiteral("Plank"), tdmTime);

    TDrillFilters f;
    // Empty filters keep every exercise; the result holds indexes into the active list, in list
    // order.
    EXPECT_EQ(FilterDrills(f), (QList<int>{0, 1, 2}));
    f.Name = QStringLiteral("press bench");
    // Words may come in any order, and each must match.
    EXPECT_EQ(FilterDrills(f), (QList<int>{0}));
    f.Name = QStringLiteral("bp");
    EXPECT_EQ(FilterDrills(f), (QList<int>{0})); // shorter name
    f.Name.clear();
    f.Equipment = QStringLiteral("barbell");
    EXPECT_EQ(FilterDrills(f), (QList<int>{0, 1}));
    // A partial word matches, and with the equipment filter still set both filters must hold,
    // leaving only the bench press.
    f.Muscles = QStringLiteral("tri");
    EXPECT_EQ(FilterDrills(f), (QList<int>{0}));
    f.Muscles.clear();
    f.UD2 = QStringLiteral("arms");
    EXPECT_EQ(FilterDrills(f), (QList<int>{1}));
    f.UD2 = QStringLiteral("legs");
    // No exercise matches, so the list is empty.
    EXPECT_TRUE(FilterDrills(f).isEmpty());
}

TEST_F(DrillDBTest, SortingIgnoresLetterCase)
{
    AddDrill(30, QStringLiteral("squat"), tdmWeight);
    AddDrill(31, QStringLiteral("Bench Press"), tdmWeight);
    AddDrill(32, QStringLiteral("barbell Curl"), tdmWeight);
    // AddDrill leaves the list unsorted; with case ignored, "barbell Curl" comes before "Bench
    // Press", while plain character codes would put the capital B first.
    SortDrills();
    EXPECT_EQ(ActiveNames(),
              (QStringList{QStringLiteral("barbell Curl"), QStringLiteral("Bench Press"), QStringLiteral("squat")}));
}

#ifdef KORVANE_SHIPPED_GDDB
TEST_F(DrillDBTest, ShippedDictionaryLoads)
{
    // The shipped file replaces the test folder's dictionary for this load only.
    OpenDrillDB(QStringLiteral(KORVANE_SHIPPED_GDDB));
    LoadDrillDB();
    CloseDrillDB();

    EXPECT_GE(ActiveDrills().size(), 150u);
    EXPECT_TRUE(DeletedDrills().empty());
    EXPECT_EQ(DClassList().size(), 7u);
    const TDClass *muscles = FindDClass(dcMuscles);
    ASSERT_NE(muscles, nullptr);
    EXPECT_EQ(muscles->Name, QStringLiteral("Target Muscles"));
    EXPECT_TRUE(muscles->SubS.contains(QStringLiteral("Quadriceps")));
    EXPECT_FALSE(FindDClass(dcEquipment)->SubS.isEmpty());
    EXPECT_FALSE(FindDClass(dcMovementType)->SubS.isEmpty());
    EXPECT_EQ(FindDClass(dcUser1)->Name, QStringLiteral("User Defined #1"));

    // Counts exercises per measurement kind; the array is sized by TDMCount so any kind can be
    // indexed.
    int kinds[TDMCount] = {};
    int unilateral = 0;
    for (const auto &d : ActiveDrills()) {
        ++kinds[d->DrillTDM];
        unilateral += d->Lat == tlUnilateral ? 1 : 0;
        EXPECT_FALSE(d->Name.isEmpty());
        // With its own ID excluded, no other exercise shares the name under the space and case
        // rules.
        EXPECT_FALSE(DrillNameExists(d->Name, d->DID)) << d->Name.toStdString();
        // Muscles are stored joined by comma and space, and each part must be a value of the
        // muscles classification.
        for (const QString &m : d->Muscles.split(QStringLiteral(", ")))
            EXPECT_TRUE(muscles->SubS.contains(m)) << d->Name.toStdString();
        EXPECT_TRUE(FindDClass(dcEquipment)->SubS.contains(d->Equipment)) << d->Name.toStdString();
        EXPECT_TRUE(FindDClass(dcMovementType)->SubS.contains(d->TOM)) << d->Name.toStdString();
    }
    EXPECT_EQ(kinds[tdmNone], 0);
    // Every kind from weight to distance is used by at least one exercise.
    for (int k = tdmWeight; k <= tdmDistance; ++k)
        EXPECT_GT(kinds[k], 0) << "measurement kind " << k;
    EXPECT_GT(unilateral, 0);
    // The loaded list is in CompareTextAscii order.
    for (size_t i = 1; i < ActiveDrills().size(); ++i)
        EXPECT_LE(CompareTextAscii(ActiveDrills()[i - 1]->Name, ActiveDrills()[i]->Name), 0);

    TDrillFilters f;
    f.Name = QStringLiteral("press bench");
    EXPECT_FALSE(FilterDrills(f).isEmpty());
}
#endif

} // namespace
