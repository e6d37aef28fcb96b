/*
 * Adds lifting tools to a TrainLogWindow: a plate calculator, next-workout proposals, per-exercise
 * rest and increment, and a rest timer panel in the summaries row. It is a QObject owned by the
 * window and reaches workouts through the window's model and grid. When the grid reports an edit
 * to a line with logged values, LineEntered starts the shared RestTimerService for that line.
 * Before that, it stores the rest taken on a timer still running for another line, and Skip stores
 * it the same way. KeepRestTaken writes those seconds into the line the timer started from,
 * provided that line still holds the same exercise.
 */
#include "LifterTools.h"

#include "ExerciseHabitsDialog.h"
#include "NextWorkoutDialog.h"
#include "PlateCalcWindow.h"
#include "RestTimerPanel.h"
#include "TrainLogWindow.h"
#include "WorkoutGrid.h"

#include "core/training/DrillPR.h"
#include "core/training/LifterData.h"
#include "core/training/Progression.h"
#include "core/training/TrainOpt.h"
#include "ui/controls/Prompter.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace korvane::ui {

LifterTools::LifterTools(TrainLogWindow &Window, QMenu *Tools, QHBoxLayout *Summaries)
    : QObject(&Window),
      m_window(Window),
      m_panel(new RestTimerPanel(&Window))
{
    Summaries->addWidget(m_panel, 2);

    // Each command becomes a Tools menu action with a window-wide shortcut. An empty QKeySequence
    // leaves the action without one.
    const auto command = [&](const QString &caption, const QKeySequence &key, auto run) {
        QAction *action = Tools->addAction(caption);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    Tools->addSeparator();
    command(QStringLiteral("Plate Calculator..."), QKeySequence(Qt::CTRL | Qt::Key_L), [this] { PlateCalculator(); });
    command(QStringLiteral("Next Workout from This Template..."), QKeySequence(), [this] { NextWorkout(true); });
    command(QStringLiteral("Next Workout from the Last Time..."), QKeySequence(), [this] { NextWorkout(false); });
    command(QStringLiteral("Rest and Increment of This Exercise..."), QKeySequence(), [this] { ExerciseHabits(); });
    Tools->addSeparator();
    command(QStringLiteral("Pause/Resume the Rest Timer"), QKeySequence(Qt::Key_F6), [this] { TogglePause(); });
    command(QStringLiteral("Add 15 Seconds of Rest"), QKeySequence(Qt::Key_F7), [this] { AddExtra(); });
    command(QStringLiteral("Skip the Rest"), QKeySequence(Qt::Key_F8), [this] { Skip(); });

    connect(m_panel->pauseButton(), &QPushButton::clicked, this, &LifterTools::TogglePause);
    connect(m_panel->extraButton(), &QPushButton::clicked, this, &LifterTools::AddExtra);
    connect(m_panel->skipButton(), &QPushButton::clicked, this, &LifterTools::Skip);
    // Every edit the grid model reports goes to LineEntered, which decides whether a rest starts.
    connect(m_window.grid()->gridModel(), &WorkoutGridModel::Edited, this, &LifterTools::LineEntered);
}

void LifterTools::PlateCalculator()
{
    // The target stays -1 and the unit stays the current weight unit unless the cursor is on a
    // line whose exercise is measured by weight.
    double target = -1;
    TWeightType unit = CurrentWeightUnit();
    const TWorkout &w = m_window.Model().Cur().W;
    if (const TDrillSet *line = w.SetAt(m_window.grid()->CurrentLine());
        line && line->Drill() && line->Drill()->DrillTDM == tdmWeight) {
        // The line's PR is passed by address, or null when the workout has none for this line.
        const std::optional<TDrillPR> pr = w.LinePR(*line);
        target = line->CalculateWeight(pr ? &*pr : nullptr);
        unit = line->WWeight.WMetric;
    }
    PlateCalcWindow window(&m_window, target, unit);
    window.exec();
}

void LifterTools::ExerciseHabits()
{
    const TDrillSet *line = m_window.Model().Cur().W.SetAt(m_window.grid()->CurrentLine());
    if (!line || !line->Drill()) {
        Prompts().Warning(&m_window, QStringLiteral("Put the cursor on a line with an exercise first."));
        return;
    }
    ExerciseHabitsDialog dialog(line->WDrillID, DrillDisplayName(*line->Drill()), &m_window);
    dialog.exec();
}

void LifterTools::NextWorkout(bool FromTemplate)
{
    TTrainLogModel &model = m_window.Model();
    // The open-workout limit is checked before any proposal is built.
    if (!model.CanOpenMore()) {
        Prompts().Warning(&m_window, QStringLiteral("Close a workout first: at most %1 are open at once.").arg(MaxOpenWorkouts));
        return;
    }
    const TWorkout &current = model.Cur().W;
    if (FromTemplate && !current.IsTemplate()) {
        Prompts().Warning(&m_window,
                          QStringLiteral("Open the workout template to start from, then choose this command again."));
        return;
    }
    const std::vector<TWorkout> history = RecentWorkouts(model.Day());
    const TProgressionRules rules = UserProgressionRules();
    // From a template, the proposal starts from the open template plus the recent history. The
    // other command uses only the history.
    const TProposal proposal = FromTemplate ? ProposeFromTemplate(current, history, rules) : ProposeFromLastTime(history, rules);
    if (!proposal.Error.isEmpty()) {
        Prompts().Warning(&m_window, proposal.Error);
        return;
    }
    const QString source = FromTemplate ? QStringLiteral("the template \"%1\"").arg(current.Name)
                                        : QStringLiteral("the last workout, \"%1\"").arg(proposal.Base.Name);
    NextWorkoutDialog dialog(proposal, source, &m_window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The tab count shows whether NewWorkout actually opened a workout. If it did not, the
    // accepted proposal is dropped.
    const int before = model.Count();
    m_window.NewWorkout();
    if (model.Count() == before)
        return;
    TWorkout &next = model.Cur().W;
    // The lines accepted in the dialog replace the new workout's lines, together with its MET
    // values. Touch marks the workout changed before the grid is pointed at it.
    next.WSets = AcceptedLines(dialog.Proposal());
    next.MET = proposal.Base.MET;
    next.METName = proposal.Base.METName;
    model.Touch();
    m_window.grid()->ShowWorkout(&next);
}

void LifterTools::LineEntered()
{
    TOpenWorkout &tab = m_window.Model().Cur();
    const int index = m_window.grid()->CurrentLine();
    const TDrillSet *line = tab.W.SetAt(index);
    if (!line || !line->Drill())
        return;
    // A line counts as logged when it has reps, a weight, a positive duration or a positive
    // distance. Other edits do not start a rest.
    const bool logged = !line->WReps.isEmpty() || !line->WWeight.Quant.isEmpty() || line->WDuration > 0
                        || line->WDist.Quant > 0;
    if (!logged)
        return;
    RestTimerService &service = RestTimerService::Instance();
    const TRestOrigin origin{&tab.W, index, line->WDrillID};
    const TRestOrigin &running = service.Timer().Origin();
    // An edit to the line and exercise the running timer already belongs to leaves the timer
    // alone, so editing a set again does not restart its rest.
    if (service.Timer().State() != TRestTimer::rsIdle && running.Workout == origin.Workout && running.Line == index
        && running.DrillID == origin.DrillID)
        return;
    // KeepRestTaken reads the timer's origin, so it has to run before Start gives the timer its
    // new origin.
    if (service.Timer().State() != TRestTimer::rsIdle)
        KeepRestTaken(service.Timer().Taken());
    const TDrillHabits habits = LoadLifterData().Drills.value(line->WDrillID);
    // RestFor works from the line, the exercise's own rest (-1 when none is stored) and the
    // default rest from the training options.
    service.Start(RestFor(*line, habits.Rest, TrainOptions().RestSeconds), origin, DrillDisplayName(*line->Drill()));
}

void LifterTools::TogglePause()
{
    RestTimerService::Instance().TogglePause();
}

void LifterTools::AddExtra()
{
    RestTimerService::Instance().AddExtra();
}

void LifterTools::Skip()
{
    RestTimerService &service = RestTimerService::Instance();
    // Skipping an idle timer does nothing. Otherwise the seconds that Skip returns are stored
    // against the line.
    if (service.Timer().State() == TRestTimer::rsIdle)
        return;
    KeepRestTaken(service.Skip());
}

void LifterTools::KeepRestTaken(int64_t Seconds)
{
    // Nothing is stored when the option is off or when no rest was taken.
    if (!TrainOptions().KeepRestTaken || Seconds <= 0)
        return;
    const TRestOrigin &origin = RestTimerService::Instance().Timer().Origin();
    TTrainLogModel &model = m_window.Model();
    for (int i = 0; i < model.Count(); ++i) {
        TOpenWorkout &tab = model.Tab(i);
        // The workout is matched by address, so only a workout that is still open in a tab can
        // receive the rest.
        if (&tab.W != origin.Workout)
            continue;
        TDrillSet *line = tab.W.SetAt(origin.Line);
        // If the line at the stored position now holds another exercise, or no longer exists,
        // nothing is written.
        if (!line || line->WDrillID != origin.DrillID)
            return;
        // The rest is capped at MaxRestSeconds before being narrowed to int32_t. The tab is marked
        // changed, and the grid is redrawn only when that tab is the current one.
        line->WRest = int32_t(std::min<int64_t>(Seconds, MaxRestSeconds));
        tab.Changed = true;
        if (i == model.Current())
            m_window.grid()->Redraw();
        return;
    }
}

} // namespace korvane::ui
