// "Training Logs, Workouts and Workout Templates": the open workouts as
// tabs, each with its header, its grid of lines and live summaries. Its form
// is TrainLogWindow.ui; the menus are built in code; the rules and commands
// are TTrainLogModel's.
#pragma once

#include "core/training/TrainLogModel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QMenuBar;

namespace Ui {
class TrainLogWindow;
}

namespace korvane {
class TMyReport;
}

namespace korvane::ui {

class WorkoutGridView;

class TrainLogWindow : public QDialog
{
    Q_OBJECT

public:
    /**
     * Opens on @p Day: its only workout, the Open dialog when it has
     * several, else a new workout. @p RateOn gives the resting rate of a day
     * (tests pass their own).
     */
    explicit TrainLogWindow(double Day, QWidget *parent = nullptr, TTrainLogModel::TRateOn RateOn = {});
    ~TrainLogWindow() override;

    /** Shows a print-out; the report window unless a test replaces it. */
    using TShowReport = std::function<void(TMyReport &report, QWidget *parent)>;
    static TShowReport &ReportShower();

    TTrainLogModel &Model() { return *m_model; }
    Ui::TrainLogWindow &Form() { return *m_ui; }
    WorkoutGridView *grid() const;
    QMenuBar *menuBar() const { return m_menuBar; }

    /** The commands, by their captions ("New Workout", "Save", "Insert Section"...). */
    QAction *Command(const QString &Caption) const;

    // Commands (the menu entries call these).
    void NewWorkout();
    void NewTemplate();
    void OpenWorkout();
    bool SaveWorkout();
    void CloseWorkout();
    void DeleteWorkout();
    void PrintWorkout();
    /** Runs a line command on the grid's current row; nothing while a cell is edited or the grid lacks the focus. */
    void LineCommand(const std::function<void(int Row)> &Run);
    void RoundWeightsCommand();
    void HideShowColumnsCommand();
    void UserColumnsCommand();
    void MakeDefaultColumns();
    void OptionsCommand();
    void RecordsCommand();
    void DictionaryCommand();
    void SelectMET();
    /** Tab @p Dragged dropped on tab @p Target. */
    void DropTab(int Dragged, int Target);
    void SwitchTab(int Index);

    void accept() override;
    void reject() override;

private:
    void BuildMenus();
    QAction *AddCommand(QMenu *Menu, const QString &Caption, const QKeySequence &Key, const std::function<void()> &Run);
    /** Shows the current tab: header, grid, summaries. */
    void ShowCurrent();
    void SyncTabs();
    /** Stores the grid's widths and row into the tab being left. */
    void LeaveTab();
    TWorkoutHeader CollectHeader() const;
    /** Checks the header and copies it into the workout; shows the warning and moves the focus on failure. */
    bool ValidateHeader();
    /** Saves the current workout; false (after a warning) when the write failed. */
    bool SaveCurrent();
    /**
     * Asks about each changed workout, the last first ("... is not saved. Do
     * you want to save it now?"); false when the screen must stay open
     * (Cancel, or a save that failed).
     */
    bool AskAboutUnsaved();
    void DateChanged();
    void DurationEdited();
    void PresetChosen(int Index);
    void UpdateSummaries();
    void UpdateCommands();
    /** Redraws the grid after the lines or records changed. */
    void Redraw();
    void Edited();

    std::unique_ptr<Ui::TrainLogWindow> m_ui;
    std::unique_ptr<TTrainLogModel> m_model;
    QMenuBar *m_menuBar = nullptr;
    QList<QAction *> m_openCommands;
    QList<QAction *> m_lineCommands;
    bool m_loading = false;
};

} // namespace korvane::ui
