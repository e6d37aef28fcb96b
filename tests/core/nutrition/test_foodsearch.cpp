/*
 * Checks food search over a TFoodTree: splitting the text into words, matching only at word
 * starts, ranking by where the word starts, limiting to a category (counting user foods filed
 * under it), ranking frequent foods first, and the caps and messages. Most tests use the small
 * four-category tree from MakeTree and compare results as "name:rank" strings made by Listed. The
 * later tests run the indexed search and a plain scan side by side on the shipped foods and on a
 * tree that is changed between searches, and require identical foods, ranks and messages.
 */
#include "core/app/StringUtils.h"
#include "core/nutrition/FoodDB.h"

#include "TestSupport.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <random>

using namespace korvane;

namespace {

// A user food filed under a category of its user's choice.
class TFiledFood : public TFoodItem
{
public:
    // Reports its chosen category as its search category, so a food kept in the user foods list is
    // also found when searching the category it is filed under, as Egg salad is under Breads.
    TFiledFood(const QString &name, int filedUnder) : TFoodItem(name), m_filedUnder(filedUnder) {}
    int SearchCategoryID() const override { return m_filedUnder; }

private:
    int m_filedUnder;
};

// These match the order of the AddCategory calls in MakeTree, so they index tree->Categories
// directly.
constexpr int Dairy = 0, Breads = 1, UserFoods = 2, Recipes = 3;

// The names cover edge cases: ICE inside RICE and EGG inside Veggie must not match, Crème brûlée
// has accented letters, and Pie, egg custard is a plain item in the user list. In the UserFoods
// case, that plain item is found under the user foods category and not under Breads. Eggs gets a
// weight so a result can be checked for sharing it.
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

// Ranks are 1-based character positions. For example, egg in "Bread - egg" starts at 9, so its
// entry is "Bread - egg:9".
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
    // -1 searches every category. Any other value is an index into the tree's categories.
    int category;
    std::vector<const char *> expected; // "name:rank" in result order
};

void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.name;
}

class FoodSearch : public ::testing::TestWithParam<SearchCase>
{};

// Results are sorted by rank, and ties stay in tree order. In AllCategories, the four names
// starting with egg come first, followed by positions 6, 9 and 13.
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

// Word order does not change the rank: both "whole egg" and "egg whole" give Eggs, whole:1. The
// Breads case picks up Egg salad through its filed category. The Dairy case shows that user foods
// appear only when filed under the searched category.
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

// The lookup gets upper-cased names. A matching frequent food ranks as minus its count, so Eggs
// with 7 gives -7 and goes before Bread - egg at -2, and both go before position ranks. Milk has
// the highest count but does not match egg, so it is not listed.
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

// Each result points back to its tree food through Original, and its Weights must share that
// food's data, as the equal data pointers show.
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
    // The number of "Bean n" foods. One Corn is added after them so that a non-matching food is
    // always present.
    int matching;
    const char *text;
    // Whether the search may return a message. When false, the list is emptied the same way, but
    // smNone is returned.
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

// One match under the cap lists all of them. Reaching the cap exactly already empties the list and
// returns smTooManyResults. Text with no matches, or empty text, returns smNoFoods only when
// messages are asked for.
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

