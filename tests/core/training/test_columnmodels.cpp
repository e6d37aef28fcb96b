// The small screens of the training grid: options, user-defined columns,
// hiding and showing columns, and the choices of weight rounding.
#include "core/training/ColumnModels.h"

#include "TrainingTestSupport.h"

#include <set>

using namespace korvane;
using korvane::test::TrainingTest;

namespace {

// Adds nothing to the training fixture, so each test starts with metric settings, the fixed day,
// empty data and user folders and default training options.
class ColumnModelsTest : public TrainingTest
{};

TEST_F(ColumnModelsTest, OptionsSaveKeepsThePaceForm)
{
    // The pace form is set in the global options before the model is built, so the test checks
    // that Save writes back a field the model does not edit instead of resetting it.
    TrainOptions().PaceType = tdtTimePerDist;
    TTrainOptionsModel model;
    EXPECT_FALSE(model.UseShortNames);
    model.UseShortNames = true;
    model.PrintDrills = true;
    model.Save();
    // Relogin reopens the stored records, and the options are reset to defaults before
    // LoadTrainOptions, so the checked values can only have come from storage.
    Relogin();
    TrainOptions() = TTrainOpt();
    LoadTrainOptions();
    EXPECT_TRUE(TrainOptions().UseShortNames);
    EXPECT_TRUE(TrainOptions().PrintDrills);
    EXPECT_EQ(TrainOptions().PaceType, tdtTimePerDist);
}

TEST_F(ColumnModelsTest, UserColumnsEditorRules)
{
    TUserColumnsModel model;
    EXPECT_EQ(model.Count(), 0);
    // Add returns the row of the new column, so while there is room each call returns the next
    // row, from 0 up to MaxUserColumns - 1.
    for (int i = 0; i < MaxUserColumns; ++i)
        EXPECT_EQ(model.Add(), i);
    // At the limit CanAdd turns false, and a further Add returns -1 and leaves Count unchanged.
    EXPECT_FALSE(model.CanAdd());
    EXPECT_EQ(model.Add(), -1); // the eleventh
    EXPECT_EQ(model.Count(), MaxUserColumns);
    EXPECT_EQ(model.Name(3), QStringLiteral("A new column"));

    // A name of spaces only is refused and the old name stays; an accepted name is the one the
    // delete question then quotes.
    EXPECT_FALSE(model.Rename(0, QStringLiteral("   ")));
    EXPECT_EQ(model.Name(0), QStringLiteral("A new column"));
    EXPECT_TRUE(model.Rename(0, QStringLiteral("Effort")));
    EXPECT_EQ(model.DeleteQuestion(0), QStringLiteral("Do you really want to delete Effort?"));
    // Deleting any row frees a slot, so CanAdd is true again.
    model.Delete(1);
    EXPECT_TRUE(model.CanAdd());
    EXPECT_EQ(model.Count(), MaxUserColumns - 1);

    // Nothing is stored before OK.
    EXPECT_TRUE(UserColumns().empty());
    // Only Save stores the list; Relogin then shows it survived reopening the records.
    model.Save();
    Relogin();
    EXPECT_EQ(UserColumns().size(), size_t(MaxUserColumns - 1));
}

// A new column must never draw the ID of a column saved before: that column,
// put back after it, would replace the new one.
TEST_F(ColumnModelsTest, NewColumnNeverTakesTheIdOfAKeptOne)
{
    {
        // Fills all slots but one with saved, named columns, so one extra column still fits in
        // each round.
        TUserColumnsModel model;
        for (int i = 0; i < MaxUserColumns - 1; ++i)
            model.Rename(model.Add(), QStringLiteral("Column %1").arg(i));
        model.Save();
    }
    // Forty rounds give the ID choice many tries at clashing with a kept column.
    for (int round = 0; round < 40; ++round) {
        std::vector<TUDC> columns = UserColumns();
        ASSERT_EQ(columns.size(), size_t(MaxUserColumns - 1));
        // The extra column is given only a name; its ID is whatever a default TUDC holds.
        TUDC extra;
        extra.UDC_name = QStringLiteral("Extra");
        columns.insert(columns.begin(), extra); // saved before the kept ones
        SaveUserColumns(columns);
        const std::vector<TUDC> stored = UserColumns();
        // All MaxUserColumns columns come back, so the extra one replaced none of the kept ones.
        ASSERT_EQ(stored.size(), size_t(MaxUserColumns)) << "round " << round;
        // A set of IDs as large as the list proves that no two stored columns share an ID.
        std::set<int32_t> ids;
        for (const TUDC &c : stored)
            ids.insert(c.UDC_id);
        EXPECT_EQ(ids.size(), stored.size());
        // Take the extra one out again for the next round.
        TUserColumnsModel again;
        // A deletion shifts later rows down and the loop then steps past one, but only one column
        // is named Extra, so nothing is missed.
        for (int i = 0; i < again.Count(); ++i) {
            if (again.Name(i) == u"Extra")
                again.Delete(i);
        }
        // Saving restores the kept columns alone, so each round starts from MaxUserColumns - 1
        // again.
        again.Save();
    }
}

// A plain test without the fixture, since the model works on a column layout alone and touches no
// storage.
TEST(HideShowModel, WorksOnACopyInLayoutOrder)
{
    TColMap layout;
    for (const TPredefinedCols c : {col_section_drill, col_sets, col_reps, col_weight, col_notes})
        layout.Append({false, c, {}, 10});
    // The user column starts hidden and column 2 is hidden next, so hidden layout indexes are {2,
    // 5} and visible ones {0, 1, 3, 4}.
    layout.Append({true, col_user_def, QStringLiteral("Effort"), 60});
    layout.ColMap[2].Hidden = true;

    THideShowModel model(layout);
    EXPECT_EQ(model.VisibleColumns(), (QList<int>{0, 1, 3, 4}));
    EXPECT_EQ(model.HiddenColumns(), (QList<int>{2, 5}));
    EXPECT_EQ(model.Caption(5), QStringLiteral("Effort"));

    // Hide takes rows of the visible list, not layout indexes: rows 1 and 3 of {0, 1, 3, 4} are
    // layout columns 1 and 4.
    model.Hide({1, 3}); // SETS and NOTES
    EXPECT_EQ(model.HiddenColumns(), (QList<int>{1, 2, 4, 5}));
    // Show takes rows of the hidden list {1, 2, 4, 5}: rows 1 and 3 are layout columns 2 and 5,
    // leaving {0, 2, 3, 5} visible.
    model.Show({1, 3}); // REPS and Effort of the hidden list
    EXPECT_EQ(model.VisibleColumns(), (QList<int>{0, 2, 3, 5}));
    // A row past the end of the hidden list is ignored, so the hidden list stays {1, 4}.
    model.Show({7}); // no such row
    EXPECT_EQ(model.HiddenColumns(), (QList<int>{1, 4}));
    EXPECT_TRUE(layout.ColMap[2].Hidden); // the shown layout is untouched
}

class RoundModelTest : public TrainingTest
{
protected:
    // Three Squat lines: two kilogram weights to round and one weight relative to the
    // one-repetition maximum, which every case expects rounding to leave untouched.
    TWorkout ThreeLines()
    {
        AddDrill(30, QStringLiteral("Squat"), tdmWeight);
        TWorkout w;
        for (const char16_t *weight : {u"83.7", u"91", u"80%1RM"}) {
            auto line = std::make_unique<TDrillSet>();
            line->WDrillID = 30;
            line->WWeight = TWeightWrap(QString::fromUtf16(weight), tdtKG);
            w.WSets.push_back(std::move(line));
        }
        return w;
    }
    static QStringList Weights(const TWorkout &w)
    {
        QStringList out;
        for (int i = 0; i < w.LineCount(); ++i)
            out << w.SetAt(i)->WWeight.Quant;
        return out;
    }
};

TEST_F(RoundModelTest, DefaultsFollowTheMeasurementSystem)
{
    {
        // Each model reads the settings in force when it is built; the inner scope ends before the
        // imperial one starts, so each model sees a single system.
        test::TSettingsScope metric(msMetric, u',');
        const TRoundWeightsModel model;
        EXPECT_EQ(model.MinWeightText, QStringLiteral("20"));
        // The increment text uses the current decimal character, here a comma.
        EXPECT_EQ(model.IncrementText, QStringLiteral("2,5"));
        EXPECT_EQ(model.Unit, tdtKG);
        EXPECT_TRUE(model.AllRows);
        EXPECT_TRUE(TRoundWeightsModel::IncrementChoices().contains(QStringLiteral("2,5")));
    }
    test::TSettingsScope imperial(msUS_Imperial, u'.');
    const TRoundWeightsModel model;
    EXPECT_EQ(model.MinWeightText, QStringLiteral("45"));
    EXPECT_EQ(model.IncrementText, QStringLiteral("5"));
    EXPECT_EQ(model.Unit, tdtLBS);
}

TEST_F(RoundModelTest, RoundsAllOrTheSelectedRowAfterTheChecks)
{
    struct Case
    {
        const char *name;
        const char16_t *min;
        const char16_t *increment;
        bool allRows;
        int selected;
        TRoundWeightsModel::TField focus;
        QStringList weights;
    };
    const QString rel = QStringLiteral("80%1RM");
    // Worked examples with increment 2.5: 83.7 goes to 82.5 (1.2 away, against 1.3 to 85) and 91
    // to 90 (1 away, against 1.5 to 92.5); with increment 5, 83.7 goes to 85. The minimum is
    // checked before the increment, so -5 with 0 blames the minimum. A minimum of 0 is accepted
    // while an increment of 0 is not. With AllRows off and no row selected, nothing changes and no
    // message comes back.
    const Case cases[] = {
        {"all",
         u"20",
         u"2.5",
         true,
         1,
         TRoundWeightsModel::rfNone,
         {QStringLiteral("82.5"), QStringLiteral("90"), rel}},
        {"selected",
         u"20",
         u"2.5",
         false,
         1,
         TRoundWeightsModel::rfNone,
         {QStringLiteral("83.7"), QStringLiteral("90"), rel}},
        {"noneSelected",
         u"20",
         u"2.5",
         false,
         -1,
         TRoundWeightsModel::rfNone,
         {QStringLiteral("83.7"), QStringLiteral("91"), rel}},
        {"badMinimum",
         u"x",
         u"2.5",
         true,
         0,
         TRoundWeightsModel::rfMinWeight,
         {QStringLiteral("83.7"), QStringLiteral("91"), rel}},
        {"negativeMinimum",
         u"-5",
         u"0",
         true,
         0,
         TRoundWeightsModel::rfMinWeight,
         {QStringLiteral("83.7"), QStringLiteral("91"), rel}},
        {"zeroIncrement",
         u"0",
         u"0",
         true,
         0,
         TRoundWeightsModel::rfIncrement,
         {QStringLiteral("83.7"), QStringLiteral("91"), rel}},
        {"zeroMinimum",
         u"0",
         u"5",
         true,
         0,
         TRoundWeightsModel::rfNone,
         {QStringLiteral("85"), QStringLiteral("90"), rel}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TWorkout w = ThreeLines();
        TRoundWeightsModel model;
        model.MinWeightText = QString::fromUtf16(c.min);
        model.IncrementText = QString::fromUtf16(c.increment);
        model.AllRows = c.allRows;
        // Focus starts at rfNone, so a case that expects no focus shows that Apply set none.
        TRoundWeightsModel::TField focus = TRoundWeightsModel::rfNone;
        const QString message = model.Apply(w, c.selected, focus);
        EXPECT_EQ(focus, c.focus);
        // A message is returned exactly when a field is named for focus.
        EXPECT_EQ(message.isEmpty(), c.focus == TRoundWeightsModel::rfNone);
        EXPECT_EQ(Weights(w), c.weights);
    }
}

} // namespace
