#include "FoodDB.h"

#include "FrequentFoods.h"

#include "core/app/StringUtils.h"
#include "core/storage/AnsiCodePage.h"
#include "core/storage/FileIO.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLScanner.h"
#include "core/storage/XMLUtil.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

[[noreturn]] void Damaged(const QString &why)
{
    throw EInvalidXMLFile({}, why);
}

const XMLAttr &Required(const XMLNode &node, QStringView key)
{
    const XMLAttr *a = node.FindAttr(key);
    if (!a)
        Damaged(QStringLiteral("element %1 has no attribute %2").arg(node.Name, key.toString()));
    return *a;
}

double RequiredReal(const XMLNode &node, QStringView key)
{
    try {
        return ParseXMLReal(Required(node, key).Value);
    } catch (const EConvertError &e) {
        Damaged(e.detail());
    }
}

double OptionalReal(const XMLNode &node, QStringView key)
{
    const XMLAttr *a = node.FindAttr(key);
    if (!a)
        return 0;
    try {
        return ParseXMLReal(a->Value);
    } catch (const EConvertError &e) {
        Damaged(e.detail());
    }
}

void AddOunceUnless(TFoodItem &food)
{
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
    for (const auto &categoryNode : Root.Children) {
        TFoodList *category = tree->AddCategory(Required(*categoryNode, u"name").Value);
        category->FList.reserve(categoryNode->Children.size());
        for (const auto &foodNode : categoryNode->Children) {
            auto food = std::make_unique<TFoodItem>(foodNode->GetAttrS(u"name"));
            food->Energy = RequiredReal(*foodNode, u"E");
            food->Proteins = RequiredReal(*foodNode, u"P");
            food->Fats = RequiredReal(*foodNode, u"F");
            food->Carbs = RequiredReal(*foodNode, u"C");
            food->Alcohol = OptionalReal(*foodNode, u"A");
            food->Fiber = OptionalReal(*foodNode, u"FI");
            try {
                food->EN = ParseExtraNutrients(Required(*foodNode, u"O").Value);
            } catch (const EConvertError &e) {
                Damaged(e.detail());
            }
            food->Weights.reserve(qsizetype(foodNode->Children.size()) + 1);
            for (const auto &unitNode : foodNode->Children) {
                food->Weights.append(TWeightItem(Required(*unitNode, u"desc").Value, RequiredReal(*unitNode, u"mod"),
                                                 RequiredReal(*unitNode, u"gr")));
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
    if (digits == 0)
        return false;
    if (p < e && (*p == 'E' || *p == 'e')) {
        ++p;
        if (p < e && (*p == '+' || *p == '-'))
            ++p;
        const char *exponent = p;
        while (p < e && *p >= '0' && *p <= '9')
            ++p;
        if (p == exponent)
            return false;
    }
    if (p != e)
        return false;
    double value = 0;
    const auto [end, error] = std::from_chars(b, e, value);
    if (error != std::errc() || end != e)
        return false;
    out = negative ? -value : value;
    return true;
}

// One attribute value as it stands in the payload.
struct TRawValue
{
    const unsigned char *Begin = nullptr;
    const unsigned char *End = nullptr;
    bool Wide = false;
    bool Present = false;

    QString Text() const
    {
        if (!Wide)
            return UnescapeXMLValue(AnsiToString(reinterpret_cast<const char *>(Begin), End - Begin));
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
        if (!Wide && FastReal(reinterpret_cast<const char *>(Begin), reinterpret_cast<const char *>(End), value))
            return value;
        try {
            return ParseXMLReal(Text());
        } catch (const EConvertError &e) {
            Damaged(e.detail());
        }
    }

    TExtraNutrients ExtraNutrients() const
    {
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
            if (fast)
                return EN;
        }
        try {
            return ParseExtraNutrients(Text());
        } catch (const EConvertError &e) {
            Damaged(e.detail());
        }
    }
};

// A single pass over the payload text that builds the food tree as it
// goes, without an element tree in between. It accepts exactly the syntax
// of the element-tree parser; element names are not checked, only the
// nesting: root, categories, foods, units.
class TFoodsReader : public TXMLScanner
{
public:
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

    std::vector<TName> m_open;
    std::unique_ptr<TFoodTree> m_tree;
    TFoodList *m_category = nullptr;
    TFoodItem *m_food = nullptr;
};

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
        const unsigned char quote = Peek();
        ++m_p;
        TRawValue value;
        value.Present = true;
        value.Begin = m_p;
        if (quote == '"') {
            ReadPlainSpan();
            if (*m_p != '"')
                Fail("attribute value not closed by a double quote");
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
        if (*m_p == '\'') {
            ++m_p;
            ReadWideSpan();
        } else {
            ReadPlainSpan();
        }
        SkipWhitespace();
    }
    Expect('<');
}

void TFoodsReader::StartCategory()
{
    static const std::array<QLatin1StringView, 1> keys = {QLatin1StringView("name")};
    std::array<TRawValue, 1> v;
    ReadAttributes(keys, v);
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
    m_food->Weights.append(TWeightItem(v[1].Text(), v[0].Real(), v[2].Real()));
}

void TFoodsReader::EndFood()
{
    AddOunceUnless(*m_food);
    m_food->UpperName();
    m_food = nullptr;
}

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
            if (m_open.size() == 1)
                return std::move(m_tree);
            if (m_open.size() == 3)
                EndFood();
            m_open.pop_back();
            SkipWhitespace();
            Expect('<');
            continue;
        }
        if (!IsNameByte(*m_p))
            Fail("invalid tag");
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
    if (Payload.isEmpty() || Payload[0] == '>')
        Damaged(QStringLiteral("the food database is not an element tree"));
    QByteArray inflated;
    const QByteArray *text = &Payload;
    if (Payload[0] == '#') {
        try {
            inflated = ZDecompress(Payload.constData() + 1, Payload.size() - 1, XMLNode::MaxInflatedSize);
        } catch (const EDecompressionError &e) {
            // The container's CRC held, so the stored data itself is unusable.
            Damaged(e.detail());
        }
        text = &inflated;
    }
    const auto *begin = reinterpret_cast<const unsigned char *>(text->constData());
    return TFoodsReader(begin, begin + text->size()).Read();
}

