// The phase selector ("Select Phase..."): picks a phase as a date range for
// the graph and report screens; and the phase list both phase windows show.
#pragma once

#include "core/energy/PhasesModel.h"

#include <QDialog>
#include <QIcon>

#include <memory>
#include <utility>

class QTableWidget;

namespace Ui {
class PhaseSelector;
}

namespace korvane::ui {

/** A filled square in a phase colour; a null icon for "none". */
QIcon PhaseSwatch(int32_t Color);
/** Fills @p Grid with "Name and Objective", "Start Date", "End Date" and, with @p Colours, "Col". */
void ShowPhaseRows(QTableWidget *Grid, const QList<TPhaseStat> &Phases, bool Colours);

class PhaseSelector : public QDialog
{
    Q_OBJECT

public:
    explicit PhaseSelector(QList<TPhaseStat> Phases, QWidget *parent = nullptr);
    ~PhaseSelector() override;

    /** The phases as listed. */
    const QList<TPhaseStat> &Phases() const { return m_model.Phases(); }
    /** The start and end of the selected phase, or (-1, -1). */
    std::pair<double, double> Selected() const;

    /** Lets the user pick one of @p Phases: its start and end, or (-1, -1) when cancelled. */
    static std::pair<double, double> SelectPhase(QWidget *parent, QList<TPhaseStat> Phases);

private:
    void Show();

    std::unique_ptr<Ui::PhaseSelector> m_ui;
    TPhasesModel m_model;
};

/** SelectPhase over the logged-in user's phases. */
std::pair<double, double> SelectPhase(QWidget *parent);

} // namespace korvane::ui
