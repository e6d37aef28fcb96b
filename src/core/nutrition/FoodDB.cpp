/*
 * Loads the food database into one process-wide TFoodTree, searches it, and looks foods up by name
 * to fill in nutrients. There are two ways to load. LoadFoodsTree reads an already parsed element
 * tree. LoadFoodsPayload inflates a payload marked as compressed and streams it through
 * TFoodsReader straight into a tree. Both give each food an ounce unit and call UpperName.
 * SetFoodTree installs a tree and clears the lookup cache, and the recorded database state
 * explains an absent tree. Searches rank matches by frequent use or by where the words occur, and
 * break ties by place in the tree.
 */
#include "FoodDB.h"

#include "FoodSearchIndex.h"
#include "FrequentFoods.h"

#include "core/app/StringUtils.h"
#include "core/storage/AnsiCodePage.h"
#include "core/storage/FileIO.h"
#include "core/storage/VarConsts.h"
#include "core/storage/WordStartIndex.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLScanner.h"
#include "core/storage/XMLUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace korvane {

QString UserFoodsCategoryName()
{
    return QStringLiteral("User-Added Foods");
}

QString RecipesCategoryName()
{
    return QStringLiteral("Recipes");
}

// ---------------------------------------------------------------------------
// Loading

namespace {

void AddOunceUnless(TFoodItem &food)
{
    // An "oz" unit already in the data is kept as is, so no food ends up with two.
    for (const TWeightItem &unit : food.Weights) {
        if (unit.Name == u"oz")
            return;
    }
    food.Weights.append(TWeightItem(QStringLiteral("oz"), 1, OunceGrams));
}

} // namespace

std::unique_ptr<TFoodTree> LoadFoodsTree(const XMLNode &Root)
{
    auto tree = std::make_unique<TFoodTree>();
    tree->Categories.reserve(Root.Children.size());
    // Categories, foods and units are taken by nesting, not by element name. "A" and "FI" fall
    // back to 0 through ReadReal, while the other values use the plain getters.
    for (const auto &categoryNode : Root.Children) {
        TFoodList *category = tree->AddCategory(categoryNode->GetAttrSL(u"name"));
        category->FList.reserve(categoryNode->Children.size());
        for (const auto &foodNode : categoryNode->Children) {
            auto food = std::make_unique<TFoodItem>(foodNode->GetAttrS(u"name"));
            food->Energy = foodNode->GetAttrF(u"E");
            food->Proteins = foodNode->GetAttrF(u"P");
            food->Fats = foodNode->GetAttrF(u"F");
            food->Carbs = foodNode->GetAttrF(u"C");
            food->Alcohol = ReadReal(*foodNode, u"A", 0);
            food->Fiber = ReadReal(*foodNode, u"FI", 0);
            food->EN = ParseExtraNutrients(foodNode->GetAttrSL(u"O"));
            // The extra slot is for the ounce unit AddOunceUnless may append.
            food->Weights.reserve(qsizetype(foodNode->Children.size()) + 1);
            for (const auto &unitNode : foodNode->Children) {
                food->Weights.append(
                    TWeightItem(unitNode->GetAttrSL(u"desc"), unitNode->GetAttrF(u"mod"), unitNode->GetAttrF(u"gr")));
            }
            AddOunceUnless(*food);
            food->UpperName();
            category->FList.push_back(std::move(food));
        }
    }
    return tree;
}

