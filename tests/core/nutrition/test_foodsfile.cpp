/*
 * Tests how the food database is read and looked up. The sample is saved through the container
 * format and loaded back with LoadFoodsFile. The single-pass reader, LoadFoodsPayload, is checked
 * field by field against a reader built on the parsed element tree. A table of damaged payloads
 * must make both readers throw EInvalidXMLFile, and container failures keep their own exception
 * types. The last tests cover category lookups on a tree and on the process-wide tree installed
 * with SetFoodTree.
 */
#include "core/nutrition/FoodDB.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"

#include "TestSupport.h"

#include <cmath>

using namespace korvane;

namespace {

// A food database in the shipped layout; element names are free.
const char *const SampleText =
    "<FDB>\r\n"
    "<Cat name=\"Breads\">\r\n"
    "<F name=\"Bread, white\" E=\"266\" P=\"7.6\" F=\"3.3\" C=\"50.6\" FI=\"2.4\" O=\"5.7:151:100:491:0.7:0\">\r\n"
    "<u mod=\"1\" desc=\"slice\" gr=\"25\"></u>\r\n"
    "<u mod=\"1\" desc=\"cup\" gr=\"45\"></u>\r\n"
    "</F>\r\n"
    "<F E=\"250\" P=\"9\" F=\"3\" C=\"49\" O=\"\"><u mod=\"1\" desc=\"oz\" gr=\"28\"></u></F>\r\n"
    "<F name=\"Bagel\" E=\" 2.57000000000000E+0002\" P=\"10\" F=\"1.6\" C=\"50.5\" A=\"0.5\" O=\"::::0.2\">"
    "<u mod=\"1\" desc=\"OZ\" gr=\"28.35\"></u></F>\r\n"
    "</Cat>\r\n"
    "<Cat name=\"Drinks &amp; more\"></Cat>\r\n"
    "</FDB>\r\n";

// Gives the unit names in stored order, so a test can check which units exist and where the ounce
// unit landed without comparing grams.
QStringList UnitNames(const TFoodItem &food)
{
    QStringList names;
    for (const TWeightItem &w : food.Weights)
        names << w.Name;
    return names;
}

// Everything the two readers produce, compared field by field.
void ExpectSameTrees(const TFoodTree &a, const TFoodTree &b)
{
    // Counts are asserted before indexing, so a size mismatch stops the comparison instead of
    // reading past the shorter list.
    ASSERT_EQ(a.Categories.size(), b.Categories.size());
    for (size_t i = 0; i < a.Categories.size(); ++i) {
        const TFoodList &x = *a.Categories[i];
        const TFoodList &y = *b.Categories[i];
        EXPECT_EQ(x.Category, y.Category);
        ASSERT_EQ(x.FList.size(), y.FList.size());
        for (size_t j = 0; j < x.FList.size(); ++j) {
            const TFoodItem &p = *x.FList[j];
            const TFoodItem &q = *y.FList[j];
            EXPECT_EQ(p.Name, q.Name);
            EXPECT_EQ(p.UpperName(), q.UpperName());
            EXPECT_EQ(p.Energy, q.Energy);
            EXPECT_EQ(p.Proteins, q.Proteins);
            EXPECT_EQ(p.Fats, q.Fats);
            EXPECT_EQ(p.Carbs, q.Carbs);
            EXPECT_EQ(p.Alcohol, q.Alcohol);
            EXPECT_EQ(p.Fiber, q.Fiber);
            EXPECT_EQ(p.EN, q.EN);
            EXPECT_EQ(p.Weights, q.Weights);
        }
    }
}

// The element-tree way of reading a payload, as the reference for the single pass.
std::unique_ptr<TFoodTree> ReadThroughElementTree(const QByteArray &payload)
{
    // A missing root and a root flagged as binary both raise EInvalidXMLFile, the same exception
    // the damaged-payload table expects from LoadFoodsPayload.
    const auto root = ParsePayloadOrNone(payload);
    if (!root || root->Binary)
        throw EInvalidXMLFile();
    return LoadFoodsTree(*root);
}

} // namespace

