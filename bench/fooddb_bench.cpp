// Food database benchmarks: loading the shipped foods.dat against a plain
// read, decipher and inflate of the same file, building the word-start index
// of the names, and the food search over the real database and over a
// synthetic one of 100,000 foods, each beside a SQLite FTS5 index of the
// same names as a yardstick (and beside the plain scan the index replaced). bench/README.md records
// the figures.
//
// The real database is the foods.dat the build makes from the USDA tables
// (or the file named by KORVANE_FOODS_DAT in the environment); without it
// only the synthetic benchmarks run. Built without SQLite (or with a SQLite
// lacking FTS5) the yardstick is left out.

#include "core/nutrition/FoodDB.h"
#include "core/nutrition/FoodSearchIndex.h"
#include "core/storage/FileIO.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"

#include <QFileInfo>

#include "BenchFoods.h"

#include <benchmark/benchmark.h>

#ifdef KORVANE_HAVE_SQLITE
#include <sqlite3.h>
#endif

#include <cstdio>
#include <random>
#include <stdexcept>

using namespace korvane;

namespace {

// The program's tree: the shipped categories, then the two of its own.
void AddProgramCategories(TFoodTree &tree)
{
    tree.AddCategory(UserFoodsCategoryName());
    tree.AddCategory(RecipesCategoryName());
}

TFoodTree &RealTree()
{
    static const std::unique_ptr<TFoodTree> tree = [] {
        auto t = LoadFoodsFile(ShippedFoodsFile());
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
            QStringLiteral("Chicken"),    QStringLiteral("Beef"),      QStringLiteral("Pork"),
            QStringLiteral("Egg"),        QStringLiteral("Cheese"),    QStringLiteral("Milk"),
            QStringLiteral("Yogurt"),     QStringLiteral("Bread"),     QStringLiteral("Rice"),
            QStringLiteral("Pasta"),      QStringLiteral("Apples"),    QStringLiteral("Bananas"),
            QStringLiteral("Beans"),      QStringLiteral("Lentils"),   QStringLiteral("Potatoes"),
            QStringLiteral("Tomatoes"),   QStringLiteral("Salmon"),    QStringLiteral("Tuna"),
            QStringLiteral("Turkey"),     QStringLiteral("Lamb"),      QStringLiteral("Cereals"),
            QStringLiteral("Cookies"),    QStringLiteral("Candies"),   QStringLiteral("Soup"),
            QStringLiteral("Sauce"),      QStringLiteral("Beverages"), QStringLiteral("Oil"),
            QStringLiteral("Nuts"),       QStringLiteral("Babyfood"),  QStringLiteral("Snacks"),
            QStringLiteral("Fast foods"), QStringLiteral("Peppers")};
        const QStringList parts = {
            QStringLiteral("breast"),      QStringLiteral("thigh"),      QStringLiteral("whole"),
            QStringLiteral("ground"),      QStringLiteral("loin"),       QStringLiteral("white"),
            QStringLiteral("brown"),       QStringLiteral("long-grain"), QStringLiteral("cheddar"),
            QStringLiteral("reduced fat"), QStringLiteral("nonfat"),     QStringLiteral("sweet"),
            QStringLiteral("red"),         QStringLiteral("green"),      QStringLiteral("dried"),
            QStringLiteral("frozen"),      QStringLiteral("canned"),     QStringLiteral("fresh"),
            QStringLiteral("meat only"),   QStringLiteral("with skin")};
        const QStringList ways = {
            QStringLiteral("raw"),        QStringLiteral("cooked, boiled"), QStringLiteral("roasted"),
            QStringLiteral("fried"),      QStringLiteral("braised"),        QStringLiteral("grilled"),
            QStringLiteral("baked"),      QStringLiteral("steamed"),        QStringLiteral("prepared with water"),
            QStringLiteral("unprepared"), QStringLiteral("stewed"),         QStringLiteral("microwaved")};
        const QStringList brands = {QStringLiteral("KRAFT"), QStringLiteral("KELLOGG'S"),
                                    QStringLiteral("GENERAL MILLS"), QStringLiteral("HORMEL"),
                                    QStringLiteral("OSCAR MAYER")};
        std::mt19937 random(2024);
        std::vector<QStringList> names(25);
        for (int i = 0; i < 100000; ++i) {
            QString name = foods[int(random() % foods.size())] + QStringLiteral(", ")
                           + parts[int(random() % parts.size())] + QStringLiteral(", ")
                           + ways[int(random() % ways.size())];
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
    const QString file = ShippedFoodsFile();
    for (auto _ : state) {
        const QByteArray bytes = ReadWholeFile(file);
        const QByteArray payload = UnsealContainer(bytes.constData(), bytes.size(), DataPassString());
        benchmark::DoNotOptimize(ZDecompress(payload.constData() + 1, payload.size() - 1, XMLNode::MaxInflatedSize));
    }
}

void BM_Load_FoodsFile(benchmark::State &state)
{
    const QString file = ShippedFoodsFile();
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
    const QString file = ShippedFoodsFile();
    for (auto _ : state) {
        const auto root = LoadNodeFromFile(file, DataPassString());
        auto tree = LoadFoodsTree(*root);
        benchmark::DoNotOptimize(tree.get());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
}

// --- The search index ------------------------------------------------------------

// Building the word-start index of every name, as the first search (or the
// load of the shared dictionaries) does; its memory beside the names' text.
void BuildIndex(benchmark::State &state, const TFoodTree &tree)
{
    std::size_t indexBytes = 0;
    for (auto _ : state) {
        auto index = std::make_unique<TFoodSearchIndex>();
        index->Update(tree);
        benchmark::DoNotOptimize(index.get());
        state.PauseTiming();
        indexBytes = index->MemoryBytes();
        index.reset();
        state.ResumeTiming();
    }
    std::size_t nameBytes = 0;
    for (const auto &category : tree.Categories)
        for (const auto &food : category->FList)
            nameBytes += std::size_t(food->Name.size() + food->UpperName().size()) * sizeof(char16_t);
    state.counters["index_MB"] = double(indexBytes) / 1e6;
    state.counters["names_MB"] = double(nameBytes) / 1e6;
}

void BM_Index_Build_Real(benchmark::State &state)
{
    BuildIndex(state, RealTree());
}

void BM_Index_Build_Synthetic100k(benchmark::State &state)
{
    BuildIndex(state, SyntheticTree());
}

// --- Searching ---------------------------------------------------------------------

const char *const SearchTexts[] = {"egg", "chicken breast", "ch", "e", "zzqx"};

using TSearchFunction = TSearchMessage (*)(TFoodTree &, std::vector<TSFoodItem> &, const QString &, int, bool,
                                           const TFrequentUsage &);

/** The indexed search, without a count of all matches. */
TSearchMessage SearchIndexed(TFoodTree &tree, std::vector<TSFoodItem> &results, const QString &text, int category,
                             bool messages, const TFrequentUsage &frequent)
{
    return SearchFoods(tree, results, text, category, messages, frequent);
}

void Search(benchmark::State &state, TFoodTree &tree, TSearchFunction search = SearchIndexed)
{
    const QString text = QString::fromLatin1(SearchTexts[state.range(0)]);
    std::vector<TSFoodItem> results;
    TSearchMessage message = smNone;
    tree.SearchIndex(); // built at load, not at the first keystroke
    for (auto _ : state) {
        message = search(tree, results, text, -1, true, {});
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

// For reference: the same by scanning every food, as before the index.
void BM_Scan_Real(benchmark::State &state)
{
    Search(state, RealTree(), SearchFoodsByScan);
}

void BM_Scan_Synthetic100k(benchmark::State &state)
{
    Search(state, SyntheticTree(), SearchFoodsByScan);
}

#ifdef KORVANE_HAVE_SQLITE

// --- The FTS5 yardstick ----------------------------------------------------------
//
// The same names in an FTS5 table of an in-memory SQLite database, searched
// for the same texts as prefix queries ("CHICKEN"* AND "BREAST"*), at most
// 3000 rows. This measures speed only: FTS5 cuts names into tokens at every
// character that is not a letter or digit and matches a word at the start of
// a token, where the search matches at any position not following a letter
// (also across blanks and after digits, "2CH" holds "CH" for the search but
// not for FTS5). FTS5 also returns the rows unranked, in insertion order,
// while the search sorts its results; and it stops at 3000 rows, where the
// search throws them away. So result counts may differ a little.

class TFtsIndex
{
public:
    explicit TFtsIndex(const TFoodTree &Tree)
    {
        if (sqlite3_open(":memory:", &m_db) != SQLITE_OK)
            Fail("open");
        Exec("CREATE VIRTUAL TABLE foods USING fts5(name)");
        Exec("BEGIN");
        sqlite3_stmt *insert = Prepare("INSERT INTO foods(rowid, name) VALUES (?1, ?2)");
        for (const auto &category : Tree.Categories)
            for (const auto &food : category->FList) {
                m_foods.push_back(food.get());
                const QByteArray name = food->Name.toUtf8();
                sqlite3_bind_int64(insert, 1, sqlite3_int64(m_foods.size() - 1));
                sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(insert) != SQLITE_DONE)
                    Fail("insert");
                sqlite3_reset(insert);
            }
        sqlite3_finalize(insert);
        Exec("COMMIT");
        // Merged into one segment, as an index built once and then only read would be.
        Exec("INSERT INTO foods(foods) VALUES ('optimize')");
        m_query = Prepare("SELECT rowid FROM foods WHERE foods MATCH ?1 LIMIT 3000");
    }
    TFtsIndex(const TFtsIndex &) = delete;
    TFtsIndex &operator=(const TFtsIndex &) = delete;
    ~TFtsIndex()
    {
        sqlite3_finalize(m_query);
        sqlite3_close(m_db);
    }

    // The foods holding every blank-separated word of Text at a token start.
    void Search(const QString &Text, std::vector<const TFoodItem *> &Results)
    {
        Results.clear();
        QString match;
        for (const QString &word : Text.split(u' ', Qt::SkipEmptyParts)) {
            if (!match.isEmpty())
                match += QStringLiteral(" AND ");
            match += QLatin1Char('"') + QString(word).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                     + QStringLiteral("\"*");
        }
        const QByteArray bytes = match.toUtf8();
        sqlite3_bind_text(m_query, 1, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        int step;
        while ((step = sqlite3_step(m_query)) == SQLITE_ROW)
            Results.push_back(m_foods[size_t(sqlite3_column_int64(m_query, 0))]);
        if (step != SQLITE_DONE)
            Fail("query");
        sqlite3_reset(m_query);
    }

    // Whether this SQLite has FTS5 at all.
    static bool Available()
    {
        sqlite3 *db = nullptr;
        const bool ok =
            sqlite3_open(":memory:", &db) == SQLITE_OK
            && sqlite3_exec(db, "CREATE VIRTUAL TABLE t USING fts5(x)", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }

private:
    [[noreturn]] void Fail(const char *what) const
    {
        throw std::runtime_error(std::string("fts5 ") + what + ": " + sqlite3_errmsg(m_db));
    }
    void Exec(const char *sql)
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(sql);
    }
    sqlite3_stmt *Prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            Fail(sql);
        return statement;
    }

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_query = nullptr;
    std::vector<const TFoodItem *> m_foods; // by rowid
};

void FtsSearch(benchmark::State &state, TFtsIndex &index)
{
    const QString text = QString::fromLatin1(SearchTexts[state.range(0)]);
    std::vector<const TFoodItem *> results;
    results.reserve(MaxSearchResults);
    for (auto _ : state) {
        index.Search(text, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetLabel(QStringLiteral("\"%1\": %2 rows").arg(text).arg(results.size()).toStdString());
}

void BM_Fts5_Real(benchmark::State &state)
{
    static TFtsIndex index(RealTree());
    FtsSearch(state, index);
}

void BM_Fts5_Synthetic100k(benchmark::State &state)
{
    static TFtsIndex index(SyntheticTree());
    FtsSearch(state, index);
}

#endif

constexpr int SearchTextCount = int(std::size(SearchTexts));

bool RegisterBenchmarks()
{
#ifdef KORVANE_HAVE_SQLITE
    const bool fts5 = TFtsIndex::Available();
    if (!fts5)
        std::fprintf(stderr, "fooddb_bench: this SQLite has no FTS5; the yardstick is left out\n");
#endif
    if (QFileInfo::exists(ShippedFoodsFile())) {
        benchmark::RegisterBenchmark("BM_Load_Baseline_ReadDecipherInflate", BM_Load_Baseline_ReadDecipherInflate)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_Load_FoodsFile", BM_Load_FoodsFile)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_Load_ThroughElementTree", BM_Load_ThroughElementTree)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_Index_Build_Real", BM_Index_Build_Real)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_Search_Real", BM_Search_Real)
            ->DenseRange(0, SearchTextCount - 1)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_Scan_Real", BM_Scan_Real)
            ->DenseRange(0, SearchTextCount - 1)
            ->Unit(benchmark::kMicrosecond);
#ifdef KORVANE_HAVE_SQLITE
        if (fts5)
            benchmark::RegisterBenchmark("BM_Fts5_Real", BM_Fts5_Real)
                ->DenseRange(0, SearchTextCount - 1)
                ->Unit(benchmark::kMicrosecond);
#endif
    } else {
        std::fprintf(stderr, "fooddb_bench: no foods.dat (%s); only the synthetic database is measured\n",
                     qPrintable(ShippedFoodsFile()));
    }
    benchmark::RegisterBenchmark("BM_Index_Build_Synthetic100k", BM_Index_Build_Synthetic100k)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Search_Synthetic100k", BM_Search_Synthetic100k)
        ->DenseRange(0, SearchTextCount - 1)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Scan_Synthetic100k", BM_Scan_Synthetic100k)
        ->DenseRange(0, SearchTextCount - 1)
        ->Unit(benchmark::kMicrosecond);
#ifdef KORVANE_HAVE_SQLITE
    if (fts5)
        benchmark::RegisterBenchmark("BM_Fts5_Synthetic100k", BM_Fts5_Synthetic100k)
            ->DenseRange(0, SearchTextCount - 1)
            ->Unit(benchmark::kMicrosecond);
#endif
    return true;
}

[[maybe_unused]] const bool registered = RegisterBenchmarks();

} // namespace
