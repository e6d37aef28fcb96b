/*
 * Tests writing, checking and restoring backups of a data folder, and finishing a restore that was
 * cut off, all inside a temporary folder. The helpers build backup files by hand in the same
 * format: an 8-byte header of little-endian magic and the CRC32 of the body, then entries of a
 * kind byte, a 4-byte little-endian size, a name-length byte, the name and the content. Listing
 * reads such files apart from the code under test, and Snapshot records a folder tree so each test
 * can compare it before and after. The Backups fixture points XDG_DATA_HOME at the test's folder
 * so the trash a restore fills stays there. Two parameterized suites run tables of hostile and odd
 * backups through VerifyBackup and RestoreBackup.
 */
#include "core/app/BackupsManager.h"
#include "core/app/DataFolder.h"
#include "core/app/UsersData.h"
#include "core/storage/Coder.h"
#include "core/storage/FileIO.h"
#include "core/storage/VarConsts.h"

#include "AppTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sys/stat.h>

using namespace korvane;
using korvane::test::FlipByte;
using korvane::test::ReadFile;
using korvane::test::WriteFile;

namespace {

/**
 * Every folder and file below @p folder with its bytes ("/" marks a folder,
 * "link " and its target a link), but those @p skip names by relative path.
 */
std::map<QString, QByteArray> Snapshot(const QString &folder, const std::function<bool(const QString &)> &skip = {})
{
    std::map<QString, QByteArray> out;
    // Hidden and System are included so dot-named files and links whose target is missing are
    // listed too; without FollowSymlinks the walk does not go down through a link to a folder.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Keys are relative to the walked folder, so snapshots taken before and after a change
        // compare directly.
        const QString rel = QDir(folder).relativeFilePath(it.next());
        if (skip && skip(rel))
            continue;
        const QFileInfo info = it.fileInfo();
        // The link test comes first because isDir follows a link; recording the target instead of
        // the contents keeps bytes outside the folder out of the snapshot and shows a retargeted
        // link as a difference.
        out[rel] = info.isSymLink() ? "link " + info.symLinkTarget().toUtf8()
                   : info.isDir()   ? QByteArray("/")
                                    : ReadFile(info.filePath());
    }
    // std::map keeps its keys ordered, so two snapshots compare equal with EXPECT_EQ exactly when
    // they have the same paths and bytes.
    return out;
}

/** One entry as stored in a backup file. */
struct TRawEntry
{
    // Listing reads 0 as a folder and anything else as a file; the hostile table uses 7 and 255 as
    // kinds of neither sort.
    unsigned char Kind;
    QByteArray Name;
    QByteArray Content;
    // Lets a row claim more bytes than it carries, e.g. "short" (5 bytes) with a declared size of
    // 6 or 1000.
    qint64 DeclaredSize = -1; // -1: the content's size
};

// Lays out one entry as kind, size and name length, then the name and content. Example:
// File("usr1\\LI.DAT", "account") gives kind 1, size 7, length 11, 6 + 11 + 7 = 24 bytes.
QByteArray EntryBytes(const TRawEntry &e)
{
    QByteArray out(6, '\0');
    out[0] = char(e.Kind);
    qToLittleEndian<quint32>(quint32(e.DeclaredSize < 0 ? e.Content.size() : e.DeclaredSize), out.data() + 1);
    // The length is one byte, so the names built here stay below 256 bytes.
    out[5] = char(e.Name.size());
    return out + e.Name + e.Content;
}

/** A backup file made by hand, sealed with the right CRC unless @p body says otherwise. */
QByteArray SealedBackup(const QByteArray &body)
{
    // Eight header bytes: the magic at offset 0, the CRC at offset 4.
    QByteArray out(8, '\0');
    qToLittleEndian<qint32>(BackupMagic, out.data());
    // The CRC starts from 0 and covers only the body after the header, as the first backup test
    // checks against a written file.
    qToLittleEndian<quint32>(Crc32(0, body.constData(), size_t(body.size())), out.data() + 4);
    return out + body;
}

/** The entries of a backup file as "kind name size", read without the code under test. */
QStringList Listing(const QByteArray &backup)
{
    QStringList out;
    // Entries start right after the 8-byte header.
    qsizetype pos = 8;
    // Stops once fewer than the 6 header bytes of an entry are left.
    while (pos + 6 <= backup.size()) {
        const auto *p = reinterpret_cast<const unsigned char *>(backup.constData() + pos);
        const quint32 size = qFromLittleEndian<quint32>(p + 1);
        const int n = p[5];
        out << QStringLiteral("%1 %2 %3")
                   .arg(p[0] == 0 ? QStringLiteral("folder") : QStringLiteral("file"),
                        QString::fromLatin1(backup.mid(pos + 6, n)))
                   .arg(size);
        // Skips the header, the name and the declared size, even for folders.
        pos += 6 + n + size;
    }
    // The walk must land exactly on the end: trailing bytes or a size running past the end fail
    // here.
    EXPECT_EQ(pos, backup.size());
    return out;
}

