/*
 * Tests for the upgrade-state file and the stored-boolean text helpers. The state is the global
 * UpgradeInfo() with two flags, RecipesUpgraded and MenusUpgraded. It is kept in UPH.DAT in the
 * data folder as attributes on an UpgradeInformation root, written and read with DataPassString.
 * The fixture points the data folder at a temporary folder and resets the global after each test,
 * so flags do not leak between tests. TextToBool and BoolToText define the spellings that file
 * accepts and writes.
 */
#include "core/app/BoolText.h"
#include "core/app/DataFolder.h"
#include "core/app/UpgradeData.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLUtil.h"

#include "TestSupport.h"

#include <QFileInfo>
#include <QLocale>

using namespace korvane;

namespace {

class UpgradeState : public korvane::test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // LoadUpgradeInfo and Save find UPH.DAT through the data folder, so it must point at this
        // test's folder.
        SetDataFolder(Folder());
    }
    void TearDown() override
    {
        SetDataFolder({});
        // UpgradeInfo() returns a global object; resetting it keeps a loaded flag from reaching
        // the next test.
        UpgradeInfo() = TUpgradeInfo();
    }

    // Writes raw attribute text, so the tests can feed spellings and gaps that Save itself would
    // not produce.
    void WriteUpgradeFile(const QList<XMLAttr> &attrs)
    {
        XMLNode root(QStringLiteral("UpgradeInformation"));
        for (const XMLAttr &a : attrs)
            root.AddAttr(a);
        SaveNodeToFile(root, Path(QStringLiteral("UPH.DAT")), DataPassString());
    }
};

struct BoolCase
{
    const char *text;
    bool expected;
};

void PrintTo(const BoolCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class StoredBool : public ::testing::TestWithParam<BoolCase>
{};

} // namespace

TEST_F(UpgradeState, FirstStartConvertsBothThenNeither)
{
    // With no file yet, both flags load as false.
    LoadUpgradeInfo();
    EXPECT_FALSE(UpgradeInfo().RecipesUpgraded);
    EXPECT_FALSE(UpgradeInfo().MenusUpgraded);

    UpgradeInfo().RecipesUpgraded = true;
    UpgradeInfo().Save();
    UpgradeInfo().MenusUpgraded = true;
    UpgradeInfo().Save();

    const auto root = LoadNodeFromFile(Path(QStringLiteral("UPH.DAT")), DataPassString());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name, QStringLiteral("UpgradeInformation"));
    const QList<XMLAttr> expected{{QStringLiteral("RecipesUpgraded"), QStringLiteral("-1")},
                                  {QStringLiteral("MenusUpgraded"), QStringLiteral("-1")}};
    // The flags are written as "-1", in this fixed order, whichever flag was set first.
    EXPECT_EQ(root->Attrs, expected);

    UpgradeInfo() = TUpgradeInfo();
    LoadUpgradeInfo();
    EXPECT_TRUE(UpgradeInfo().RecipesUpgraded);
    EXPECT_TRUE(UpgradeInfo().MenusUpgraded);
}

TEST_F(UpgradeState, FlagsRoundTripIndependently)
{
    TUpgradeInfo info;
    info.MenusUpgraded = true;
    info.SaveToFile(Path(QStringLiteral("U.DAT")));
    // Setting only MenusUpgraded must read back with RecipesUpgraded still false.
    EXPECT_EQ(TUpgradeInfo(Path(QStringLiteral("U.DAT"))), info);
}

TEST_F(UpgradeState, OlderSpellingsAreRead)
{
    // "TRUE" and "0" are accepted when read, though Save writes "-1" and "0".
    WriteUpgradeFile({{QStringLiteral("RecipesUpgraded"), QStringLiteral("TRUE")},
                      {QStringLiteral("MenusUpgraded"), QStringLiteral("0")}});
    const TUpgradeInfo info(Path(QStringLiteral("UPH.DAT")));
    EXPECT_TRUE(info.RecipesUpgraded);
    EXPECT_FALSE(info.MenusUpgraded);
}

