#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include "TestSupport.h"

#include <QFileInfo>
#include <QThread>

#include <cstring>
#include <limits>
#include <set>

using namespace korvane;
using korvane::test::ReadFile;
using korvane::test::WriteFile;

namespace {

// Every XMLDB here is opened with this value; opening the same file with another value raises
// EXMLIOError.
constexpr int32_t Kind = 834763;

std::unique_ptr<XMLNode> Record(const QString &text)
{
    auto node = std::make_unique<XMLNode>(QStringLiteral("Menu"));
    node->AddAttr(QStringLiteral("Name"), text);
    return node;
}

QString NameOf(XMLDB &db, int32_t id, double date = 0)
{
    const XMLNode *node = db.Load(id, DataPassString(), date);
    return node ? node->GetAttrS(u"Name") : QStringLiteral("<none>");
}

QByteArray Header(int32_t id, double date, int32_t size)
{
    QByteArray h(16, '\0');
    // Fields are copied in host byte order.
    std::memcpy(h.data(), &id, 4);
    std::memcpy(h.data() + 4, &date, 8);
    std::memcpy(h.data() + 12, &size, 4);
    return h;
}

class RecordDatabase : public korvane::test::TempFolderTest
{
protected:
    QString File() const { return Path(QStringLiteral("FM.DAT")); }
};

} // namespace

TEST_F(RecordDatabase, NewFileHoldsOnlyTheHeader)
{
    {
        XMLDB db(File(), Kind);
        EXPECT_TRUE(db.XMList().empty());
    }
    // After a database with no records is closed, the file holds only the 8-byte file header.
    EXPECT_EQ(ReadFile(File()), QByteArray("\x4F\x61\xBC\x00\xCB\xBC\x0C\x00", 8));
    XMLDB again(File(), Kind);
    EXPECT_TRUE(again.XMList().empty());
    EXPECT_THROW(XMLDB(File(), Kind + 1), EXMLIOError);
}

TEST_F(RecordDatabase, SaveCommitReopenLoad)
{
    {
        XMLDB db(File(), Kind);
        db.Save(Record(QStringLiteral("Breakfast")), 10, DataPassString(), 0);
        // The same identifier under two dates makes two records, so the date is part of the key.
        db.Save(Record(QStringLiteral("Day 1")), 12, DataPassString(), 42000);
        db.Save(Record(QStringLiteral("Day 2")), 12, DataPassString(), 42001);
        EXPECT_EQ(NameOf(db, 10), QStringLiteral("Breakfast")); // pending records load from memory
        db.Commit();
        EXPECT_FALSE(db.HasPendingChanges());
        EXPECT_EQ(NameOf(db, 12, 42001), QStringLiteral("Day 2"));
    }
    XMLDB db(File(), Kind);
    ASSERT_EQ(db.XMList().size(), 3u);
    EXPECT_EQ(NameOf(db, 10), QStringLiteral("Breakfast"));
    EXPECT_EQ(NameOf(db, 12, 42000), QStringLiteral("Day 1"));
    EXPECT_EQ(NameOf(db, 12, 42001), QStringLiteral("Day 2"));
    EXPECT_EQ(NameOf(db, 12, 42002), QStringLiteral("<none>"));
    for (const auto &h : db.XMList()) {
        // hFilePosition and hXMLSize are enough to read a record straight from the file without
        // going through XMLDB.
        const auto node = LoadNodeFromFileAt(File(), DataPassString(), h->hFilePosition, h->hXMLSize);
        EXPECT_TRUE(node);
    }
}

TEST_F(RecordDatabase, HandleStateTransitions)
{
    XMLDB db(File(), Kind);
    // Saving twice before a commit keeps one pending handle.
    db.Save(Record(QStringLiteral("a")), 10, DataPassString(), 0);
    // A second save of the same key replaces the pending handle instead of adding one.
    db.Save(Record(QStringLiteral("b")), 10, DataPassString(), 0);
    ASSERT_EQ(db.XMList().size(), 1u);
    EXPECT_EQ(NameOf(db, 10), QStringLiteral("b"));
    // Save then Delete before a commit leaves nothing, and the file unchanged.
    db.Save(Record(QStringLiteral("c")), 11, DataPassString(), 0);
    db.Delete(11, 0);
    // Deleting an identifier that was never saved does nothing.
    db.Delete(99, 0);
    EXPECT_EQ(db.XMList().size(), 1u);
    db.Commit();

    // A changed record on disk moves to the end; the old version goes.
    db.Save(Record(QStringLiteral("x")), 20, DataPassString(), 0);
    db.Commit();
    db.Save(Record(QStringLiteral("b2")), 10, DataPassString(), 0);
    // Re-saving committed record 10 adds a new handle and marks the old one xmlToDel, which makes
    // three handles: old 10, 20 and new 10.
    ASSERT_EQ(db.XMList().size(), 3u);
    EXPECT_EQ(db.XMList()[0]->hOperation, xmlToDel);
    db.Commit();
    // After the commit the old copy of 10 is gone and the new one follows 20.
    ASSERT_EQ(db.XMList().size(), 2u);
    EXPECT_EQ(db.XMList()[0]->hXMLID, 20);
    EXPECT_EQ(db.XMList()[1]->hXMLID, 10);
    EXPECT_EQ(NameOf(db, 10), QStringLiteral("b2"));

    // Deleting a record on disk hides it at once and drops it at commit.
    db.Delete(20, 0);
    EXPECT_EQ(NameOf(db, 20), QStringLiteral("<none>"));
    EXPECT_FALSE(db.Exists(20, 0));
    db.Save(Record(QStringLiteral("back")), 20, DataPassString(), 0); // re-added after a delete
    db.Commit();
    XMLDB reopened(File(), Kind);
    EXPECT_EQ(reopened.XMList().size(), 2u);
    EXPECT_EQ(NameOf(reopened, 20), QStringLiteral("back"));
}

