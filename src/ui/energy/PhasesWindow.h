// The "Training and Nutrition Phases" window: named, coloured date ranges
// with notes; edits apply to the selected phase at once.
#pragma once

#include "core/energy/PhasesModel.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class PhasesWindow;
}

namespace korvane::ui {

class PhasesWindow : public QDialog
{
    Q_OBJECT

public:
    using TSave = std::function<void(const QList<TPhaseStat> &)>;

    /** Edits a copy of @p Phases; OK hands the list to @p Save (ReplacePhases). */
    explicit PhasesWindow(QList<TPhaseStat> Phases, TSave Save = &ReplacePhases, QWidget *parent = nullptr);
    ~PhasesWindow() override;

    const TPhasesModel &Model() const { return m_model; }

    void NewPhase();
    /** Asks, then removes the selected phase. */
    void DeletePhase();

    void accept() override;

private:
    void ShowGrid();
    void ShowPhase();
    void UpdateRow();
    /** A typed start (@p Start) or end date: taken, or refused with a warning and put back. */
    void OnDateChanged(bool Start);

    std::unique_ptr<Ui::PhasesWindow> m_ui;
    TPhasesModel m_model;
    TSave m_save;
    bool m_filling = false;
};

} // namespace korvane::ui
