// The food log screen's search as the user feels it: one keystroke in the
// search box, from the text change to the search results listed in the
// window, on the shipped food database (bench/README.md records the
// figures). The baseline is the search alone (SearchFoods), so the ratio
// tells what listing the results adds.

#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/nutrition/FoodDB.h"
#include "core/storage/DayNumber.h"
#include "ui/nutrition/FoodLogWindow.h"

#include "BenchFoods.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

/** A logged-in user's food log screen over the shipped food database, made once. */
ui::FoodLogWindow *Screen()
{
    static ui::FoodLogWindow *window = []() -> ui::FoodLogWindow * {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "korvane_foodlog_bench";
        static char *argv[] = {name, nullptr};
        static QApplication app(argc, argv);
        static QTemporaryDir dir;
        SetDataFolder(dir.path());
        SetPasswordHashCost(MinimalPasswordHashCost());
        StartProgram();
        auto tree = LoadFoodsFile(ShippedFoodsFile());
        tree->AddCategory(UserFoodsCategoryName());
        tree->AddCategory(RecipesCategoryName());
        SetFoodTree(std::move(tree));
        TNewUserData user;
        user.Name = QStringLiteral("Alex");
        user.BirthDate = DateToDayNumber(QDate(1990, 1, 1));
        user.Height = 180;
        user.Weight = 80;
        CreateNewUser(user);
        auto *screen = new ui::FoodLogWindow(DateToDayNumber(QDate(2025, 6, 15)));
        screen->resize(1100, 680);
        screen->show();
        return screen;
    }();
    return window;
}

const char *const Typed[] = {"c", "ch", "chi", "chicken", "chicken b", "chicken breast", "e", "egg"};

/** One keystroke: the text as typed so far, searched and listed. */
void BM_FoodLog_Keystroke(benchmark::State &state)
{
    if (ShippedFoodsFile().isEmpty()) {
        state.SkipWithError("no foods.dat");
        return;
    }
    ui::FoodLogWindow *screen = Screen();
    auto *edit = screen->findChild<QLineEdit *>(QStringLiteral("searchEdit"));
    auto *list = screen->findChild<QTreeWidget *>(QStringLiteral("foodList"));
    const QString text = QString::fromLatin1(Typed[state.range(0)]);
    for (auto _ : state) {
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
        QCoreApplication::processEvents(); // the list is painted
        benchmark::DoNotOptimize(list->topLevelItemCount());
    }
    state.SetLabel(QStringLiteral("\"%1\": %2 rows").arg(text).arg(list->topLevelItemCount()).toStdString());
}
BENCHMARK(BM_FoodLog_Keystroke)->DenseRange(0, std::size(Typed) - 1)->Unit(benchmark::kMillisecond);

/** The search alone, for the same texts. */
void BM_FoodLog_SearchOnly(benchmark::State &state)
{
    if (ShippedFoodsFile().isEmpty()) {
        state.SkipWithError("no foods.dat");
        return;
    }
    Screen();
    const QString text = QString::fromLatin1(Typed[state.range(0)]);
    std::vector<TSFoodItem> results;
    for (auto _ : state) {
        SearchFoods(results, text, -1, false);
        benchmark::DoNotOptimize(results.size());
    }
    state.SetLabel(QStringLiteral("\"%1\": %2 results").arg(text).arg(results.size()).toStdString());
}
BENCHMARK(BM_FoodLog_SearchOnly)->DenseRange(0, std::size(Typed) - 1)->Unit(benchmark::kMillisecond);

/**
 * A two-letter search as the user sees it: the keystroke, the search, the
 * list filled and painted (the list's viewport painted at once, as the next
 * frame would). The target is one frame, 16 ms; the figure is quoted against
 * BM_FoodLog_PaintOnly of the same run.
 */
void BM_FoodLog_TwoLetterKeystrokePainted(benchmark::State &state)
{
    if (ShippedFoodsFile().isEmpty()) {
        state.SkipWithError("no foods.dat");
        return;
    }
    ui::FoodLogWindow *screen = Screen();
    auto *edit = screen->findChild<QLineEdit *>(QStringLiteral("searchEdit"));
    auto *list = screen->findChild<QTreeWidget *>(QStringLiteral("foodList"));
    const QString texts[] = {QStringLiteral("ch"), QStringLiteral("c")};
    const QString text = texts[state.range(0)];
    for (auto _ : state) {
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
        list->viewport()->repaint();
        benchmark::DoNotOptimize(list->topLevelItemCount());
    }
    state.SetLabel(QStringLiteral("\"%1\": %2 rows").arg(text).arg(list->topLevelItemCount()).toStdString());
}
BENCHMARK(BM_FoodLog_TwoLetterKeystrokePainted)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

/** The baseline: painting the same list again, with no keystroke and no search. */
void BM_FoodLog_PaintOnly(benchmark::State &state)
{
    if (ShippedFoodsFile().isEmpty()) {
        state.SkipWithError("no foods.dat");
        return;
    }
    ui::FoodLogWindow *screen = Screen();
    auto *edit = screen->findChild<QLineEdit *>(QStringLiteral("searchEdit"));
    auto *list = screen->findChild<QTreeWidget *>(QStringLiteral("foodList"));
    edit->setText(QStringLiteral("ch"));
    Q_EMIT edit->textEdited(edit->text());
    for (auto _ : state) {
        list->viewport()->repaint();
        benchmark::DoNotOptimize(list->topLevelItemCount());
    }
}
BENCHMARK(BM_FoodLog_PaintOnly)->Unit(benchmark::kMillisecond);

} // namespace