namespace {

// A real in the plain form the food database is written in: optional sign,
// digits with an optional fraction, optional exponent, blanks around. Any
// other text (entities, the wide form, Inf, Nan, damage) is left to the
// general reader, so both accept and compute exactly the same.
bool FastReal(const char *b, const char *e, double &out)
{
    // Only spaces are trimmed, so text with tabs or other blanks goes to the general reader.
    while (b < e && *b == ' ')
        ++b;
    while (e > b && e[-1] == ' ')
        --e;
    bool negative = false;
    if (b < e && (*b == '+' || *b == '-'))
        negative = *b++ == '-';
    const char *p = b;
    int digits = 0;
    while (p < e && *p >= '0' && *p <= '9')
        ++p, ++digits;
    if (p < e && *p == '.') {
        ++p;
        while (p < e && *p >= '0' && *p <= '9')
            ++p, ++digits;
    }
    // Digits before and after the point count together, so "5." and ".5" pass and "." alone does
    // not.
    if (digits == 0)
        return false;
    if (p < e && (*p == 'E' || *p == 'e')) {
        ++p;
        if (p < e && (*p == '+' || *p == '-'))
            ++p;
        const char *exponent = p;
        while (p < e && *p >= '0' && *p <= '9')
            ++p;
        // An exponent marker needs at least one digit, so "1e" and "1e+" are rejected.
        if (p == exponent)
            return false;
    }
    if (p != e)
        return false;
    // The sign was already consumed because std::from_chars does not accept a leading '+'. For
    // example, " -12.5e3 " parses "12.5e3" and then gives -12500.
    double value = 0;
    const auto [end, error] = std::from_chars(b, e, value);
    // A value out of double's range also returns false and goes to the general reader.
    if (error != std::errc() || end != e)
        return false;
    out = negative ? -value : value;
    return true;
}

// One attribute value as it stands in the payload.
struct TRawValue
{
    // Points into the payload bytes, so a value is usable only while those bytes live.
    const unsigned char *Begin = nullptr;
    const unsigned char *End = nullptr;
    // Set for single-quoted values, whose bytes are UTF-16 pairs, low byte first; double-quoted
    // values are single-byte text.
    bool Wide = false;
    bool Present = false;

    QString Text() const
    {
        // Both forms are unescaped after decoding, so entities are handled the same way in either.
        if (!Wide)
            return UnescapeXMLValue(AnsiToString(reinterpret_cast<const char *>(Begin), End - Begin));
        // Integer division drops an odd trailing byte.
        const qsizetype units = (End - Begin) / 2;
        QString text(units, Qt::Uninitialized);
        char16_t *dst = reinterpret_cast<char16_t *>(text.data());
        for (qsizetype i = 0; i < units; ++i)
            dst[i] = char16_t(Begin[2 * i] | (Begin[2 * i + 1] << 8));
        return UnescapeXMLValue(std::move(text));
    }

    double Real() const
    {
        double value = 0;
        // Wide values and text FastReal rejects both go through StoredReal, so the slow path
        // decides anything unusual.
        if (!Wide && FastReal(reinterpret_cast<const char *>(Begin), reinterpret_cast<const char *>(End), value))
            return value;
        return StoredReal(Text());
    }

    TExtraNutrients ExtraNutrients() const
    {
        // Colon-separated fields, one per extra nutrient, start from zero. An empty or all-space
        // field leaves its entry 0, so "1.5::2" sets entries 0 and 2. Fields after
        // ExtraNutrientCount are not read here.
        TExtraNutrients EN{};
        if (!Wide) {
            const char *p = reinterpret_cast<const char *>(Begin);
            const char *e = reinterpret_cast<const char *>(End);
            bool fast = true;
            for (int i = 0; i < ExtraNutrientCount && fast; ++i) {
                const char *colon = std::find(p, e, ':');
                const char *q = p;
                while (q < colon && *q == ' ')
                    ++q;
                if (q != colon)
                    fast = FastReal(p, colon, EN[size_t(i)]);
                if (colon == e)
                    break;
                p = colon + 1;
            }
            // A single field FastReal rejects sends the whole string to ParseExtraNutrients, and
            // the partly filled array is discarded.
            if (fast)
                return EN;
        }
        return ParseExtraNutrients(Text());
    }
};

// A single pass over the payload text that builds the food tree as it
// goes, without an element tree in between. It accepts exactly the syntax
// of the element-tree parser; element names are not checked, only the
// nesting: root, categories, foods, units.
class TFoodsReader : public TXMLScanner
{
public:
    // Walks the payload bytes through TXMLScanner's cursor m_p; the helpers below each leave m_p
    // just past what they consumed.
    TFoodsReader(const unsigned char *begin, const unsigned char *end) : TXMLScanner(begin, end) {}

    std::unique_ptr<TFoodTree> Read();

private:
    using TName = TSpan;

    template <size_t N>
    void ReadAttributes(const std::array<QLatin1StringView, N> &keys, std::array<TRawValue, N> &values);
    void ReadContent();
    void StartCategory();
    void StartFood();
    void StartUnit();
    void EndFood();

