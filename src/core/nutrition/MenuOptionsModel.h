// The notes and composition dialog of a log or menu: its name (a menu's,
// which can be edited, or a log's date, which cannot), its notes, and its
// dietary composition with the energy share of each macronutrient.
#pragma once

#include "FoodData.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvane {

class TMenuOptionsModel
{
public:
    /** For @p Log (a log when its date is not 0, else a menu); the settings' energy unit. */
    explicit TMenuOptionsModel(const TDaysMeals &Log);

    bool IsLog() const { return m_isLog; }
    /** "Menu Options and its current Dietary Composition" or "Food Log Notes and Dietary Composition". */
    QString Title() const;
    QString NameLabel() const;
    QString NotesLabel() const;
    QString CompositionLabel() const;
    /** A menu's name can be edited; a log's "Food Log " + date cannot. */
    bool NameEditable() const { return !m_isLog; }

    /** As typed. */
    QString Name;
    QString Notes;

    /** "Protein (g)", ..., "Calories (kcal)" or "Energy (kj)", "Protein (%cal)", ... */
    QStringList CompositionHeaders() const;
    /** The values under the headers, no decimals; the shares followed by "%". */
    QStringList CompositionValues() const;
    /** The energy by source for the pie. */
    std::vector<TEnergyPart> EnergyParts() const;

    /** OK: "Please, enter a menu name!" for a name of blanks; none when fine. */
    std::optional<QString> Check() const;
    /** OK after Check: the name and notes go into @p Log. */
    void Apply(TDaysMeals &Log) const;

private:
    bool m_isLog;
    bool m_kj;
    TDietComp m_comp;
};

} // namespace korvane
