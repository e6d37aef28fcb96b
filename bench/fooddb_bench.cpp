// Food database benchmarks: loading the shipped foods.dat against a plain
// read, decipher and inflate of the same file, and the food search over the
// real database and over a synthetic one of 100,000 foods. bench/README.md
// records the figures.
//
// The real database is the foods.dat the build makes from the USDA tables
// (or the file named by KORVANE_FOODS_DAT in the environment); without it
// only the synthetic benchmarks run.

#include "nutrition/FoodDB.h"
#include "storage/FileIO.h"
#include "storage/XMLData.h"
#include "storage/XMLUtil.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

using namespace korvane;

namespace {

QString FoodsFile()
{
    const QByteArray fromEnvironment = qgetenv("KORVANE_FOODS_DAT");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
#ifdef KORVANE_FOODS_DAT
    return QStringLiteral(KORVANE_FOODS_DAT);
#else
    return {};
#endif
}

// The program's tree: the shipped categories, then the two of its own.
void AddProgramCategories(TFoodTree &tree)
{
    tree.AddCategory(UserFoodsCategoryName());
    tree.AddCategory(RecipesCategoryName());
}

TFoodTree &RealTree()
{
    static const std::unique_ptr<TFoodTree> tree = [] {
        auto t = LoadFoodsFile(FoodsFile());
        AddProgramCategories(*t);
        return t;
    }();
    return *tree;
}

// 100,000 names built like the USDA ones: a food, a part or kind, a way of
// preparing, sometimes a brand-like word; shuffled into 25 categories.
TFoodTree &SyntheticTree()
{
    static const std::unique_ptr<TFoodTree> tree = [] {
        const QStringList foods = {
            QStringLiteral("Chicken"),   QStringLiteral("Beef"),      QStringLiteral("Pork"),     QStringLiteral("Egg"),
            QStringLiteral("Cheese"),    QStringLiteral("Milk"),      QStringLiteral("Yogurt"),   QStringLiteral("Bread"),
            QStringLiteral("Rice"),      QStringLiteral("Pasta"),     QStringLiteral("Apples"),   QStringLiteral("Bananas"),
            QStringLiteral("Beans"),     QStringLiteral("Lentils"),   QStringLiteral("Potatoes"), QStringLiteral("Tomatoes"),
            QStringLiteral("Salmon"),    QStringLiteral("Tuna"),      QStringLiteral("Turkey"),   QStringLiteral("Lamb"),
            QStringLiteral("Cereals"),   QStringLiteral("Cookies"),   QStringLiteral("Candies"),  QStringLiteral("Soup"),
            QStringLiteral("Sauce"),     QStringLiteral("Beverages"), QStringLiteral("Oil"),      QStringLiteral("Nuts"),
            QStringLiteral("Babyfood"),  QStringLiteral("Snacks"),    QStringLiteral("Fast foods"), QStringLiteral("Peppers")};
        const QStringList parts = {
            QStringLiteral("breast"),  QStringLiteral("thigh"),    QStringLiteral("whole"),   QStringLiteral("ground"),
            QStringLiteral("loin"),    QStringLiteral("white"),    QStringLiteral("brown"),   QStringLiteral("long-grain"),
            QStringLiteral("cheddar"), QStringLiteral("reduced fat"), QStringLiteral("nonfat"), QStringLiteral("sweet"),
            QStringLiteral("red"),     QStringLiteral("green"),    QStringLiteral("dried"),   QStringLiteral("frozen"),
            QStringLiteral("canned"),  QStringLiteral("fresh"),    QStringLiteral("meat only"), QStringLiteral("with skin")};
        const QStringList ways = {
            QStringLiteral("raw"),     QStringLiteral("cooked, boiled"), QStringLiteral("roasted"),
            QStringLiteral("fried"),   QStringLiteral("braised"),        QStringLiteral("grilled"),
            QStringLiteral("baked"),   QStringLiteral("steamed"),        QStringLiteral("prepared with water"),
            QStringLiteral("unprepared"), QStringLiteral("stewed"),      QStringLiteral("microwaved")};
        const QStringList brands = {QStringLiteral("KRAFT"), QStringLiteral("KELLOGG'S"), QStringLiteral("GENERAL MILLS"),
                                    QStringLiteral("HORMEL"), QStringLiteral("OSCAR MAYER")};
        std::mt19937 random(2024);
        std::vector<QStringList> names(25);
        for (int i = 0; i < 100000; ++i) {
            QString name = foods[int(random() % foods.size())] + QStringLiteral(", ")
                           + parts[int(random() % parts.size())] + QStringLiteral(", ") + ways[int(random() % ways.size())];
            if (random() % 4 == 0)
                name += QStringLiteral(", ") + brands[int(random() % brands.size())];
            names[random() % 25].append(name + QStringLiteral(" %1").arg(i));
        }
        // Category by category, as the loader builds the tree.
        auto tree = std::make_unique<TFoodTree>();
        for (size_t c = 0; c < names.size(); ++c) {
            TFoodList *category = tree->AddCategory(QStringLiteral("Group %1").arg(c + 1));
            for (const QString &name : names[c]) {
                auto food = std::make_unique<TFoodItem>(name);
                food->Weights = {TWeightItem(QStringLiteral("oz"), 1, OunceGrams)};
                food->UpperName();
                category->FList.push_back(std::move(food));
            }
        }
        AddProgramCategories(*tree);
        return tree;
    }();
    return *tree;
}

// --- Loading -----------------------------------------------------------------------

// The floor: read the file, decipher it, check its CRC and inflate it.
void BM_Load_Baseline_ReadDecipherInflate(benchmark::State &state)
{
    const QString file = FoodsFile();
    for (auto _ : state) {
        const QByteArray bytes = ReadWholeFile(file);
        const QByteArray payload = UnsealContainer(bytes.constData(), bytes.size(), DataPassString());
        benchmark::DoNotOptimize(ZDecompress(payload.constData() + 1, payload.size() - 1, XMLNode::MaxInflatedSize));
    }
}

void BM_Load_FoodsFile(benchmark::State &state)
{
    const QString file = FoodsFile();
    for (auto _ : state) {
        auto tree = LoadFoodsFile(file);
        benchmark::DoNotOptimize(tree.get());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}

// For reference: the same through the general element tree.
void BM_Load_ThroughElementTree(benchmark::State &state)
{
    const QString file = FoodsFile();
    for (auto _ : state) {
        const auto root = LoadNodeFromFile(file, DataPassString());
        auto tree = LoadFoodsTree(*root);
        benchmark::DoNotOptimize(tree.get());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}

// --- Searching ---------------------------------------------------------------------

const char *const SearchTexts[] = {"egg", "chicken breast", "ch", "e", "zzqx"};

void Search(benchmark::State &state, TFoodTree &tree)
{
    const QString text = QString::fromLatin1(SearchTexts[state.range(0)]);
    std::vector<TSFoodItem> results;
    TSearchMessage message = smNone;
    for (auto _ : state) {
        message = SearchFoods(tree, results, text, -1, true);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetLabel(QStringLiteral("\"%1\": %2 results%3")
                       .arg(text)
                       .arg(results.size())
                       .arg(message == smTooManyResults ? QStringLiteral(" (too many)") : QString())
                       .toStdString());
}

void BM_Search_Real(benchmark::State &state)
{
    Search(state, RealTree());
}

void BM_Search_Synthetic100k(benchmark::State &state)
{
    Search(state, SyntheticTree());
}

constexpr int SearchTextCount = int(std::size(SearchTexts));

bool RegisterBenchmarks()
{
    if (QFileInfo::exists(FoodsFile())) {
        benchmark::RegisterBenchmark("BM_Load_Baseline_ReadDecipherInflate", BM_Load_Baseline_ReadDecipherInflate)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_Load_FoodsFile", BM_Load_FoodsFile)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_Load_ThroughElementTree", BM_Load_ThroughElementTree)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_Search_Real", BM_Search_Real)
            ->DenseRange(0, SearchTextCount - 1)
            ->Unit(benchmark::kMicrosecond);
    } else {
        std::fprintf(stderr, "fooddb_bench: no foods.dat (%s); only the synthetic database is measured\n",
                     qPrintable(FoodsFile()));
    }
    benchmark::RegisterBenchmark("BM_Search_Synthetic100k", BM_Search_Synthetic100k)
        ->DenseRange(0, SearchTextCount - 1)
        ->Unit(benchmark::kMicrosecond);
    return true;
}

[[maybe_unused]] const bool registered = RegisterBenchmarks();

} // namespace