    // Names of the open elements, innermost last. The depth gives each element its meaning: 1 is
    // the root, 2 a category, 3 a food, 4 a unit, and anything deeper is read and ignored.
    std::vector<TName> m_open;
    std::unique_ptr<TFoodTree> m_tree;
    // The category and food now being filled, both owned by m_tree; m_food is null between foods.
    TFoodList *m_category = nullptr;
    TFoodItem *m_food = nullptr;
};

// Reads name="value" pairs up to '>' and keeps the first value of each wanted key; other keys are
// read and dropped.
template <size_t N>
void TFoodsReader::ReadAttributes(const std::array<QLatin1StringView, N> &keys, std::array<TRawValue, N> &values)
{
    for (;;) {
        SkipWhitespace();
        if (Peek() == '>') {
            ++m_p;
            return;
        }
        const TName key = ReadName();
        SkipWhitespace();
        Expect('=');
        SkipWhitespace();
        // The quote is consumed whatever it is, and an unquoted value then fails below.
        const unsigned char quote = Peek();
        ++m_p;
        TRawValue value;
        value.Present = true;
        value.Begin = m_p;
        if (quote == '"') {
            ReadPlainSpan();
            if (*m_p != '"')
                Fail("attribute value not closed by a double quote");
            // End marks the closing quote, which m_p then steps past.
            value.End = m_p++;
        } else if (quote == '\'') {
            value.End = ReadWideSpan().End;
            value.Wide = true;
        } else {
            Fail("attribute value not quoted");
        }
        // The first attribute of a key counts, as in the element tree.
        const QLatin1StringView name = key.Latin1();
        for (size_t i = 0; i < N; ++i) {
            if (!values[i].Present && keys[i] == name) {
                values[i] = value;
                break;
            }
        }
    }
}

void TFoodsReader::ReadContent()
{
    SkipWhitespace();
    if (Peek() != '<') {
        // Text between tags is skipped: as a wide span after a single quote, otherwise as a plain
        // span.
        if (*m_p == '\'') {
            ++m_p;
            ReadWideSpan();
        } else {
            ReadPlainSpan();
        }
        SkipWhitespace();
    }
    // Leaves m_p at the next tag's name or '/'.
    Expect('<');
}

void TFoodsReader::StartCategory()
{
    static const std::array<QLatin1StringView, 1> keys = {QLatin1StringView("name")};
    std::array<TRawValue, 1> v;
    ReadAttributes(keys, v);
    // A category must have a name, unlike a food.
    if (!v[0].Present)
        Fail("category without a name");
    m_category = m_tree->AddCategory(v[0].Text());
}

void TFoodsReader::StartFood()
{
    static const std::array<QLatin1StringView, 8> keys = {
        QLatin1StringView("name"), QLatin1StringView("E"), QLatin1StringView("P"),  QLatin1StringView("F"),
        QLatin1StringView("C"),    QLatin1StringView("A"), QLatin1StringView("FI"), QLatin1StringView("O")};
    std::array<TRawValue, 8> v;
    ReadAttributes(keys, v);
    // E, P, F, C and O are required, while a food without a name gets an empty one.
    for (size_t i : {1, 2, 3, 4, 7}) {
        if (!v[i].Present)
            Fail("food without a required value");
    }
    auto food = std::make_unique<TFoodItem>(v[0].Present ? v[0].Text() : QString());
    food->Energy = v[1].Real();
    food->Proteins = v[2].Real();
    food->Fats = v[3].Real();
    food->Carbs = v[4].Real();
    food->Alcohol = v[5].Present ? v[5].Real() : 0;
    food->Fiber = v[6].Present ? v[6].Real() : 0;
    food->EN = v[7].ExtraNutrients();
    m_food = food.get();
    // A food is always at depth 3 and its category at depth 2 was started first, so m_category is
    // set here.
    m_category->FList.push_back(std::move(food));
}

void TFoodsReader::StartUnit()
{
    static const std::array<QLatin1StringView, 3> keys = {QLatin1StringView("mod"), QLatin1StringView("desc"),
                                                          QLatin1StringView("gr")};
    std::array<TRawValue, 3> v;
    ReadAttributes(keys, v);
    if (!v[0].Present || !v[1].Present || !v[2].Present)
        Fail("unit without a required value");
    // TWeightItem takes the description, then mod, then gr, while the attributes are read in the
    // order mod, desc, gr.
    m_food->Weights.append(TWeightItem(v[1].Text(), v[0].Real(), v[2].Real()));
}

void TFoodsReader::EndFood()
{
    // Runs when a food's element closes, after all its units, and mirrors what LoadFoodsTree does
    // per food.
    AddOunceUnless(*m_food);
    m_food->UpperName();
    m_food = nullptr;
}

// The root's attributes are ignored. Each turn of the loop then handles a closing tag, checked
// byte for byte against the innermost open name, or an opening tag whose depth picks the handler.
std::unique_ptr<TFoodTree> TFoodsReader::Read()
{
    m_tree = std::make_unique<TFoodTree>();
    static const std::array<QLatin1StringView, 0> none = {};
    std::array<TRawValue, 0> nothing;
    SkipWhitespace();
    Expect('<');
    m_open.push_back(ReadName());
    ReadAttributes(none, nothing);
    ReadContent();
    for (;;) {
        if (Peek() == '/') {
            ++m_p;
            const TName name = ReadName();
            const TName &open = m_open.back();
            if (name.Size() != open.Size() || std::memcmp(name.Begin, open.Begin, size_t(name.Size())) != 0)
                Fail("closing tag does not match");
            SkipWhitespace();
            Expect('>');
            // Closing the root returns the tree at once, so nothing after it is read.
            if (m_open.size() == 1)
                return std::move(m_tree);
            // Depth 3 is a food, so finishing it adds the ounce unit once all its units are in.
            if (m_open.size() == 3)
                EndFood();
            m_open.pop_back();
            SkipWhitespace();
            Expect('<');
            continue;
        }
        if (!IsNameByte(*m_p))
            Fail("invalid tag");
        // Depth is checked before the push, so no more than XMLNode::MaxDepth elements are ever
        // open.
        if (int(m_open.size()) + 1 > XMLNode::MaxDepth)
            Fail("elements nested too deeply");
        m_open.push_back(ReadName());
        switch (m_open.size()) {
        case 2: StartCategory(); break;
        case 3: StartFood(); break;
        case 4: StartUnit(); break;
        default: ReadAttributes(none, nothing); break;
        }
        ReadContent();
    }
}

} // namespace

