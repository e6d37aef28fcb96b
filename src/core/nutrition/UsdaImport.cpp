/*
 * Reads USDA food files into TUsdaFood records, gives each food a group and writes them as a tree
 * of Group and Food elements. ConvertUsdaFolder passes every "*.xml" file of a folder, in name
 * order, through ReadUsdaFood into a TUsdaConverter, adds the withdrawn numbers from
 * "deprecated.index", then calls BuildFoodsTree. The converter keeps all foods and builds, on
 * first use, a table learned from the foods whose number alone gives their group; GroupOf uses it
 * to place the rest, and AddFood discards it so it is rebuilt over the full set. BuildFoodsTree
 * drops foods without values and foods with a duplicate name, sorts the rest into groups and works
 * out energy where the file gives none.
 */
#include "UsdaImport.h"

#include "core/storage/FileIO.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>

namespace korvane {

namespace {

double ParseAmount(QStringView text, QStringView what)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        throw EConvertError({}, QStringLiteral("%1 '%2' is not a number").arg(what.toString(), text.toString()));
    return value;
}

// Where each nutrient of the USDA file goes.
enum class TSlot { Energy, Protein, Fat, Carbs, Alcohol, Fiber, Extra };

// Name must equal the nutrient element's name attribute exactly; Extra is an index into
// TUsdaFood::EN and is read only when Slot is Extra.
struct TNutrientSlot
{
    QStringView Name;
    TSlot Slot;
    int Extra;
};

// A nutrient whose name is not in this table is skipped, and its amount is never parsed.
constexpr TNutrientSlot NutrientSlots[] = {
    {u"Energy", TSlot::Energy, 0},
    {u"Protein", TSlot::Protein, 0},
    {u"Fat", TSlot::Fat, 0},
    {u"Carbs", TSlot::Carbs, 0},
    {u"Alcohol", TSlot::Alcohol, 0},
    {u"Fiber", TSlot::Fiber, 0},
    {u"Sugars", TSlot::Extra, enSugars},
    {u"Calcium", TSlot::Extra, enCalcium},
    {u"Potassium", TSlot::Extra, enPotassium},
    {u"Sodium", TSlot::Extra, enSodium},
    {u"Saturated", TSlot::Extra, enSaturatedFat},
    {u"Cholesterol", TSlot::Extra, enCholesterol},
};

} // namespace

// The three energy factors keep their defaults unless the root element carries pcf, fcf or ccf.
TUsdaFood ReadUsdaFood(const QByteArray &Xml)
{
    QXmlStreamReader reader(Xml);
    if (!reader.readNextStartElement() || reader.name() != u"food")
        throw EConvertError({}, QStringLiteral("not a USDA food file"));
    TUsdaFood food;
    const QXmlStreamAttributes attrs = reader.attributes();
    food.NDB = attrs.value(QLatin1StringView("uid")).toString();
    food.Name = attrs.value(QLatin1StringView("name")).toString().trimmed();
    if (food.NDB.isEmpty() || food.Name.isEmpty())
        throw EConvertError({}, QStringLiteral("food without number or name"));
    if (attrs.hasAttribute(QLatin1StringView("pcf")))
        food.ProteinFactor = ParseAmount(attrs.value(QLatin1StringView("pcf")), u"protein factor");
    if (attrs.hasAttribute(QLatin1StringView("fcf")))
        food.FatFactor = ParseAmount(attrs.value(QLatin1StringView("fcf")), u"fat factor");
    if (attrs.hasAttribute(QLatin1StringView("ccf")))
        food.CarbsFactor = ParseAmount(attrs.value(QLatin1StringView("ccf")), u"carbohydrate factor");

    // Ends at the closing tag of the food element, or silently on malformed XML, which the check
    // after the loop then reports.
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == u"measure") {
            const QString name = a.value(QLatin1StringView("name")).toString().trimmed();
            // Both numbers are parsed before the test below, so a measure with a bad amount aborts
            // the file even when its name is empty.
            const double amount = ParseAmount(a.value(QLatin1StringView("amount")), u"measure amount");
            const double grams = ParseAmount(a.value(QLatin1StringView("grams")), u"measure grams");
            // A measure that weighs nothing cannot turn an amount into grams.
            if (!name.isEmpty() && amount > 0 && grams > 0)
                food.Measures.append(TWeightItem(name, amount, grams));
        } else if (reader.name() == u"nutrient") {
            const QStringView name = a.value(QLatin1StringView("name"));
            for (const TNutrientSlot &slot : NutrientSlots) {
                if (slot.Name != name)
                    continue;
                // When a nutrient appears twice, the later amount replaces the earlier one.
                const double amount = ParseAmount(a.value(QLatin1StringView("amount")), name);
                switch (slot.Slot) {
                case TSlot::Energy: food.Energy = amount; break;
                case TSlot::Protein: food.Protein = amount; break;
                case TSlot::Fat: food.Fat = amount; break;
                case TSlot::Carbs: food.Carbs = amount; break;
                case TSlot::Alcohol: food.Alcohol = amount; break;
                case TSlot::Fiber: food.Fiber = amount; break;
                case TSlot::Extra: food.EN[slot.Extra] = amount; break;
                }
                break;
            }
        }
        // Moves past the child's end tag (and anything nested in it), so that the next
        // readNextStartElement finds the next sibling.
        reader.skipCurrentElement();
    }
    if (reader.hasError())
        throw EConvertError({}, QStringLiteral("food %1: %2").arg(food.NDB, reader.errorString()));
    return food;
}

