/*
 * Runs the storage command-line tool as a child process and checks what it prints; the tests are
 * built only when KORVANE_DBTOOL gives its path. pack turns XML text into a container, dump prints
 * a container or a record database, and list summarizes a database. The options --raw, --pass and
 * --kind change the output form, the pass string and the expected kind. Error cases check the exit
 * code, a phrase on standard error and an empty standard output.
 */
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include "TestSupport.h"

#include <QProcess>

using namespace korvane;
using korvane::test::ReadFile;
using korvane::test::WriteFile;

#ifdef KORVANE_DBTOOL

namespace {

struct ToolRun
{
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Waits up to 30 seconds. A run that did not exit normally, such as one that crashed, reports exit
// code -1.
ToolRun RunDbTool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KORVANE_DBTOOL), args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

class DbTool : public korvane::test::TempFolderTest
{};

} // namespace

TEST_F(DbTool, PackThenDumpRoundTrips)
{
    // The ampersand and the non-Latin letters make the round trip depend on both escaping and
    // encoding.
    XMLNode tree(QStringLiteral("LI"));
    tree.AddAttr(QStringLiteral("UName"), QStringLiteral("Zo\u00eb & \u0416"));
    tree.AddAttrF(QStringLiteral("UHeight"), 180);
    tree.AddNode(QStringLiteral("Note"))->Value = QStringLiteral("first line");
    const QByteArray text = tree.Render();
    WriteFile(Path(QStringLiteral("in.xml")), text);

    const ToolRun pack =
        RunDbTool({QStringLiteral("pack"), Path(QStringLiteral("in.xml")), Path(QStringLiteral("LI.DAT"))});
    ASSERT_EQ(pack.exitCode, 0) << pack.err.constData();
    const auto loaded = LoadNodeFromFile(Path(QStringLiteral("LI.DAT")), DataPassString());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(*loaded == tree);

    // With --raw, dump prints exactly the bytes that Render produced for the packed tree.
    const ToolRun dump = RunDbTool({QStringLiteral("--raw"), QStringLiteral("dump"), Path(QStringLiteral("LI.DAT"))});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.constData();
    EXPECT_EQ(dump.out, text);

    // Another pass string, as the string table needs.
    ASSERT_EQ(RunDbTool({QStringLiteral("--pass"), QStringLiteral("17bad sid"), QStringLiteral("pack"),
                         Path(QStringLiteral("in.xml")), Path(QStringLiteral("S.DAT"))})
                  .exitCode,
              0);
    EXPECT_TRUE(LoadNodeFromFile(Path(QStringLiteral("S.DAT")), QStringLiteral("17bad sid")));
}

TEST_F(DbTool, ListsAndDumpsRecordDatabases)
{
    {
        XMLDB db(Path(QStringLiteral("PS12015.dat")), 666);
        // Day numbers 42005 and 42006 are listed with their calendar dates, 2015-01-01 and
        // 2015-01-02.
        db.Save(std::make_unique<XMLNode>(QStringLiteral("W"), QStringLiteral("80")), 111, DataPassString(), 42005);
        db.Save(std::make_unique<XMLNode>(QStringLiteral("C")), 112, DataPassString(), 42006);
        db.Commit();
    }
    const ToolRun list = RunDbTool({QStringLiteral("list"), Path(QStringLiteral("PS12015.dat"))});
    ASSERT_EQ(list.exitCode, 0) << list.err.constData();
    // list prints the kind and record count, then one line per record with its id, date and size.
    EXPECT_EQ(list.out, QByteArray("kind 666, 2 records\n"
                                   "record 111 date 42005 (2015-01-01) size 27\n"
                                   "record 112 date 42006 (2015-01-02) size 27\n"));
    const ToolRun dump = RunDbTool(
        {QStringLiteral("--kind"), QStringLiteral("666"), QStringLiteral("dump"), Path(QStringLiteral("PS12015.dat"))});
    ASSERT_EQ(dump.exitCode, 0);
    // dump ends its lines with CRLF, and an empty node still gets separate opening and closing
    // lines.
    EXPECT_TRUE(dump.out.contains("<W>80</W>\r\n"));
    EXPECT_TRUE(dump.out.contains("<C>\r\n</C>\r\n"));
}

