/*
 * Tests the encrypted tree container: SaveNodeToFile writes an XMLNode tree under a pass string
 * and LoadNodeFromFile reads it back. Loading throws EInvalidXMLFile for damaged, short or wrongly
 * keyed data, and either call throws EXMLIOError for a file or folder it cannot reach. Further
 * tests cover replacement through a temporary file, containers at an offset inside a larger file,
 * and the TGarbledStream writer and reader.
 */
#include "core/storage/Coder.h"
#include "core/storage/FileIO.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLUtil.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

using namespace korvane;
using korvane::test::FlipByte;
using korvane::test::ReadFile;
using korvane::test::WriteFile;

namespace {

// A non-Latin name and a fractional height exercise text and number encoding. The children carry N
// from 0 to items - 1, so more items give a longer payload.
std::unique_ptr<XMLNode> SampleTree(int items = 3)
{
    auto root = std::make_unique<XMLNode>(QStringLiteral("LI"));
    root->AddAttr(QStringLiteral("UName"), QStringLiteral("Ann \u0416"));
    root->AddAttrF(QStringLiteral("UHeight"), 172.5);
    for (int i = 0; i < items; ++i)
        root->AddNode(QStringLiteral("Item"))->AddAttrI(QStringLiteral("N"), i);
    return root;
}

class Container : public korvane::test::TempFolderTest
{};

} // namespace

TEST_F(Container, SaveAndLoadWithTheSamePassString)
{
    const auto tree = SampleTree();
    SaveNodeToFile(*tree, Path(QStringLiteral("LI.DAT")), DataPassString());
    const auto back = LoadNodeFromFile(Path(QStringLiteral("LI.DAT")), DataPassString());
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == *tree);
    EXPECT_EQ(DataPassString().size(), 10);
}

TEST_F(Container, AnotherPassStringIsRefused)
{
    SaveNodeToFile(*SampleTree(), Path(QStringLiteral("LI.DAT")), DataPassString());
    // Ten zeros have the same ten-character length as the real pass string. The real string plus
    // one character shows that a matching prefix does not open the file.
    for (const QString &pass : {QStringLiteral("0000000000"), QStringLiteral(""), DataPassString() + u'1'})
        EXPECT_THROW(LoadNodeFromFile(Path(QStringLiteral("LI.DAT")), pass), EInvalidXMLFile);
}

TEST_F(Container, EveryDamagedByteIsDetected)
{
    const QString file = Path(QStringLiteral("CI.DAT"));
    SaveNodeToFile(*SampleTree(40), file, DataPassString());
    const QByteArray pristine = ReadFile(file);
    // CRC bytes, cipher header bytes, payload bytes at the start, middle and end.
    for (qint64 offset :
         {qint64(0), qint64(3), qint64(4), qint64(15), qint64(16), pristine.size() / 2, pristine.size() - 1}) {
        // Restoring the saved bytes first keeps exactly one byte damaged per probe.
        WriteFile(file, pristine);
        FlipByte(file, offset);
        EXPECT_THROW(LoadNodeFromFile(file, DataPassString()), EInvalidXMLFile) << "offset " << offset;
    }
}

TEST_F(Container, ShortFilesAreRefusedAndMissingOnesAreIOErrors)
{
    const QString file = Path(QStringLiteral("X.DAT"));
    // Sizes 0 and 1 cannot hold a header, and 16 bytes end where the payload would start. All
    // three are format errors, not I/O errors.
    for (int size : {0, 1, 16}) {
        WriteFile(file, QByteArray(size, 'x'));
        EXPECT_THROW(LoadNodeFromFile(file, DataPassString()), EInvalidXMLFile) << size;
    }
    EXPECT_THROW(LoadNodeFromFile(Path(QStringLiteral("missing.dat")), DataPassString()), EXMLIOError);
    EXPECT_THROW(SaveNodeToFile(*SampleTree(), Path(QStringLiteral("no/such/dir/A.DAT")), DataPassString()),
                 EXMLIOError);
}

TEST_F(Container, SavingTwiceGivesDifferentBytes)
{
    const QString file = Path(QStringLiteral("A.DAT"));
    SaveNodeToFile(*SampleTree(), file, DataPassString());
    const QByteArray first = ReadFile(file);
    SaveNodeToFile(*SampleTree(), file, DataPassString());
    // The bytes differ between two saves of the same tree, yet the first four, the plaintext CRC,
    // agree. So the cipher output varies from save to save while the checksum does not.
    EXPECT_NE(first, ReadFile(file));
    EXPECT_EQ(first.mid(0, 4), ReadFile(file).mid(0, 4)); // same plaintext, same CRC
}

TEST_F(Container, ValidPayloadThatIsNotATreeLoadsAsNone)
{
    const QString file = Path(QStringLiteral("A.DAT"));
    // SealContainer gives raw bytes a correct CRC and cipher. Text that is not a tree then loads
    // as nullptr instead of throwing.
    WriteFile(file, SealContainer(QByteArray("not a tree"), DataPassString()));
    EXPECT_EQ(LoadNodeFromFile(file, DataPassString()), nullptr);
}