std::unique_ptr<TFoodTree> LoadFoodsPayload(const QByteArray &Payload)
{
    // An empty payload, or one starting with '>', is refused as damaged.
    if (Payload.isEmpty() || Payload[0] == '>')
        DamagedRecord(QStringLiteral("the food database is not an element tree"));
    QByteArray inflated;
    const QByteArray *text = &Payload;
    // A leading '#' marks compressed text after that byte, inflated up to
    // XMLNode::MaxInflatedSize; any other payload is read as it stands.
    if (Payload[0] == '#') {
        try {
            inflated = ZDecompress(Payload.constData() + 1, Payload.size() - 1, XMLNode::MaxInflatedSize);
        } catch (const EDecompressionError &e) {
            // The container's CRC held, so the stored data itself is unusable.
            DamagedRecord(e.detail());
        }
        text = &inflated;
    }
    const auto *begin = reinterpret_cast<const unsigned char *>(text->constData());
    // The reader only points into text, which must outlive Read; both inflated and Payload do.
    return TFoodsReader(begin, begin + text->size()).Read();
}

std::unique_ptr<TFoodTree> LoadFoodsFile(const QString &FileName)
{
    const QByteArray file = ReadWholeFile(FileName);
    // The container is unsealed with DataPassString before the payload is parsed.
    return LoadFoodsPayload(UnsealContainer(file.constData(), file.size(), DataPassString()));
}

// ---------------------------------------------------------------------------
// The process-wide tree

namespace {

std::unique_ptr<TFoodTree> &TreeHolder()
{
    // A function-local static, so the tree is reachable from anywhere without global construction
    // order issues.
    static std::unique_ptr<TFoodTree> tree;
    return tree;
}

struct TDatabaseState
{
    TFoodDatabaseState State = fdNotLoaded;
    QString FileName;
};

TDatabaseState &DatabaseState()
{
    static TDatabaseState state;
    return state;
}

} // namespace

