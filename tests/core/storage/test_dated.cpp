/*
 * Tests dated records. TDBFManager names one period file per four-month span, and TDatedRecords
 * keeps, per kind, a day-sorted list of TDBC holders built from those files' headers. The index
 * creates, finds and deletes records by calendar day and writes them with CommitAll. A test-only
 * kind, TNoteStat, stores one text attribute, and SetUp registers its factory under two kinds. The
 * last tests cover unknown kinds, the global logged-in index and a period file with a wrong kind
 * tag.
 */
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLUtil.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <random>

using namespace korvane;

namespace {

/** A dated record kind for these tests only. */
class TNoteStat : public TDBD
{
public:
    void CopyFromXML(const XMLNode &X) override { Text = X.GetAttrS(u"T"); }
    std::unique_ptr<XMLNode> CopyToXML() const override
    {
        auto x = std::make_unique<XMLNode>(QStringLiteral("Note"));
        x->AddAttr(QStringLiteral("T"), Text);
        return x;
    }
    QString Text;
};

constexpr int32_t NoteKind = 111;
constexpr int32_t OtherKind = 117;

// Whole day numbers mark midnight and fractions the time of day: 0.4375 of a day is 10.5 hours,
// which is 10:30.
double Day(int y, int m, int d)
{
    return DateToDayNumber(QDate(y, m, d));
}

class DatedFiles : public korvane::test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // Registering in SetUp gives every test factories for both kinds; no other kind is
        // registered here.
        RegisterDatedKind(NoteKind, [] { return std::unique_ptr<TDBD>(std::make_unique<TNoteStat>()); });
        RegisterDatedKind(OtherKind, [] { return std::unique_ptr<TDBD>(std::make_unique<TNoteStat>()); });
    }

    void Put(TDatedRecords &index, int32_t kind, double day, const QString &text)
    {
        // GetDatedRecord returns the existing holder for that kind and day or creates one. The
        // text is written to its period file by CommitAll.
        TDBC *holder = index.GetDatedRecord(kind, day);
        TDatedRecords::As<TNoteStat>(holder)->Text = text;
        holder->Save();
    }
    QString Get(TDatedRecords &index, int32_t kind, double day)
    {
        auto *note = TDatedRecords::As<TNoteStat>(index.FindDatedRecord(kind, day));
        return note ? note->Text : QStringLiteral("<none>");
    }
};

} // namespace

TEST(DatedNaming, PeriodSuffixes)
{
    // The suffix is the period digit followed by the year: 1 for January to April, 2 for May to
    // August, 3 for September to December. So 1 September 2014 gives 32014, and small day numbers
    // such as 20 and 119 fall in the first 1900 period.
    EXPECT_EQ(TDBFManager::GetSuffix(Day(2015, 3, 3)), QStringLiteral("12015"));
    EXPECT_EQ(TDBFManager::GetSuffix(Day(2015, 4, 30)), QStringLiteral("12015"));
    EXPECT_EQ(TDBFManager::GetSuffix(Day(2015, 5, 1)), QStringLiteral("22015"));
    EXPECT_EQ(TDBFManager::GetSuffix(Day(2015, 8, 31) + 0.99), QStringLiteral("22015"));
    EXPECT_EQ(TDBFManager::GetSuffix(Day(2014, 9, 1)), QStringLiteral("32014"));
    EXPECT_EQ(TDBFManager::GetSuffix(Day(2015, 12, 31)), QStringLiteral("32015"));
    EXPECT_EQ(TDBFManager::GetSuffix(20), QStringLiteral("11900")); // small numeric keys
    EXPECT_EQ(TDBFManager::GetSuffix(119), QStringLiteral("11900"));
    // MatchSuffix looks at the file name only, so a folder named 12015 does not match.
    EXPECT_TRUE(TDBFManager::MatchSuffix(QStringLiteral("/x/PS12015.dat"), QStringLiteral("12015")));
    EXPECT_FALSE(TDBFManager::MatchSuffix(QStringLiteral("/12015/PS22015.dat"), QStringLiteral("12015")));
    EXPECT_EQ(DayNumberToDate(Day(2015, 3, 3) + 0.4375), QDate(2015, 3, 3));
    EXPECT_EQ(DayNumberToTime(Day(2015, 3, 3) + 0.4375), QTime(10, 30));
}