std::unique_ptr<TFoodTree> LoadFoodsFile(const QString &FileName)
{
    const QByteArray file = ReadWholeFile(FileName);
    return LoadFoodsPayload(UnsealContainer(file.constData(), file.size(), DataPassString()));
}

// ---------------------------------------------------------------------------
// The process-wide tree

namespace {

std::unique_ptr<TFoodTree> &TreeHolder()
{
    static std::unique_ptr<TFoodTree> tree;
    return tree;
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

namespace {

// One search word, ready to be looked for in many names.
class TWordMatcher
{
public:
    explicit TWordMatcher(QStringView Word)
        : m_word(Word.utf16()),
          m_size(Word.size()),
          m_first(m_size > 0 ? m_word[0] : 0)
#if defined(__SSE2__)
          ,
          m_wanted(_mm_set1_epi16(short(m_first))),
          m_wantedNext(_mm_set1_epi16(short(m_size > 1 ? m_word[1] : 0)))
#endif
    {}

    // WordStartPos of the word in @p UpperName.
    int PosIn(QStringView UpperName) const
    {
        const char16_t *name = UpperName.utf16();
        const qsizetype last = UpperName.size() - m_size; // last position a match can start at
        if (m_size == 0 || last < 0)
            return 0;
        const auto matchesAt = [&](qsizetype at) {
            return (at == 0 || !QChar::isLetter(char32_t(name[at - 1])))
                   && std::equal(m_word + 1, m_word + m_size, name + at + 1);
        };
        if (name[0] == m_first && matchesAt(0))
            return 1;
        qsizetype at = 1;
#if defined(__SSE2__)
        // Eight positions at a time: those holding the first character (and,
        // for longer words, the second after it) and not following an ASCII
        // letter. The full test then runs on these few.
        const __m128i caseBit = _mm_set1_epi16(0x20);
        const __m128i letterA = _mm_set1_epi16('a');
        const __m128i letterCount = _mm_set1_epi16(26);
        const __m128i minusOne = _mm_set1_epi16(-1);
        for (; at + 8 <= last + 1; at += 8) {
            __m128i hits = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(name + at)), m_wanted);
            if (m_size > 1) // then at + 9 <= the name's size
                hits = _mm_and_si128(
                    hits,
                    _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(name + at + 1)), m_wantedNext));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i *>(name + at - 1));
            const __m128i offset = _mm_sub_epi16(_mm_or_si128(before, caseBit), letterA);
            const __m128i asciiLetter =
                _mm_and_si128(_mm_cmpgt_epi16(offset, minusOne), _mm_cmplt_epi16(offset, letterCount));
            unsigned mask = unsigned(_mm_movemask_epi8(_mm_andnot_si128(asciiLetter, hits)));
            while (mask != 0) {
                const qsizetype candidate = at + std::countr_zero(mask) / 2;
                if (matchesAt(candidate))
                    return int(candidate + 1);
                mask &= mask - 1; // the two bits of one character
                mask &= mask - 1;
            }
        }
