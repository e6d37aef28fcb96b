// "Round Weights...": the minimal weight, the increment, the unit and which
// rows to round. Its form is RoundWeightsWindow.ui; its state and rules are
// TRoundWeightsModel.
#pragma once

#include "core/training/ColumnModels.h"

#include <QDialog>

#include <memory>

class QPushButton;

namespace Ui {
class RoundWeightsWindow;
}

namespace korvane::ui {

class RoundWeightsWindow : public QDialog
{
    Q_OBJECT

public:
    /** Rounds @p W (every line, or only line @p SelectedLine) when "Round" is pressed. */
    RoundWeightsWindow(TWorkout &W, int SelectedLine, QWidget *parent = nullptr);
    ~RoundWeightsWindow() override;

    Ui::RoundWeightsWindow &Form() const { return *m_ui; }
    QPushButton *roundButton() const { return m_round; }
    void accept() override;

private:
    std::unique_ptr<Ui::RoundWeightsWindow> m_ui;
    TRoundWeightsModel m_model;
    TWorkout &m_workout;
    int m_selectedLine;
    QPushButton *m_round = nullptr;
};

} // namespace korvane::ui