// The order of this list is the order of the groups in the built tree. A code is the group's
// two-digit NDB prefix times 100: prefix 11 gives 1100.
const std::vector<TUsdaGroup> &UsdaFoodGroups()
{
    static const std::vector<TUsdaGroup> groups = {
        {100, QStringLiteral("Dairy and Egg Products")},
        {200, QStringLiteral("Spices and Herbs")},
        {300, QStringLiteral("Baby Foods")},
        {400, QStringLiteral("Fats and Oils")},
        {500, QStringLiteral("Poultry Products")},
        {600, QStringLiteral("Soups, Sauces, and Gravies")},
        {700, QStringLiteral("Sausages and Luncheon Meats")},
        {800, QStringLiteral("Breakfast Cereals")},
        {900, QStringLiteral("Fruits and Fruit Juices")},
        {1000, QStringLiteral("Pork Products")},
        {1100, QStringLiteral("Vegetables and Vegetable Products")},
        {1200, QStringLiteral("Nut and Seed Products")},
        {1300, QStringLiteral("Beef Products")},
        {1400, QStringLiteral("Beverages")},
        {1500, QStringLiteral("Finfish and Shellfish Products")},
        {1600, QStringLiteral("Legumes and Legume Products")},
        {1700, QStringLiteral("Lamb, Veal, and Game Products")},
        {1800, QStringLiteral("Baked Products")},
        {1900, QStringLiteral("Sweets")},
        {2000, QStringLiteral("Cereal Grains and Pasta")},
        {2100, QStringLiteral("Fast Foods")},
        {2200, QStringLiteral("Meals, Entrees, and Side Dishes")},
        {2500, QStringLiteral("Snacks")},
        {3500, QStringLiteral("American Indian/Alaska Native Foods")},
        {3600, QStringLiteral("Restaurant Foods")},
    };
    return groups;
}

// ---------------------------------------------------------------------------
// Food groups