// Gives each test an empty data folder "Korvane" and a "saved" folder beside it for the backup
// files.
class Backups : public korvane::test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The trash lives in the XDG data folder: keep it inside the test's folder.
        m_oldXdg = qgetenv("XDG_DATA_HOME");
        // The trash ends up in Folder()/Trash/files, which Trash() names.
        qputenv("XDG_DATA_HOME", Folder().toUtf8());
        m_data = Path(QStringLiteral("Korvane"));
        QDir().mkpath(m_data);
        // Backups go outside the data folder, since one written inside it is refused.
        QDir().mkpath(Path(QStringLiteral("saved")));
    }
    void TearDown() override
    {
        // Resets the user list and data folder that some tests set globally, so later tests start
        // clean.
        FreeUserList();
        SetDataFolder({});
        // isNull tells an unset variable from one set to an empty value, so each is put back as it
        // was.
        if (m_oldXdg.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldXdg);
    }

    void Put(const QString &rel, const QByteArray &bytes)
    {
        // Parent folders are made first, so nested names such as "usr11/LI.DAT" can be written in
        // one call.
        const QString path = m_data + u'/' + rel;
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteFile(path, bytes);
    }
    /** Two users, the shared files, and names the exclusion rule leaves out. */
    void FillTwoUsers()
    {
        // Mixed letter case shows that the listing orders names by bytes, capitals first.
        Put(QStringLiteral("foods.dat"), "backed-up foods");
        Put(QStringLiteral("rs.dat"), "backed-up strings");
        Put(QStringLiteral("Help.dat"), "backed-up help");
        Put(QStringLiteral("UA.DAT"), "user foods");
        Put(QStringLiteral("usr11/LI.DAT"), "account 11");
        Put(QStringLiteral("usr11/CI.DAT"), "settings 11");
        Put(QStringLiteral("usr22/LI.DAT"), "account 22");
        Put(QStringLiteral("usr22/PS12026.dat"), QByteArray(250000, 'w')); // several copy blocks
        Put(QStringLiteral("old.KVB"), "a backup");
        Put(QStringLiteral("setup.Exe"), "a program");
        Put(QStringLiteral("unins000.dat"), "uninstaller data");
        Put(QStringLiteral("usr22/Unins.txt"), "kept: the rule respects case");
        // A link in the data folder: the backup leaves it out, and a restore moves the link away
        // without touching the folder it leads to.
        QFile::link(Path(QStringLiteral("saved")), m_data + QStringLiteral("/elsewhere"));
    }
    QString Saved(const QString &name = QStringLiteral("all.kvb")) const
    {
        // Every backup file of these tests lives in the "saved" folder.
        return Path(QStringLiteral("saved/") + name);
    }
    QString Trash() const { return Path(QStringLiteral("Trash/files")); }

    QString m_data;

private:
    QByteArray m_oldXdg;
};

} // namespace