TEST_F(DatedFiles, RecordsLandInTheirPeriodFiles)
{
    {
        TDatedRecords index(Folder());
        EXPECT_TRUE(index.List(NoteKind).empty());
        Put(index, NoteKind, Day(2015, 4, 30), QStringLiteral("april"));
        Put(index, NoteKind, Day(2015, 5, 1), QStringLiteral("may"));
        Put(index, NoteKind, Day(2015, 12, 31), QStringLiteral("december"));
        // Period files exist (header only) as soon as a day of theirs is added.
        EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("PS12015.dat"))));
        index.CommitAll();
    }
    // Three days in three periods give three files, each named PS plus its suffix. The May file
    // holds one record whose header carries the kind and the day.
    const QStringList files = QDir(Folder()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{QStringLiteral("PS12015.dat"), QStringLiteral("PS22015.dat"),
                                  QStringLiteral("PS32015.dat")}));
    XMLDB db(Path(QStringLiteral("PS22015.dat")), PeriodFileSubSign);
    ASSERT_EQ(db.XMList().size(), 1u);
    EXPECT_EQ(db.XMList()[0]->hXMLID, NoteKind);
    EXPECT_EQ(db.XMList()[0]->hXMLDate, Day(2015, 5, 1));
}

TEST_F(DatedFiles, LookupsByCalendarDay)
{
    TDatedRecords index(Folder());
    Put(index, NoteKind, Day(2016, 2, 2) + 0.4375, QStringLiteral("morning")); // 10:30
    // Lookups ignore the time of day. Offsets of 0 and 0.9 past midnight reach the same holder,
    // its IDDate is midnight, and the list holds one entry.
    TDBC *first = index.GetDatedRecord(NoteKind, Day(2016, 2, 2));
    TDBC *second = index.GetDatedRecord(NoteKind, Day(2016, 2, 2) + 0.9);
    EXPECT_EQ(first, second);
    EXPECT_EQ(index.List(NoteKind).size(), 1u);
    EXPECT_EQ(first->IDDate, Day(2016, 2, 2));
    EXPECT_EQ(Get(index, NoteKind, Day(2016, 2, 2)), QStringLiteral("morning"));
    EXPECT_EQ(index.FindDatedRecord(OtherKind, Day(2016, 2, 2)), nullptr);
    EXPECT_EQ(index.FindDatedRecord(NoteKind, Day(2016, 2, 3)), nullptr);
    EXPECT_EQ(index.FindDatedRecord(99, Day(2016, 2, 2)), nullptr);
    // Kind 125 has no factory, so creating it yields nullptr and GetDatedRecord throws. Finding an
    // unregistered kind, by contrast, just returns nullptr.
    EXPECT_EQ(CreateDatedRecord(125), nullptr);
    EXPECT_THROW(index.GetDatedRecord(125, Day(2016, 2, 2)), EInternalError);
    index.CommitAll();
}

TEST_F(DatedFiles, IndexIsBuiltFromHeadersAndSearchMatchesAScan)
{
    std::mt19937 random(7);
    std::vector<double> days;
    {
        TDatedRecords index(Folder());
        // The 400 random days over a 3000-day span may repeat. The strictly rising list checked
        // below shows that a repeated day reuses its holder.
        for (int i = 0; i < 400; ++i) {
            const double day = Day(2010, 1, 1) + double(random() % 3000);
            Put(index, NoteKind, day, QString::number(day));
            days.push_back(day);
        }
        index.CommitAll();
    }
    TDatedRecords index(Folder());
    const auto &list = index.List(NoteKind);
    for (size_t i = 1; i < list.size(); ++i) {
        EXPECT_LT(list[i - 1]->IDDate, list[i]->IDDate);
        EXPECT_EQ(list[i]->DBData, nullptr); // nothing read at login
    }
    // The probes run past both ends of the span, at midday, and each day must be found exactly
    // when it was added.
    for (double probe = Day(2009, 12, 25); probe < Day(2018, 3, 1); probe += 1) {
        const bool present = std::find(days.begin(), days.end(), probe) != days.end();
        TDBC *found = index.FindDatedRecord(NoteKind, probe + 0.5);
        ASSERT_EQ(found != nullptr, present) << probe;
        if (found) {
            EXPECT_EQ(found->IDDate, probe);
        }
    }
    // A holder left unread at login loads its text on demand.
    EXPECT_EQ(Get(index, NoteKind, days[17]), QString::number(days[17]));
}