class FoodsFile : public test::TempFolderTest
{};

TEST_F(FoodsFile, LoadsCategoriesFoodsUnitsAndTheOunce)
{
    const QString file = Path(QStringLiteral("foods.dat"));
    // Writing with DataPassString makes LoadFoodsFile read the sample through the same container
    // path a stored foods file takes.
    SaveNodeToFile(*XMLNode::Parse(QByteArray(SampleText)), file, DataPassString());
    const auto tree = LoadFoodsFile(file);

    ASSERT_EQ(tree->Categories.size(), 2u);
    EXPECT_EQ(tree->Categories[0]->Category, QStringLiteral("Breads"));
    // The "&amp;" entity in the category name comes back unescaped.
    EXPECT_EQ(tree->Categories[1]->Category, QStringLiteral("Drinks & more"));
    // A category with no foods is kept, not dropped.
    EXPECT_TRUE(tree->Categories[1]->FList.empty());
    const auto &breads = tree->Categories[0]->FList;
    ASSERT_EQ(breads.size(), 3u);

    const TFoodItem &white = *breads[0];
    EXPECT_EQ(white.Name, QStringLiteral("Bread, white"));
    EXPECT_EQ(white.UpperName(), QStringLiteral("BREAD, WHITE"));
    EXPECT_EQ(white.Energy, 266);
    EXPECT_EQ(white.Proteins, 7.6);
    EXPECT_EQ(white.Fats, 3.3);
    EXPECT_EQ(white.Carbs, 50.6);
    // The sample gives this food no A attribute, and missing alcohol reads as zero.
    EXPECT_EQ(white.Alcohol, 0);
    EXPECT_EQ(white.Fiber, 2.4);
    // The six colon-separated O values fill TExtraNutrients in order.
    EXPECT_EQ(white.EN, (TExtraNutrients{5.7, 151, 100, 491, 0.7, 0}));
    EXPECT_FALSE(white.Recepta);
    // The two stored units stay first, and an "oz" unit of OunceGrams is appended because the food
    // has no unit named "oz".
    EXPECT_EQ(white.Weights, QList<TWeightItem>({TWeightItem(QStringLiteral("slice"), 1, 25),
                                                 TWeightItem(QStringLiteral("cup"), 1, 45),
                                                 TWeightItem(QStringLiteral("oz"), 1, OunceGrams)}));

    // A missing name reads as empty; an own "oz" unit is kept as it is.
    EXPECT_TRUE(breads[1]->Name.isEmpty());
    // This food already has its own "oz" unit of 28 g, so no second one is appended and its grams
    // are not replaced.
    EXPECT_EQ(breads[1]->Weights, QList<TWeightItem>({TWeightItem(QStringLiteral("oz"), 1, 28)}));
    // An empty O value leaves all six extra nutrients at zero.
    EXPECT_EQ(breads[1]->EN, TExtraNutrients{});

    // "OZ" is not "oz"; the fixed real form reads as well as the short one.
    EXPECT_EQ(UnitNames(*breads[2]), QStringList({QStringLiteral("OZ"), QStringLiteral("oz")}));
    // The padded exponent form " 2.57000000000000E+0002" reads as 257, just like a plain number.
    EXPECT_EQ(breads[2]->Energy, 257);
    EXPECT_EQ(breads[2]->Alcohol, 0.5);
    // In "::::0.2" the first four fields are empty and read as zero, so 0.2 lands in the fifth
    // slot, enSaturatedFat.
    EXPECT_EQ(breads[2]->EN[enSaturatedFat], 0.2);
}