// A search that follows the typing lists the best-ranked foods of too many
// matches and learns how many matched; below the cap nothing changes.
TEST(FoodSearchCount, TooManyMatchesListTheBestRankedAndCountThemAll)
{
    TFoodTree tree;
    TFoodList *list = tree.AddCategory(QStringLiteral("Many"));
    for (int i = 0; i < MaxSearchResults + 500; ++i)
        list->FList.push_back(std::make_unique<TFoodItem>(QStringLiteral("Soup, bean %1").arg(i)));
    list->FList.push_back(std::make_unique<TFoodItem>(QStringLiteral("Beans, baked")));
    list->FList.push_back(std::make_unique<TFoodItem>(QStringLiteral("Corn")));
    std::vector<TSFoodItem> results;
    TSearchCount count;
    // With a count request, too many matches still list the KeepBest best ones, and Matched counts
    // them all.
    count.KeepBest = 100;
    EXPECT_EQ(SearchFoods(tree, results, QStringLiteral("b"), -1, true, {}, &count), smTooManyResults);
    // The MaxSearchResults + 500 soups plus Beans, baked all match b, and Corn does not.
    EXPECT_EQ(count.Matched, MaxSearchResults + 501);
    ASSERT_EQ(results.size(), size_t(100));
    // The name that starts with the word ranks first; then tree order.
    EXPECT_EQ(results[0].Name, QStringLiteral("Beans, baked"));
    EXPECT_EQ(results[1].Name, QStringLiteral("Soup, bean 0"));
    EXPECT_EQ(results[99].Name, QStringLiteral("Soup, bean 98"));

    // Fewer matches than asked for: every one is listed, and counted.
    EXPECT_EQ(SearchFoods(tree, results, QStringLiteral("baked"), -1, true, {}, &count), smNone);
    EXPECT_EQ(count.Matched, 1);
    EXPECT_EQ(results.size(), size_t(1));
    // Under the cap but more than asked for: the best ones, no message.
    TFoodTree few;
    TFoodList *soups = few.AddCategory(QStringLiteral("Soups"));
    for (int i = 0; i < 150; ++i)
        soups->FList.push_back(std::make_unique<TFoodItem>(QStringLiteral("Soup, bean %1").arg(i)));
    // 150 matches is under the cap but above KeepBest, so 100 are listed with no message, and
    // Matched is still 150.
    EXPECT_EQ(SearchFoods(few, results, QStringLiteral("bean"), -1, true, {}, &count), smNone);
    EXPECT_EQ(count.Matched, 150);
    EXPECT_EQ(results.size(), size_t(100));
    // Without the request the cap still empties the list.
    EXPECT_EQ(SearchFoods(tree, results, QStringLiteral("b"), -1, false), smNone);
    EXPECT_TRUE(results.empty());
}