TEST_F(Backups, TwoUsersAreBackedUpWithoutExcludedNamesAndPrivately)
{
    FillTwoUsers();
    const TBackupResult result = WriteBackup(m_data, Saved());
    ASSERT_EQ(result.Status, bsDone) << result.Detail.toStdString();

    const QByteArray backup = ReadFile(Saved());
    // The first four bytes must hold the magic value written by WriteBackup.
    EXPECT_EQ(qFromLittleEndian<qint32>(backup.constData()), 8723642);
    EXPECT_EQ(qFromLittleEndian<quint32>(backup.constData() + 4),
              Crc32(0, backup.constData() + 8, size_t(backup.size() - 8)));
    // Expected: sorted names with backslash separators, each folder before its files, and old.KVB,
    // setup.Exe, unins000.dat and the link left out.
    EXPECT_EQ(Listing(backup), (QStringList{
                                   QStringLiteral("file Help.dat 14"),
                                   QStringLiteral("file UA.DAT 10"),
                                   QStringLiteral("file foods.dat 15"),
                                   QStringLiteral("file rs.dat 17"),
                                   QStringLiteral("folder usr11 0"),
                                   QStringLiteral("file usr11\\CI.DAT 11"),
                                   QStringLiteral("file usr11\\LI.DAT 10"),
                                   QStringLiteral("folder usr22 0"),
                                   QStringLiteral("file usr22\\LI.DAT 10"),
                                   QStringLiteral("file usr22\\PS12026.dat 250000"),
                                   QStringLiteral("file usr22\\Unins.txt 28"),
                               }));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(Saved()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a backup holds everyone's records: its owner's only";

    const auto contents = VerifyBackup(Saved());
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->Folders, 2);
    EXPECT_EQ(contents->Files, 9);
    // Only the finished file is in the folder: no temporary copy remains after a successful write.
    EXPECT_EQ(QDir(Path(QStringLiteral("saved"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("all.kvb")})
        << "no partial file is left beside the backup";
}

TEST_F(Backups, AFlippedByteAnywhereMakesTheBackupCorruptAndTheRestoreChangesNothing)
{
    FillTwoUsers();
    ASSERT_EQ(WriteBackup(m_data, Saved()).Status, bsDone);
    // Lets the loop flip the last byte and one in the middle.
    const qint64 size = QFileInfo(Saved()).size();
    // Makes the data differ from the backup, so any restore that went ahead would change the
    // snapshot.
    Put(QStringLiteral("usr33/LI.DAT"), "a newer account");
    const auto before = Snapshot(m_data);

    // Offsets hit the magic, the CRC, the first entry's kind byte, the first byte of its name (8 +
    // 6), the large file's content and the last byte.
    for (const qint64 offset : {qint64(0), qint64(4), qint64(8), qint64(14), size / 2, size - 1}) {
        SCOPED_TRACE(offset);
        const QString copy = Saved(QStringLiteral("flipped.kvb"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(Saved(), copy));
        FlipByte(copy, offset, 0x01);
        QString why;
        EXPECT_FALSE(VerifyBackup(copy, {}, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(RestoreBackup(copy, m_data).Status, rsCorrupt);
        EXPECT_EQ(Snapshot(m_data), before);
    }
    // A missing file is not a sound backup either.
    EXPECT_FALSE(VerifyBackup(Saved(QStringLiteral("missing.kvb"))));
}

TEST_F(Backups, RestoreBringsBackTheBackedUpStateAndKeepsTheInstalledDictionaries)
{
    FillTwoUsers();
    ASSERT_EQ(WriteBackup(m_data, Saved()).Status, bsDone);

    // Later: new installed dictionaries, a changed account, a new user, a removed file.
    Put(QStringLiteral("foods.dat"), "installed foods");
    Put(QStringLiteral("rs.dat"), "installed strings");
    // Help.dat comes back as help.dat: the backed-up "Help.dat" is not restored over it in either
    // case.
    QFile::remove(m_data + QStringLiteral("/Help.dat"));
    Put(QStringLiteral("help.dat"), "installed help");
    Put(QStringLiteral("UA.DAT"), "more user foods");
    Put(QStringLiteral("usr11/LI.DAT"), "account 11, renamed");
    Put(QStringLiteral("usr11/MI.DAT"), "meals added later");
    Put(QStringLiteral("usr33/LI.DAT"), "account 33");
    Put(QStringLiteral("UPH.DAT"), "not in the backup: stays");

    std::vector<TBackupProgress> seen;
    const TRestoreResult result = RestoreBackup(Saved(), m_data, [&](const TBackupProgress &p) {
        seen.push_back(p);
        return p.Phase != bpReplacing; // a cancel once replacing has begun is not honoured
    });
    ASSERT_EQ(result.Status, rsRestored) << result.Detail.toStdString();

    // User data goes back to the backup: UA.DAT reverts, usr11/MI.DAT and usr33 go, while UPH.DAT,
    // outside the backup and not in a user folder, stays, as do the excluded names. The link
    // "elsewhere" is gone.
    std::map<QString, QByteArray> expected{
        {QStringLiteral("foods.dat"), "installed foods"},
        {QStringLiteral("rs.dat"), "installed strings"},
        {QStringLiteral("help.dat"), "installed help"},
        {QStringLiteral("UA.DAT"), "user foods"},
        {QStringLiteral("UPH.DAT"), "not in the backup: stays"},
        {QStringLiteral("setup.Exe"), "a program"},
        {QStringLiteral("old.KVB"), "a backup"},
        {QStringLiteral("unins000.dat"), "uninstaller data"},
        {QStringLiteral("usr11"), "/"},
        {QStringLiteral("usr11/LI.DAT"), "account 11"},
        {QStringLiteral("usr11/CI.DAT"), "settings 11"},
        {QStringLiteral("usr22"), "/"},
        {QStringLiteral("usr22/LI.DAT"), "account 22"},
        {QStringLiteral("usr22/PS12026.dat"), QByteArray(250000, 'w')},
        {QStringLiteral("usr22/Unins.txt"), "kept: the rule respects case"},
    };
    EXPECT_EQ(Snapshot(m_data), expected);

    // What went, went to the trash; a link went, not what it leads to.
    EXPECT_TRUE(QFileInfo::exists(Saved()));
    // Removed and replaced files keep their relative paths inside the trash.
    EXPECT_TRUE(QFileInfo(Trash() + QStringLiteral("/usr33/LI.DAT")).isFile());
    EXPECT_EQ(ReadFile(Trash() + QStringLiteral("/UA.DAT")), "more user foods");
    EXPECT_EQ(ReadFile(Trash() + QStringLiteral("/usr11/MI.DAT")), "meals added later");

    // Progress must start with checking, report the large file while copying, and end in the
    // replacing phase with cancelling no longer offered.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().Phase, bpChecking);
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const TBackupProgress &p) {
        return p.Phase == bpCopying && p.File == u"usr22/PS12026.dat";
    }));
    EXPECT_EQ(seen.back().Phase, bpReplacing);
    EXPECT_FALSE(seen.back().CanCancel);
    // The restored folders and files are their owner's only.
    for (const char *name : {"UA.DAT", "usr11", "usr11/LI.DAT", "usr22/PS12026.dat"}) {
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(m_data + u'/' + QLatin1String(name)).constData(), &st), 0);
        // Folders are expected at 0700 and files at 0600.
        EXPECT_EQ(st.st_mode & 0777, S_ISDIR(st.st_mode) ? 0700u : 0600u) << name;
    }
}