TEST_F(RecordDatabase, CommitWithoutChangesWritesNothing)
{
    {
        XMLDB db(File(), Kind);
        db.Save(Record(QStringLiteral("a")), 10, DataPassString(), 0);
        db.Commit();
    }
    // The pause lets a rewrite show a later modification time, so an unchanged time means nothing
    // was written.
    const QDateTime before = QFileInfo(File()).lastModified();
    const QByteArray bytes = ReadFile(File());
    QThread::msleep(20);
    XMLDB db(File(), Kind);
    EXPECT_EQ(NameOf(db, 10), QStringLiteral("a"));
    db.Commit();
    // Neither a commit with nothing pending nor FreeComitted writes to the file.
    db.FreeComitted();
    EXPECT_EQ(QFileInfo(File()).lastModified(), before);
    EXPECT_EQ(ReadFile(File()), bytes);
}

TEST_F(RecordDatabase, FreeIdentifiers)
{
    XMLDB db(File(), Kind);
    // The upper bound is exclusive: (10, 11) offers only 10, so once 10 is saved it fails, while
    // (10, 12) gives 11.
    EXPECT_EQ(db.GetFreeID(10, 11), 10);
    db.Save(Record(QStringLiteral("a")), 10, DataPassString(), 5); // any date blocks the identifier
    try {
        db.GetFreeID(10, 11);
        FAIL() << "expected EInternalError";
    } catch (const EInternalError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("XMLDB: cannot allocated a free ID in the specified range"));
    }
    EXPECT_EQ(db.GetFreeID(10, 12), 11);
    EXPECT_THROW(db.GetFreeID(-1, 0), EInternalError);
    db.Commit();
}

TEST_F(RecordDatabase, ReservedFreeIdentifierIsRefused)
{
    XMLDB db(File(), Kind);
    try {
        // The range (0, 1) offers only 0, which is refused with its own message.
        db.GetFreeID(0, 1);
        FAIL() << "expected EInternalError";
    } catch (const EInternalError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("XMLDB: invalid database ID allocated"));
    }
    std::set<int32_t> seen;
    for (int i = 0; i < 50; ++i) {
        // Each identifier is saved before the next call, so fifty calls must give fifty distinct
        // values, all at least 10.
        const int32_t id = db.GetFreeID(10, 2147483642);
        EXPECT_GE(id, 10);
        seen.insert(id);
        db.Save(Record(QStringLiteral("r")), id, DataPassString(), 0);
    }
    EXPECT_EQ(seen.size(), 50u);
    db.Commit();
}

TEST_F(RecordDatabase, OnlyCommitWrites)
{
    {
        XMLDB db(File(), Kind);
        db.Save(Record(QStringLiteral("a")), 10, DataPassString(), 0);
        db.Commit();
    }
    const QByteArray committed = ReadFile(File());
    // An exception leaving the work before a commit drops the changes and
    // keeps the file as it was.
    EXPECT_THROW(
        {
            XMLDB db(File(), Kind);
            db.Save(Record(QStringLiteral("b")), 11, DataPassString(), 0);
            throw EInternalError(QStringLiteral("the work failed"));
        },
        EInternalError);
    EXPECT_EQ(ReadFile(File()), committed);
    // Forgetting the commit is a programming error that stops the program.
    EXPECT_DEATH(
        {
            XMLDB db(File(), Kind);
            db.Save(Record(QStringLiteral("c")), 12, DataPassString(), 0);
        },
        "destroyed with uncommitted changes");
    EXPECT_EQ(ReadFile(File()), committed);
}