TEST_F(UpgradeState, DamagedOrIncompleteFilesStopTheStart)
{
    // A missing flag, an unreadable value, a flipped byte at offset 20 and an empty file each
    // throw EInvalidXMLFile.
    WriteUpgradeFile({{QStringLiteral("RecipesUpgraded"), QStringLiteral("-1")}});
    EXPECT_THROW(LoadUpgradeInfo(), EInvalidXMLFile);

    WriteUpgradeFile({{QStringLiteral("RecipesUpgraded"), QStringLiteral("-1")},
                      {QStringLiteral("MenusUpgraded"), QStringLiteral("maybe")}});
    EXPECT_THROW(LoadUpgradeInfo(), EInvalidXMLFile);

    korvane::test::FlipByte(Path(QStringLiteral("UPH.DAT")), 20);
    EXPECT_THROW(LoadUpgradeInfo(), EInvalidXMLFile);

    korvane::test::WriteFile(Path(QStringLiteral("UPH.DAT")), QByteArray());
    EXPECT_THROW(LoadUpgradeInfo(), EInvalidXMLFile);
}

TEST_F(UpgradeState, FileIsFoundInAnyLetterCase)
{
    TUpgradeInfo info;
    info.RecipesUpgraded = true;
    // The file is saved under a lower-case name, and loading must still find it.
    info.SaveToFile(Path(QStringLiteral("uph.dat")));
    LoadUpgradeInfo();
    EXPECT_TRUE(UpgradeInfo().RecipesUpgraded);
    // Saving rewrites the file that is there rather than adding a second one.
    UpgradeInfo().MenusUpgraded = true;
    UpgradeInfo().Save();
    // Saving goes to the existing "uph.dat", so no upper-case copy appears.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("UPH.DAT"))));
    EXPECT_TRUE(TUpgradeInfo(Path(QStringLiteral("uph.dat"))).MenusUpgraded);
}

TEST_P(StoredBool, Reads)
{
    EXPECT_EQ(TextToBool(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// Any number other than zero is true, including fractions and exponents, and surrounding blanks
// are ignored. The words true and false are matched in any letter case. Rows are named by index
// because texts such as "-1" cannot serve as gtest parameter names.
INSTANTIATE_TEST_SUITE_P(Texts, StoredBool,
                         ::testing::Values(BoolCase{"-1", true}, BoolCase{"0", false}, BoolCase{"1", true},
                                           BoolCase{"2", true}, BoolCase{"0.5", true}, BoolCase{"0.0", false},
                                           BoolCase{"1e3", true}, BoolCase{" -1 ", true}, BoolCase{"True", true},
                                           BoolCase{"tRUE", true}, BoolCase{"false", false}, BoolCase{"FALSE", false}),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(StoredBoolText, WritesMinusOneAndZeroAndRefusesOtherWords)
{
    EXPECT_EQ(BoolToText(true), QStringLiteral("-1"));
    EXPECT_EQ(BoolToText(false), QStringLiteral("0"));
    // Empty text, other words, grouped digits, hex and misspellings all throw EConvertError.
    for (const char *text : {"", "yes", "no", "T", "1,5", "1 000", "0x1", "truee"})
        EXPECT_THROW(TextToBool(QString::fromUtf8(text)), EConvertError) << text;
}

TEST(StoredBoolText, FractionsFollowTheLocale)
{
    const QLocale previous;
    // Under a German default locale the decimal separator is a comma, so "0,5" is read as a
    // fraction while "1.000,5", which has grouping, is refused.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(TextToBool(u"0,5"));
    EXPECT_FALSE(TextToBool(u"0,0"));
    EXPECT_THROW(TextToBool(u"1.000,5"), EConvertError);
    // Restores the saved default so later tests parse with the locale they started with.
    QLocale::setDefault(previous);
}
