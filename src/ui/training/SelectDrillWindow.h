// "Select Exercise": the filtered list of exercises from which one is
// chosen. Its form is SelectDrillWindow.ui; the list is a TDrillListModel.
#pragma once

#include "core/training/DrillDictModel.h"

#include <QDialog>

#include <memory>

namespace Ui {
class SelectDrillWindow;
}

namespace korvane::ui {

class DrillListPanel;

class SelectDrillWindow : public QDialog
{
    Q_OBJECT

public:
    explicit SelectDrillWindow(QWidget *parent = nullptr);
    ~SelectDrillWindow() override;

    /** The chosen exercise's ID, or -1 when the window was cancelled. */
    static int32_t Choose(QWidget *parent);

    DrillListPanel *list() const;
    QPushButton *okButton() const;
    /** The selected exercise's ID; -1 unless exactly one line is selected. */
    int32_t SelectedDID() const;

private:
    std::unique_ptr<Ui::SelectDrillWindow> m_ui;
    TDrillListModel m_model;
};

} // namespace korvane::ui
