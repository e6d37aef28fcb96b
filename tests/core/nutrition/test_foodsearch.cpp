#include "core/app/StringUtils.h"
#include "core/nutrition/FoodDB.h"

#include "TestSupport.h"

#include <QHash>

#include <random>

using namespace korvane;

namespace {

// A user food filed under a category of its user's choice.
class TFiledFood : public TFoodItem
{
public:
    TFiledFood(const QString &name, int filedUnder) : TFoodItem(name), m_filedUnder(filedUnder) {}
    int SearchCategoryID() const override { return m_filedUnder; }

private:
    int m_filedUnder;
};

constexpr int Dairy = 0, Breads = 1, UserFoods = 2, Recipes = 3;

std::unique_ptr<TFoodTree> MakeTree()
{
    auto tree = std::make_unique<TFoodTree>();
    const auto add = [](TFoodList *list, std::unique_ptr<TFoodItem> food) { list->FList.push_back(std::move(food)); };
    const auto plain = [](const char *name) { return std::make_unique<TFoodItem>(QString::fromUtf8(name)); };

    TFoodList *dairy = tree->AddCategory(QStringLiteral("Dairy"));
    add(dairy, plain("Eggs, whole"));
    add(dairy, plain("Milk, whole"));
    add(dairy, plain("Rice, ice cream"));
    TFoodList *breads = tree->AddCategory(QStringLiteral("Breads"));
    add(breads, plain("Bread - egg"));
    add(breads, plain("Veggie burger"));
    add(breads, plain("Eggplant, breaded"));
    TFoodList *user = tree->AddCategory(UserFoodsCategoryName());
    add(user, std::make_unique<TFiledFood>(QStringLiteral("Egg salad"), Breads));
    add(user, std::make_unique<TFiledFood>(QStringLiteral("Eggnog, light"), UserFoods));
    add(user, plain("Pie, egg custard"));
    TFoodList *recipes = tree->AddCategory(RecipesCategoryName());
    add(recipes, plain("Quiche with egg"));
    add(recipes, plain("Crème brûlée"));
    tree->Categories[0]->FList[0]->Weights = {TWeightItem(QStringLiteral("large"), 1, 50)};
    return tree;
}

QStringList Listed(const std::vector<TSFoodItem> &results)
{
    QStringList out;
    for (const TSFoodItem &r : results)
        out << QStringLiteral("%1:%2").arg(r.Name).arg(r.SearchIndex);
    return out;
}

} // namespace

struct SearchCase
{
    const char *name;
    const char *text;
    int category;
    std::vector<const char *> expected; // "name:rank" in result order
};

void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.name;
}

class FoodSearch : public ::testing::TestWithParam<SearchCase>
{};

