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

    const ToolRun dump = RunDbTool({QStringLiteral("dump"), Path(QStringLiteral("LI.DAT"))});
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
        db.Save(std::make_unique<XMLNode>(QStringLiteral("W"), QStringLiteral("80")), 111, DataPassString(), 42005);
        db.Save(std::make_unique<XMLNode>(QStringLiteral("C")), 112, DataPassString(), 42006);
        db.Commit();
    }
    const ToolRun list = RunDbTool({QStringLiteral("list"), Path(QStringLiteral("PS12015.dat"))});
    ASSERT_EQ(list.exitCode, 0) << list.err.constData();
    EXPECT_EQ(list.out, QByteArray("kind 666, 2 records\n"
                                   "record 111 date 42005 (2015-01-01) size 27\n"
                                   "record 112 date 42006 (2015-01-02) size 27\n"));
    const ToolRun dump = RunDbTool(
        {QStringLiteral("--kind"), QStringLiteral("666"), QStringLiteral("dump"), Path(QStringLiteral("PS12015.dat"))});
    ASSERT_EQ(dump.exitCode, 0);
    EXPECT_TRUE(dump.out.contains("<W>80</W>\r\n"));
    EXPECT_TRUE(dump.out.contains("<C>\r\n</C>\r\n"));
}

TEST_F(DbTool, BadInputGivesOneClearLine)
{
    XMLNode tree(QStringLiteral("A"));
    SaveNodeToFile(tree, Path(QStringLiteral("A.DAT")), DataPassString());
    {
        XMLDB db(Path(QStringLiteral("FM.DAT")), 834763);
    }
    WriteFile(Path(QStringLiteral("bad.xml")), QByteArray("<A><B></A>"));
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
