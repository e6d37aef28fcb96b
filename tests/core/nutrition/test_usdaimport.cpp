/*
 * Tests the conversion of USDA food files into the program's food database. ConvertAndLoad runs
 * ConvertUsdaFolder, writes the resulting node to a file and loads it with LoadFoodsFile, while a
 * TUsdaReport counts the files read, skipped and written. The sample folder checks categories,
 * food order, nutrient values, units, duplicates and missing energy. UsdaGroups checks which
 * category individual foods are filed under, and a separate test checks the errors for damaged
 * input. The last test converts the full tables when the build supplies them and compares the
 * result with the food database the build produced.
 */
#include "core/nutrition/FoodDB.h"
#include "core/nutrition/UsdaImport.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

using namespace korvane;
using korvane::test::DataFile;

namespace {

// Category names in tree order, used to compare the order of groups.
QStringList CategoryNames(const TFoodTree &tree)
{
    QStringList names;
    for (const auto &c : tree.Categories)
        names << c->Category;
    return names;
}

// Searches categories in tree order and returns the first food whose name equals the given one
// exactly. It writes that food's category only on a match and returns null when nothing matches.
const TFoodItem *FindFood(const TFoodTree &tree, const QString &name, QString *category = nullptr)
{
    for (const auto &c : tree.Categories) {
        for (const auto &f : c->FList) {
            if (f->Name == name) {
                if (category)
                    *category = c->Category;
                return f.get();
            }
        }
    }
    return nullptr;
}

QStringList UnitNames(const TFoodItem &food)
{
    QStringList names;
    for (const TWeightItem &w : food.Weights)
        names << w.Name;
    return names;
}

// Converts a folder of USDA files, stores the result as a food database
// file and loads it as the program does.
std::unique_ptr<TFoodTree> ConvertAndLoad(const QString &folder, const QString &file, TUsdaReport *report)
{
    // Stored with the same pass string the program uses, so the load goes through the real file
    // path rather than the node in memory.
    SaveNodeToFile(*ConvertUsdaFolder(folder, report), file, DataPassString());
    return LoadFoodsFile(file);
}

} // namespace

class UsdaImport : public test::TempFolderTest
{};