TEST_P(FoodSearch, FindsWordStartsRankedByPosition)
{
    const auto tree = MakeTree();
    std::vector<TSFoodItem> results;
    SearchFoods(*tree, results, QString::fromUtf8(GetParam().text), GetParam().category, false);
    QStringList expected;
    for (const char *e : GetParam().expected)
        expected << QString::fromUtf8(e);
    EXPECT_EQ(Listed(results), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Nutrition, FoodSearch,
    ::testing::Values(SearchCase{"AllCategories",
                                 "egg",
                                 -1,
                                 {"Eggs, whole:1", "Eggplant, breaded:1", "Egg salad:1", "Eggnog, light:1",
                                  "Pie, egg custard:6", "Bread - egg:9", "Quiche with egg:13"}},
                      SearchCase{"EveryWordRequired", "whole egg", -1, {"Eggs, whole:1"}},
                      SearchCase{"BlanksAroundAndBetween", "   egg    whole  ", -1, {"Eggs, whole:1"}},
                      SearchCase{"LetterCaseIgnored", "eGG WHOLE", -1, {"Eggs, whole:1"}},
                      SearchCase{"NotInsideAWord", "ice", -1, {"Rice, ice cream:7"}},
                      SearchCase{"AccentedLetters", "brûl", -1, {"Crème brûlée:7"}},
                      SearchCase{"OneShippedCategoryWithItsUserFoods",
                                 "egg",
                                 Breads,
                                 {"Eggplant, breaded:1", "Egg salad:1", "Bread - egg:9"}},
                      SearchCase{"UserFoodsCategory", "egg", UserFoods, {"Eggnog, light:1", "Pie, egg custard:6"}},
                      SearchCase{"RecipesCategory", "egg", Recipes, {"Quiche with egg:13"}},
                      SearchCase{"CategoryWithoutUserFoods", "egg", Dairy, {"Eggs, whole:1"}},
                      SearchCase{"NoMatch", "zucchini", -1, {}}, SearchCase{"NoWords", "    ", -1, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FoodSearchRanking, FrequentFoodsComeFirstMostUsedFirst)
{
    const auto tree = MakeTree();
    const QHash<QString, int> usage = {
        {QStringLiteral("EGGS, WHOLE"), 7}, {QStringLiteral("BREAD - EGG"), 2}, {QStringLiteral("MILK, WHOLE"), 30}};
    const TFrequentUsage frequent = [&usage](const QString &upper) -> std::optional<int> {
        const auto it = usage.constFind(upper);
        return it == usage.cend() ? std::nullopt : std::optional<int>(*it);
    };
    std::vector<TSFoodItem> results;
    EXPECT_EQ(SearchFoods(*tree, results, QStringLiteral("egg"), -1, true, frequent), smNone);
    ASSERT_EQ(results.size(), 7u);
    EXPECT_EQ(Listed(results).mid(0, 3),
              QStringList({QStringLiteral("Eggs, whole:-7"), QStringLiteral("Bread - egg:-2"),
                           QStringLiteral("Eggplant, breaded:1")}));
}

TEST(FoodSearchRanking, ResultsStandForTheDatabaseFoods)
{
    const auto tree = MakeTree();
    std::vector<TSFoodItem> results;
    SearchFoods(*tree, results, QStringLiteral("eggs"), -1, false);
    ASSERT_EQ(results.size(), 1u);
    const TFoodItem *eggs = tree->Categories[0]->FList[0].get();
    EXPECT_EQ(results[0].Original, eggs);
    EXPECT_EQ(results[0].Weights.constData(), eggs->Weights.constData());

    // A new search replaces the old results.
    SearchFoods(*tree, results, QStringLiteral("milk"), -1, false);
    EXPECT_EQ(Listed(results), QStringList({QStringLiteral("Milk, whole:1")}));
}

struct MessageCase
{
    const char *name;
    int matching;
    const char *text;
    bool show;
    size_t results;
    TSearchMessage message;
};

void PrintTo(const MessageCase &c, std::ostream *os)
{
    *os << c.name;
}

class FoodSearchMessages : public ::testing::TestWithParam<MessageCase>
{};

TEST_P(FoodSearchMessages, CapAndNoFoods)
{
    TFoodTree tree;
    TFoodList *list = tree.AddCategory(QStringLiteral("Many"));
    for (int i = 0; i < GetParam().matching; ++i)
        list->FList.push_back(std::make_unique<TFoodItem>(QStringLiteral("Bean %1").arg(i)));
    list->FList.push_back(std::make_unique<TFoodItem>(QStringLiteral("Corn")));
    std::vector<TSFoodItem> results;
    EXPECT_EQ(SearchFoods(tree, results, QString::fromUtf8(GetParam().text), -1, GetParam().show), GetParam().message);
    EXPECT_EQ(results.size(), GetParam().results);
}

INSTANTIATE_TEST_SUITE_P(
    Nutrition, FoodSearchMessages,
    ::testing::Values(MessageCase{"JustUnderTheCap", MaxSearchResults - 1, "bean", true, MaxSearchResults - 1, smNone},
                      MessageCase{"AtTheCap", MaxSearchResults, "bean", true, 0, smTooManyResults},
                      MessageCase{"BeyondTheCap", MaxSearchResults + 500, "bean", true, 0, smTooManyResults},
                      MessageCase{"CapWithoutMessages", MaxSearchResults, "bean", false, 0, smNone},
                      MessageCase{"NothingFound", 10, "pea", true, 0, smNoFoods},
                      MessageCase{"NothingFoundQuietly", 10, "pea", false, 0, smNone},
                      MessageCase{"EmptyText", 10, "", true, 0, smNoFoods}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FoodSearchText, WordsAndMessages)
{
    EXPECT_EQ(SearchWords(QStringLiteral("  chicken   breast ")),
              QStringList({QStringLiteral("CHICKEN"), QStringLiteral("BREAST")}));
    QString many;
    for (int i = 0; i < 60; ++i)
        many += QStringLiteral("w%1 ").arg(i);
    const QStringList words = SearchWords(many);
    ASSERT_EQ(words.size(), MaxSearchWords);
    EXPECT_EQ(words.last(), QStringLiteral("W49"));

    EXPECT_EQ(SearchMessageText(smTooManyResults),
              QStringLiteral("Too many search results. Please be more specific in your search."));
    EXPECT_EQ(SearchMessageText(smNoFoods), QStringLiteral("Your search found no foods"));
    EXPECT_TRUE(SearchMessageText(smNone).isEmpty());
}

TEST(FoodSearchText, ProcessWideTree)
{
    std::vector<TSFoodItem> results;
    SetFoodTree(nullptr);
    EXPECT_EQ(SearchFoods(results, QStringLiteral("egg"), -1, true), smNoFoods);
    EXPECT_TRUE(results.empty());
    SetFoodTree(MakeTree());
    EXPECT_EQ(SearchFoods(results, QStringLiteral("egg"), Recipes, true), smNone);
    EXPECT_EQ(Listed(results), QStringList({QStringLiteral("Quiche with egg:13")}));
    SetFoodTree(nullptr);
}

// The search's own matcher must place every word exactly where WordStartPos does.
TEST(FoodSearchText, WordPositionsAgreeWithWordStartPos)
{
    const struct
    {
        const char *word;
        const char *name;
        int at;
    } cases[] = {{"ICE", "RICE, ICE CREAM", 7},
                 {"EGG", "EGGS, WHOLE", 1},
                 {"EGG", "BREAD - EGG", 9},
                 {"EGG", "VEGGIE BURGER", 0},
                 {"EGG", "ÉEGG ÈGG (EGG)", 11},
                 {"2", "12 OZ, 2%", 2},
                 {"%", "2%", 2},
                 {"CH", "CHICKEN, RAW", 1},
                 {"RAW", "CHICKEN, RAW", 10},
                 {"LONGER THAN", "LONG", 0},
                 {"", "ANY", 0},
                 {"A", "", 0}};
    for (const auto &c : cases) {
        const QString word = QString::fromUtf8(c.word);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(SearchWordPos(word, name), c.at) << c.word << " in " << c.name;
        EXPECT_EQ(SearchWordPos(word, name), WordStartPos(word, name)) << c.word << " in " << c.name;
    }

    // Many names over a small alphabet of letters, non-letters, accented
    // letters and surrogate pairs, long enough to cross every 8-character step.
    const QStringList pieces = {QStringLiteral("E"), QStringLiteral("G"),          QStringLiteral("A"),
                                QStringLiteral(" "), QStringLiteral(","),          QStringLiteral("-"),
                                QStringLiteral("1"), QStringLiteral("É"),          QStringLiteral("ß"),
                                QStringLiteral("Ж"), QStringLiteral("\U0001F600"), QStringLiteral("\U0001D400")};
    std::mt19937 random(7);
    const auto text = [&](int maxPieces) {
        QString s;
        const int n = int(random() % unsigned(maxPieces + 1));
        for (int i = 0; i < n; ++i)
            s += pieces[int(random() % unsigned(pieces.size()))];
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const QString name = text(40);
        const QString word = text(4);
        ASSERT_EQ(SearchWordPos(word, name), WordStartPos(word, name))
            << word.toStdString() << " in " << name.toStdString();
    }
}