TEST_F(Backups, BackUpChangeRestoreAndTheNextStartFindsTheBackedUpAccounts)
{
    // TUser saves into the current data folder, so the accounts land in m_data.
    SetDataFolder(m_data);
    for (const char *name : {"Ann", "Bob"}) {
        auto user = TUser::Create();
        user->UName = QString::fromLatin1(name);
        user->SaveLogFile();
    }
    ASSERT_EQ(WriteBackup(DataFolder(), Saved()).Status, bsDone);

    // Loads, changes and frees the list before restoring, then loads it again as a new start
    // would.
    LoadUserList();
    ASSERT_EQ(UserList().size(), 2u);
    UserList()[0]->UName = QStringLiteral("Renamed");
    UserList()[0]->SaveLogFile();
    auto third = TUser::Create();
    third->UName = QStringLiteral("Carl");
    third->SaveLogFile();
    FreeUserList();

    ASSERT_EQ(RestoreBackup(Saved(), DataFolder()).Status, rsRestored);
    LoadUserList(); // as the next start does
    QStringList names;
    for (const auto &user : UserList())
        names << user->UName;
    names.sort();
    // The rename is undone and the user made after the backup is gone.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
}

namespace {

// A backup the restore must refuse; body is sealed with a correct header unless whole is set.
struct HostileRow
{
    const char *name;
    QByteArray body;
    /** The whole file as it is when set (no magic and seal put in front). */
    std::optional<QByteArray> whole = std::nullopt;
};

// A file entry with one byte of content by default.
QByteArray File(const QByteArray &name, const QByteArray &content = "x")
{
    return EntryBytes({1, name, content});
}

std::vector<HostileRow> HostileRows()
{
    // A folder and a file in it; sound by itself, as the test after this table shows, so each
    // refusal comes from what a row adds.
    const QByteArray good = EntryBytes({0, "usr1", {}}) + File("usr1\\LI.DAT", "account");
    // A 252-byte name part for the rows on overlong parts.
    QByteArray longName(252, 'a');
    return {
        {"absolute", good + File("/tmp/escaped")},
        {"absolute_backslash", good + File("\\escaped")},
        {"dot_dot", good + File("..\\escaped")},
        {"dot_dot_inside", good + File("usr1\\..\\..\\escaped")},
        {"dot_dot_folder", good + EntryBytes({0, "..", {}})},
        {"dot", good + File(".")},
        {"slash_inside_part", good + File("usr1/../../escaped")},
        {"double_backslash", good + File("usr1\\\\LI2.DAT")},
        {"trailing_backslash", good + File("usr1\\")},
        {"drive_letter", good + File("C:\\escaped")},
        {"drive_relative", good + File("c:escaped")},
        {"nul", good + File(QByteArray("usr1\\LI\0.DAT", 12))},
        {"empty_name", good + File("")},
        {"part_too_long", good + File(longName)},
        {"size_past_the_end", good + EntryBytes({1, "usr1\\CI.DAT", "short", 1000})},
        {"size_past_the_end_4g", good + EntryBytes({1, "usr1\\CI.DAT", "short", 0xFFFFFFFF})},
        {"name_past_the_end", good + QByteArray("\x01\x00\x00\x00\x00\x40usr", 9)},
        {"header_past_the_end", good + QByteArray("\x01\x00\x00", 3)},
        {"unknown_kind", good + EntryBytes({7, "usr2", {}})},
        {"folder_with_size", good + EntryBytes({0, "usr2", "abc"})},
        {"dot_dot_alone", good + File("..")},
        {"dot_part_inside", good + File("usr1\\.\\LI2.DAT")},
        {"dot_dot_three_up", good + File("..\\..\\..\\escaped")},
        {"dot_dot_last", good + EntryBytes({0, "usr1\\..", {}})},
        {"unc_path", good + File("\\\\server\\share\\escaped")},
        {"drive_with_slash", good + File("D:/escaped")},
        {"nul_only", good + File(QByteArray(1, '\0'))},
        {"nul_after_dot_dot", good + File(QByteArray("..\0x", 4))},
        {"part_too_long_deep", good + File("usr1\\" + longName)},
        {"duplicate_file", good + File("usr1\\LI.DAT", "again")},
        {"duplicate_folder", good + EntryBytes({0, "usr1", {}})},
        {"file_then_folder", good + File("usr2") + EntryBytes({0, "usr2", {}})},
        {"folder_then_file", good + File("usr1")},
        {"below_a_file", good + File("usr2") + File("usr2\\LI.DAT")},
        {"kind_255", good + EntryBytes({255, "usr2", {}})},
        {"size_past_the_end_by_one", good + EntryBytes({1, "usr1\\CI.DAT", "short", 6})},
        {"bad_crc", {}, [&] {
             // Flipping bit 0 of byte 4 changes the stored CRC while the body stays intact.
             QByteArray b = SealedBackup(good);
             b[4] = char(b[4] ^ 0x01);
             return b;
         }()},
        {"bad_magic", {}, QByteArray("KVB!") + SealedBackup(good).mid(4)},
        {"shorter_than_the_header", {}, SealedBackup(good).left(5)},
        {"empty_file", {}, QByteArray()},
        {"past_the_end_after_a_good_file", good + QByteArray(1, '\x01')},
    };
}

// Google Test prints the row's name instead of its bytes in messages.
void PrintTo(const HostileRow &row, std::ostream *os)
{
    *os << row.name;
}

// Runs the Backups fixture once per row of HostileRows.
class HostileBackups : public Backups, public ::testing::WithParamInterface<HostileRow>
{};

} // namespace