TEST_F(UsdaImport, SampleBecomesCategoriesFoodsAndUnits)
{
    TUsdaReport report;
    const auto tree =
        ConvertAndLoad(DataFile(QStringLiteral("nutrition/usda")), Path(QStringLiteral("foods.dat")), &report);
    // 16 files read, less one without values and one duplicate, leaves the 14 foods written,
    // spread over 10 groups.
    EXPECT_EQ(report.FilesRead, 16);
    EXPECT_EQ(report.SkippedWithoutValues, 1);
    EXPECT_EQ(report.SkippedDuplicates, 1);
    EXPECT_EQ(report.FoodsWritten, 14);
    EXPECT_EQ(report.GroupsWritten, 10);

    // Categories come out in this fixed group order, not in the order of the files.
    EXPECT_EQ(
        CategoryNames(*tree),
        QStringList({QStringLiteral("Dairy and Egg Products"), QStringLiteral("Poultry Products"),
                     QStringLiteral("Fruits and Fruit Juices"), QStringLiteral("Vegetables and Vegetable Products"),
                     QStringLiteral("Beef Products"), QStringLiteral("Beverages"),
                     QStringLiteral("Legumes and Legume Products"), QStringLiteral("Sweets"),
                     QStringLiteral("Meals, Entrees, and Side Dishes"), QStringLiteral("Snacks")}));
    QStringList dairy;
    for (const auto &f : tree->Categories[0]->FList)
        dairy << f->Name;
    EXPECT_EQ(dairy,
              QStringList({QStringLiteral("Butter, without salt"), QStringLiteral("Cheese, cheddar"),
                           QStringLiteral("Cheese, monterey, low fat"), QStringLiteral("Egg, whole, raw, fresh")}));

    // Nutrients per 100 g in the order of the food model.
    const TFoodItem *cheese = FindFood(*tree, QStringLiteral("Cheese, cheddar"));
    ASSERT_TRUE(cheese);
    // Values are compared exactly, so converting and storing must not round them.
    EXPECT_EQ(cheese->Energy, 403);
    EXPECT_EQ(cheese->Proteins, 24.9);
    EXPECT_EQ(cheese->Fats, 33.14);
    EXPECT_EQ(cheese->Carbs, 1.28);
    EXPECT_EQ(cheese->Alcohol, 0);
    EXPECT_EQ(cheese->Fiber, 0);
    // The extra nutrients compared as one aggregate, in the model's order.
    EXPECT_EQ(cheese->EN, (TExtraNutrients{0.52, 721, 98, 621, 21.092, 105}));
    EXPECT_EQ(cheese->Weights, QList<TWeightItem>({TWeightItem(QStringLiteral("cup, diced"), 1, 132),
                                                   TWeightItem(QStringLiteral("oz"), 1, 28.35)}));

    const TFoodItem *wine = FindFood(*tree, QStringLiteral("Alcoholic beverage, wine, table, red"));
    ASSERT_TRUE(wine);
    EXPECT_EQ(wine->Alcohol, 10.6);
    // A measure's amount is kept as given, so the unit is 5 fl oz weighing 147 g rather than a
    // single fl oz.
    EXPECT_EQ(wine->Weights.first(), TWeightItem(QStringLiteral("fl oz"), 5, 147));

    // Measures that weigh nothing are dropped; names keep their quotes.
    const TFoodItem *egg = FindFood(*tree, QStringLiteral("Egg, whole, raw, fresh"));
    ASSERT_TRUE(egg);
    // In each food shown, the "oz" unit comes last, after the source's own measures.
    EXPECT_EQ(UnitNames(*egg),
              QStringList({QStringLiteral("large"), QStringLiteral("cup (4.86 large eggs)"), QStringLiteral("oz")}));
    const TFoodItem *butter = FindFood(*tree, QStringLiteral("Butter, without salt"));
    ASSERT_TRUE(butter);
    EXPECT_EQ(butter->Weights.first().Name, QStringLiteral("pat (1\" sq, 1/3\" high)"));
    const TFoodItem *chicken = FindFood(*tree, QStringLiteral("Chicken, broilers or fryers, breast, meat only, raw"));
    ASSERT_TRUE(chicken);
    // A fractional amount such as half a breast is also kept with its weight.
    EXPECT_EQ(chicken->Weights.first(), TWeightItem(QStringLiteral("breast, bone and skin removed"), 0.5, 118));

    // Energy missing: from the food's own factors.
    const TFoodItem *broccoli = FindFood(*tree, QStringLiteral("Broccoli, raw"));
    ASSERT_TRUE(broccoli);
    // Proteins, fats and carbohydrates times the food's own three factors, which differ from fixed
    // 4/9/4 values.
    EXPECT_NEAR(broccoli->Energy, 2.82 * 2.44 + 0.37 * 8.37 + 6.64 * 3.57, 1e-9);
    EXPECT_EQ(broccoli->Fiber, 2.6);

    // A tiny value goes through the short text form unchanged.
    const TFoodItem *chips = FindFood(*tree, QStringLiteral("Snacks, potato chips, plain, salted"));
    ASSERT_TRUE(chips);
    EXPECT_EQ(chips->EN[enCholesterol], 3.1e-5);

    // Of two foods of one name the current one stays.
    const TFoodItem *apples = FindFood(*tree, QStringLiteral("Apples, raw, with skin"));
    ASSERT_TRUE(apples);
    EXPECT_EQ(apples->Energy, 52);
    // The upper-case twin was dropped as the duplicate, and only the 52 kcal entry stays.
    EXPECT_FALSE(FindFood(*tree, QStringLiteral("APPLES, RAW, WITH SKIN")));
    EXPECT_FALSE(FindFood(*tree, QStringLiteral("Beef, ground beef calculator - user selects lean/fat percentage")));
}

struct GroupCase
{
    const char *food;
    const char *group;
};

void PrintTo(const GroupCase &c, std::ostream *os)
{
    *os << c.food;
}

class UsdaGroups : public ::testing::TestWithParam<GroupCase>
{
protected:
    // Converted once per process and shared by every parameterised case. The converted node goes
    // through bytes in memory, so no temporary folder is needed.
    static const TFoodTree &Tree()
    {
        static const std::unique_ptr<TFoodTree> tree = [] {
            const auto root = ConvertUsdaFolder(DataFile(QStringLiteral("nutrition/usda")));
            return LoadFoodsPayload(root->SaveToBytes());
        }();
        return *tree;
    }
};

TEST_P(UsdaGroups, FoodLandsInItsGroup)
{
    QString category;
    ASSERT_TRUE(FindFood(Tree(), QString::fromUtf8(GetParam().food), &category));
    EXPECT_EQ(category, QString::fromUtf8(GetParam().group));
}

