/*
 * Holds the food weights dictionary in one function-local static list, which LoadFoodWeights fills
 * from an XML data file or from built-in defaults, and which SaveFoodWeights writes back. Each
 * unit is stored as a "w" element with "mod", "desc" and "gr" attributes, the same names the
 * loader reads. Loading replaces the list only after every element has been read, so a parse
 * failure leaves the previous dictionary in place.
 */
#include "FoodWeights.h"

#include "FoodDB.h"

#include "core/app/DataFolder.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLUtil.h"

#include <QFileInfo>

namespace korvane {

QList<TWeightItem> DefaultFoodWeights()
{
    // Every default unit is for a quantity of 1.
    const auto unit = [](const char *name, double grams) { return TWeightItem(QString::fromLatin1(name), 1, grams); };
    // Units given none have no predefined grams, so each food must supply them.
    constexpr double none = GramsNotPredefined;
    return {
        unit("oz", 28.35),         unit("kg", 1000),    unit("pound(s)", 453), unit("tablespoon(s)", none),
        unit("teaspoon(s)", none), unit("pint", none),  unit("quart", none),   unit("gallon", none),
        unit("liter", 1000),       unit("ml", 1),       unit("dl", 10),        unit("half", none),
        unit("slice", none),       unit("piece", none), unit("serving", none), unit("small", none),
        unit("medium", none),      unit("large", none), unit("package", none), unit("bar", none),
        unit("bag", none),         unit("box", none),   unit("meal", none),
    };
}

QString FoodWeightsFile()
{
    return DataFile(QStringLiteral("FW.DAT"));
}

QList<TWeightItem> &FoodWeights()
{
    static QList<TWeightItem> weights;
    return weights;
}

void LoadFoodWeights()
{
    const QString fileName = FoodWeightsFile();
    // With no file, the defaults are used and nothing is written to disk.
    if (!QFileInfo(fileName).isFile()) {
        FoodWeights() = DefaultFoodWeights();
        return;
    }
    const auto root = LoadNodeFromFile(fileName, DataPassString());
    if (!root)
        throw EInvalidXMLFile({}, QStringLiteral("%1 holds no element").arg(fileName));
    QList<TWeightItem> weights;
    weights.reserve(qsizetype(root->Children.size()));
    // A damaged child's error is raised again with the file name prefixed to its detail.
    try {
        for (const auto &w : root->Children)
            weights.append(TWeightItem(w->GetAttrSL(u"desc"), w->GetAttrF(u"mod"), w->GetAttrF(u"gr")));
    } catch (const EInvalidXMLFile &e) {
        throw EInvalidXMLFile({}, QStringLiteral("%1: %2").arg(fileName, e.detail()));
    }
    // Assigned only after every child was read, so a throw above keeps the old dictionary.
    FoodWeights() = std::move(weights);
}

void SaveFoodWeights()
{
    // Checked first, before the tree is built or anything is written.
    CheckFoodStoresWritable();
    XMLNode root(QStringLiteral("WeightsInformation"));
    for (const TWeightItem &unit : FoodWeights()) {
        XMLNode *w = root.AddNode(QStringLiteral("w"));
        w->AddAttrF(QStringLiteral("mod"), unit.Quant);
        w->AddAttr(QStringLiteral("desc"), unit.Name);
        w->AddAttrF(QStringLiteral("gr"), unit.Grams);
    }
    SaveNodeToFile(root, FoodWeightsFile(), DataPassString());
}

void FreeFoodWeights()
{
    FoodWeights().clear();
}

} // namespace korvane