TFoodTree *FoodTree()
{
    return TreeHolder().get();
}

void SetFoodTree(std::unique_ptr<TFoodTree> Tree)
{
    // Remembered lookups answer for the tree they were made in.
    ClearFoodLookups();
    TreeHolder() = std::move(Tree);
    // A non-null tree marks the database loaded and forgets any file name; a null one marks it not
    // loaded.
    DatabaseState() = {TreeHolder() ? fdLoaded : fdNotLoaded, QString()};
}

TFoodDatabaseState FoodDatabaseState()
{
    return DatabaseState().State;
}

void SetFoodDatabaseState(TFoodDatabaseState State, const QString &FileName)
{
    // Records why no tree could be loaded and from which file, for FoodDatabaseProblem.
    DatabaseState() = {State, FileName};
}

QString FoodDatabaseProblem()
{
    const TDatabaseState &state = DatabaseState();
    const QFileInfo file(state.FileName);
    // A present tree wins over the recorded state, so a leftover missing or damaged state reports
    // nothing once a tree is set.
    switch (TreeHolder() ? fdLoaded : state.State) {
    case fdLoaded:
        return {};
    case fdMissing:
        // Shows the file's name and its folder in the platform's separator form.
        return QStringLiteral("The food database is missing: there is no %1 in %2.")
            .arg(file.fileName(), QDir::toNativeSeparators(file.path()));
    case fdDamaged:
        return QStringLiteral("The food database %1 in %2 is damaged and cannot be read.")
            .arg(file.fileName(), QDir::toNativeSeparators(file.path()));
    case fdNotLoaded:
        break;
    }
    return QStringLiteral("The food database is not loaded.");
}

TFoodTree &RequireFoodTree()
{
    if (!TreeHolder())
        throw ENoFoodDatabase(FoodDatabaseProblem());
    return *TreeHolder();
}

void CheckFoodStoresWritable()
{
    // Only a missing or damaged database blocks writes; a database simply not loaded yet does not.
    if (!TreeHolder() && (DatabaseState().State == fdMissing || DatabaseState().State == fdDamaged))
        throw ENoFoodDatabase(FoodDatabaseProblem());
}

TFoodList *RecipesCategory()
{
    return FoodTree() ? FoodTree()->RecipesCategory() : nullptr;
}

int CategoryIndexOf(const TFoodItem &Food)
{
    return FoodTree() ? FoodTree()->CategoryIndexOf(&Food) : -1;
}

bool HasNoExtraNutrients(const TFoodItem &Food)
{
    // True for a food whose every extra nutrient is exactly zero.
    return std::all_of(Food.EN.begin(), Food.EN.end(), [](double v) { return v == 0; });
}

// ---------------------------------------------------------------------------
// Search

QString SearchMessageText(TSearchMessage Message)
{
    switch (Message) {
    case smTooManyResults: return QStringLiteral("Too many search results. Please be more specific in your search.");
    case smNoFoods: return QStringLiteral("Your search found no foods");
    case smNone: break;
    }
    return {};
}

int SearchWordPos(QStringView Word, QStringView UpperName)
{
    return TWordStartMatcher(Word).PosIn(UpperName);
}

QStringList SearchWords(const QString &Text)
{
    QStringList words;
    qsizetype start = -1;
    // Runs to i == size so that a last word without a trailing space is still added. It stops at
    // MaxSearchWords words.
    for (qsizetype i = 0; i <= Text.size() && words.size() < MaxSearchWords; ++i) {
        const bool blank = i == Text.size() || Text[i] == u' ';
        if (!blank && start < 0) {
            start = i;
        } else if (blank && start >= 0) {
            // Upper-cased as a whole, the same way food names are.
            words.append(Text.mid(start, i - start).toUpper());
            start = -1;
        }
    }
    return words;
}

namespace {

// A food found: its rank and place in the tree in one sort key, rank first.
struct TMatch
{
    // Holds the rank in the high 32 bits with the sign bit flipped, so signed ranks order
    // correctly as unsigned (-3 before 0 before 5). The ordinal in the low bits breaks ties by
    // place in the tree.
    std::uint64_t Order;
    TFoodItem *Food;

