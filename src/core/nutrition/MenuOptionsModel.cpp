/*
 * Backs the notes and composition dialog of one log or menu. The constructor decides once whether
 * the target is a log (a non-zero date) and whether energy is shown in kilojoules, and keeps its
 * own copy of the composition, so later changes to the log or to the energy setting do not show
 * here. The labels switch on that log flag, and the composition rows are formatted from the copied
 * figures. Name and Notes are edited directly; the dialog then calls Check and, when it returns
 * none, Apply.
 */
#include "MenuOptionsModel.h"

#include "core/app/Configurator.h"
#include "core/app/DateTimeText.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"

namespace korvane {

TMenuOptionsModel::TMenuOptionsModel(const TDaysMeals &Log)
    : m_isLog(Log.ForDate != 0),
      m_kj(Configurator().EnergySystem() == eKJ),
      m_comp(Log.GetDietComp())
{
    // A log has no name of its own, so it shows "Food Log " and its long date. NameEditable keeps
    // that text read-only.
    Name = m_isLog ? QStringLiteral("Food Log ") + FormatDateLong(Log.ForDate) : Log.MenuName;
    Notes = Log.MenuNotes;
}

QString TMenuOptionsModel::Title() const
{
    return m_isLog ? QStringLiteral("Food Log Notes and Dietary Composition")
                   : QStringLiteral("Menu Options and its current Dietary Composition");
}

QString TMenuOptionsModel::NameLabel() const
{
    return m_isLog ? QStringLiteral("Log Date") : QStringLiteral("Menu Name");
}

QString TMenuOptionsModel::NotesLabel() const
{
    return m_isLog ? QStringLiteral("Log Notes") : QStringLiteral("Menu Notes");
}

QString TMenuOptionsModel::CompositionLabel() const
{
    return m_isLog ? QStringLiteral("Log Composition") : QStringLiteral("Menu Composition");
}

QStringList TMenuOptionsModel::CompositionHeaders() const
{
    // Every share header names the energy unit, although the shares themselves are unit-free
    // ratios.
    const QString share = m_kj ? QStringLiteral(" (%kj)") : QStringLiteral(" (%cal)");
    return {QStringLiteral("Protein (g)"),
            QStringLiteral("Fats (g)"),
            QStringLiteral("Carbs (g)"),
            m_kj ? QStringLiteral("Energy (kj)") : QStringLiteral("Calories (kcal)"),
            QStringLiteral("Protein") + share,
            QStringLiteral("Fats") + share,
            QStringLiteral("Carbs") + share};
}

QStringList TMenuOptionsModel::CompositionValues() const
{
    // The shares are worked out from kilocalories even under the kilojoule setting. Each factor is
    // kilocalories per gram, so the unit cancels out.
    const double kcal = m_comp.Calories;
    const auto share = [kcal](double grams, double factor) {
        // A zero nutrient or zero total energy gives "0%" instead of dividing by zero. Otherwise,
        // 30 g of fat with factor f and 900 kcal in all gives 30·f/900·100, rounded to a whole
        // percent.
        if (grams == 0 || kcal == 0)
            return QStringLiteral("0%");
        return FormatUserNumber(grams * factor / kcal * 100, 0) + u'%';
    };
    return {FormatUserNumber(m_comp.P, 0),
            FormatUserNumber(m_comp.F, 0),
            FormatUserNumber(m_comp.C, 0),
            FormatUserNumber(m_kj ? KcalToKJ(kcal) : kcal, 0),
            share(m_comp.P, ProteinKcalPerGram),
            share(m_comp.F, FatKcalPerGram),
            share(m_comp.C, CarbsKcalPerGram)};
}

std::vector<TEnergyPart> TMenuOptionsModel::EnergyParts() const
{
    return EnergySplit(m_comp);
}

std::optional<QString> TMenuOptionsModel::Check() const
{
    // Only a blank or all-space name is refused. For a log this never happens, because its Name
    // always starts with "Food Log ".
    if (Name.trimmed().isEmpty())
        return QStringLiteral("Please, enter a menu name!");
    return std::nullopt;
}

void TMenuOptionsModel::Apply(TDaysMeals &Log) const
{
    // The name is stored as typed, untrimmed.
    Log.MenuName = Name;
    Log.MenuNotes = Notes;
}

} // namespace korvane
