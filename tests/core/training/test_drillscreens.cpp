// The exercise dictionary screens' rules: the editor's checks in order, the
// fields it trims, the dictionary's commands, the classification values
// editor's result text and ordering, and the escaped information page.
#include "TrainingTestSupport.h"

#include "core/reports/MyReports.h"
#include "core/training/ClassValuesModel.h"
#include "core/training/DrillDictModel.h"

#include <gtest/gtest.h>

using namespace korvane;
using namespace korvane::test;

namespace {

// The dictionary is loaded after the base setup, so every model here works on an open dictionary
// in the test data folder.
class DrillScreensTest : public TrainingTest
{
protected:
    void SetUp() override
    {
        TrainingTest::SetUp();
        LoadDrillDB();
    }

    static TDrill Saved(const QString &name, TDM kind = tdmWeight, const QString &shorter = QString())
    {
        TDrillEditModel model{TDrill()};
        model.Name = name;
        model.ShorterName = shorter;
        // Measurement is the editor's choice index, one below the TDM value; -1 means no choice.
        model.Measurement = int(kind) - 1;
        TDrill saved;
        // A failed save is reported as a test failure, but the helper still adds and returns the
        // exercise.
        EXPECT_TRUE(model.Save(saved).Ok());
        TDrillDictModel dict;
        // AddSaved puts the exercise into the dictionary list the way the screen does after its
        // editor closes.
        dict.AddSaved(saved);
        return saved;
    }