TEST_F(Backups, TheHandMadeBackupsOfTheHostileTableAreSoundWithoutTheirLastEntry)
{
    // The same prefix the hostile rows share.
    const QByteArray good = EntryBytes({0, "usr1", {}}) + File("usr1\\LI.DAT", "account");
    WriteFile(Saved(), SealedBackup(good));
    ASSERT_TRUE(VerifyBackup(Saved()));
    ASSERT_EQ(RestoreBackup(Saved(), m_data).Status, rsRestored);
    EXPECT_EQ(ReadFile(m_data + QStringLiteral("/usr1/LI.DAT")), "account");
}

TEST_P(HostileBackups, AreRefusedAsCorruptBeforeAnythingIsWrittenOrDeleted)
{
    FillTwoUsers();
    // Rows with whole are written as they are; the rest get a correct header.
    WriteFile(Saved(), GetParam().whole ? *GetParam().whole : SealedBackup(GetParam().body));
    const auto dataBefore = Snapshot(m_data);
    // Top-level names of the test's folder, to catch anything written beside the data folder.
    const auto outsideBefore = QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    QString why;
    EXPECT_FALSE(VerifyBackup(Saved(), {}, &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(RestoreBackup(Saved(), m_data).Status, rsCorrupt);
    EXPECT_EQ(Snapshot(m_data), dataBefore);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), outsideBefore);
    // The target of the "absolute" row.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/escaped")));
}

// RowName makes each test's name from its row name and index.
INSTANTIATE_TEST_SUITE_P(Paths, HostileBackups, ::testing::ValuesIn(HostileRows()), korvane::test::RowName{});