// Payloads that both readers must read alike: wide and escaped values,
// repeated attributes, text content, deeper elements, trailing bytes.
TEST_F(FoodsFile, SinglePassReadsLikeTheElementTree)
{
    // The root attribute and the category's text value appear in none of the compared fields, so
    // both readers must skip them alike.
    XMLNode root(QStringLiteral("Foods"));
    root.AddAttr(QStringLiteral("version"), QStringLiteral("1"));
    XMLNode *cat = root.AddNode(QStringLiteral("Group"));
    cat->AddAttr(QStringLiteral("name"), QStringLiteral("\u0416\u0438\u0440\u044b <&> \"fats\""));
    cat->Value = QStringLiteral("a category note");
    XMLNode *food = cat->AddNode(QStringLiteral("Food"));
    food->AddAttr(QStringLiteral("name"), QStringLiteral("Caf\u00e9 cr\u00e8me \u2013 \u9e21"));
    // The name is given twice, and the check below expects the first one; the second E (999) is
    // likewise ignored, since Energy reads 150.
    food->AddAttr(QStringLiteral("name"), QStringLiteral("second name is ignored"));
    // Surrounding whitespace is accepted: "  1.5e2 " reads as 150.
    food->AddAttr(QStringLiteral("E"), QStringLiteral("  1.5e2 "));
    // "+3." and "-.5" are accepted number forms; Fats reads -0.5.
    food->AddAttr(QStringLiteral("P"), QStringLiteral("+3."));
    food->AddAttr(QStringLiteral("F"), QStringLiteral("-.5"));
    // 1E400 is out of double range and reads as HUGE_VAL instead of being rejected.
    food->AddAttr(QStringLiteral("C"), QStringLiteral("1E400"));
    food->AddAttr(QStringLiteral("FI"), QStringLiteral("Inf"));
    // The whitespace-only second field reads as 0, and the seventh value is dropped, giving {1, 0,
    // 3, 4, 5, 6}.
    food->AddAttr(QStringLiteral("O"), QStringLiteral("1: \t :3:4:5:6:7"));
    food->AddAttr(QStringLiteral("E"), QStringLiteral("999"));
    // The unit's attributes come out of order and it has a child element; neither may stop the
    // read or change the unit.
    XMLNode *unit = food->AddNode(QStringLiteral("w"));
    unit->AddAttr(QStringLiteral("gr"), QStringLiteral("12.5"));
    unit->AddAttr(QStringLiteral("desc"), QStringLiteral("\u00bd cup \u2013 \U0001F600"));
    unit->AddAttr(QStringLiteral("mod"), QStringLiteral("0.5"));
    unit->AddNode(QStringLiteral("extra"))->AddAttr(QStringLiteral("x"), QStringLiteral("y"));
    XMLNode *plain = cat->AddNode(QStringLiteral("Food"));
    for (const char *key : {"E", "P", "F", "C"})
        plain->AddAttr(QString::fromLatin1(key), QStringLiteral("1"));
    plain->AddAttr(QStringLiteral("O"), QStringLiteral("0:0:0:0:0:1e-7"));

    // The loop runs both the rendered text with junk appended and the SaveToBytes form, and each
    // must match the reference reader.
    const QByteArray text = root.Render() + QByteArray("trailing bytes are ignored");
    for (const QByteArray &payload : {text, root.SaveToBytes()}) {
        const auto fast = LoadFoodsPayload(payload);
        ExpectSameTrees(*fast, *ReadThroughElementTree(payload));
        const TFoodItem &f = *fast->Categories[0]->FList[0];
        EXPECT_EQ(f.Name, QStringLiteral("Caf\u00e9 cr\u00e8me \u2013 \u9e21"));
        EXPECT_EQ(f.Energy, 150);
        EXPECT_EQ(f.Fats, -0.5);
        EXPECT_EQ(f.Carbs, HUGE_VAL);
        EXPECT_EQ(f.EN, (TExtraNutrients{1, 0, 3, 4, 5, 6}));
        EXPECT_EQ(f.Weights.first(), TWeightItem(QStringLiteral("\u00bd cup \u2013 \U0001F600"), 0.5, 12.5));
    }
}

// A damaged-payload case; name only labels the test through PrintTo and the instantiation's name
// generator.
struct DamagedFile
{
    const char *name;
    const char *payload;
};

