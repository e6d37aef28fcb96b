// Conversion of the USDA National Nutrient Database (SR24, one XML file per
// food) into the shipped food database "foods.dat".
//
// Each food file is `<food uid name pcf fcf ccf>` with `<measure amount name
// grams>` and `<nutrient amount name>` children, amounts per 100 g. The
// files carry no food group, so the group is taken from the NDB number
// (whose first two digits are the group code for most foods) and, for the
// number ranges USDA filled with foods of several groups, from the name.
#pragma once

#include "FoodData.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace korvane {

class XMLNode;

/** One food as the USDA file gives it. */
struct TUsdaFood
{
    QString NDB;
    QString Name;
    std::optional<double> Energy;  ///< kcal
    std::optional<double> Protein; ///< g
    std::optional<double> Fat;     ///< g
    std::optional<double> Carbs;   ///< g
    double Alcohol = 0;            ///< g
    double Fiber = 0;              ///< g
    TExtraNutrients EN{};          ///< in the order and units of the food model
    /** The food's own energy factors (kcal per gram). */
    double ProteinFactor = ProteinKcalPerGram;
    double FatFactor = FatKcalPerGram;
    double CarbsFactor = CarbsKcalPerGram;
    QList<TWeightItem> Measures;
};

/** Reads one USDA food file; throws EConvertError when it is not one. */
TUsdaFood ReadUsdaFood(const QByteArray &Xml);

/** A USDA food group: its code (0100 written as 100) and published name. */
struct TUsdaGroup
{
    int Code;
    QString Name;
};

/** The USDA food groups in the order the database lists them. */
const std::vector<TUsdaGroup> &UsdaFoodGroups();

/** What a conversion did, for the tool's summary. */
struct TUsdaReport
{
    int FilesRead = 0;
    int FoodsWritten = 0;
    int SkippedWithoutValues = 0; ///< placeholders without energy or any macronutrient
    int SkippedDuplicates = 0;    ///< same name as a food kept instead
    int GroupsWritten = 0;
};

/** Collects USDA foods and builds the "foods.dat" tree from them. */
class TUsdaConverter
{
public:
    void AddFood(TUsdaFood Food);
    /** NDB numbers that USDA withdrew; they give way to current foods of the same name. */
    void SetWithdrawn(QSet<QString> NDBs) { m_withdrawn = std::move(NDBs); }

    /**
     * The food database tree: one element per food group that has foods, in
     * group order, holding its foods sorted by name; each food with its
     * values per 100 g and its measures as units.
     */
    std::unique_ptr<XMLNode> BuildFoodsTree(TUsdaReport *Report = nullptr) const;

    /** The group code of a food of this collection. */
    int GroupOf(const TUsdaFood &Food) const;

private:
    struct TLearned
    {
        QHash<QString, QHash<int, int>> BySegment;
        QHash<QString, QHash<int, int>> ByFirstWord;
    };
    const TLearned &Learned() const;

    std::vector<TUsdaFood> m_foods;
    QSet<QString> m_withdrawn;
    mutable std::unique_ptr<TLearned> m_learned;
};

/**
 * Converts a folder of USDA food files ("*.xml", plus "deprecated.index"
 * when present) into the food database tree. Throws EXMLIOError when the
 * folder holds no food file and EConvertError on a damaged one.
 */
std::unique_ptr<XMLNode> ConvertUsdaFolder(const QString &Folder, TUsdaReport *Report = nullptr);

} // namespace korvane