    // @p Ordinal: the food's place counted over the whole tree.
    TMatch(int Rank, std::uint32_t Ordinal, TFoodItem *Food)
        : Order(std::uint64_t(std::uint32_t(Rank) ^ 0x80000000u) << 32 | Ordinal),
          Food(Food)
    {}
    // Flips the sign bit back to recover the signed rank.
    int Rank() const { return int(std::uint32_t(Order >> 32) ^ 0x80000000u); }
};

// Where each category's foods start, counted over the whole tree.
std::vector<std::uint32_t> CategoryStarts(const TFoodTree &Tree)
{
    // Categories of 3, 0 and 5 foods give starts 0, 3 and 3.
    std::vector<std::uint32_t> starts;
    starts.reserve(Tree.Categories.size());
    std::uint32_t start = 0;
    for (const auto &category : Tree.Categories) {
        starts.push_back(start);
        start += std::uint32_t(category->FList.size());
    }
    return starts;
}

// Whether a food of category @p Index qualifies for a search limited to
// @p CategoryIndex (-1 for none): the user foods qualify under the category
// their user filed them under.
bool InSearchedCategory(const TFoodTree &Tree, int Index, const TFoodItem &Food, int CategoryIndex)
{
    if (CategoryIndex < 0)
        return true;
    const int userIndex = Tree.UserFoodsIndex();
    if (Index == userIndex) {
        const int filedUnder = Food.SearchCategoryID();
        // A user food filed under no category (negative ID) counts as belonging to the user-foods
        // category.
        return (filedUnder >= 0 ? filedUnder : userIndex) == CategoryIndex;
    }
    return Index == CategoryIndex;
}

// The rank of a food whose words first occur at @p Pos.
int RankOf(int Pos, const TFoodItem &Food, const TFrequentUsage &Frequent)
{
    if (Frequent) {
        // Frequently used foods get negative ranks, more use sorting earlier, so they precede
        // every position-ranked food.
        if (const std::optional<int> usage = Frequent(Food.UpperName()))
            return -*usage;
    }
    // Positions are capped at 1000, so all far-off matches share one rank and fall back to tree
    // order.
    return std::min(Pos, 1000);
}

// Results in rank order, equal ranks in tree order.
TSearchMessage ListMatches(std::vector<TMatch> &Matches, std::vector<TSFoodItem> &Results, bool ShowMessages)
{
    if (Matches.empty())
        return ShowMessages ? smNoFoods : smNone;
    // Ordinals are unique across the tree, so the order is fully determined even for equal ranks.
    std::sort(Matches.begin(), Matches.end(), [](const TMatch &a, const TMatch &b) { return a.Order < b.Order; });
    Results.reserve(Matches.size());
    for (const TMatch &match : Matches) {
        Results.emplace_back(*match.Food);
        // SearchIndex carries the rank, negative for frequently used foods.
        Results.back().SearchIndex = match.Rank();
    }
    return smNone;
}

} // namespace

TSearchMessage SearchFoods(TFoodTree &Tree, std::vector<TSFoodItem> &Results, const QString &Text, int CategoryIndex,
                           bool ShowMessages, const TFrequentUsage &Frequent, TSearchCount *Count)
{
    Results.clear();
    if (Count)
        Count->Matched = 0;
    const QStringList words = SearchWords(Text);
    if (words.isEmpty())
        return ShowMessages ? smNoFoods : smNone;
    // KeepBest asks for every match to be collected and counted and only the best ones listed.
    const bool keepBest = Count && Count->KeepBest > 0;

    // Matches are collected as (rank, place) first: entries are made only
    // for a list that is kept.
    std::vector<TMatch> matches;
    const TFoodSearchIndex &index = Tree.SearchIndex();
    const std::vector<std::uint32_t> starts = CategoryStarts(Tree);
    // The callback returns false to stop the walk at MaxSearchResults matches unless the best are
    // being kept. An incomplete walk gives no list.
    const bool complete = index.Find(words, [&](const TFoodSearchIndex::TFoodPlace &place, int pos) {
        if (!InSearchedCategory(Tree, place.Category, *place.Food, CategoryIndex))
            return true;
        matches.emplace_back(RankOf(pos, *place.Food, Frequent),
                             starts[size_t(place.Category)] + std::uint32_t(place.Position), place.Food);
        return keepBest || matches.size() < size_t(MaxSearchResults);
    });
    if (Count)
        Count->Matched = int(matches.size());
    if (!complete)
        return ShowMessages ? smTooManyResults : smNone;
    // With KeepBest, a partial sort keeps the best KeepBest matches. For example, KeepBest 20 with
    // 57 matches lists 20 and Count->Matched is 57. Otherwise, reaching MaxSearchResults gives no
    // list.
    const bool tooMany = matches.size() >= size_t(MaxSearchResults);
    if (keepBest && matches.size() > size_t(Count->KeepBest)) {
        // More than the list shows: the best-ranked ones; the count says how many matched.
        const auto keep = std::ptrdiff_t(Count->KeepBest);
        std::partial_sort(matches.begin(), matches.begin() + keep, matches.end(),
                          [](const TMatch &a, const TMatch &b) { return a.Order < b.Order; });
        matches.erase(matches.begin() + keep, matches.end());
    } else if (tooMany) {
        return ShowMessages ? smTooManyResults : smNone;
    }
    const TSearchMessage message = ListMatches(matches, Results, ShowMessages);
    // A kept list that reached MaxSearchResults still reports too many results when messages are
    // shown.
    return tooMany && ShowMessages ? smTooManyResults : message;
}