TEST_F(DatedFiles, DeletedDaysAreGoneAfterReopening)
{
    {
        TDatedRecords index(Folder());
        Put(index, NoteKind, Day(2015, 6, 1), QStringLiteral("a"));
        Put(index, NoteKind, Day(2015, 6, 2), QStringLiteral("b"));
        index.CommitAll();
        // A delete at 06:00 removes the whole day. Deleting a day with no record throws nothing.
        index.DeleteDatedRecord(NoteKind, Day(2015, 6, 1) + 0.25);
        EXPECT_EQ(index.FindDatedRecord(NoteKind, Day(2015, 6, 1)), nullptr);
        index.DeleteDatedRecord(NoteKind, Day(2015, 6, 9)); // nothing there
        index.CommitAll();
    }
    TDatedRecords index(Folder());
    EXPECT_EQ(index.FindDatedRecord(NoteKind, Day(2015, 6, 1)), nullptr);
    EXPECT_EQ(Get(index, NoteKind, Day(2015, 6, 2)), QStringLiteral("b"));
}

TEST_F(DatedFiles, UnknownKindsAreIndexedButNeverLoadedAndSurviveCommits)
{
    {
        XMLDB db(Path(QStringLiteral("ps12015.DAT")), PeriodFileSubSign); // any letter case
        auto x = std::make_unique<XMLNode>(QStringLiteral("Future"));
        db.Save(std::move(x), 125, DataPassString(), Day(2015, 2, 1));
        db.Save(std::make_unique<XMLNode>(QStringLiteral("Other")), 500, DataPassString(), Day(2015, 2, 1));
        db.Commit();
    }
    {
        TDatedRecords index(Folder());
        ASSERT_EQ(index.List(125).size(), 1u);
        // The kind 125 record is listed although it has no factory, while the kind 500 record is
        // not. Loading the kind 125 holder leaves DBData null.
        EXPECT_TRUE(index.List(500).empty());
        TDBC *holder = index.List(125).front().get();
        holder->Load();
        EXPECT_EQ(holder->DBData, nullptr);
        // Committing a note for the same period rewrites the existing lower-case file with all
        // three records instead of creating PS12015.dat beside it.
        Put(index, NoteKind, Day(2015, 2, 1), QStringLiteral("same file"));
        index.CommitAll();
    }
    XMLDB db(Path(QStringLiteral("ps12015.DAT")), PeriodFileSubSign);
    EXPECT_EQ(db.XMList().size(), 3u);
    EXPECT_NE(db.Load(125, DataPassString(), Day(2015, 2, 1)), nullptr);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("PS12015.dat"))));
}

TEST_F(DatedFiles, LoggedInIndexLifecycle)
{
    // The global functions throw EInternalError until OpenDatedRecords runs.
    EXPECT_FALSE(DatedRecordsOpen());
    EXPECT_THROW(FindDatedRecord(NoteKind, Day(2015, 1, 1)), EInternalError);
    OpenDatedRecords(Folder());
    TDBC *holder = GetDatedRecord(NoteKind, Day(2015, 1, 1));
    TDatedRecords::As<TNoteStat>(holder)->Text = QStringLiteral("kept");
    holder->Save();
    CloseDatedRecords(); // commits
    EXPECT_FALSE(DatedRecordsOpen());
    OpenDatedRecords(Folder());
    EXPECT_EQ(TDatedRecords::As<TNoteStat>(FindDatedRecord(NoteKind, Day(2015, 1, 1)))->Text, QStringLiteral("kept"));
    DeleteDatedRecord(NoteKind, Day(2015, 1, 1));
    CommitAll();
    // Opening again commits what the open index holds before it goes.
    TDatedRecords::As<TNoteStat>(GetDatedRecord(NoteKind, Day(2015, 1, 2)))->Text = QStringLiteral("second");
    FindDatedRecord(NoteKind, Day(2015, 1, 2))->Save();
    OpenDatedRecords(Folder());
    EXPECT_EQ(FindDatedRecord(NoteKind, Day(2015, 1, 1)), nullptr);
    EXPECT_EQ(TDatedRecords::As<TNoteStat>(FindDatedRecord(NoteKind, Day(2015, 1, 2)))->Text, QStringLiteral("second"));
    CloseDatedRecords();
}

TEST_F(DatedFiles, AWrongKindTagInAPeriodFileIsAnIOError)
{
    // A period file whose header carries a wrong kind tag makes the index constructor throw
    // EXMLIOError.
    korvane::test::WriteFile(Path(QStringLiteral("PS12015.dat")), QByteArray("\x4F\x61\xBC\x00\x01\x00\x00\x00", 8));
    EXPECT_THROW(TDatedRecords index(Folder()), EXMLIOError);
}