TEST(FoodSearchText, WordsAndMessages)
{
    // Words are upper-cased and split on blanks, and empty pieces are dropped.
    EXPECT_EQ(SearchWords(QStringLiteral("  chicken   breast ")),
              QStringList({QStringLiteral("CHICKEN"), QStringLiteral("BREAST")}));
    QString many;
    for (int i = 0; i < 60; ++i)
        many += QStringLiteral("w%1 ").arg(i);
    const QStringList words = SearchWords(many);
    // The 60 words are cut to MaxSearchWords. The last kept word being W49 shows the first ones
    // are kept and the rest dropped.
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
    // Without a process-wide tree the search finds nothing and reports smNoFoods. The tree is
    // cleared again at the end so later tests do not search it.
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
    // 0 means no match. A match counts only where the character before it is not a letter: EGG
    // after É is not a word start, but after ( at 11 it is. The 2 in 12 counts because the digit
    // before it is not a letter.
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
    // A fixed seed makes the 20000 random pairs the same on every run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    const auto text = [&](int maxPieces) {
        QString s;
        // Takes between zero and maxPieces pieces. A surrogate pair is one piece but two QChars,
        // so pieces and characters differ.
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

// --- The index against the scan ---------------------------------------------

namespace {

// A search by the index and by the scan, which must give the same foods in
// the same order with the same ranks and the same message.
void ExpectSameAsScan(TFoodTree &tree, const QString &text, int category = -1, const TFrequentUsage &frequent = {})
{
    // An ASSERT failing here returns only from this helper. The callers check HasFailure or keep
    // going, which lets one bad text be reported without stopping every other check.
    std::vector<TSFoodItem> indexed, scanned;
    const TSearchMessage byIndex = SearchFoods(tree, indexed, text, category, true, frequent);
    const TSearchMessage byScan = SearchFoodsByScan(tree, scanned, text, category, true, frequent);
    EXPECT_EQ(byIndex, byScan) << '"' << text.toStdString() << "\" in category " << category;
    ASSERT_EQ(indexed.size(), scanned.size()) << '"' << text.toStdString() << "\" in category " << category;
    for (size_t i = 0; i < indexed.size(); ++i) {
        ASSERT_EQ(indexed[i].Original, scanned[i].Original)
            << '"' << text.toStdString() << "\" at " << i << ": " << indexed[i].Name.toStdString() << " / "
            << scanned[i].Name.toStdString();
        ASSERT_EQ(indexed[i].SearchIndex, scanned[i].SearchIndex) << '"' << text.toStdString() << "\" at " << i;
    }
}

// The file path comes from a build definition. With no path, or a missing file, it returns null,
// and the test then fails its ASSERT. The user foods and recipes categories are added after the
// shipped ones for the tests that use UserFoodsCategory and RecipesCategory.
std::unique_ptr<TFoodTree> RealFoodTree()
{
#ifdef KORVANE_FOODS_DAT
    const QString file = QStringLiteral(KORVANE_FOODS_DAT);
#else
    const QString file;
#endif
    if (file.isEmpty() || !QFileInfo::exists(file))
        return nullptr;
    auto tree = LoadFoodsFile(file);
    tree->AddCategory(UserFoodsCategoryName());
    tree->AddCategory(RecipesCategoryName());
    return tree;
}

} // namespace

TEST(FoodSearchIndex, SameAsTheScanOnTheShippedFoods)
{
#ifdef KORVANE_FOODS_SKIP_REASON
    GTEST_SKIP() << KORVANE_FOODS_SKIP_REASON;
#endif
    const auto tree = RealFoodTree();
    ASSERT_TRUE(tree) << "the build made no foods.dat";

    // Some foods of the user, filed under shipped categories or their own,
    // and recipes, so that the categories that change are searched too.
    const auto &shipped = tree->Categories;
    TFoodList *user = tree->UserFoodsCategory();
    for (int i = 0; i < 40; ++i) {
        // Picks foods from shipped categories 0 to 19 at indexes spread by the factor 37. Every
        // third food is filed under the user foods category and the rest under shipped category i
        // % 20.
        const TFoodItem &source = *shipped[size_t(i % 20)]->FList[size_t(i * 37 % 150)];
        user->FList.push_back(std::make_unique<TFiledFood>(QStringLiteral("My ") + source.Name,
                                                           i % 3 == 0 ? tree->UserFoodsIndex() : i % 20));
    }
    tree->RecipesCategory()->FList.push_back(std::make_unique<TFoodItem>(QStringLiteral("Chicken soup, grandma's")));
    tree->RecipesCategory()->FList.push_back(std::make_unique<TFoodItem>(QStringLiteral("Crème brûlée, 2 eggs")));

    // Every food whose name holds "BEEF" is a frequent one.
    const TFrequentUsage frequent = [](const QString &upper) -> std::optional<int> {
        // The count is the name length mod 9, which can be 0. Both searches must rank a frequent
        // food with a zero count the same way.
        return upper.contains(u"BEEF") ? std::optional<int>(int(upper.size() % 9)) : std::nullopt;
    };

    // Single letters and digits give the largest result sets. Punctuation, apostrophes and
    // accented words test where words start, and zzqx tests a word that matches nothing, both
    // alone and beside egg.
    QStringList texts = {QStringLiteral("e"),
                         QStringLiteral("c"),
                         QStringLiteral("ch"),
                         QStringLiteral("egg"),
                         QStringLiteral("chicken breast"),
                         QStringLiteral("breast chicken roasted"),
                         QStringLiteral("  Cheese   cheddar  "),
                         QStringLiteral("beef ground raw"),
                         QStringLiteral("2"),
                         QStringLiteral("2%"),
                         QStringLiteral("100"),
                         QStringLiteral("1"),
                         QStringLiteral(","),
                         QStringLiteral("("),
                         QStringLiteral("-"),
                         QStringLiteral("'s"),
                         QStringLiteral("raw,"),
                         QStringLiteral("(includes"),
                         QStringLiteral("crème"),
                         QStringLiteral("brûl"),
                         QStringLiteral("grandma's"),
                         QStringLiteral("my"),
                         QStringLiteral("zzqx"),
                         QStringLiteral("egg zzqx")};
    // The words of the names that hold letters beyond ASCII.
    for (const auto &category : tree->Categories)
        for (const auto &food : category->FList)
            if (std::any_of(food->Name.cbegin(), food->Name.cend(), [](QChar c) { return c.unicode() > 0x7F; }))
                texts << food->Name.split(u' ', Qt::SkipEmptyParts);

    // And a few hundred drawn from the names: one to three of a name's
    // words, some cut short, in any letter case.
    std::mt19937 random(2026);
    std::vector<const TFoodItem *> foods;
    for (const auto &category : tree->Categories)
        for (const auto &food : category->FList)
            foods.push_back(food.get());
    // Each drawn text takes one to three words from a random food name. One in three words is cut
    // to a random length of at least one character, and half are lower-cased.
    for (int i = 0; i < 400; ++i) {
        const QStringList words = foods[random() % foods.size()]->Name.split(u' ', Qt::SkipEmptyParts);
        QStringList picked;
        const int n = 1 + int(random() % 3);
        for (int k = 0; k < n && !words.isEmpty(); ++k) {
            QString w = words[qsizetype(random() % unsigned(words.size()))];
            if (random() % 3 == 0)
                w.truncate(1 + qsizetype(random() % unsigned(w.size())));
            picked << (random() % 2 ? w.toLower() : w);
        }
        texts << picked.join(u' ');
    }

    // Stops at the first text that fails, so one mismatch does not flood the output.
    for (const QString &text : texts) {
        ExpectSameAsScan(*tree, text);
        if (HasFailure())
            return;
    }
    // Limited to a category, and ranked by frequent foods.
    for (int category : {0, 5, tree->UserFoodsIndex(), int(tree->Categories.size()) - 1}) {
        for (const QString &text : texts.mid(0, 60))
            ExpectSameAsScan(*tree, text, category, frequent);
    }
    for (const QString &text : texts)
        ExpectSameAsScan(*tree, text, -1, frequent);
}

TEST(FoodSearchIndex, FollowsFoodsAddedRenamedMovedAndDeleted)
{
    const auto tree = MakeTree();
    TFoodList *user = tree->UserFoodsCategory();
    TFoodList *recipes = tree->RecipesCategory();
    const QStringList texts = {QStringLiteral("egg"),   QStringLiteral("salad"), QStringLiteral("tart"),
                               QStringLiteral("lemon"), QStringLiteral("pie"),   QStringLiteral("brûlée"),
                               QStringLiteral("e"),     QStringLiteral("ORANGE")};
    // Each check compares the index with the scan for every text, both over all categories and for
    // each single category. The trace label tells which change came before a failure.
    const auto check = [&](const char *after) {
        SCOPED_TRACE(after);
        for (const QString &text : texts)
            for (int category : {-1, Dairy, Breads, UserFoods, Recipes})
                ExpectSameAsScan(*tree, text, category);
    };
    check("first search");

    user->FList.push_back(std::make_unique<TFiledFood>(QStringLiteral("Lemon tart"), Breads));
    recipes->FList.push_back(std::make_unique<TFoodItem>(QStringLiteral("Orange salad")));
    check("foods added");

    // Renames happen in place, with no call to tell the search, so the index has to notice the new
    // names by itself.
    user->FList[0]->Name = QStringLiteral("Tuna salad");
    recipes->FList[1]->Name += QStringLiteral(" with lemon");
    check("foods renamed");

    // Moved to another category by its user.
    auto moved = std::make_unique<TFiledFood>(QStringLiteral("Egg tart"), Dairy);
    // The reference is kept so that assigning a new TFiledFood to the same object changes its
    // filed category from Dairy to Recipes while the list entry stays the same.
    TFiledFood &tart = *moved;
    user->FList.insert(user->FList.begin() + 1, std::move(moved));
    check("food inserted");
    tart = TFiledFood(QStringLiteral("Egg tart"), Recipes);
    check("food moved");

    // Removes Tuna salad from the user foods and Quiche with egg from the recipes.
    user->FList.erase(user->FList.begin());
    recipes->FList.erase(recipes->FList.begin());
    check("foods deleted");

    // A food renamed and back: its old name is found again.
    const QString old = user->FList.back()->Name;
    user->FList.back()->Name = QStringLiteral("Pie, lemon");
    check("renamed");
    user->FList.back()->Name = old;
    check("renamed back");

    // A shipped category that grows is indexed again.
    tree->Categories[Dairy]->FList.push_back(std::make_unique<TFoodItem>(QStringLiteral("Egg white, dried")));
    check("shipped food added");

    // Many user foods, one by one between searches.
    for (int i = 0; i < 300; ++i) {
        user->FList.push_back(std::make_unique<TFiledFood>(QStringLiteral("Salad %1, egg").arg(i), i % 4));
        if (i % 7 == 0)
            user->FList.erase(user->FList.begin() + qsizetype(i % int(user->FList.size())));
        if (i % 25 == 0)
            check("many added");
    }
    check("many added");
}