TSearchMessage SearchFoodsByScan(TFoodTree &Tree, std::vector<TSFoodItem> &Results, const QString &Text,
                                 int CategoryIndex, bool ShowMessages, const TFrequentUsage &Frequent)
{
    Results.clear();
    const QStringList words = SearchWords(Text);
    if (words.isEmpty())
        return ShowMessages ? smNoFoods : smNone;

    std::vector<TMatch> matches;
    // Ranks the same way as the indexed search, but by testing every candidate name against one
    // matcher per word.
    std::vector<TWordStartMatcher> matchers(words.cbegin(), words.cend());
    const std::vector<std::uint32_t> starts = CategoryStarts(Tree);
    const int categoryCount = int(Tree.Categories.size());
    for (int index = 0; index < categoryCount; ++index) {
        // Only the searched category and the user foods are scanned, and InSearchedCategory then
        // sorts out which user foods belong.
        if (CategoryIndex >= 0 && index != CategoryIndex && index != Tree.UserFoodsIndex())
            continue;
        const auto &list = Tree.Categories[size_t(index)]->FList;
        const size_t count = list.size();
        for (size_t i = 0; i < count; ++i) {
            // Foods and their names lie all over the heap: ask for the food
            // eight places ahead and for the name four places ahead, so that
            // the scan does not wait for memory at every food.
            if (i + 8 < count)
                __builtin_prefetch(list[i + 8].get());
            if (i + 4 < count)
                __builtin_prefetch(list[i + 4]->UpperName().constData());
            TFoodItem &food = *list[i];
            if (!InSearchedCategory(Tree, index, food, CategoryIndex))
                continue;
            const QString &name = food.UpperName();
            int pos = 1000;
            for (const TWordStartMatcher &word : matchers) {
                const int at = word.PosIn(name);
                // PosIn giving 0 means the word is absent, so the food is dropped. Otherwise its
                // position is the smallest among its words, starting from the 1000 cap.
                if (at == 0) {
                    pos = -1;
                    break;
                }
                pos = std::min(pos, at);
            }
            if (pos < 0)
                continue;
            matches.emplace_back(RankOf(pos, food, Frequent), starts[size_t(index)] + std::uint32_t(i), &food);
            // Unlike the indexed search, reaching MaxSearchResults here ends the scan with no
            // list.
            if (matches.size() >= size_t(MaxSearchResults))
                return ShowMessages ? smTooManyResults : smNone;
        }
    }
    return ListMatches(matches, Results, ShowMessages);
}

TSearchMessage SearchFoods(std::vector<TSFoodItem> &Results, const QString &Text, int CategoryIndex, bool ShowMessages,
                           const TFrequentUsage &Frequent, TSearchCount *Count)
{
    if (!FoodTree()) {
        Results.clear();
        if (Count)
            Count->Matched = 0;
        return ShowMessages ? smNoFoods : smNone;
    }
    // When the caller gives no usage function, the frequent-foods usage is used.
    if (!Frequent)
        return SearchFoods(*FoodTree(), Results, Text, CategoryIndex, ShowMessages, FrequentFoodsUsage(), Count);
    return SearchFoods(*FoodTree(), Results, Text, CategoryIndex, ShowMessages, Frequent, Count);
}