TEST_F(Backups, AFailedOrCancelledExtractionLeavesTheDataFolderAsItWas)
{
    FillTwoUsers();
    const auto before = Snapshot(m_data);

    // Sound, but the disk fails while the copies are flushed.
    ASSERT_EQ(WriteBackup(m_data, Saved()).Status, bsDone);
    // Each sync while the copies are flushed fails with EIO.
    fault_injection::SetSyncFunction([](int) {
        errno = EIO;
        return -1;
    });
    const TRestoreResult failed = RestoreBackup(Saved(), m_data);
    // Put back before the checks, so the later restores sync normally.
    fault_injection::SetSyncFunction(nullptr);
    EXPECT_EQ(failed.Status, rsFailed);
    EXPECT_EQ(Snapshot(m_data), before);

    // Cancelled while copying out of a sound backup.
    const TRestoreResult cancelled = RestoreBackup(Saved(), m_data, [](const TBackupProgress &p) {
        // Cancels at the first copy of an entry under usr22, partway through the extraction.
        return !(p.Phase == bpCopying && p.File.startsWith(u"usr22"));
    });
    EXPECT_EQ(cancelled.Status, rsCancelled);
    EXPECT_EQ(Snapshot(m_data), before);

    // A leftover of an interrupted restore is not taken for part of the next one.
    Put(QStringLiteral("new_usr99/LI.DAT"), "left over");
    ASSERT_EQ(RestoreBackup(Saved(), m_data).Status, rsRestored);
    EXPECT_FALSE(QFileInfo::exists(m_data + QStringLiteral("/usr99")));
    EXPECT_TRUE(QFileInfo::exists(Trash() + QStringLiteral("/new_usr99/LI.DAT")));
}