namespace {

// GroupOf's last resort for a food that no rule places.
constexpr int MealsGroup = 2200;
constexpr int SnacksGroup = 2500;
constexpr int LegumesGroup = 1600;

bool IsGroupCode(int code)
{
    for (const TUsdaGroup &g : UsdaFoodGroups()) {
        if (g.Code == code)
            return true;
    }
    return false;
}

// Number ranges outside the group codes that hold foods of one group only.
int UniformRangeGroup(int prefix)
{
    // Any other prefix gives 0, which DirectGroup passes on to mean a mixed range.
    switch (prefix) {
    case 23: return 1300; // later beef cuts
    case 27: return 600;  // branded soups and sauces
    case 31: return 1100; // branded vegetable juices and peppers
    case 48: return 2000; // wheat gluten
    case 80:
    case 83:
    case 90:
    case 93: return 1500; // frog, salted fish, snails, turtle
    default: return 0;
    }
}

// The group straight from the NDB number, or 0 for the mixed ranges.
int DirectGroup(const TUsdaFood &food)
{
    // USDA files its snack foods under Snacks whatever their number.
    if (food.Name.startsWith(QStringLiteral("Snacks,")))
        return SnacksGroup;
    bool ok = false;
    // The prefix is the number without its last three digits: "11090" gives 11, and 1100 is a
    // group code, so Vegetables; "23001" gives 23, 2300 is no code, and UniformRangeGroup maps 23
    // to 1300. A three-digit number leaves nothing, toInt fails and the food counts as mixed.
    const int prefix = food.NDB.left(food.NDB.size() - 3).toInt(&ok);
    if (!ok)
        return 0;
    if (IsGroupCode(prefix * 100))
        return prefix * 100;
    return UniformRangeGroup(prefix);
}

// Splits at every character that is not a letter and lowercases the words: "Beans, kidney (red)"
// gives beans, kidney, red.
QStringList NameWords(QStringView name)
{
    QStringList words;
    QString current;
    for (QChar c : name) {
        if (c.isLetter()) {
            current += c.toLower();
        } else if (!current.isEmpty()) {
            words.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        words.append(current);
    return words;
}

// The text before the first comma, lowercased: "Beef, ground" gives "beef"; a name without a comma
// is used whole.
QString FirstSegment(const QString &name)
{
    return name.section(u',', 0, 0).trimmed().toLower();
}

// The group with the highest count; a tie goes to the lower code, so {1300: 2, 1000: 2} gives
// 1000. An empty table gives 0.
int Majority(const QHash<int, int> &counts)
{
    int best = 0, bestCount = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it.value() > bestCount || (it.value() == bestCount && it.key() < best)) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

// Words that place a food of a mixed range when its name starts like no
// food of a known group; the first rule with a word in the name wins.
struct TKeywordRule
{
    // Compared whole against NameWords' output, so each form ("bean", "beans") must be listed. A
    // name holding both "bean" and "juice" goes to 1600, since that rule comes first.
    QStringView Words; // separated by blanks
    int Group;
};

const TKeywordRule KeywordRules[] = {
    {u"bean beans papad", 1600},
    {u"juice", 900},
    {u"beverage drink electrolyte nutrition cocktail coffee", 1400},
    {u"dressing mayonnaise oil margarine", 400},
    {u"bar bars granola popcorn chips pretzels", 2500},
    {u"cheese eggs whipped milk yogurt cream", 100},
    {u"dove squab quail pheasant turkey chicken", 500},
    {u"jellyfish fish", 1500},
    {u"palm", 1100},
    {u"amaranth vermicelli millet rice", 2000},
    {u"yeast", 600},
    {u"polydextrose sweetener sweeteners sugar", 1900},
};

// Meat substitutes are filed with the legumes they are made of.
const QStringView MeatSubstituteWords[] = {u"meatless", u"vegetarian", u"soy", u"soybean", u"soyburger", u"tofu"};

} // namespace

// Dropping the learned table makes the next GroupOf count this food too.
void TUsdaConverter::AddFood(TUsdaFood Food)
{
    m_foods.push_back(std::move(Food));
    m_learned.reset();
}

// Counts, for every food whose group follows from its number, that group under the food's first
// segment and under its first word: "Beef, ground" with number 13xxx adds one to
// BySegment["beef"][1300] and ByFirstWord["beef"][1300]. Built once per set of foods; mutable so
// that const GroupOf can fill it.
const TUsdaConverter::TLearned &TUsdaConverter::Learned() const
{
    if (!m_learned) {
        m_learned = std::make_unique<TLearned>();
        for (const TUsdaFood &food : m_foods) {
            const int group = DirectGroup(food);
            if (group == 0)
                continue;
            ++m_learned->BySegment[FirstSegment(food.Name)][group];
            const QStringList words = NameWords(food.Name);
            if (!words.isEmpty())
                ++m_learned->ByFirstWord[words.first()][group];
        }
    }
    return *m_learned;
}

// Tries, in order: the number, meat-substitute words, the groups of foods with the same first
// segment, the keyword rules, the groups of foods with the same first word, and finally Meals.
// "Tofu, fried" in a mixed range goes to Legumes before any learned group is looked at.
int TUsdaConverter::GroupOf(const TUsdaFood &Food) const
{
    if (const int group = DirectGroup(Food))
        return group;

    const QStringList words = NameWords(Food.Name);
    for (QStringView w : MeatSubstituteWords) {
        if (words.contains(w))
            return LegumesGroup;
    }
    const TLearned &learned = Learned();
    const auto segment = learned.BySegment.constFind(FirstSegment(Food.Name));
    if (segment != learned.BySegment.cend())
        return Majority(segment.value());
    for (const TKeywordRule &rule : KeywordRules) {
        for (QStringView w : rule.Words.split(u' ')) {
            if (words.contains(w))
                return rule.Group;
        }
    }
    if (!words.isEmpty()) {
        const auto first = learned.ByFirstWord.constFind(words.first());
        if (first != learned.ByFirstWord.cend())
            return Majority(first.value());
    }
    return MealsGroup;
}

std::unique_ptr<XMLNode> TUsdaConverter::BuildFoodsTree(TUsdaReport *Report) const
{
    TUsdaReport report;

    // Foods with values, one per name (letter case ignored): a current food
    // wins over a withdrawn one, then the lower number.
    std::vector<const TUsdaFood *> kept;
    QHash<QString, size_t> byName;
    for (const TUsdaFood &food : m_foods) {
        // An optional counts as a value when present, even when it is 0; only a food missing all
        // four is dropped.
        if (!food.Energy && !food.Protein && !food.Fat && !food.Carbs) {
            ++report.SkippedWithoutValues;
            continue;
        }
        // Uppercase, so that "Apple, raw" and "APPLE, RAW" fall on the same key.
        const QString key = food.Name.toUpper();
        const auto it = byName.constFind(key);
        if (it == byName.cend()) {
            byName.insert(key, kept.size());
            kept.push_back(&food);
            continue;
        }
        ++report.SkippedDuplicates;
        const TUsdaFood *other = kept[it.value()];
        // false sorts before true, so a current food beats a withdrawn one; then the numbers
        // compare as strings. Current "05010" against withdrawn "05009" gives (false, "05010") <
        // (true, "05009"), so the current food takes the slot the name was first given.
        const auto rank = [this](const TUsdaFood *f) { return std::make_pair(m_withdrawn.contains(f->NDB), f->NDB); };
        if (rank(&food) < rank(other))
            kept[it.value()] = &food;
    }

    // GroupOf learns from every added food, including those just skipped.
    QHash<int, std::vector<const TUsdaFood *>> byGroup;
    for (const TUsdaFood *food : kept)
        byGroup[GroupOf(*food)].push_back(food);

    auto root = std::make_unique<XMLNode>(QStringLiteral("Foods"));
    // Each code GroupOf can return is in this list, so every kept food lands in some group.
    for (const TUsdaGroup &group : UsdaFoodGroups()) {
        auto found = byGroup.find(group.Code);
        if (found == byGroup.end() || found->empty())
            continue;
        std::vector<const TUsdaFood *> &foods = found.value();
        // Case-insensitive by name, with the number deciding between names that compare equal.
        std::sort(foods.begin(), foods.end(), [](const TUsdaFood *a, const TUsdaFood *b) {
            const int c = a->Name.compare(b->Name, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a->NDB < b->NDB;
        });
        XMLNode *category = root->AddNode(QStringLiteral("Group"));
        category->AddAttr(QStringLiteral("name"), group.Name);
        ++report.GroupsWritten;
        for (const TUsdaFood *food : foods) {
            const double protein = food->Protein.value_or(0);
            const double fat = food->Fat.value_or(0);
            const double carbs = food->Carbs.value_or(0);
            // Without an energy value the energy is worked out from the food's own factors,
            // missing macronutrients counting as 0: 10 g protein, 5 g fat and 20 g carbohydrate
            // with factors 4, 9 and 4 give 40 + 45 + 80 = 165 kcal.
            const double energy = food->Energy ? *food->Energy
                                               : protein * food->ProteinFactor + fat * food->FatFactor
                                                     + carbs * food->CarbsFactor + food->Alcohol * AlcoholKcalPerGram;
            XMLNode *f = category->AddNode(QStringLiteral("Food"));
            f->AddAttr(QStringLiteral("name"), food->Name);
            f->AddAttr(QStringLiteral("E"), FormatShortReal(energy));
            f->AddAttr(QStringLiteral("P"), FormatShortReal(protein));
            f->AddAttr(QStringLiteral("F"), FormatShortReal(fat));
            f->AddAttr(QStringLiteral("C"), FormatShortReal(carbs));
            // Alcohol and fiber are written only when positive, the extra nutrients always.
            if (food->Alcohol > 0)
                f->AddAttr(QStringLiteral("A"), FormatShortReal(food->Alcohol));
            if (food->Fiber > 0)
                f->AddAttr(QStringLiteral("FI"), FormatShortReal(food->Fiber));
            f->AddAttr(QStringLiteral("O"), FormatExtraNutrients(food->EN));
            for (const TWeightItem &unit : food->Measures) {
                XMLNode *w = f->AddNode(QStringLiteral("w"));
                // A measure becomes a unit: its amount as mod, its name as desc, its weight as gr.
                w->AddAttr(QStringLiteral("mod"), FormatShortReal(unit.Quant));
                w->AddAttr(QStringLiteral("desc"), unit.Name);
                w->AddAttr(QStringLiteral("gr"), FormatShortReal(unit.Grams));
            }
            ++report.FoodsWritten;
        }
    }
    // Counts every food added, including those skipped for lack of values or as duplicates.
    report.FilesRead = int(m_foods.size());
    // The caller's report is filled only when the build completes.
    if (Report)
        *Report = report;
    return root;
}

std::unique_ptr<XMLNode> ConvertUsdaFolder(const QString &Folder, TUsdaReport *Report)
{
    const QDir dir(Folder);
    // QDir::Name sorts the files by name, which fixes the order foods are added in.
    const QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw EXMLIOError({}, QStringLiteral("%1 holds no USDA food file").arg(Folder));
    TUsdaConverter converter;
    for (const QString &name : files) {
        try {
            converter.AddFood(ReadUsdaFood(ReadWholeFile(dir.filePath(name))));
        } catch (const EConvertError &e) {
            // The first damaged file ends the conversion, its file name put before the detail;
            // errors of other types pass through unchanged.
            throw EConvertError({}, QStringLiteral("%1: %2").arg(name, e.detail()));
        }
    }
    const QString index = dir.filePath(QStringLiteral("deprecated.index"));
    if (QFileInfo::exists(index)) {
        QSet<QString> withdrawn;
        // Each line's text before its first '|' is a withdrawn number: a line "01009|..." adds
        // "01009". Lines with no '|', or starting with one, add nothing.
        const QList<QByteArray> lines = ReadWholeFile(index).split('\n');
        for (const QByteArray &line : lines) {
            const qsizetype bar = line.indexOf('|');
            if (bar > 0)
                withdrawn.insert(QString::fromLatin1(line.left(bar)).trimmed());
        }
        // Set before BuildFoodsTree, whose duplicate ranking reads it.
        converter.SetWithdrawn(std::move(withdrawn));
    }
    return converter.BuildFoodsTree(Report);
}

} // namespace korvane