    static QString PageOf(const TDrill &drill)
    {
        TMyReport report;
        // The report must be finished before its page text is complete.
        BuildDrillInfoReport(report, drill);
        report.Finish();
        return report.PageText();
    }
};

TEST_F(DrillScreensTest, EditorChecksInOrderAndTrimsOnSave)
{
    const TDrill bench = Saved(QStringLiteral("Bench Press"));

    TDrillEditModel model{TDrill()};
    EXPECT_EQ(model.Name, QStringLiteral("A new exercise"));
    EXPECT_EQ(model.Measurement, -1);

    struct Case
    {
        QString name;
        int measurement;
        QString message;
        TDrillField focus;
    };
    // Checks run in order: a missing measurement is reported even when the name is empty; an empty
    // name comes next; duplicates match with spaces and case ignored, whichever measurement is
    // chosen.
    const Case cases[] = {
        {QStringLiteral("   "), -1, QStringLiteral("Please, classify the exercise according to how it is measured"),
         dfMeasurement},
        {QStringLiteral("   "), 0, QStringLiteral("Please, enter a name for the exercise"), dfName},
        {QStringLiteral(" bench  press "), 0, QStringLiteral("This exercise has been already added to the dictionary!"),
         dfName},
        {QStringLiteral("BENCHPRESS"), 1, QStringLiteral("This exercise has been already added to the dictionary!"),
         dfName},
    };
    for (const Case &c : cases) {
        model.Name = c.name;
        model.Measurement = c.measurement;
        TDrill saved;
        const TDrillCheck check = model.Save(saved);
        EXPECT_EQ(check.Message, c.message) << c.name.toStdString();
        EXPECT_EQ(check.Focus, c.focus);
        // A failed check leaves the output exercise untouched, still with ID -1.
        EXPECT_EQ(saved.DID, -1) << "nothing is saved";
    }

    // The same exercise may keep its own name in another spelling.
    TDrillEditModel own(bench);
    // The duplicate check skips the exercise's own ID, so its name in another spelling passes.
    own.Name = QStringLiteral(" bench press ");
    own.Muscles = QStringLiteral("  Chest ");
    own.TOM = QStringLiteral(" Push ");
    TDrill saved;
    ASSERT_TRUE(own.Save(saved).Ok());
    EXPECT_EQ(saved.DID, bench.DID);
    // Name and muscles are trimmed on save, but the movement type is not.
    EXPECT_EQ(saved.Name, QStringLiteral("bench press"));
    EXPECT_EQ(saved.Muscles, QStringLiteral("Chest"));
    EXPECT_EQ(saved.TOM, QStringLiteral(" Push ")) << "the movement type is kept as typed";
    EXPECT_EQ(saved.DrillTDM, tdmWeight);
}

TEST_F(DrillScreensTest, DictionaryCommandsAndFilters)
{
    const TDrill squat = Saved(QStringLiteral("Squat"));
    const TDrill bench = Saved(QStringLiteral("Bench Press"), tdmWeight, QStringLiteral("BP"));
    TDrillDictModel dict;
    ASSERT_EQ(dict.RowCount(), 2);
    EXPECT_EQ(dict.DrillAt(1)->Name, QStringLiteral("Bench Press")) << "a new exercise stays at the end";

    // The screen filters like FilterDrills: words in any order, and the shorter name counts.
    dict.Filters.Name = QStringLiteral("press bench");
    dict.Refilter();
    ASSERT_EQ(dict.RowCount(), 1);
    dict.Filters.Name = QStringLiteral("bp");
    dict.Refilter();
    ASSERT_EQ(dict.RowCount(), 1);
    EXPECT_EQ(dict.DrillAt(0)->DID, bench.DID);
    dict.Filters.Name.clear();
    dict.Refilter();

    // A copy has no ID, a prefixed name and the original's shorter name.
    const TDrill copy = TDrillDictModel::CopyOf(bench);
    EXPECT_EQ(copy.DID, -1);
    EXPECT_EQ(copy.Name, QStringLiteral("A Copy of Bench Press"));
    EXPECT_EQ(copy.ShorterName, QStringLiteral("BP"));

    TDrill renamed = squat;
    renamed.Name = QStringLiteral("Zercher Squat");
    dict.ReplaceSaved(renamed);
    EXPECT_EQ(dict.DrillAt(0)->Name, QStringLiteral("Zercher Squat")) << "an edit keeps its place";

    EXPECT_EQ(TDrillDictModel::DeleteQuestion(bench), QStringLiteral("Do you really want to delete Bench Press?"));
    // Delete marks the exercise deleted and drops its row, yet FindDrill still resolves it.
    dict.Delete(bench.DID);
    EXPECT_EQ(dict.RowCount(), 1);
    ASSERT_NE(FindDrill(bench.DID), nullptr);
    EXPECT_TRUE(FindDrill(bench.DID)->Deleted);

    // The deletion reached the file.
    FreeDrillDB();
    LoadDrillDB();
    ASSERT_NE(FindDrill(bench.DID), nullptr);
    EXPECT_TRUE(FindDrill(bench.DID)->Deleted);
    // A model built after the reload lists only the active exercise.
    EXPECT_EQ(TDrillDictModel().RowCount(), 1);
}

TEST_F(DrillScreensTest, ClassificationValuesResultAndOrder)
{
    TClassValuesModel model(dcMuscles);
    // A standard classification's name cannot be edited.
    EXPECT_FALSE(model.NameEditable());
    model.Values = {QStringLiteral("Chest"), QStringLiteral("Triceps"), QStringLiteral("Back"), QStringLiteral("Legs")};
    model.Select(QStringLiteral("Chest"));
    model.Select(QStringLiteral("Triceps"));
    // Result joins the selected values with a comma and a space, in the order they were selected.
    EXPECT_EQ(model.Result, QStringLiteral("Chest, Triceps"));
    model.Deselect(QStringLiteral("Chest"));
    EXPECT_EQ(model.Result, QStringLiteral("Triceps"));

    // Row 0 is already at the top and stays; row 2 (Back) moves to 1; the new positions {0, 1}
    // come back.
    EXPECT_EQ(model.Up({0, 2}), QList<int>({0, 1}));
    EXPECT_EQ(model.Values, QStringList({QStringLiteral("Chest"), QStringLiteral("Back"), QStringLiteral("Triceps"),
                                         QStringLiteral("Legs")}));
    // Row 3 is already at the bottom and stays; row 1 (Back) moves to 2, giving {2, 3}.
    EXPECT_EQ(model.Down({1, 3}), QList<int>({2, 3}));
    EXPECT_EQ(model.Values.at(2), QStringLiteral("Back"));

    EXPECT_FALSE(model.Rename(0, QStringLiteral("  ")));
    EXPECT_EQ(model.Values.at(0), QStringLiteral("Chest"));
    // After the rename the test expects Result to hold the new name alone.
    EXPECT_TRUE(model.Rename(0, QStringLiteral("Pecs")));
    EXPECT_EQ(model.Result, QStringLiteral("Pecs"));
    // Given rows 3 and 1, the question names Triceps, the value at row 1, the lower of the two.
    EXPECT_EQ(model.DeleteQuestion({3, 1}), QStringLiteral("Do you really want to delete Triceps?"));

    TClassValuesModel user(dcUser2);
    user.Name = QStringLiteral(" ");
    // A user classification needs a name of more than spaces; Save returns the message instead of
    // storing.
    EXPECT_EQ(user.Save(), QStringLiteral("Please, provide a classification name"));
    user.Name = QStringLiteral("Grip");
    // AddValue appends the default value "new...", and an empty return from Save means it was
    // written.
    user.AddValue();
    ASSERT_TRUE(user.Save().isEmpty());
    FreeDrillDB();
    LoadDrillDB();
    EXPECT_EQ(FindDClass(dcUser2)->Name, QStringLiteral("Grip"));
    EXPECT_EQ(FindDClass(dcUser2)->SubS, QStringList({QStringLiteral("new...")}));
}

TEST_F(DrillScreensTest, InformationPageEscapesEveryField)
{
    TDrill drill;
    drill.Name = QStringLiteral("<script>alert(1)</script>");
    drill.Muscles = QStringLiteral("Chest & <b>Triceps</b>");
    drill.TOM = QStringLiteral("Push");
    drill.UD3 = QStringLiteral("\"quoted\"");
    drill.Instructions = QStringLiteral("Lower <slowly>");
    drill.URLImage = QStringLiteral("/tmp/a\"><script>x</script>.png");
    const QString page = PageOf(drill);

    // No tag from any field reaches the page unescaped.
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"trl\">&lt;script&gt;alert(1)&lt;/script&gt;</td>")));
    // The other fields share one cell, each after its label and separated by line breaks, each
    // escaped.
    EXPECT_TRUE(page.contains(
        QStringLiteral("<td class=\"trl\">Muscles: Chest &amp; &lt;b&gt;Triceps&lt;/b&gt;<br>Mov. Type: Push<br>"
                       "User Defined #3: &quot;quoted&quot;<br>Instructions: Lower &lt;slowly&gt;</td>")));
    // A local path becomes a file URL with the quote and angle brackets percent-encoded, so they
    // cannot end the src attribute.
    EXPECT_TRUE(page.contains(QStringLiteral("<img src=\"file:///tmp/a%22%3E%3Cscript%3Ex%3C/script%3E.png\">")))
        << page.toStdString();

    struct Case
    {
        QString path;
        QString source;
    };
    // Only http, https and absolute local paths give a source; other schemes and an empty path
    // give none, spaces are percent-encoded and a query is kept.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("javascript:alert(1)"), QString()},
        {QStringLiteral("data:image/png;base64,AAAA"), QString()},
        {QStringLiteral("ftp://example.org/a.png"), QString()},
        {QStringLiteral("https://example.org/a b.png"), QStringLiteral("https://example.org/a%20b.png")},
        {QStringLiteral("http://example.org/x.png?a=1&b=2"), QStringLiteral("http://example.org/x.png?a=1&b=2")},
        {QStringLiteral("/pics/squat.png"), QStringLiteral("file:///pics/squat.png")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DrillImageSource(c.path), c.source) << c.path.toStdString();

    drill.URLImage = QStringLiteral("javascript:alert(1)");
    // A path with no source shows an N/A cell instead of an image.
    EXPECT_TRUE(PageOf(drill).contains(QStringLiteral("<td class=\"trc\">N/A</td>")));
    drill.URLImage = QStringLiteral("http://example.org/x.png?a=1&b=2");
    // The source is escaped again inside the attribute, turning its ampersand into &amp;.
    EXPECT_TRUE(PageOf(drill).contains(QStringLiteral("<img src=\"http://example.org/x.png?a=1&amp;b=2\">")));

    // The shorter name stands for the exercise when the options ask for it.
    drill.ShorterName = QStringLiteral("S&P");
    // With short names on, the page shows the shorter name, escaped like the others.
    TrainOptions().UseShortNames = true;
    EXPECT_TRUE(PageOf(drill).contains(QStringLiteral("<td class=\"trl\">S&amp;P</td>")));
}

} // namespace