// A support tool shows names with accents or in Cyrillic as text a terminal
// can show; the stored bytes (Windows-1252 and UTF-16) stay behind --raw.
TEST_F(DbTool, DumpPrintsTheTreeAsUtf8TextAndRawTheStoredBytes)
{
    const QString file = korvane::test::DataFile(QStringLiteral("storage/names/UA.DAT"));
    const QString pass = QStringLiteral("7305918246"); // the pass string the fixture was written with
    const ToolRun dump = RunDbTool({QStringLiteral("--pass"), pass, QStringLiteral("dump"), file});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.constData();
    // The dump re-encodes names as UTF-8, while entities such as &quot;, &amp; and &lt; stay
    // escaped. Records dated 0 get no calendar date in brackets.
    EXPECT_EQ(QString::fromUtf8(dump.out),
              QStringLiteral("kind 10293948, 2 records\n"
                             "record 10 date 0 size 102\n"
                             "<UFood Name=\"Cr\u00e8me br\u00fbl\u00e9e &quot;maison&quot;\">\r\n"
                             "<w>1 ramequin &amp; more</w>\r\n"
                             "</UFood>\r\n"
                             "record 11 date 0 size 96\n"
                             "<UFood Name=\"\u0411\u043e\u0440\u0449 &lt;\u0441\u0432\u0435\u043a\u043b\u0430&gt;\">"
                             "\u0422\u0430\u0440\u0435\u043b\u043a\u0430</UFood>\r\n"));

    const ToolRun raw =
        RunDbTool({QStringLiteral("--pass"), pass, QStringLiteral("--raw"), QStringLiteral("dump"), file});
    ASSERT_EQ(raw.exitCode, 0) << raw.err.constData();
    // With --raw, the stored bytes stay as they are: single-byte letters for the first name, and
    // two-byte units after a single-quoted attribute for the second.
    EXPECT_TRUE(raw.out.contains("Name=\"Cr\xe8me br\xfbl\xe9"
                                 "e &quot;maison&quot;\""));
    const QString wide = QStringLiteral("\u0411\u043e\u0440\u0449 &lt;");
    EXPECT_TRUE(raw.out.contains(QByteArray("Name='")
                                 + QByteArray(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2)));
}

// A record whose stored date is not a number used to crash the dump.
TEST_F(DbTool, ARecordDatedNotANumberIsReportedAsDamage)
{
    // Each fixture holds a record with a NaN date. Both commands must exit 1 with nothing on
    // standard output and a damage message. Opening the file with its own kind, read by
    // ReadSubSign, throws EInvalidXMLFile.
    for (const char *name : {"Help.dat", "GDDB.DAT", "PS12015.dat"}) {
        const QString file = korvane::test::DataFile(QStringLiteral("storage/nan-date/") + QString::fromUtf8(name));
        for (const char *command : {"dump", "list"}) {
            const ToolRun run = RunDbTool({QString::fromUtf8(command), file});
            EXPECT_EQ(run.exitCode, 1) << name << ' ' << command;
            EXPECT_TRUE(run.out.isEmpty()) << name << ' ' << command;
            EXPECT_TRUE(run.err.contains("is damaged")) << run.err.constData();
            EXPECT_TRUE(run.err.contains("impossible date nan")) << run.err.constData();
        }
        EXPECT_THROW(XMLDB(file, XMLDB::ReadSubSign(file)), EInvalidXMLFile) << name;
    }
}

TEST_F(DbTool, BadInputGivesOneClearLine)
{
    XMLNode tree(QStringLiteral("A"));
    SaveNodeToFile(tree, Path(QStringLiteral("A.DAT")), DataPassString());
    {
        // Constructing and destroying XMLDB without Commit still leaves a database file of kind
        // 834763 for the kind-mismatch case.
        XMLDB db(Path(QStringLiteral("FM.DAT")), 834763);
    }
    WriteFile(Path(QStringLiteral("bad.xml")), QByteArray("<A><B></A>"));
    // The first 20 bytes of a good container plus two stray bytes make the damaged file.
    WriteFile(Path(QStringLiteral("damaged.DAT")), ReadFile(Path(QStringLiteral("A.DAT"))).left(20) + "xx");

    struct Case
    {
        QStringList args;
        const char *expected;
    };
    const Case cases[] = {
        {{QStringLiteral("dump"), Path(QStringLiteral("missing.DAT"))}, "no such file"},
        {{QStringLiteral("dump"), Path(QStringLiteral("damaged.DAT"))}, "damaged"},
        {{QStringLiteral("--pass"), QStringLiteral("0123456789"), QStringLiteral("dump"),
          Path(QStringLiteral("A.DAT"))},
         "another pass string"},
        {{QStringLiteral("--kind"), QStringLiteral("654"), QStringLiteral("list"), Path(QStringLiteral("FM.DAT"))},
         "kind 834763, not 654"},
        {{QStringLiteral("list"), Path(QStringLiteral("A.DAT"))}, "not a record database"},
        {{QStringLiteral("pack"), Path(QStringLiteral("bad.xml")), Path(QStringLiteral("out.DAT"))}, "not an XML text"},
        {{QStringLiteral("frobnicate")}, "unknown command"},
    };
    // Every case must exit nonzero with its phrase on standard error and an empty standard output.
    for (const Case &c : cases) {
        const ToolRun r = RunDbTool(c.args);
        EXPECT_NE(r.exitCode, 0) << c.expected;
        EXPECT_TRUE(r.err.contains(c.expected)) << r.err.constData();
        if (!r.err.contains("unknown command")) { // that one adds the usage text
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
        }
        EXPECT_TRUE(r.out.isEmpty());
    }
}

#endif
