/*
 * Implements the food data model behind the database: foods with nutrient values per 100 g,
 * portions that weigh a food in one of its units, search entries that share a recipe with the food
 * they copy, recipes, the category tree, meals and day logs. Nutrient totals flow upward: a
 * portion scales its food by grams, a meal sums its portions, a day sums its meals, and a recipe
 * food re-sums its ingredients in DietCompRecalc. Copies of foods, recipes, meals and days are
 * deep, except for search entries, which share the recipe. Foods and portions are written to
 * element trees with the units first and the recipe element last, and ReadFoodContent expects that
 * same layout.
 */
#include "FoodData.h"

#include "FoodSearchIndex.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace korvane {

// Kcal from grams by the fixed factor of each source; a food element without "E" takes its energy
// from here.
double EnergyFromMacros(double Proteins, double Fats, double Carbs, double Alcohol)
{
    return Proteins * ProteinKcalPerGram + Carbs * CarbsKcalPerGram + Fats * FatKcalPerGram
           + Alcohol * AlcoholKcalPerGram;
}

// ---------------------------------------------------------------------------
// Compositions

TDietComp &TDietComp::operator+=(const TDietComp &other)
{
    // Every field is summed, the grams too, so a meal's total also carries its weight.
    P += other.P;
    F += other.F;
    C += other.C;
    A += other.A;
    G += other.G;
    for (int i = 0; i < ExtraNutrientCount; ++i)
        EN[i] += other.EN[i];
    Fi += other.Fi;
    Calories += other.Calories;
    return *this;
}

// Only sources with more than 0 g get a part, in the order protein, fat, carbs, alcohol; 10 g fat
// and no other macronutrient gives one part of 10 × FatKcalPerGram, and an empty composition gives
// an empty list.
std::vector<TEnergyPart> EnergySplit(const TDietComp &DC)
{
    std::vector<TEnergyPart> parts;
    const auto add = [&parts](TEnergySource source, double grams, double factor) {
        if (grams > 0)
            parts.push_back({source, grams * factor});
    };
    add(esProtein, DC.P, ProteinKcalPerGram);
    add(esFat, DC.F, FatKcalPerGram);
    add(esCarbs, DC.C, CarbsKcalPerGram);
    add(esAlcohol, DC.A, AlcoholKcalPerGram);
    return parts;
}

// ---------------------------------------------------------------------------
// Foods

TFoodItem::TFoodItem(QString N) : Name(std::move(N)) {}

// The copy gets a recipe of its own, so editing its ingredients leaves the source food untouched.
TFoodItem::TFoodItem(const TFoodItem &FItem)
{
    CopyValuesFrom(FItem);
    if (FItem.Recepta)
        Recepta = std::make_shared<TRecepta>(*FItem.Recepta);
}

TFoodItem::TFoodItem(const TFoodItem &FItem, TShareRecipe)
{
    // A search lists many such entries and few are looked at again: the
    // upper-case name is left to be made when asked for.
    CopyValuesFrom(FItem, false);
    // Both items now point to one recipe, so an ingredient changed through the entry also changes
    // the tree's food.
    Recepta = FItem.Recepta;
}

TFoodItem &TFoodItem::operator=(const TFoodItem &FItem)
{
    if (this != &FItem) {
        CopyValuesFrom(FItem);
        // A source without a recipe drops the recipe this item had.
        Recepta = FItem.Recepta ? std::make_shared<TRecepta>(*FItem.Recepta) : nullptr;
    }
    return *this;
}

TFoodItem::~TFoodItem() = default;

// The recipe is left to each caller, which either deep-copies or shares it; with WithUpperName
// false the cache fields keep what this object already held.
void TFoodItem::CopyValuesFrom(const TFoodItem &FItem, bool WithUpperName)
{
    Name = FItem.Name;
    Energy = FItem.Energy;
    Proteins = FItem.Proteins;
    Fats = FItem.Fats;
    Carbs = FItem.Carbs;
    Alcohol = FItem.Alcohol;
    EN = FItem.EN;
    Fiber = FItem.Fiber;
    Weights = FItem.Weights;
    // The cached upper-case name stays valid: it is keyed on the shared text.
    if (WithUpperName) {
        m_upperSource = FItem.m_upperSource;
        m_upperName = FItem.m_upperName;
    }
}