void ListAllRecipes(std::vector<TSFoodItem> &Results)
{
    Results.clear();
    TFoodList *recipes = RecipesCategory();
    // More recipes than MaxListedRecipes give an empty list, not a shortened one.
    if (!recipes || recipes->FList.size() > size_t(MaxListedRecipes))
        return;
    Results.reserve(recipes->FList.size());
    int position = 0;
    for (const auto &recipe : recipes->FList) {
        Results.emplace_back(*recipe);
        // SearchIndex is the recipe's place in its category, so the list keeps the category's
        // order.
        Results.back().SearchIndex = position++;
    }
}

// ---------------------------------------------------------------------------
// Enrichment lookup

namespace {

// What a lookup copies from the database food: a copy, not the food, so that
// a user food deleted later leaves no dangling entry behind.
struct TLookupValues
{
    double Energy, Proteins, Fats, Carbs, Alcohol, Fiber;
    TExtraNutrients EN;
};

QHash<QString, std::optional<TLookupValues>> &Lookups()
{
    // Keyed by upper-case name; an empty optional remembers a name that found nothing.
    static QHash<QString, std::optional<TLookupValues>> lookups;
    return lookups;
}

void CopyLookup(const TLookupValues &from, TFoodItem &to, bool withMacros)
{
    // Extra nutrients and fiber are always copied, while energy and macros are copied only when
    // asked.
    to.EN = from.EN;
    to.Fiber = from.Fiber;
    if (withMacros) {
        to.Energy = from.Energy;
        to.Proteins = from.Proteins;
        to.Fats = from.Fats;
        to.Carbs = from.Carbs;
        to.Alcohol = from.Alcohol;
    }
}

bool NamesMatch(const TFoodItem &food, const QString &upperName, const TFoodItem &candidate)
{
    // Equal upper-case names match; otherwise one exact name must be the other followed by " - ".
    // For example, "Apple" and "Apple - raw" match either way, while case counts in that prefix
    // test.
    if (candidate.UpperName() == upperName)
        return true;
    static const QString dash = QStringLiteral(" - ");
    const QString &a = candidate.Name;
    const QString &b = food.Name;
    if (a.size() >= b.size() + 3 && a.startsWith(b) && QStringView(a).sliced(b.size(), 3) == dash)
        return true;
    return b.size() >= a.size() + 3 && b.startsWith(a) && QStringView(b).sliced(a.size(), 3) == dash;
}

} // namespace

bool FillFromDatabase(TFoodItem &Food, bool WithMacros)
{
    const QString upperName = Food.UpperName();
    const auto cached = Lookups().constFind(upperName);
    if (cached != Lookups().constEnd()) {
        if (!cached->has_value())
            return false;
        CopyLookup(**cached, Food, WithMacros);
        return true;
    }
    std::optional<TLookupValues> found;
    if (TFoodTree *tree = FoodTree()) {
        const TFoodList *recipes = tree->RecipesCategory();
        for (const auto &category : tree->Categories) {
            // Recipes are never taken as a source.
            if (category.get() == recipes)
                continue;
            for (const auto &candidate : category->FList) {
                // The first match in tree order wins.
                if (NamesMatch(Food, upperName, *candidate)) {
                    const TFoodItem &d = *candidate;
                    found = TLookupValues{d.Energy, d.Proteins, d.Fats, d.Carbs, d.Alcohol, d.Fiber, d.EN};
                    break;
                }
            }
            if (found)
                break;
        }
    }
    // Once the cache holds MaxFoodLookups entries, new results are not cached, so later calls for
    // those names scan the tree again.
    if (Lookups().size() < MaxFoodLookups)
        Lookups().insert(upperName, found);
    if (!found)
        return false;
    CopyLookup(*found, Food, WithMacros);
    return true;
}

void ClearFoodLookups()
{
    // SetFoodTree calls this, so no cached answer outlives the tree it came from.
    Lookups().clear();
}

} // namespace korvane