void PrintTo(const DamagedFile &c, std::ostream *os)
{
    *os << c.name;
}

class DamagedFoodsFile : public ::testing::TestWithParam<DamagedFile>
{};

TEST_P(DamagedFoodsFile, StopsTheLoadLikeTheElementTree)
{
    const QByteArray payload(GetParam().payload);
    // Every case must stop both readers with the same exception type.
    EXPECT_THROW(LoadFoodsPayload(payload), EInvalidXMLFile);
    EXPECT_THROW(ReadThroughElementTree(payload), EInvalidXMLFile);
}

// The five attributes a food requires, so the alcohol and unit cases fail only on the part they
// change.
#define FOOD_OK "E=\"1\" P=\"1\" F=\"1\" C=\"1\" O=\"0\""

// The format is strict: self-closing tags, declarations, tabs between attributes, unquoted values,
// digits in names, text after a child and quotes in text are all rejected. In UnterminatedWide,
// QByteArray built from a char pointer stops at the embedded NUL, so the payload ends inside the
// quoted value.
INSTANTIATE_TEST_SUITE_P(
    Nutrition, DamagedFoodsFile,
    ::testing::Values(
        DamagedFile{"Empty", ""}, DamagedFile{"Binary", ">\xff\xff\xff\xff"},
        DamagedFile{"BadZlib", "#not zlib at all"}, DamagedFile{"CategoryWithoutName", "<R><C nam=\"x\"></C></R>"},
        DamagedFile{"FoodWithoutEnergy", "<R><C name=\"x\"><F P=\"1\" F=\"1\" C=\"1\" O=\"0\"></F></C></R>"},
        DamagedFile{"FoodWithoutProtein", "<R><C name=\"x\"><F E=\"1\" F=\"1\" C=\"1\" O=\"0\"></F></C></R>"},
        DamagedFile{"FoodWithoutFat", "<R><C name=\"x\"><F E=\"1\" P=\"1\" C=\"1\" O=\"0\"></F></C></R>"},
        DamagedFile{"FoodWithoutCarbs", "<R><C name=\"x\"><F E=\"1\" P=\"1\" F=\"1\" O=\"0\"></F></C></R>"},
        DamagedFile{"FoodWithoutExtras", "<R><C name=\"x\"><F E=\"1\" P=\"1\" F=\"1\" C=\"1\"></F></C></R>"},
        DamagedFile{"EnergyNotANumber", "<R><C name=\"x\"><F E=\"1,5\" P=\"1\" F=\"1\" C=\"1\" O=\"0\"></F></C></R>"},
        DamagedFile{"ExtraNotANumber", "<R><C name=\"x\"><F E=\"1\" P=\"1\" F=\"1\" C=\"1\" O=\"1:a\"></F></C></R>"},
        DamagedFile{"AlcoholNotANumber", "<R><C name=\"x\"><F " FOOD_OK " A=\"\"></F></C></R>"},
        DamagedFile{"UnitWithoutQuant", "<R><C name=\"x\"><F " FOOD_OK "><u desc=\"a\" gr=\"1\"></u></F></C></R>"},
        DamagedFile{"UnitWithoutName", "<R><C name=\"x\"><F " FOOD_OK "><u mod=\"1\" gr=\"1\"></u></F></C></R>"},
        DamagedFile{"UnitWithoutGrams", "<R><C name=\"x\"><F " FOOD_OK "><u mod=\"1\" desc=\"a\"></u></F></C></R>"},
        DamagedFile{"UnclosedRoot", "<R><C name=\"x\"></C>"}, DamagedFile{"MismatchedTag", "<R><C name=\"x\"></D></R>"},
        DamagedFile{"SelfClosing", "<R><C name=\"x\"/></R>"},
        DamagedFile{"Declaration", "<?xml version=\"1.0\"?><R></R>"},
        DamagedFile{"TabBetweenAttributes", "<R><C\tname=\"x\"></C></R>"},
        DamagedFile{"UnquotedValue", "<R><C name=x></C></R>"},
        DamagedFile{"DigitInName", "<R><C1 name=\"x\"></C1></R>"},
        DamagedFile{"TextAfterChild", "<R><C name=\"x\"></C>text</R>"},
        DamagedFile{"QuoteInText", "<R>a \" b<C name=\"x\"></C></R>"},
        DamagedFile{"UnterminatedValue", "<R><C name=\"x></C></R>"},
        DamagedFile{"UnterminatedWide", "<R><C name='x\0"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FoodsFile, ContainerFailuresKeepTheirErrors)
{
    const QString file = Path(QStringLiteral("foods.dat"));
    // The file does not exist yet, which raises EXMLIOError and not EInvalidXMLFile.
    EXPECT_THROW(LoadFoodsFile(file), EXMLIOError);
    SaveNodeToFile(*XMLNode::Parse(QByteArray(SampleText)), file, DataPassString());
    // A single flipped byte at offset 40, and then a pass string other than DataPassString(), both
    // end as EInvalidXMLFile.
    test::FlipByte(file, 40);
    EXPECT_THROW(LoadFoodsFile(file), EInvalidXMLFile);
    SaveNodeToFile(*XMLNode::Parse(QByteArray(SampleText)), file, QStringLiteral("0000000000"));
    EXPECT_THROW(LoadFoodsFile(file), EInvalidXMLFile);
}

TEST(FoodTree, CategoriesOfTheProgramAndLookups)
{
    auto tree = LoadFoodsPayload(QByteArray(SampleText));
    TFoodItem outsider(QStringLiteral("Outsider"));
    const TFoodItem *bagel = tree->Categories[0]->FList[2].get();
    // CategoryIndexOf matches by pointer: a food outside the tree gives -1, even though it is a
    // valid item.
    EXPECT_EQ(tree->CategoryIndexOf(bagel), 0);
    EXPECT_EQ(tree->CategoryIndexOf(&outsider), -1);

    tree->AddCategory(UserFoodsCategoryName())->FList.push_back(std::make_unique<TFoodItem>(QStringLiteral("Mine")));
    tree->AddCategory(RecipesCategoryName());
    // The two sample categories come first, so the user-foods category added third has index 2.
    EXPECT_EQ(tree->UserFoodsIndex(), 2);
    EXPECT_EQ(tree->UserFoodsCategory()->Category, QStringLiteral("User-Added Foods"));
    EXPECT_EQ(tree->RecipesCategory()->Category, QStringLiteral("Recipes"));
    // The item added under the user-foods category is found in that category by the same pointer
    // lookup.
    EXPECT_EQ(tree->CategoryIndexOf(tree->UserFoodsCategory()->FList[0].get()), 2);

    // The process-wide tree.
    TFoodTree *raw = tree.get();
    // SetFoodTree takes ownership; raw is kept only so the free lookups can be compared against
    // the installed tree.
    SetFoodTree(std::move(tree));
    EXPECT_EQ(FoodTree(), raw);
    EXPECT_EQ(RecipesCategory(), raw->Categories[3].get());
    EXPECT_EQ(CategoryIndexOf(*bagel), 0);
    EXPECT_EQ(CategoryIndexOf(outsider), -1);
    // With no tree installed, the free lookups return nullptr and -1 instead of failing.
    SetFoodTree(nullptr);
    EXPECT_EQ(RecipesCategory(), nullptr);
    EXPECT_EQ(CategoryIndexOf(outsider), -1);
}

TEST(FoodTree, NoExtraNutrientsMeansAllSixExactlyZero)
{
    TFoodItem food(QStringLiteral("Water"));
    EXPECT_TRUE(HasNoExtraNutrients(food));
    for (int i = 0; i < ExtraNutrientCount; ++i) {
        TFoodItem one(food);
        // Even 1e-300 in any one of the six slots makes HasNoExtraNutrients false, so the test is
        // exact zero, not a tolerance.
        one.EN[size_t(i)] = 1e-300;
        EXPECT_FALSE(HasNoExtraNutrients(one)) << i;
    }
}
