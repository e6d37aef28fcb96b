#include "Foods.h"

#include "CliArgs.h"
#include "CliError.h"
#include "CliSession.h"
#include "Output.h"

#include "app/DataFolder.h"
#include "nutrition/FoodDB.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <limits>

namespace korvane::cli {

QJsonObject FoodJson(const TFoodItem &Food)
{
    QJsonObject o;
    o.insert(QStringLiteral("name"), Food.Name);
    o.insert(QStringLiteral("kcal_per_100g"), Food.Energy);
    o.insert(QStringLiteral("protein_g"), Food.Proteins);
    o.insert(QStringLiteral("fat_g"), Food.Fats);
    o.insert(QStringLiteral("carbs_g"), Food.Carbs);
    o.insert(QStringLiteral("alcohol_g"), Food.Alcohol);
    o.insert(QStringLiteral("fiber_g"), Food.Fiber);
    QJsonArray units;
    for (const TWeightItem &w : Food.Weights) {
        QJsonObject unit;
        unit.insert(QStringLiteral("unit"), w.Name);
        unit.insert(QStringLiteral("quantity"), w.Quant);
        unit.insert(QStringLiteral("grams"), w.Grams);
        units.append(unit);
    }
    o.insert(QStringLiteral("units"), units);
    return o;
}

int RunFoodSearch(const TCliArgs &Args)
{
    Args.AllowOnly(QStringLiteral("food search"), {QStringLiteral("json")});
    const QStringList words = Args.Arguments(QStringLiteral("food search"), 2, 1, std::numeric_limits<int>::max());
    const QString text = words.join(u' ');
    if (text.trimmed().isEmpty())
        throw TCliError(QStringLiteral("food search needs a text to search for"));
    InSession(Args, TAccess::Read, [&](TCliSession &session) {
        session.LogIn();
        const QString file = DataFile(QStringLiteral("foods.dat"));
        if (!QFileInfo(file).isFile())
            throw TCliError(QStringLiteral("the data folder %1 has no food database (foods.dat); start Korvane once to "
                                           "install it")
                                .arg(session.DataFolderPath()));
        SetFoodTree(LoadFoodsFile(file));

        std::vector<TSFoodItem> results;
        const TSearchMessage message = SearchFoods(results, text, -1, true);
        if (message != smNone)
            throw TCliError(SearchMessageText(message));
        if (!Args.Has(QStringLiteral("json"))) {
            for (const TSFoodItem &food : results)
                Out(food.Name + u'\n');
            return;
        }
        QJsonArray list;
        for (const TSFoodItem &food : results)
            list.append(FoodJson(food));
        OutJson(list);
    });
    return exOk;
}

} // namespace korvane::cli