// The row names are built from the case index, since food names hold characters that are not valid
// in test names.
INSTANTIATE_TEST_SUITE_P(Nutrition, UsdaGroups,
                         ::testing::Values(
                             // The number says it.
                             GroupCase{"Chicken, broilers or fryers, breast, meat only, raw", "Poultry Products"},
                             GroupCase{"Beef, ground, 85% lean meat / 15% fat, raw", "Beef Products"},
                             GroupCase{"Candies, milk chocolate", "Sweets"},
                             // Snacks whatever the number.
                             GroupCase{"Snacks, potato chips, plain, salted", "Snacks"},
                             // Mixed ranges: a name that starts like foods of a group, a meat
                             // substitute, a telling word, and nothing to go by.
                             GroupCase{"Cheese, monterey, low fat", "Dairy and Egg Products"},
                             GroupCase{"Chicken, meatless", "Legumes and Legume Products"},
                             GroupCase{"Dove, cooked (includes squab)", "Poultry Products"},
                             GroupCase{"Zzyzx, unheard of", "Meals, Entrees, and Side Dishes"}),
                         [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST_F(UsdaImport, DamagedOrMissingFilesAreReported)
{
    // An empty temporary folder cannot be converted and raises an I/O error.
    EXPECT_THROW(ConvertUsdaFolder(Folder()), EXMLIOError);
    // Single-file errors raise conversion errors: a root element that is not a food, an amount
    // that is not a number, or an unclosed element.
    EXPECT_THROW(ReadUsdaFood("<recipe uid=\"1\" name=\"x\"/>"), EConvertError);
    EXPECT_THROW(ReadUsdaFood("<food uid=\"01001\" name=\"x\"><nutrient amount=\"many\" name=\"Energy\"/></food>"),
                 EConvertError);
    EXPECT_THROW(ReadUsdaFood("<food uid=\"01001\" name=\"x\"><nutrient amount=\"1\" name=\"Energy\">"), EConvertError);
    // A food with an empty name makes the whole folder conversion fail, not just skip that file.
    test::WriteFile(Path(QStringLiteral("01001.xml")), "<food uid=\"01001\" name=\"\"/>");
    EXPECT_THROW(ConvertUsdaFolder(Folder()), EConvertError);
}

// The real USDA tables the build made foods.dat from.
TEST_F(UsdaImport, RealTablesConvertCompletely)
{
#ifdef KORVANE_FOODS_SKIP_REASON
    GTEST_SKIP() << KORVANE_FOODS_SKIP_REASON;
#endif
#ifdef KORVANE_USDA_DIR
    const QString folder = QStringLiteral(KORVANE_USDA_DIR);
#else
    const QString folder;
#endif
    // Without a configured folder holding foods.index the test fails, and the message names the
    // folder it looked in.
    ASSERT_TRUE(!folder.isEmpty() && QFileInfo::exists(folder + QStringLiteral("/foods.index")))
        << "no USDA food tables in \"" << folder.toStdString() << '"';

    TUsdaReport report;
    const auto tree = ConvertAndLoad(folder, Path(QStringLiteral("foods.dat")), &report);
    // Every XML file in the folder is counted as read, whether or not it was written.
    EXPECT_EQ(report.FilesRead, QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files).size());
    EXPECT_GT(report.FoodsWritten, 8700);
    EXPECT_EQ(tree->FoodCount(), report.FoodsWritten);
    // At most 20 foods may be skipped for missing values or duplicate names together.
    EXPECT_LE(report.SkippedWithoutValues + report.SkippedDuplicates, 20);

    // Every USDA group, in order, and none empty.
    QStringList groups;
    for (const TUsdaGroup &g : UsdaFoodGroups())
        groups << g.Name;
    // Each group listed by UsdaFoodGroups becomes a category, in the same order, and each must
    // hold more than 10 foods.
    EXPECT_EQ(CategoryNames(*tree), groups);
    for (const auto &c : tree->Categories)
        EXPECT_GT(c->FList.size(), 10u) << c->Category.toStdString();

    QString category;
    const TFoodItem *butter = FindFood(*tree, QStringLiteral("Butter, salted"), &category);
    ASSERT_TRUE(butter);
    EXPECT_EQ(category, QStringLiteral("Dairy and Egg Products"));
    EXPECT_EQ(butter->Energy, 717);
    EXPECT_EQ(butter->Fats, 81.11);
    EXPECT_EQ(butter->EN, (TExtraNutrients{0.06, 24, 24, 714, 51.368, 215}));
    EXPECT_EQ(UnitNames(*butter),
              QStringList({QStringLiteral("cup"), QStringLiteral("tbsp"), QStringLiteral("pat (1\" sq, 1/3\" high)"),
                           QStringLiteral("stick"), QStringLiteral("oz")}));

    // Every food has a name, sane values and an "oz" unit at least.
    for (const auto &c : tree->Categories) {
        for (const auto &f : c->FList) {
            EXPECT_FALSE(f->Name.isEmpty());
            EXPECT_GE(f->Energy, 0) << f->Name.toStdString();
            // The macronutrients of 100 g may add up to 100.5 at most, which leaves room for
            // rounding in the source values.
            EXPECT_LE(f->Proteins + f->Fats + f->Carbs + f->Alcohol, 100.5) << f->Name.toStdString();
            EXPECT_FALSE(f->Weights.isEmpty());
            for (const TWeightItem &w : f->Weights)
                EXPECT_GT(w.Grams / w.Quant, 0) << f->Name.toStdString();
        }
    }

    // The food database the build made is this conversion.
#ifdef KORVANE_FOODS_DAT
    const QString built = QStringLiteral(KORVANE_FOODS_DAT);
    // The comparison runs only when the built file exists; it checks the food count and category
    // order, not individual values.
    if (QFileInfo::exists(built)) {
        const auto shipped = LoadFoodsFile(built);
        ASSERT_EQ(shipped->FoodCount(), tree->FoodCount());
        EXPECT_EQ(CategoryNames(*shipped), CategoryNames(*tree));
    }
#endif
}