void TFoodItem::RefreshUpperName() const
{
    // Records which text the cached upper name was made from.
    m_upperSource = Name;
    // Most names are plain ASCII, which needs no Unicode case tables.
    const auto *src = reinterpret_cast<const char16_t *>(Name.constData());
    const qsizetype size = Name.size();
    // One character at 0x80 or above sends the whole name through the full Unicode upper-casing.
    if (!std::all_of(src, src + size, [](char16_t c) { return c < 0x80; })) {
        m_upperName = Name.toUpper();
        return;
    }
    QString upper(size, Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(upper.data());
    // ASCII path: only a–z move down by 0x20, so "Oat milk 2%" becomes "OAT MILK 2%".
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = src[i] >= u'a' && src[i] <= u'z' ? char16_t(src[i] - 0x20) : src[i];
    m_upperName = std::move(upper);
}

// A food without a recipe keeps its values; for a recipe, all totals are zeroed and rebuilt as the
// sum of each ingredient portion's amounts.
void TFoodItem::DietCompRecalc()
{
    if (!Recepta)
        return;
    Energy = Proteins = Fats = Carbs = Alcohol = Fiber = 0;
    EN.fill(0);
    for (const auto &ingredient : Recepta->Ingredients) {
        const TDietComp dc = ingredient->GetDietComp();
        Energy += dc.Calories;
        Proteins += dc.P;
        Fats += dc.F;
        Carbs += dc.C;
        Alcohol += dc.A;
        Fiber += dc.Fi;
        for (int i = 0; i < ExtraNutrientCount; ++i)
            EN[i] += dc.EN[i];
    }
}

// ---------------------------------------------------------------------------
// Portions

TWFoodItem::TWFoodItem() = default;

// -1 in both fields marks a portion whose unit is not chosen yet; GetGrams gives 0 for it.
TWFoodItem::TWFoodItem(const TFoodItem &FItem) : TFoodItem(FItem), WIndex(-1), WModifier(-1.0) {}

double TWFoodItem::GetGrams() const
{
    // A portion whose unit was never chosen (or a damaged index) weighs
    // nothing rather than reading a unit that does not exist.
    if (WIndex < 0)
        return 0;
    // Grams per unit scaled by the amount typed over the unit's quantity: a unit of quantity 1
    // weighing 240 g with modifier 0.5 gives 120 g.
    if (WIndex < Weights.size()) {
        const TWeightItem &unit = Weights[WIndex];
        return unit.Grams * WModifier / unit.Quant;
    }
    // An index past the food's units means the modifier is already grams, matching the "grams"
    // label of GetWeightString.
    return WModifier;
}

TDietComp TWFoodItem::GetDietComp() const
{
    TDietComp dc;
    const double grams = GetGrams();
    // Food values are per 100 g: 150 g of a food with 20 g protein gives 30 g protein.
    const double x = grams * 0.01;
    dc.G = grams;
    dc.P = Proteins * x;
    dc.F = Fats * x;
    dc.C = Carbs * x;
    dc.A = Alcohol * x;
    dc.Fi = Fiber * x;
    dc.Calories = Energy * x;
    for (int i = 0; i < ExtraNutrientCount; ++i)
        dc.EN[i] = EN[i] * x;
    return dc;
}

QString TWFoodItem::GetWeightString() const
{
    if (WIndex < 0)
        return WModifierString;
    // Matches GetGrams: an index past the units reads as grams, giving for example "150 grams".
    const QString unit = WIndex < Weights.size() ? Weights[WIndex].Name : QStringLiteral("grams");
    return WModifierString + u' ' + unit;
}

// ---------------------------------------------------------------------------
// Search entries

TSFoodItem::TSFoodItem(TFoodItem &FItem) : TFoodItem(FItem, TShareRecipe{}), Original(&FItem) {}

// The copy keeps pointing to the tree's food and shares its recipe, like the constructor from a
// food.
TSFoodItem::TSFoodItem(const TSFoodItem &other)
    : TFoodItem(other, TShareRecipe{}),
      Original(other.Original),
      SearchIndex(other.SearchIndex)
{}

TSFoodItem &TSFoodItem::operator=(const TSFoodItem &other)
{
    if (this != &other) {
        // Unlike the copy constructor, assignment also copies the cached upper-case name.
        CopyValuesFrom(other);
        Recepta = other.Recepta;
        Original = other.Original;
        SearchIndex = other.SearchIndex;
    }
    return *this;
}

// ---------------------------------------------------------------------------
// Recipes

TRecepta::TRecepta(const TRecepta &R)
    : RID(R.RID),
      Description(R.Description),
      ServingsStr(R.ServingsStr),
      NumServings(R.NumServings)
{
    Ingredients.reserve(R.Ingredients.size());
    for (const auto &ingredient : R.Ingredients)
        Ingredients.push_back(std::make_unique<TWFoodItem>(*ingredient));
}

TRecepta &TRecepta::operator=(const TRecepta &R)
{
    // Builds a deep copy of R and moves it into this recipe.
    if (this != &R)
        *this = TRecepta(R);
    return *this;
}

// ---------------------------------------------------------------------------
// Categories

TFoodList *TFoodTree::AddCategory(QString CName)
{
    // Categories keep the order they are added in; the last one added is the one RecipesCategory
    // returns.
    Categories.push_back(std::make_unique<TFoodList>(std::move(CName)));
    return Categories.back().get();
}

// Compares addresses, so only the very object held by a category is found; an equal copy of a food
// gives -1.
int TFoodTree::CategoryIndexOf(const TFoodItem *Food) const
{
    for (size_t i = 0; i < Categories.size(); ++i) {
        for (const auto &item : Categories[i]->FList) {
            if (item.get() == Food)
                return int(i);
        }
    }
    return -1;
}

TFoodTree::TFoodTree() = default;

TFoodTree::~TFoodTree() = default;

const TFoodSearchIndex &TFoodTree::SearchIndex()
{
    // The index is built on first use and brought up to date on every call, so it follows changes
    // to the tree; it stays owned by the tree.
    if (!m_searchIndex)
        m_searchIndex = std::make_unique<TFoodSearchIndex>();
    m_searchIndex->Update(*this);
    return *m_searchIndex;
}

TFoodList *TFoodTree::UserFoodsCategory() const
{
    const int i = UserFoodsIndex();
    // A negative UserFoodsIndex means the tree has no user-foods category.
    return i >= 0 ? Categories[size_t(i)].get() : nullptr;
}

TFoodList *TFoodTree::RecipesCategory() const
{
    return Categories.empty() ? nullptr : Categories.back().get();
}

qsizetype TFoodTree::FoodCount() const
{
    qsizetype n = 0;
    for (const auto &category : Categories)
        n += qsizetype(category->FList.size());
    return n;
}

// ---------------------------------------------------------------------------
// Meals and day logs

TMeal::TMeal(QString Name, double TimeOfDay)
    : MealName(std::move(Name)),
      TOD(std::fabs(TimeOfDay - std::trunc(TimeOfDay)))
{}

// The portions are deep-copied, so changing the copy's portions leaves this meal alone.
TMeal::TMeal(const TMeal &M) : MealName(M.MealName), TOD(M.TOD)
{
    WFL.reserve(M.WFL.size());
    for (const auto &portion : M.WFL)
        WFL.push_back(std::make_unique<TWFoodItem>(*portion));
}

TMeal &TMeal::operator=(const TMeal &M)
{
    if (this != &M)
        *this = TMeal(M);
    return *this;
}

TDietComp TMeal::GetDietComp() const
{
    TDietComp sum;
    for (const auto &portion : WFL)
        sum += portion->GetDietComp();
    return sum;
}

// One empty meal per default slot, with the slot's name and time of day, in slot order.
TDaysMeals::TDaysMeals(double D, const std::vector<TMealSlot> &DefaultMeals) : ForDate(D)
{
    Meals.reserve(DefaultMeals.size());
    for (const TMealSlot &slot : DefaultMeals)
        Meals.push_back(std::make_unique<TMeal>(slot.Name, slot.TOD));
}

// Menu name, notes and deep copies of the meals are taken; the date keeps its default.
TDaysMeals TDaysMeals::CopyOf(const TDaysMeals &M)
{
    TDaysMeals copy;
    copy.MenuName = M.MenuName;
    copy.MenuNotes = M.MenuNotes;
    copy.Meals.reserve(M.Meals.size());
    for (const auto &meal : M.Meals)
        copy.Meals.push_back(std::make_unique<TMeal>(*meal));
    return copy;
}

TDietComp TDaysMeals::GetDietComp() const
{
    TDietComp sum;
    for (const auto &meal : Meals)
        sum += meal->GetDietComp();
    return sum;
}

TMeal *TDaysMeals::InsertMeal(std::unique_ptr<TMeal> Meal)
{
    // Expects Meals sorted by time of day and keeps them so; a meal at a time already present goes
    // after the meals at that time, so with meals at 0.3 and 0.5 a new 0.5 meal goes last.
    const auto at = std::upper_bound(Meals.begin(), Meals.end(), Meal->TOD,
                                     [](double tod, const std::unique_ptr<TMeal> &m) { return tod < m->TOD; });
    return Meals.insert(at, std::move(Meal))->get();
}

// ---------------------------------------------------------------------------
// Numbers of the "O" attribute

QString FormatShortReal(double value)
{
    if (std::isnan(value))
        return QStringLiteral("Nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
    if (value == 0)
        return QStringLiteral("0");

    // 15 significant digits: "d.ddddddddddddddE±x".
    char sci[40];
    // One digit before the point and 14 after: 1234.5 prints as "1.23450000000000E+03", exponent
    // 3.
    std::snprintf(sci, sizeof sci, "%.14E", std::fabs(value));
    const char *e = std::strchr(sci, 'E');
    const int exponent = std::atoi(e + 1);
    char digits[16];
    int count = 0;
    // Keeps the 15 significant digits without the point, then trailing zeros are cut:
    // "123450000000000" becomes "12345".
    for (const char *p = sci; p < e; ++p) {
        if (*p != '.')
            digits[count++] = *p;
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;

    QString out;
    out.reserve(24);
    if (value < 0)
        out += u'-';
    // Exponents from -5 to 14 print plainly: digits 12345 with exponent 3 give "1234.5", and
    // 0.00012 (exponent -4) gives "0." plus three zeros plus "12".
    if (exponent >= -5 && exponent < 15) {
        if (exponent >= 0) {
            for (int i = 0; i <= exponent; ++i)
                out += QLatin1Char(i < count ? digits[i] : '0');
            if (count > exponent + 1) {
                out += u'.';
                out += QLatin1StringView(digits + exponent + 1, count - exponent - 1);
            }
        } else {
            out += u"0.";
            for (int i = 0; i < -exponent - 1; ++i)
                out += u'0';
            out += QLatin1StringView(digits, count);
        }
    } else {
        // Beyond that range one digit leads the point and the exponent follows without sign
        // padding: 1e20 gives "1E20".
        out += QLatin1Char(digits[0]);
        if (count > 1) {
            out += u'.';
            out += QLatin1StringView(digits + 1, count - 1);
        }
        out += u'E';
        out += QString::number(exponent);
    }
    return out;
}

QString FormatExtraNutrients(const TExtraNutrients &EN)
{
    // Colon-separated in nutrient order, zero as "0", so a food with no extra nutrients gives the
    // text that AddValueAttrs leaves out.
    QString out;
    for (int i = 0; i < ExtraNutrientCount; ++i) {
        if (i > 0)
            out += u':';
        out += FormatShortReal(EN[i]);
    }
    return out;
}

TExtraNutrients ParseExtraNutrients(QStringView text)
{
    TExtraNutrients EN{};
    int index = 0;
    qsizetype start = 0;
    // A blank or missing piece leaves its nutrient at 0 and pieces past the count are ignored:
    // "1::3" gives 1, 0, 3 and zeros after.
    while (index < ExtraNutrientCount) {
        qsizetype end = text.indexOf(u':', start);
        if (end < 0)
            end = text.size();
        const QStringView piece = text.mid(start, end - start);
        if (!piece.trimmed().isEmpty())
            EN[index] = StoredReal(piece);
        ++index;
        if (end == text.size())
            break;
        start = end + 1;
    }
    return EN;
}

// ---------------------------------------------------------------------------
// Food and WFood elements

void ReadFoodNutrients(const XMLNode &Node, TFoodItem &Food)
{
    Food.Name = Node.GetAttrSL(u"Name");
    Food.Proteins = Node.GetAttrF(u"P");
    Food.Fats = Node.GetAttrF(u"F");
    Food.Carbs = Node.GetAttrF(u"C");
    Food.Alcohol = Node.GetAttrF(u"A");
    // Without "E" the energy comes from the macronutrients; without "FI" fiber is 0; without "O"
    // every extra nutrient is 0.
    Food.Energy = Node.FindAttr(u"E") ? Node.GetAttrF(u"E")
                                      : EnergyFromMacros(Food.Proteins, Food.Fats, Food.Carbs, Food.Alcohol);
    Food.Fiber = Node.FindAttr(u"FI") ? Node.GetAttrF(u"FI") : 0;
    const XMLAttr *extra = Node.FindAttr(u"O");
    Food.EN = extra ? ParseExtraNutrients(extra->Value) : TExtraNutrients{};
}

namespace {

const QString &NoExtraNutrients()
{
    static const QString zeros = QStringLiteral("0:0:0:0:0:0");
    return zeros;
}

void AddValueAttrs(XMLNode &Node, const TFoodItem &Food)
{
    Node.AddAttrF(QStringLiteral("E"), Food.Energy);
    Node.AddAttrF(QStringLiteral("P"), Food.Proteins);
    Node.AddAttrF(QStringLiteral("F"), Food.Fats);
    Node.AddAttrF(QStringLiteral("C"), Food.Carbs);
    Node.AddAttrF(QStringLiteral("A"), Food.Alcohol);
    // Fiber is written only when positive and the extra nutrients only when some are not 0;
    // ReadFoodNutrients fills in zeros for what is left out.
    if (Food.Fiber > 0)
        Node.AddAttrF(QStringLiteral("FI"), Food.Fiber);
    const QString extra = FormatExtraNutrients(Food.EN);
    if (extra != NoExtraNutrients())
        Node.AddAttr(QStringLiteral("O"), extra);
    // "R" on the element tells the reader that its last child is the recipe element.
    if (Food.Recepta)
        Node.AddAttr(QStringLiteral("R"), QStringLiteral("1"));
}

void ReadFoodContent(const XMLNode &Node, TFoodItem &Food)
{
    ReadFoodNutrients(Node, Food);

    // Units and recipe are cleared first, so reading into an existing item replaces them rather
    // than adding to them.
    Food.Weights.clear();
    Food.Recepta.reset();
    const bool hasRecipe = Node.FindAttr(u"R") != nullptr;
    if (hasRecipe && Node.Children.empty())
        DamagedRecord(QStringLiteral("food %1 is marked as a recipe but has no recipe element").arg(Food.Name));
    // Every child but a trailing recipe element is a unit, read by position whatever the element's
    // name.
    const size_t unitCount = Node.Children.size() - (hasRecipe ? 1 : 0);
    Food.Weights.reserve(qsizetype(unitCount));
    for (size_t i = 0; i < unitCount; ++i) {
        const XMLNode &w = *Node.Children[i];
        Food.Weights.append(TWeightItem(w.GetAttrSL(u"desc"), w.GetAttrF(u"mod"), w.GetAttrF(u"gr")));
    }
    if (hasRecipe) {
        const XMLNode &r = *Node.Children.back();
        auto recipe = std::make_shared<TRecepta>();
        recipe->ServingsStr = r.GetAttrSL(u"ServStr");
        recipe->NumServings = r.GetAttrF(u"NumServ");
        recipe->Description = r.GetAttrS(u"Desc");
        recipe->Ingredients.reserve(r.Children.size());
        // Ingredients are read as portion elements and may carry recipes of their own.
        for (const auto &child : r.Children) {
            auto ingredient = std::make_unique<TWFoodItem>();
            WFoodFromXML(*child, *ingredient);
            recipe->Ingredients.push_back(std::move(ingredient));
        }
        Food.Recepta = std::move(recipe);
    }
}

} // namespace

void AddFoodAttrs(XMLNode &Node, const TFoodItem &Food)
{
    Node.AddAttr(QStringLiteral("Name"), Food.Name);
    AddValueAttrs(Node, Food);
}

void AddFoodChildren(XMLNode &Node, const TFoodItem &Food)
{
    // Units go out before the recipe element, which is the layout ReadFoodContent reads.
    for (const TWeightItem &unit : Food.Weights) {
        XMLNode *w = Node.AddNode(QStringLiteral("w"));
        w->AddAttrF(QStringLiteral("mod"), unit.Quant);
        w->AddAttr(QStringLiteral("desc"), unit.Name);
        w->AddAttrF(QStringLiteral("gr"), unit.Grams);
    }
    if (const TRecepta *recipe = Food.Recepta.get()) {
        XMLNode *r = Node.AddNode(QStringLiteral("R"));
        r->AddAttr(QStringLiteral("ServStr"), recipe->ServingsStr);
        r->AddAttrF(QStringLiteral("NumServ"), recipe->NumServings);
        r->AddAttr(QStringLiteral("Desc"), recipe->Description);
        for (const auto &ingredient : recipe->Ingredients)
            r->AddNode(WFoodToXML(*ingredient));
    }
}

std::unique_ptr<XMLNode> FoodToXML(const TFoodItem &Food, const QString &ElementName)
{
    auto node = std::make_unique<XMLNode>(ElementName);
    AddFoodAttrs(*node, Food);
    AddFoodChildren(*node, Food);
    return node;
}

void FoodFromXML(const XMLNode &Node, TFoodItem &Food)
{
    ReadFoodContent(Node, Food);
}

std::unique_ptr<XMLNode> WFoodToXML(const TWFoodItem &WFood)
{
    // The portion's unit fields come first, then the same values and children as a food element.
    auto node = std::make_unique<XMLNode>(QStringLiteral("WFood"));
    node->AddAttr(QStringLiteral("Name"), WFood.Name);
    node->AddAttrI(QStringLiteral("WI"), WFood.WIndex);
    node->AddAttrF(QStringLiteral("WM"), WFood.WModifier);
    node->AddAttr(QStringLiteral("WMStr"), WFood.WModifierString);
    AddValueAttrs(*node, WFood);
    AddFoodChildren(*node, WFood);
    return node;
}

void WFoodFromXML(const XMLNode &Node, TWFoodItem &WFood)
{
    // The portion fields are read before ReadFoodContent and stored after it, which fills only the
    // food part.
    const int32_t index = Node.GetAttrI(u"WI");
    const double modifier = Node.GetAttrF(u"WM");
    const QString typed = Node.GetAttrSL(u"WMStr");
    ReadFoodContent(Node, WFood);
    WFood.WIndex = index;
    WFood.WModifier = modifier;
    WFood.WModifierString = typed;
}

} // namespace korvane