TEST_F(Container, UninflatablePayloadWithAValidCrcIsInvalid)
{
    const QString file = Path(QStringLiteral("A.DAT"));
    WriteFile(file, SealContainer(QByteArray("#\x78\x9c garbage", 11), DataPassString()));
    EXPECT_THROW(LoadNodeFromFile(file, DataPassString()), EInvalidXMLFile);
    // A non-tree payload loads as none, so the throw for this 260 MiB run of '<' comes from its
    // inflated size. Clearing the buffer frees that memory before the load.
    QByteArray bomb(260 * 1024 * 1024, '<');
    WriteFile(file, SealContainer('#' + ZCompress(bomb.constData(), bomb.size()), DataPassString()));
    bomb.clear();
    EXPECT_THROW(LoadNodeFromFile(file, DataPassString()), EInvalidXMLFile);
}

TEST_F(Container, SavingReplacesSafelyAndCleansLeftovers)
{
    const QString file = Path(QStringLiteral("LI.DAT"));
    const QString tmp = Path(QStringLiteral("LItmp"));
    // Only the last path component loses its extension before tmp is appended; the dot in the
    // folder name stays.
    EXPECT_EQ(TemporaryNameFor(file), tmp);
    EXPECT_EQ(TemporaryNameFor(QStringLiteral("/a.b/foods")), QStringLiteral("/a.b/foodstmp"));

    SaveNodeToFile(*SampleTree(1), file, DataPassString());
    WriteFile(tmp, QByteArray("interrupted save"));
    SaveNodeToFile(*SampleTree(2), file, DataPassString());
    EXPECT_FALSE(QFileInfo::exists(tmp));
    EXPECT_EQ(LoadNodeFromFile(file, DataPassString())->Children.size(), 2u);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{QStringLiteral("LI.DAT")});
}

TEST_F(Container, AFailedSyncKeepsTheOldFile)
{
    const QString file = Path(QStringLiteral("LI.DAT"));
    SaveNodeToFile(*SampleTree(1), file, DataPassString());
    const QByteArray before = ReadFile(file);
    // A failing sync makes the save throw, leaving the old bytes and no temporary file. The hook
    // is reset before the checks because EXPECT_THROW does not end the test.
    fault_injection::SetSyncFunction([](int) {
        errno = EIO;
        return -1;
    });
    EXPECT_THROW(SaveNodeToFile(*SampleTree(5), file, DataPassString()), EXMLIOError);
    fault_injection::SetSyncFunction(nullptr);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("LItmp"))));
}

TEST_F(Container, PositionedContainersRoundTrip)
{
    const QString file = Path(QStringLiteral("DB.DAT"));
    WriteFile(file, QByteArray("prefix--"));
    const auto tree = SampleTree(30);
    SaveNodeToFileAt(*tree, file, DataPassString(), 8);
    const qint64 size = QFileInfo(file).size();
    EXPECT_EQ(ReadFile(file).left(8), QByteArray("prefix--"));
    // The exact remainder after the 8-byte prefix loads the tree. A length running past the end of
    // the file is an I/O error, and a 10-byte slice is a format error.
    const auto back = LoadNodeFromFileAt(file, DataPassString(), 8, size - 8);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == *tree);
    EXPECT_THROW(LoadNodeFromFileAt(file, DataPassString(), 8, size), EXMLIOError);
    EXPECT_THROW(LoadNodeFromFileAt(file, DataPassString(), 8, 10), EInvalidXMLFile);
    EXPECT_THROW(SaveNodeToFileAt(*tree, Path(QStringLiteral("none.dat")), DataPassString(), 0), EXMLIOError);
}

TEST_F(Container, StreamReadsWhatItWrote)
{
    const QString file = Path(QStringLiteral("S.DAT"));
    {
        // A stream opened with fmCreate garbles and one opened with fmOpenRead does not. Writes of
        // 6 and 5 bytes give 11 payload bytes, and after Close the header CRC32 covers all of
        // them.
        TGarbledStream out(file, TGarbledStream::fmCreate, QStringLiteral("1234567890"));
        EXPECT_TRUE(out.Garbling);
        out.Write("hello ", 6);
        out.Write("world", 5);
        out.Close();
    }
    TGarbledStream in(file, TGarbledStream::fmOpenRead, QStringLiteral("1234567890"));
    EXPECT_FALSE(in.Garbling);
    EXPECT_EQ(in.PayloadAvailable(), 11);
    char buf[11];
    in.Read(buf, 11);
    EXPECT_EQ(QByteArray(buf, 11), QByteArray("hello world"));
    EXPECT_NO_THROW(in.Close());
    EXPECT_EQ(in.GFHeader.CRC32, Crc32(0, "hello world", 11));
}