TEST_F(Backups, AFailedOrCancelledBackupKeepsTheExistingFileOfThatName)
{
    FillTwoUsers();
    WriteFile(Saved(), "the previous backup");

    const TBackupResult cancelled =
        WriteBackup(m_data, Saved(), [](const TBackupProgress &p) { return p.File != u"usr22/PS12026.dat"; });
    EXPECT_EQ(cancelled.Status, bsCancelled);
    EXPECT_EQ(ReadFile(Saved()), "the previous backup");
    EXPECT_EQ(QDir(Path(QStringLiteral("saved"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("all.kvb")});

    // Inside the data folder, in any letter case: refused, nothing written.
    const QString inside = Folder() + QStringLiteral("/KORVANE/usr11/x.kvb");
    EXPECT_EQ(WriteBackup(m_data, inside).Status, bsFailed);
    EXPECT_FALSE(QFileInfo::exists(m_data + QStringLiteral("/usr11/x.kvb")));

    // A name the format cannot hold fails the backup instead of losing the file.
    Put(QStringLiteral("usr11/back\\slash"), "x");
    const TBackupResult refused = WriteBackup(m_data, Saved());
    EXPECT_EQ(refused.Status, bsFailed);
    // The failure names the file it could not store.
    EXPECT_TRUE(refused.Detail.contains(u"back\\slash")) << refused.Detail.toStdString();
    EXPECT_EQ(ReadFile(Saved()), "the previous backup");
}

TEST(BackupRules, ExclusionRuleAndDataFolderTest)
{
    // Expected excluded: the dot entries, the lock file, names ending in .kvb or .exe in any case,
    // and names holding lowercase "unins".
    for (const char *name : {".", "..", "a.kvb", "A.KVB", "setup.exe", "x.ExE", "unins000.dat", "myunins", ".korvane.lock"})
        EXPECT_TRUE(IsExcludedFromBackup(QString::fromLatin1(name))) << name;
    // "kvb", "exe" and "a.kvbx" show that only a dotted ending counts; "Unins.dat" shows that
    // "unins" must be lowercase.
    for (const char *name : {"LI.DAT", "usr12", "Unins.dat", "kvb", "a.kvbx", ".hidden", "exe"})
        EXPECT_FALSE(IsExcludedFromBackup(QString::fromLatin1(name))) << name;

    // Folder names match regardless of case, but only up to a separator: KorvaneBackups is not
    // inside Korvane.
    EXPECT_TRUE(IsInFolder(QStringLiteral("/nowhere/Korvane/a.kvb"), QStringLiteral("/nowhere/Korvane")));
    EXPECT_TRUE(IsInFolder(QStringLiteral("/nowhere/korvane/usr1/a.kvb"), QStringLiteral("/nowhere/Korvane")));
    EXPECT_FALSE(IsInFolder(QStringLiteral("/nowhere/KorvaneBackups/a.kvb"), QStringLiteral("/nowhere/Korvane")));
    EXPECT_FALSE(IsInFolder(QStringLiteral("/nowhere/a.kvb"), QStringLiteral("/nowhere/Korvane")));

    // Backslashes become "/".
    EXPECT_EQ(SafeEntryPath("usr1\\LI.DAT"), QStringLiteral("usr1/LI.DAT"));
    EXPECT_EQ(SafeEntryPath("caf\xe9.dat"), QStringLiteral("caf\u00e9.dat")) << "names are Windows-1252";
}

namespace {

/** Everything in the test's folder but the data folder and the trash, with its bytes. */
std::map<QString, QByteArray> Outside(const QString &folder)
{
    // Leaves out the data folder and the trash, the only places a restore may change.
    return Snapshot(folder, [](const QString &rel) {
        return rel.startsWith(QStringLiteral("Korvane")) || rel.startsWith(QStringLiteral("Trash"));
    });
}

// A strange but sound backup and what its restore must leave in the data folder.
struct OddRow
{
    const char *name;
    QByteArray body;
    /** Paths below the data folder the restore must have made, with their bytes ("/": a folder). */
    std::map<QString, QByteArray> made;
    /** Paths below the data folder that must not be there afterwards. */
    QStringList absent;
};

void PrintTo(const OddRow &row, std::ostream *os)
{
    *os << row.name;
}

std::vector<OddRow> OddRows()
{
    QByteArray deep;
    QString deepPath;
    // Adds 8-byte parts with separators until 240 bytes are reached: 27 parts give 9 * 27 - 1 =
    // 242 bytes, and "\\f" makes the name 244 bytes, still inside the one-byte length.
    while (deep.size() < 240) {
        deep += deep.isEmpty() ? "d1234567" : "\\d1234567";
        deepPath += deepPath.isEmpty() ? QStringLiteral("d1234567") : QStringLiteral("/d1234567");
    }
    return {
        {"excluded_names", File("evil.exe") + File("old.kvb") + File("x\\unins000.dat"), {},
         {QStringLiteral("evil.exe"), QStringLiteral("old.kvb"), QStringLiteral("x/unins000.dat")}},
        {"the_restore_marker_is_never_taken_from_a_backup", File("restore.pending", "usr11\n"), {},
         {QStringLiteral("restore.pending")}},
        {"dots_that_are_names", File("...", "three") + File("usr5\\..x", "two"),
         {{QStringLiteral("..."), "three"}, {QStringLiteral("usr5/..x"), "two"}}, {}},
        {"windows_1252_name", File("usr5\\M\xfcller.dat", "u"), {{QStringLiteral("usr5/M\u00fcller.dat"), "u"}}, {}},
        {"a_path_of_240_bytes", EntryBytes({1, deep + "\\f", "deep"}), {{deepPath + QStringLiteral("/f"), "deep"}}, {}},
        {"an_empty_backup_is_sound_and_empties_the_user_folders", {}, {},
         {QStringLiteral("usr11"), QStringLiteral("usr22")}},
        {"empty_files_and_folders", EntryBytes({0, "usr5", {}}) + EntryBytes({1, "usr5\\E.DAT", {}}),
         {{QStringLiteral("usr5"), "/"}, {QStringLiteral("usr5/E.DAT"), ""}}, {}},
    };
}

// Runs the Backups fixture once per row of OddRows.
class OddBackups : public Backups, public ::testing::WithParamInterface<OddRow>
{};

} // namespace

TEST_P(OddBackups, AreRestoredWithEveryByteInsideTheDataFolder)
{
    FillTwoUsers();
    WriteFile(Saved(), SealedBackup(GetParam().body));
    // Taken before the restore so the check afterwards shows no byte outside the data folder
    // changed.
    const auto outsideBefore = Outside(Folder());
    ASSERT_TRUE(VerifyBackup(Saved()));
    const TRestoreResult result = RestoreBackup(Saved(), m_data);
    ASSERT_EQ(result.Status, rsRestored) << result.Detail.toStdString();
    const auto after = Snapshot(m_data);
    for (const auto &[path, bytes] : GetParam().made) {
        ASSERT_TRUE(after.count(path)) << path.toStdString();
        EXPECT_EQ(after.at(path), bytes) << path.toStdString();
    }
    for (const QString &path : GetParam().absent)
        EXPECT_FALSE(after.count(path)) << path.toStdString();
    EXPECT_EQ(Outside(Folder()), outsideBefore);
    // The marker a restore keeps while replacing must be gone once it has finished.
    EXPECT_FALSE(after.count(QStringLiteral("restore.pending")));
}

INSTANTIATE_TEST_SUITE_P(Names, OddBackups, ::testing::ValuesIn(OddRows()), korvane::test::RowName{});

TEST_F(Backups, LinksPlantedInTheDataFolderLeadNoByteOutsideIt)
{
    // The folder a link points to, outside the data folder.
    const QString outside = Path(QStringLiteral("outside"));
    QDir().mkpath(outside + QStringLiteral("/usr11"));
    WriteFile(outside + QStringLiteral("/sentinel"), "outside the data folder");
    WriteFile(outside + QStringLiteral("/usr11/LI.DAT"), "an account elsewhere");
    // Only usr11 and two files: usr22, put in each round, must be gone afterwards.
    const QByteArray backup = SealedBackup(EntryBytes({0, "usr11", {}}) + File("usr11\\LI.DAT", "restored 11")
                                           + File("settings.dat", "restored settings") + File("UA.DAT", "restored UA"));
    struct Plant
    {
        const char *name;
        const char *link;
        const char *target;
    };
    const Plant plants[] = {
        {"a leftover copy that is a link to a folder", "new_usr11", "outside"},
        {"a leftover copy that is a link to a file", "new_settings.dat", "outside/sentinel"},
        {"a user folder that is a link", "usr11", "outside/usr11"},
        {"a data file that is a link", "settings.dat", "outside/sentinel"},
        {"a dangling link where a file goes", "UA.DAT", "outside/nothing"},
        {"a link to the data folder's parent", "new_UA.DAT", "."},
    };
    for (const Plant &plant : plants) {
        SCOPED_TRACE(plant.name);
        // Each plant starts from a fresh data folder holding only usr22.
        QDir(m_data).removeRecursively();
        QDir().mkpath(m_data);
        Put(QStringLiteral("usr22/LI.DAT"), "account 22");
        WriteFile(Saved(), backup);
        // Targets resolve through Path, so "." is the test's folder, the data folder's parent.
        ASSERT_TRUE(QFile::link(Path(QLatin1String(plant.target)), m_data + u'/' + QLatin1String(plant.link)));
        const auto outsideBefore = Outside(Folder());

        const TRestoreResult result = RestoreBackup(Saved(), m_data);
        ASSERT_EQ(result.Status, rsRestored) << result.Detail.toStdString();
        // Neither the sentinel, the outside usr11 nor anything else beside the data folder may
        // change.
        EXPECT_EQ(Outside(Folder()), outsideBefore);
        EXPECT_EQ(ReadFile(m_data + QStringLiteral("/usr11/LI.DAT")), "restored 11");
        EXPECT_FALSE(QFileInfo(m_data + QStringLiteral("/usr11")).isSymLink());
        EXPECT_EQ(ReadFile(m_data + QStringLiteral("/settings.dat")), "restored settings");
        EXPECT_FALSE(QFileInfo(m_data + QStringLiteral("/settings.dat")).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(m_data + QStringLiteral("/usr22")));
    }
    // For tests/reliability/figures.sh.
    std::printf("FIGURES crafted links planted=%zu\n", std::size(plants));
}

TEST_F(Backups, ARestoreCutOffWhileReplacingIsFinishedByTheNextStart)
{
    FillTwoUsers();
    // usr33 is in the backup, so the finished restore must bring it back.
    Put(QStringLiteral("usr33/LI.DAT"), "only in the current data");
    ASSERT_EQ(WriteBackup(m_data, Saved()).Status, bsDone);
    const auto backedUp = Snapshot(m_data);
    // Changes after the backup, which the finished restore must undo.
    Put(QStringLiteral("usr11/LI.DAT"), "changed after the backup");
    Put(QStringLiteral("usr44/LI.DAT"), "made after the backup");

    // The rename of the first extracted entry fails: the marker stays, and
    // the next start completes the restore.
    int calls = 0;
    // The sixth report of the replacing phase throws, so the exception leaves RestoreBackup
    // partway through replacing; the test expects rsFailed and the marker left in place.
    const TRestoreResult failed = RestoreBackup(Saved(), m_data, [&calls](const TBackupProgress &p) {
        if (p.Phase == bpReplacing && ++calls == 6)
            throw EXMLIOError({}, QStringLiteral("cut off"));
        return true;
    });
    ASSERT_EQ(failed.Status, rsFailed);
    ASSERT_TRUE(QFileInfo::exists(m_data + QStringLiteral("/restore.pending")));
    // The first call finds the marker and completes the restore; the second finds nothing left to
    // do.
    EXPECT_TRUE(FinishInterruptedRestore(m_data));
    EXPECT_FALSE(FinishInterruptedRestore(m_data));

    auto restored = Snapshot(m_data);
    auto expected = backedUp;
    for (const char *kept : {"old.KVB", "setup.Exe", "unins000.dat", "elsewhere"})
        expected.erase(QLatin1String(kept)); // left out of backups; the current ones stay
    for (const char *kept : {"old.KVB", "setup.Exe", "unins000.dat", "elsewhere"})
        restored.erase(QLatin1String(kept));
    // With the excluded names set aside, the data folder must equal the backed-up state: usr11
    // reverted, usr33 back and usr44 gone.
    EXPECT_EQ(restored, expected);
}
