/*
 * Tests the string table. WriteStringTable stores numbered strings in an XML database file,
 * OpenStringTable loads it from the data folder, StringTableText looks a string up by number and
 * throws EInternalError for one it lacks, and CloseStringTable releases the table.
 * ParseStringTableSource turns a text source of numbered lines into the map WriteStringTable
 * takes, naming the line of any error. The fixture makes a temporary folder the data folder and
 * closes the table after every test.
 */
#include "core/app/DataFolder.h"
#include "core/app/StringTable.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include "TestSupport.h"

#include <QFileInfo>

using namespace korvane;

namespace {

class StringTable : public korvane::test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetDataFolder(Folder());
    }
    void TearDown() override
    {
        CloseStringTable();
        SetDataFolder({});
    }

    QString TableFile() const { return Path(QStringLiteral("rs.dat")); }

    // Returns the message of the EInternalError a lookup throws, or "no error" if the string was
    // found.
    static QString Missing(int32_t n)
    {
        try {
            StringTableText(n);
        } catch (const EInternalError &e) {
            return e.message();
        }
        return QStringLiteral("no error");
    }
};

struct SourceCase
{
    const char *name;
    const char *source;
    QMap<int32_t, QString> expected;
};

void PrintTo(const SourceCase &c, std::ostream *os)
{
    *os << c.name;
}

class StringSource : public ::testing::TestWithParam<SourceCase>
{};

} // namespace

TEST_F(StringTable, EachStringIsKeyedByItsNumberAndEncipheredWithItsDigits)
{
    WriteStringTable(TableFile(), {{10, QStringLiteral("Version 1")}, {17, QStringLiteral("Current \u00e9 \u0416")}});

    {
        // The inner block destroys this database before OpenStringTable opens the same file.
        XMLDB db(TableFile(), StringTableKind);
        ASSERT_EQ(db.XMList().size(), 2u);
        // Each string node opens with the text of its own number, "10", as the key; the data pass
        // string fails for string 17.
        const XMLNode *ten = db.Load(10, QStringLiteral("10"), 10.0);
        ASSERT_TRUE(ten);
        EXPECT_EQ(ten->Value, QStringLiteral("Version 1"));
        EXPECT_FALSE(db.Exists(10, 0.0));
        EXPECT_THROW(db.Load(17, DataPassString(), 17.0), EInvalidXMLFile);
    }

    OpenStringTable();
    // Here sidVersion reads string 10 and sidCurrentPasswordLabel reads string 17.
    EXPECT_EQ(StringTableText(sidVersion), QStringLiteral("Version 1"));
    EXPECT_EQ(StringTableText(sidCurrentPasswordLabel), QStringLiteral("Current \u00e9 \u0416"));
}

TEST_F(StringTable, MissingStringIsBadSidWithItsNumber)
{
    WriteStringTable(TableFile(), {{10, QStringLiteral("v")}});
    OpenStringTable();
    // The message is "bad sid" followed by the number, also for 0.
    EXPECT_EQ(Missing(21), QStringLiteral("bad sid21"));
    EXPECT_EQ(Missing(0), QStringLiteral("bad sid0"));
}

TEST_F(StringTable, MissingTableIsNotCreatedAndLacksEveryString)
{
    OpenStringTable();
    EXPECT_EQ(Missing(10), QStringLiteral("bad sid10"));
    // Opening a missing table creates no file, and lookups fail both while it is open and after it
    // is closed.
    EXPECT_FALSE(QFileInfo::exists(TableFile()));

    CloseStringTable();
    EXPECT_EQ(Missing(10), QStringLiteral("bad sid10"));
}

TEST_F(StringTable, TableOfAnotherKindIsRefused)
{
    {
        // Leaves a file of kind 653; the block closes it before the open that must refuse it.
        XMLDB other(TableFile(), 653);
    }
    EXPECT_THROW(OpenStringTable(), EXMLIOError);
}

TEST_F(StringTable, TableIsFoundInAnyLetterCase)
{
    // The file is named RS.DAT, yet OpenStringTable finds it.
    WriteStringTable(Path(QStringLiteral("RS.DAT")), {{18, QStringLiteral("New")}});
    OpenStringTable();
    EXPECT_EQ(StringTableText(18), QStringLiteral("New"));
}

TEST_F(StringTable, WritingReplacesAnOlderTableWhole)
{
    WriteStringTable(TableFile(), {{10, QStringLiteral("old")}, {19, QStringLiteral("gone")}});
    // The second write drops string 19 instead of merging with the first.
    WriteStringTable(TableFile(), {{10, QStringLiteral("new")}});
    OpenStringTable();
    EXPECT_EQ(StringTableText(10), QStringLiteral("new"));
    EXPECT_EQ(Missing(19), QStringLiteral("bad sid19"));
}

TEST_P(StringSource, Parses)
{
    EXPECT_EQ(ParseStringTableSource(QByteArray(GetParam().source)), GetParam().expected);
}

// Lines starting with # and blank lines are skipped, and the text after the number is trimmed;
// backslash-n and a doubled backslash are the escapes shown. The UTF-8 literal is split before "e"
// because a hex escape would otherwise swallow that hex digit.
INSTANTIATE_TEST_SUITE_P(
    Sources, StringSource,
    ::testing::Values(SourceCase{"Empty", "", {}},
                      SourceCase{"CommentsAndBlankLines", "# a\n\n   \n  # b\n10 Ten\n", {{10, QStringLiteral("Ten")}}},
                      SourceCase{"BlanksAroundTextDropped",
                                 "17\t  My current password:  \r\n18 x",
                                 {{17, QStringLiteral("My current password:")}, {18, QStringLiteral("x")}}},
                      SourceCase{"EmptyText", "20\n", {{20, QString()}}},
                      SourceCase{"Escapes", "21 a\\nb \\\\ c", {{21, QStringLiteral("a\nb \\ c")}}},
                      SourceCase{"Utf8",
                                 "10 Gr\xc3\xb6\xc3\x9f"
                                 "e",
                                 {{10, QStringLiteral("Gr\u00f6\u00dfe")}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StringSourceErrors, NameTheLine)
{
    const char *bad[] = {"10 ok\nx Ten",      "10Ten",         "-1 minus", "10 a\n10 b", "99999999999 big",
                         "10 bad \\t escape", "10 trailing \\"};
    for (const char *source : bad) {
        try {
            ParseStringTableSource(QByteArray(source));
            ADD_FAILURE() << "accepted: " << source;
        } catch (const EConvertError &e) {
            EXPECT_TRUE(e.detail().startsWith(QStringLiteral("line "))) << source;
        }
    }
}
