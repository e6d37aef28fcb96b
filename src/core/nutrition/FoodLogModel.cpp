#include "FoodLogModel.h"

#include "FoodLogFiles.h"
#include "FrequentFoods.h"
#include "MenuDB.h"
#include "PortionModel.h"
#include "core/app/Configurator.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "core/storage/VarConsts.h"

namespace korvane {

namespace {

/** The energy column: kilocalories or kilojoules, no decimals. */
QString EnergyCell(double Kcal)
{
    return FormatUserNumber(Configurator().EnergySystem() == eKJ ? KcalToKJ(Kcal) : Kcal, 0);
}

QStringList NutrientCells(const TDietComp &DC)
{
    return {FormatUserNumber(DC.P, 0), FormatUserNumber(DC.F, 0), FormatUserNumber(DC.C, 0), EnergyCell(DC.Calories)};
}

TFoodRow FoodRow(const TFoodItem &Food, int Position)
{
    TFoodRow row;
    row.Kind = frFood;
    row.Food = Position;
    row.Cells = QStringList{Food.Name, FormatUserNumber(Food.Proteins, 0), FormatUserNumber(Food.Fats, 0),
                            FormatUserNumber(Food.Carbs, 0), EnergyCell(Food.Energy)};
    return row;
}

TFoodRow SummaryRow(const QString &Name, double Value, const char *Unit)
{
    TFoodRow row;
    row.Kind = frTotal;
    row.Cells = QStringList{QStringLiteral("     ") + Name, FormatUserNumber(Value, 1) + QString::fromLatin1(Unit)};
    return row;
}

} // namespace

TFoodLogModel::TFoodLogModel(double Day)
{
    OpenMenuStore();
    OpenFoodLogFiles();
    m_open = true;
    TFoodLogDocument day;
    day.Owned = LoadDayFoodLog(Day);
    if (!day.Owned)
        day.Owned = std::make_unique<TDaysMeals>(DayOf(Day), DefaultMeals());
    MergeDefaultMeals(*day.Owned);
    day.Log = day.Owned.get();
    m_documents.push_back(std::move(day));
}

TFoodLogModel::~TFoodLogModel()
{
    Release();
}

void TFoodLogModel::Release()
{
    if (!m_open)
        return;
    m_open = false;
    m_results.clear();
    if (FoodLogFilesOpen())
        CloseFoodLogFiles();
    if (FrequentFoodsLoaded())
        CommitFrequentFoods();
    CloseMenuStore();
    if (DatedRecordsOpen())
        CommitAll();
}

QString TFoodLogModel::TabTitle(int Index) const
{
    const TDaysMeals &log = *Document(Index).Log;
    return log.ForDate != 0 ? QStringLiteral("Food Log ") + FormatDateShort(log.ForDate) : log.MenuName;
}

QString TFoodLogModel::TargetName(int Index) const
{
    const TDaysMeals &log = *Document(Index).Log;
    return log.ForDate != 0 ? FormatDateShort(log.ForDate) : log.MenuName;
}

void TFoodLogModel::SetTarget(int Index)
{
    if (Index >= 0 && Index < DocumentCount())
        m_target = Index;
}

int TFoodLogModel::DefaultMeal() const
{
    const int meals = int(Document(m_target).Log->Meals.size());
    return m_defaultMeal >= 0 && m_defaultMeal < meals ? m_defaultMeal : 0;
}

QStringList TFoodLogModel::TargetMealNames() const
{
    QStringList names;
    for (const auto &meal : Document(m_target).Log->Meals)
        names << meal->MealName;
    return names;
}

void TFoodLogModel::Save(int Index)
{
    TFoodLogDocument &document = Document(Index);
    if (document.IsLog()) {
        SaveDayFoodLog(*document.Log);
    } else {
        if (document.Owned) {
            MenuList().push_back(std::move(document.Owned));
            document.Log = MenuList().back().get();
        }
        SaveMenu(*document.Log);
    }
    document.Changed = false;
}

QString TFoodLogModel::NotSavedQuestion(int Index) const
{
    const TDaysMeals &log = *Document(Index).Log;
    const QString name = log.ForDate != 0 ? QStringLiteral("Food Log ") + FormatDateShort(log.ForDate) : log.MenuName;
    return name + QStringLiteral(" is not saved. Do you want to save it now?");
}

void TFoodLogModel::Close(bool Ok, const std::function<bool(const QString &)> &AskSave)
{
    for (int i = DocumentCount() - 1; i >= 0; --i) {
        TFoodLogDocument &document = Document(i);
        if (document.Changed && (Ok || AskSave(NotSavedQuestion(i))))
            Save(i);
        else if (document.Changed && !document.IsLog() && !document.Owned)
            ReloadMenu(*document.Log);
        m_documents.pop_back();
    }
    Release();
}

QStringList TFoodLogModel::Categories()
{
    QStringList names{QStringLiteral("All foods")};
    if (const TFoodTree *tree = FoodTree())
        for (const auto &category : tree->Categories)
            names << category->Category;
    return names;
}

TSearchMessage TFoodLogModel::Search(const QString &Text, int Category, bool ShowMessages)
{
    return SearchFoods(m_results, Text.trimmed(), Category - 1, ShowMessages);
}

std::vector<TFrequentFood *> TFoodLogModel::Favourites() const
{
    return FavouriteFoods();
}

void TFoodLogModel::Logged(int Document, const TFoodItem &Counted, int MealEnded)
{
    if (FrequentFoodsLoaded())
        CountFoodUse(Counted);
    MarkChanged(Document);
    if (Document == m_target)
        m_defaultMeal = MealEnded;
}

QStringList TFoodLogModel::FastLogChoices(const TFoodItem &Food)
{
    QStringList choices;
    for (const TWeightItem &unit : Food.Weights)
        choices << QStringLiteral("Log ") + FormatUserNumber(unit.Quant, 1) + u' ' + unit.Name;
    return choices;
}

void TFoodLogModel::FastLog(const TFoodItem &Food, int Unit)
{
    if (Unit < 0 || Unit >= Food.Weights.size())
        throw EInternalError(QStringLiteral("No such unit to log"));
    TDaysMeals &target = *Document(m_target).Log;
    if (target.Meals.empty())
        return;
    auto portion = std::make_unique<TWFoodItem>(Food);
    portion->WIndex = Unit;
    portion->WModifier = Food.Weights[Unit].Quant;
    portion->WModifierString = FormatUserNumber(portion->WModifier, 1);
    target.Meals[size_t(DefaultMeal())]->WFL.push_back(std::move(portion));
    MarkChanged(m_target);
}

QStringList TFoodLogModel::FoodHeaders()
{
    const bool kj = Configurator().EnergySystem() == eKJ;
    return {QStringLiteral("Foods"), QStringLiteral("Protein"), QStringLiteral("Fats"), QStringLiteral("Carbs"),
            kj ? QStringLiteral("Kj") : QStringLiteral("Calories")};
}

QStringList TFoodLogModel::LogHeaders()
{
    QStringList headers = FoodHeaders();
    headers[0] = QStringLiteral("Meal/Food");
    headers.insert(1, QStringLiteral("Quantity"));
    return headers;
}

std::vector<TFoodRow> TFoodLogModel::SearchRows() const
{
    std::vector<TFoodRow> rows;
    rows.reserve(m_results.size());
    for (size_t i = 0; i < m_results.size(); ++i)
        rows.push_back(FoodRow(m_results[i], int(i)));
    return rows;
}

std::vector<TFoodRow> TFoodLogModel::FavouriteRows() const
{
    std::vector<TFoodRow> rows;
    const std::vector<TFrequentFood *> favourites = Favourites();
    for (size_t i = 0; i < favourites.size(); ++i)
        rows.push_back(FoodRow(*favourites[i], int(i)));
    return rows;
}

std::vector<TFoodRow> TFoodLogModel::DocumentRows(int Index) const
{
    std::vector<TFoodRow> rows;
    const TDaysMeals &log = *Document(Index).Log;
    for (size_t m = 0; m < log.Meals.size(); ++m) {
        const TMeal &meal = *log.Meals[m];
        if (meal.WFL.empty())
            continue;
        TFoodRow mealRow;
        mealRow.Kind = frMeal;
        mealRow.Meal = int(m);
        mealRow.Cells = QStringList{FormatTimeOfDay(meal.TOD) + u' ' + meal.MealName, QString()}
                        + NutrientCells(meal.GetDietComp());
        rows.push_back(mealRow);
        for (size_t p = 0; p < meal.WFL.size(); ++p) {
            const TWFoodItem &portion = *meal.WFL[p];
            TFoodRow row;
            row.Kind = frPortion;
            row.Meal = int(m);
            row.Portion = int(p);
            row.Cells = QStringList{QStringLiteral("     ") + portion.Name, portion.GetWeightString()}
                        + NutrientCells(portion.GetDietComp());
            rows.push_back(row);
        }
    }
    if (rows.empty())
        return rows;
    const TDietComp total = log.GetDietComp();
    TFoodRow totalRow;
    totalRow.Kind = frTotal;
    totalRow.Cells = QStringList{QStringLiteral("Total"), QString()} + NutrientCells(total);
    rows.push_back(totalRow);
    rows.push_back(SummaryRow(QStringLiteral("Fiber"), total.Fi, " g"));
    rows.push_back(SummaryRow(QStringLiteral("Saturated Fats"), total.EN[enSaturatedFat], " g"));
    rows.push_back(SummaryRow(QStringLiteral("Cholesterol"), total.EN[enCholesterol], " mg"));
    rows.push_back(SummaryRow(QStringLiteral("Total Sugars"), total.EN[enSugars], " g"));
    rows.push_back(SummaryRow(QStringLiteral("Sodium"), total.EN[enSodium], " mg"));
    rows.push_back(SummaryRow(QStringLiteral("Potassium"), total.EN[enPotassium], " mg"));
    rows.push_back(SummaryRow(QStringLiteral("Calcium"), total.EN[enCalcium], " mg"));
    return rows;
}

TFoodLogPanels TFoodLogModel::Panels() const
{
    return ComputeFoodLogPanels(*Document(m_target).Log);
}

} // namespace korvane