#endif
        for (; at <= last; ++at) {
            if (name[at] == m_first && matchesAt(at))
                return int(at + 1);
        }
        return 0;
    }

private:
    const char16_t *m_word;
    qsizetype m_size;
    char16_t m_first;
#if defined(__SSE2__)
    __m128i m_wanted;
    __m128i m_wantedNext;
#endif
};

} // namespace

int SearchWordPos(QStringView Word, QStringView UpperName)
{
    return TWordMatcher(Word).PosIn(UpperName);
}

QStringList SearchWords(const QString &Text)
{
    QStringList words;
    qsizetype start = -1;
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

TSearchMessage SearchFoods(TFoodTree &Tree, std::vector<TSFoodItem> &Results, const QString &Text, int CategoryIndex,
                           bool ShowMessages, const TFrequentUsage &Frequent)
{
    Results.clear();
    const auto shown = [ShowMessages](TSearchMessage message) { return ShowMessages ? message : smNone; };
    const QStringList words = SearchWords(Text);
    if (words.isEmpty())
        return shown(smNoFoods);

    // The categories to scan, in tree order; with a category given, the user
    // foods are scanned too but only those filed under it qualify. Matches
    // are collected as (rank, food) first: entries are made only for a list
    // that is kept.
    struct TMatch
    {
        int Rank;
        TFoodItem *Food;
    };
    std::vector<TMatch> matches;
    std::vector<TWordMatcher> matchers(words.cbegin(), words.cend());
    const int categoryCount = int(Tree.Categories.size());
    const int userIndex = Tree.UserFoodsIndex();
    for (int index = 0; index < categoryCount; ++index) {
        const bool userFoods = CategoryIndex >= 0 && index == userIndex;
        if (CategoryIndex >= 0 && index != CategoryIndex && !userFoods)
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
            const auto &food = list[i];
            if (userFoods) {
                const int filedUnder = food->SearchCategoryID();
                if ((filedUnder >= 0 ? filedUnder : userIndex) != CategoryIndex)
                    continue;
            }
            const QString &name = food->UpperName();
            int rank = 1000;
            for (const TWordMatcher &word : matchers) {
                const int at = word.PosIn(name);
                if (at == 0) {
                    rank = -1;
                    break;
                }
                rank = std::min(rank, at);
            }
            if (rank < 0)
                continue;
            if (Frequent) {
                if (const std::optional<int> usage = Frequent(name))
                    rank = -*usage;
            }
            matches.push_back({rank, food.get()});
            if (matches.size() >= size_t(MaxSearchResults))
                return shown(smTooManyResults);
        }
    }
    if (matches.empty())
        return shown(smNoFoods);
    std::stable_sort(matches.begin(), matches.end(), [](const TMatch &a, const TMatch &b) { return a.Rank < b.Rank; });
    Results.reserve(matches.size());
    for (const TMatch &match : matches) {
        Results.emplace_back(*match.Food);
        Results.back().SearchIndex = match.Rank;
    }
    return smNone;
}

TSearchMessage SearchFoods(std::vector<TSFoodItem> &Results, const QString &Text, int CategoryIndex, bool ShowMessages,
                           const TFrequentUsage &Frequent)
{
    if (!FoodTree()) {
        Results.clear();
        return ShowMessages ? smNoFoods : smNone;
    }
    if (!Frequent)
        return SearchFoods(*FoodTree(), Results, Text, CategoryIndex, ShowMessages, FrequentFoodsUsage());
    return SearchFoods(*FoodTree(), Results, Text, CategoryIndex, ShowMessages, Frequent);
}

void ListAllRecipes(std::vector<TSFoodItem> &Results)
{
    Results.clear();
    TFoodList *recipes = RecipesCategory();
    if (!recipes || recipes->FList.size() > size_t(MaxListedRecipes))
        return;
    Results.reserve(recipes->FList.size());
    int position = 0;
    for (const auto &recipe : recipes->FList) {
        Results.emplace_back(*recipe);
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
    static QHash<QString, std::optional<TLookupValues>> lookups;
    return lookups;
}

void CopyLookup(const TLookupValues &from, TFoodItem &to, bool withMacros)
{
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
            if (category.get() == recipes)
                continue;
            for (const auto &candidate : category->FList) {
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
    if (Lookups().size() < MaxFoodLookups)
        Lookups().insert(upperName, found);
    if (!found)
        return false;
    CopyLookup(*found, Food, WithMacros);
    return true;
}

void ClearFoodLookups()
{
    Lookups().clear();
}

} // namespace korvane