TEST_F(RecordDatabase, DamagedFilesAreRefusedOnOpen)
{
    {
        XMLDB db(File(), Kind);
        db.Save(Record(QStringLiteral("a")), 10, DataPassString(), 0);
        db.Save(Record(QStringLiteral("b")), 11, DataPassString(), 0);
        db.Commit();
    }
    const QByteArray good = ReadFile(File());
    const QByteArray head = good.left(8);
    // Each case is refused as soon as the file is opened, before any record is loaded.
    const QByteArray cases[] = {
        head + Header(10, 0, -5) + QByteArray(40, 'x'),         // negative size
        head + Header(10, 0, 1000) + QByteArray(40, 'x'),       // beyond the end
        head + Header(10, 0, 2147483647) + QByteArray(40, 'x'), // absurd size
        good + QByteArray("\x0a\x00\x00", 3),                   // truncated header
        good.left(good.size() - 1),                             // truncated record
        QByteArray("\x4F\x61\xBC", 3),                          // truncated file header
        QByteArray("not a database at all"),
    };
    for (const QByteArray &bytes : cases) {
        WriteFile(File(), bytes);
        EXPECT_THROW(XMLDB(File(), Kind), EXMLIOError) << bytes.size();
    }
}

TEST_F(RecordDatabase, ARecordDatedOutsideTheCalendarIsDamage)
{
    struct DateCase
    {
        double date;
        bool stored;
    };
    const DateCase cases[] = {
        {0, true},                                         // undated records
        {20, true},                                        // small numeric keys
        {2958465.75, true},                                // 31 December 9999, 18:00
        {2958466, false},                                  // 1 January 10000
        {-1, false},                                       // before 30 December 1899
        {-693593, false},                                  // 1 January of the year 1
        {std::numeric_limits<double>::quiet_NaN(), false}, // not a number
        {std::numeric_limits<double>::infinity(), false},
        {-std::numeric_limits<double>::infinity(), false},
    };
    {
        XMLDB db(File(), Kind);
        db.Save(Record(QStringLiteral("a")), 10, DataPassString(), 42000);
        db.Commit();
    }
    const QByteArray good = ReadFile(File());
    for (const DateCase &c : cases) {
        QByteArray bytes = good;
        // Offset 8 + 4 skips the file header and the record's id, landing on its 8-byte date.
        std::memcpy(bytes.data() + 8 + 4, &c.date, 8);
        WriteFile(File(), bytes);
        if (c.stored) {
            XMLDB db(File(), Kind);
            // The record is found under the date that was written, so the stored date is the key
            // used on load.
            EXPECT_EQ(NameOf(db, 10, c.date), QStringLiteral("a")) << c.date;
        } else {
            EXPECT_THROW(XMLDB(File(), Kind), EInvalidXMLFile) << c.date;
        }
    }
}

TEST_F(RecordDatabase, DamagedRecordIsInvalidOnLoad)
{
    {
        XMLDB db(File(), Kind);
        db.Save(Record(QStringLiteral("a")), 10, DataPassString(), 0);
        db.Commit();
    }
    // Skipping the 8-byte file header and 16-byte record header puts the flipped byte inside the
    // stored record.
    korvane::test::FlipByte(File(), 8 + 16 + 20);
    XMLDB db(File(), Kind);
    EXPECT_THROW(db.Load(10, DataPassString(), 0), EInvalidXMLFile);
    // A wrong pass string fails the same way as damaged bytes.
    EXPECT_THROW(db.Load(10, QStringLiteral("wrong"), 0), EInvalidXMLFile);
    // A record that deciphers to something that is not a tree is invalid too.
    const QByteArray container = SealContainer(QByteArray("plain words"), DataPassString());
    // Writes a file holding one record whose container unseals correctly but holds plain words,
    // not a tree.
    WriteFile(File(), ReadFile(File()).left(8) + Header(10, 0, int32_t(container.size())) + container);
    XMLDB other(File(), Kind);
    EXPECT_THROW(other.Load(10, DataPassString(), 0), EInvalidXMLFile);
}

TEST_F(RecordDatabase, FailedCommitKeepsFileAndHandles)
{
    XMLDB db(File(), Kind);
    db.Save(Record(QStringLiteral("a")), 10, DataPassString(), 0);
    db.Commit();
    const QByteArray before = ReadFile(File());
    db.Save(Record(QStringLiteral("b")), 11, DataPassString(), 0);
    // The sync step fails with EIO, so Commit throws; the file must stay as before and the handle
    // must stay pending. The injection is cleared before the retry, which then writes record 11.
    fault_injection::SetSyncFunction([](int) {
        errno = EIO;
        return -1;
    });
    EXPECT_THROW(db.Commit(), EXMLIOError);
    fault_injection::SetSyncFunction(nullptr);
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_TRUE(db.HasPendingChanges());
    EXPECT_EQ(NameOf(db, 10), QStringLiteral("a"));
    db.Commit();
    XMLDB reopened(File(), Kind);
    EXPECT_EQ(NameOf(reopened, 11), QStringLiteral("b"));
}
