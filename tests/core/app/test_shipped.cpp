/*
 * Tests InstallShippedData, which copies each shipped data file missing from the data folder out
 * of the first listed source folder that has it, and returns the names it installed. The fixture
 * creates data, install and build folders under a temporary folder and makes data the data folder.
 * Names match in any letter case on both sides, an existing file is not replaced, and a copy that
 * cannot be written throws. The last test checks that the build tree supplies a string table
 * holding the listed strings.
 */
#include "core/app/DataFolder.h"
#include "core/app/ShippedData.h"
#include "core/app/StringTable.h"
#include "core/storage/VarConsts.h"

#include "BuildConfig.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

using namespace korvane;
using korvane::test::ReadFile;
using korvane::test::WriteFile;

namespace {

class ShippedData : public korvane::test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        for (const char *folder : {"data", "install", "build"})
            ASSERT_TRUE(QDir(Folder()).mkpath(QString::fromUtf8(folder)));
        SetDataFolder(Data());
    }
    void TearDown() override
    {
        // The last test opens the string table, so it is closed before the data folder is cleared.
        CloseStringTable();
        SetDataFolder({});
    }

    QString Data() const { return Path(QStringLiteral("data")); }
    QString Install() const { return Path(QStringLiteral("install")); }
    QString Build() const { return Path(QStringLiteral("build")); }
    QStringList DataNames() const { return QDir(Data()).entryList(QDir::Files, QDir::Name); }
};

} // namespace

TEST_F(ShippedData, MissingFilesAreCopiedFromTheFirstSourceThatHasThem)
{
    // rs.dat exists in both sources and install comes first in the list, so its copy wins; SAA.DAT
    // exists only in build and is taken from there.
    WriteFile(Install() + QStringLiteral("/rs.dat"), "installed rs");
    WriteFile(Build() + QStringLiteral("/rs.dat"), "built rs");
    WriteFile(Build() + QStringLiteral("/SAA.DAT"), "built saa");
    WriteFile(Build() + QStringLiteral("/unrelated.dat"), "not shipped");

    const QStringList installed = InstallShippedData({Install(), Build()});

    // unrelated.dat is not a shipped name, so it is neither copied nor returned.
    EXPECT_EQ(installed, (QStringList{QStringLiteral("SAA.DAT"), QStringLiteral("rs.dat")}));
    EXPECT_EQ(ReadFile(Data() + QStringLiteral("/rs.dat")), "installed rs");
    EXPECT_EQ(ReadFile(Data() + QStringLiteral("/SAA.DAT")), "built saa");
    // Nothing else arrives: no unshipped file, no temporary file, nothing for absent sources.
    EXPECT_EQ(DataNames(), (QStringList{QStringLiteral("SAA.DAT"), QStringLiteral("rs.dat")}));
}

TEST_F(ShippedData, ExistingFilesAreNeverOverwrittenWhateverTheirLetterCase)
{
    WriteFile(Data() + QStringLiteral("/help.dat"), "user's help");
    WriteFile(Data() + QStringLiteral("/foods.dat"), "user's foods");
    for (const char *name : {"Help.dat", "foods.dat", "GDDB.DAT"})
        WriteFile(Install() + u'/' + QString::fromUtf8(name), "shipped");

    // help.dat and foods.dat already exist in the data folder, one of them under another letter
    // case, so only GDDB.DAT is copied.
    EXPECT_EQ(InstallShippedData({Install()}), QStringList{QStringLiteral("GDDB.DAT")});
    EXPECT_EQ(ReadFile(Data() + QStringLiteral("/help.dat")), "user's help");
    EXPECT_EQ(ReadFile(Data() + QStringLiteral("/foods.dat")), "user's foods");
    EXPECT_FALSE(QFileInfo::exists(Data() + QStringLiteral("/Help.dat")));

    // A second start finds everything in place.
    EXPECT_TRUE(InstallShippedData({Install()}).isEmpty());
}

TEST_F(ShippedData, SourceNamesMatchInAnyLetterCaseAndKeepTheDataFolderSpelling)
{
    WriteFile(Install() + QStringLiteral("/HELP.DAT"), "help");
    // The source file is HELP.DAT, yet the name returned and written is Help.dat.
    EXPECT_EQ(InstallShippedData({Install()}), QStringList{QStringLiteral("Help.dat")});
    EXPECT_EQ(DataNames(), QStringList{QStringLiteral("Help.dat")});
}

TEST_F(ShippedData, NoSourcesOrMissingOnesInstallNothing)
{
    EXPECT_TRUE(InstallShippedData({}).isEmpty());
    EXPECT_TRUE(InstallShippedData({Path(QStringLiteral("nowhere"))}).isEmpty());
    EXPECT_TRUE(DataNames().isEmpty());
}

TEST_F(ShippedData, FailedCopyIsReported)
{
    WriteFile(Install() + QStringLiteral("/rs.dat"), "rs");
    WriteFile(Path(QStringLiteral("plainfile")), "x");
    // With the data folder set to a plain file, nothing can be written there and EXMLIOError is
    // thrown.
    SetDataFolder(Path(QStringLiteral("plainfile")));
    EXPECT_THROW(InstallShippedData({Install()}), EXMLIOError);
}

TEST_F(ShippedData, BuildTreeShipsAStringTableWithEveryStringInUse)
{
    EXPECT_TRUE(
        ShippedDataFolders().contains(QFileInfo(QStringLiteral(KORVANE_SHIPPED_DATA_BUILD_DIR)).canonicalFilePath()));
    ASSERT_TRUE(InstallShippedData(ShippedDataFolders()).contains(QStringLiteral("rs.dat")));

    OpenStringTable();
    // Each listed id must name a string that is present and not just blanks.
    for (int32_t n : {sidVersion, sidCurrentPasswordLabel, sidNewPasswordLabel, sidConfirmPasswordLabel,
                      sidWrongCurrentPassword, sidPasswordsDiffer})
        EXPECT_FALSE(StringTableText(n).trimmed().isEmpty()) << n;
}
