/*
 * Edits several open workouts at once, one tab each, over a TTrainLogModel that holds them. The
 * window copies the current tab's header into the fields and points the grid at its workout. When
 * the user leaves a tab, the header is written back through ApplyHeader and must pass before the
 * switch, and the grid's widths and row are stored in the tab. Field edits mark the model changed
 * through Touch, except while m_loading is set by ShowCurrent. Menu commands carry window-wide
 * shortcuts, and row commands run only while the grid has focus and is not editing. OK, Escape and
 * close each ask about every unsaved tab before the dialog ends.
 */
#include "TrainLogWindow.h"
#include "ui_TrainLogWindow.h"

#include "DrillDictWindow.h"
#include "GridDialogs.h"
#include "OpenWorkoutDialog.h"
#include "PRWindows.h"
#include "StrengthCalcWindow.h"
#include "WorkoutGrid.h"
#include "WorkoutTabBar.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DateTimeText.h"
#include "core/app/ErrorText.h"
#include "core/app/StringUtils.h"
#include "core/reports/MyReports.h"
#include "core/storage/VarConsts.h"
#include "ui/activity/SelectMETDialog.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/CellEditing.h"
#include "ui/controls/Prompter.h"
#include "ui/reports/ReportViewer.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTime>

#include <cmath>

namespace korvane::ui {

namespace {

// Also the first topic of the Help menu, "Training Logs", opened by the dialog's Help button.
constexpr int HelpTopic = 90;

// Keeps only the fractional part of a day-number date as a time of day, e.g. 45000.75 gives 0.75 *
// 86400 = 64800 s, 18:00; a negative value gives midnight.
QTime TimeOfDay(double T)
{
    if (T < 0)
        return QTime(0, 0);
    const double fraction = T - std::floor(T);
    // The modulo turns a fraction that rounds up to 86400 s back into 00:00.
    return QTime(0, 0).addSecs(int(std::lround(fraction * 86400)) % 86400);
}

// Inverse of TimeOfDay in whole seconds: 18:00 is 64800 / 86400 = 0.75.
double DayFraction(const QTime &T)
{
    return QTime(0, 0).secsTo(T) / 86400.0;
}

} // namespace

// A single static callable, returned by reference so it can be replaced; by default it hands the
// report to ReportViewer, and PrintWorkout always goes through it.
TrainLogWindow::TShowReport &TrainLogWindow::ReportShower()
{
    static TShowReport show = [](TMyReport &report, QWidget *parent) { ReportViewer::Show(report, parent); };
    return show;
}

TrainLogWindow::TrainLogWindow(double Day, QWidget *parent, TTrainLogModel::TRateOn RateOn)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TrainLogWindow>()),
      m_model(std::make_unique<TTrainLogModel>(std::move(RateOn)))
{
    // The menu bar built here is set on the layout that setupUi created, so BuildMenus must follow
    // it.
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    SetHelpTopic(this, HelpTopic);
    BuildMenus();

    m_ui->timeEdit->setDisplayFormat(Configurator().TimeFormat() == hr24 ? QStringLiteral("HH:mm")
                                                                         : QStringLiteral("hh:mm AP"));
    m_ui->metNameBox->addItems(METPresetNames());
    // The label's '&' mnemonic marker is stripped so screen readers get the plain caption.
    m_ui->metNameBox->lineEdit()->setAccessibleName(m_ui->metNameLabel->text().remove(u'&'));
    m_ui->durationEdit->setAccessibleDescription(QStringLiteral("minutes"));
    for (QAction *drop : m_ui->dateEdit->actions())
        drop->setText(QStringLiteral("Show the calendar"));
    // Without autoDefault, Return in a focused button does not press it; only OK stays default.
    for (QAbstractButton *b : m_ui->buttons->buttons()) {
        if (auto *push = qobject_cast<QPushButton *>(b))
            push->setAutoDefault(false);
    }
    m_ui->buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // Return belongs to the grid: OK is Alt+K from anywhere, Cancel Escape.
    m_ui->buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("O&K"));
    m_ui->grid->setAccessibleName(m_ui->gridLabel->text().remove(u'&'));

    connect(m_ui->tabs, &QTabBar::currentChanged, this, &TrainLogWindow::SwitchTab);
    connect(m_ui->tabs, &WorkoutTabBar::TabDropped, this, &TrainLogWindow::DropTab);
    // The name can change the tab caption, so the tabs are resynced on each keystroke.
    connect(m_ui->nameEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_model->NameEdited(text);
        m_model->Touch();
        SyncTabs();
    });
    connect(m_ui->dateEdit, &TMyDate::UserOnDateChange, this, &TrainLogWindow::DateChanged);
    // m_loading is set while ShowCurrent fills the fields, so loading a tab does not mark it
    // changed.
    connect(m_ui->timeEdit, &QTimeEdit::timeChanged, this, [this] {
        if (!m_loading)
            m_model->Touch();
    });
    connect(m_ui->durationEdit, &QLineEdit::textEdited, this, &TrainLogWindow::DurationEdited);
    // The warning is repeated only when focus has already left the field, and focus is sent back
    // so the value can be corrected.
    connect(m_ui->durationEdit, &QLineEdit::editingFinished, this, [this] {
        const QString warning = TTrainLogModel::CheckDuration(m_ui->durationEdit->text());
        if (!warning.isEmpty() && m_ui->durationEdit->hasFocus() == false) {
            Prompts().Warning(this, warning);
            m_ui->durationEdit->setFocus();
        }
    });
    connect(m_ui->metEdit, &QLineEdit::textEdited, this, [this] {
        m_model->Touch();
        UpdateSummaries();
    });
    // A preset picked by mouse or by the arrow keys fills the MET value.
    connect(m_ui->metNameBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // ShowCurrent sets index -1 and the saved name; without this guard that load would
        // overwrite the stored MET value.
        if (!m_loading)
            PresetChosen(index);
    });
    connect(m_ui->metNameBox, &QComboBox::editTextChanged, this, [this] {
        if (!m_loading)
            m_model->Touch();
    });
    connect(m_ui->metButton, &QPushButton::clicked, this, &TrainLogWindow::SelectMET);
    connect(m_ui->notesEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_model->Touch();
    });
    connect(m_ui->grid->gridModel(), &WorkoutGridModel::Edited, this, &TrainLogWindow::Edited);
    connect(m_ui->grid, &WorkoutGridView::RowChanged, this, &TrainLogWindow::UpdateSummaries);
    connect(m_ui->grid, &WorkoutGridView::LayoutChanged, this, [this] { m_model->Touch(); });
    // App-wide focus changes re-enable or disable the row commands as focus enters or leaves the
    // grid.
    connect(qApp, &QApplication::focusChanged, this, &TrainLogWindow::UpdateCommands);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &TrainLogWindow::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &TrainLogWindow::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });

    // stChoose means the user picks what to open; a cancelled pick opens nothing, and
    // EnsureWorkout is called in both cases before the tabs are built.
    if (m_model->Start(Day) == TTrainLogModel::stChoose) {
        if (const std::optional<TWorkoutPick> pick = OpenWorkoutDialog::Choose(parent, m_model->Day())) {
            if (pick->Template)
                m_model->OpenTemplate(pick->Position);
            else
                m_model->OpenLogged(pick->Day, pick->Position);
        }
        m_model->EnsureWorkout();
    }
    SyncTabs();
    ShowCurrent();
    resize(1060, 700);
    // The work starts in the grid: its first cell, where typing an exercise name completes it.
    m_ui->grid->setCurrentIndex(m_ui->grid->gridModel()->index(0, 0));
    m_ui->grid->setFocus();
}

TrainLogWindow::~TrainLogWindow()
{
    // The app-wide connection is cut first, so focus changes while child widgets are torn down
    // cannot reach UpdateCommands after the model is gone.
    disconnect(qApp, &QApplication::focusChanged, this, &TrainLogWindow::UpdateCommands);
    // The grid must stop showing the workouts before the model frees them.
    m_ui->grid->ShowWorkout(nullptr);
}

WorkoutGridView *TrainLogWindow::grid() const
{
    return m_ui->grid;
}

// ---------------------------------------------------------------------------
// Menus

QAction *TrainLogWindow::AddCommand(QMenu *Menu, const QString &Caption, const QKeySequence &Key,
                                    const std::function<void()> &Run)
{
    // The caption doubles as object name, which is how Command finds the action later.
    QAction *action = Menu->addAction(Caption);
    action->setObjectName(Caption);
    if (!Key.isEmpty()) {
        action->setShortcut(Key);
        action->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the dialog with window context lets its key work from any child
        // widget.
        addAction(action);
    }
    connect(action, &QAction::triggered, this, [action, Run] {
        // Run only fires while the action is enabled, so a disabled command ignores its shortcut.
        if (action->isEnabled())
            Run();
    });
    return action;
}

QAction *TrainLogWindow::Command(const QString &Caption) const
{
    // Linear search over every child action; the first with that caption wins, and none found
    // gives nullptr.
    for (QAction *a : findChildren<QAction *>()) {
        if (a->objectName() == Caption)
            return a;
    }
    return nullptr;
}

void TrainLogWindow::BuildMenus()
{
    m_menuBar = new QMenuBar(this);
    layout()->setMenuBar(m_menuBar);

    QMenu *workout = m_menuBar->addMenu(QStringLiteral("&Workout"));
    // Kept in m_openCommands so UpdateCommands can disable them once CanOpenMore is false.
    m_openCommands << AddCommand(workout, QStringLiteral("New Workout"), QKeySequence(Qt::CTRL | Qt::Key_N),
                                 [this] { NewWorkout(); });
    m_openCommands << AddCommand(workout, QStringLiteral("New Workout Template"),
                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), [this] { NewTemplate(); });
    m_openCommands << AddCommand(workout, QStringLiteral("Open a Workout/Template..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OpenWorkout(); });
    workout->addSeparator();
    AddCommand(workout, QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveWorkout(); });
    AddCommand(workout, QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_F4), [this] { CloseWorkout(); });
    AddCommand(workout, QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
               [this] { DeleteWorkout(); });
    workout->addSeparator();
    AddCommand(workout, QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintWorkout(); });
    workout->addSeparator();
    // Wraps around: with 3 tabs and current 2, (2 + 1) % 3 selects tab 0; the tab change then runs
    // SwitchTab.
    AddCommand(workout, QStringLiteral("Next Workout"), QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] {
        if (m_model->Count() > 1)
            m_ui->tabs->setCurrentIndex((m_model->Current() + 1) % m_model->Count());
    });
    AddCommand(workout, QStringLiteral("Previous Workout"), QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] {
        if (m_model->Count() > 1)
            m_ui->tabs->setCurrentIndex((m_model->Current() + m_model->Count() - 1) % m_model->Count());
    });

    QMenu *rows = m_menuBar->addMenu(QStringLiteral("&Rows"));
    // Each row command goes into m_lineCommands and runs through LineCommand, which passes the
    // current grid line plus one.
    const auto line = [&](const QString &caption, const QKeySequence &key, std::function<void(int)> run) {
        m_lineCommands << AddCommand(rows, caption, key, [this, run] { LineCommand(run); });
    };
    line(QStringLiteral("Copy Row/Section"), QKeySequence(Qt::CTRL | Qt::Key_C),
         [this](int r) { m_model->CopyRow(r); });
    line(QStringLiteral("Copy Workout"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
         [this](int) { m_model->CopyWorkout(); });
    line(QStringLiteral("Paste Row/Section/Workout"), QKeySequence(Qt::CTRL | Qt::Key_V),
         [this](int r) { m_model->Paste(r); });
    rows->addSeparator();
    line(QStringLiteral("Insert Section"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert),
         [this](int r) { m_model->InsertSection(r); });
    line(QStringLiteral("Insert Empty Row"), QKeySequence(Qt::CTRL | Qt::Key_Insert),
         [this](int r) { m_model->InsertEmptyRow(r); });
    line(QStringLiteral("Repeat Row"), QKeySequence(Qt::CTRL | Qt::Key_R), [this](int r) { m_model->RepeatRow(r); });
    line(QStringLiteral("Delete Row"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
         [this](int r) { m_model->DeleteRow(r); });
    line(QStringLiteral("Move Row Up"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up),
         [this](int r) { m_ui->grid->SetCurrentLine(m_model->MoveRowUp(r) - 1); });
    line(QStringLiteral("Move Row Down"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down),
         [this](int r) { m_ui->grid->SetCurrentLine(m_model->MoveRowDown(r) - 1); });

    QMenu *columns = m_menuBar->addMenu(QStringLiteral("&Columns"));
    AddCommand(columns, QStringLiteral("Round Weights..."), {}, [this] { RoundWeightsCommand(); });
    columns->addSeparator();
    AddCommand(columns, QStringLiteral("Hide/Show Columns..."), {}, [this] { HideShowColumnsCommand(); });
    AddCommand(columns, QStringLiteral("Add/Edit/Delete User Defined Columns..."), {},
               [this] { UserColumnsCommand(); });
    AddCommand(columns, QStringLiteral("Make These Columns the Default"), {}, [this] { MakeDefaultColumns(); });
    columns->addSeparator();
    AddCommand(columns, QStringLiteral("Options..."), {}, [this] { OptionsCommand(); });

    QMenu *tools = m_menuBar->addMenu(QStringLiteral("&Tools"));
    AddCommand(tools, QStringLiteral("My Records..."), {}, [this] { RecordsCommand(); });
    AddCommand(tools, QStringLiteral("Exercise Dictionary..."), {}, [this] { DictionaryCommand(); });
    AddCommand(tools, QStringLiteral("Assess the maximal strength for various repetition ranges..."), {}, [this] {
        StrengthCalcWindow window(this);
        window.exec();
    });
    AddCommand(tools, QStringLiteral("Prilepin's Table..."), {}, [this] { PrilepinWindow::ShowTable(this); });

    QMenu *help = m_menuBar->addMenu(QStringLiteral("&Help"));
    // Help topics 90 to 99 in menu order.
    const std::pair<const char *, int> topics[] = {
        {"Training Logs", 90},      {"Quick Log of an Exercise", 91},
        {"Sections", 92},           {"Customizing the Grid", 93},
        {"Entering Records", 94},   {"Workout Templates", 95},
        {"Workout Calories", 96},   {"Tempo", 97},
        {"Percent of Maximum", 98}, {"Entering Distances", 99},
    };
    for (const auto &[caption, topic] : topics) {
        // Structured bindings cannot be captured by a lambda before C++20, so the topic is copied
        // into a plain int.
        const int t = topic;
        AddCommand(help, QString::fromLatin1(caption), {}, [t] { HelpWindow::OpenHelpTopic(t); });
    }
}

// ---------------------------------------------------------------------------
// Tabs and header

void TrainLogWindow::SyncTabs()
{
    // Blocking the bar keeps the removals, additions and index change below from reaching
    // SwitchTab.
    const QSignalBlocker block(m_ui->tabs);
    while (m_ui->tabs->count() > m_model->Count())
        m_ui->tabs->removeTab(m_ui->tabs->count() - 1);
    while (m_ui->tabs->count() < m_model->Count())
        m_ui->tabs->addTab(QString());
    for (int i = 0; i < m_model->Count(); ++i) {
        const TOpenWorkout &tab = m_model->Tab(i);
        // Doubled '&' shows literally instead of becoming a mnemonic.
        m_ui->tabs->setTabText(i, QString(tab.Caption).replace(u'&', QStringLiteral("&&")));
        m_ui->tabs->setTabToolTip(i, tab.W.IsTemplate() ? QStringLiteral("Workout template") : tab.W.Name);
    }
    m_ui->tabs->setCurrentIndex(m_model->Current());
    UpdateCommands();
}

void TrainLogWindow::ShowCurrent()
{
    // Suppresses Touch, preset filling and summaries while the fields are filled from the model.
    m_loading = true;
    const TOpenWorkout &tab = m_model->Cur();
    const TWorkoutHeader h = m_model->Header();
    const bool logged = !tab.W.IsTemplate();
    m_ui->headerGroup->setTitle(logged ? QStringLiteral("Logged Workout") : QStringLiteral("Workout Template"));
    m_ui->nameEdit->setText(h.Name);
    // Date and time exist only for logged workouts; templates hide them.
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_ui->dateLabel, m_ui->dateEdit, m_ui->timeLabel, m_ui->timeEdit})
        w->setVisible(logged);
    if (logged) {
        m_ui->dateEdit->SetDate(h.Date);
        m_ui->timeEdit->setTime(TimeOfDay(h.TOD));
    }
    m_ui->durationEdit->setText(h.Duration);
    m_ui->metEdit->setText(h.MET);
    // Clearing the index first lets a name outside the preset list show as free text without
    // choosing a preset.
    m_ui->metNameBox->setCurrentIndex(-1);
    m_ui->metNameBox->setEditText(h.METName);
    m_ui->notesEdit->setPlainText(h.Notes);
    m_ui->grid->ShowWorkout(&m_model->Cur().W);
    // The row stored by LeaveTab is restored, so returning to a tab puts the cursor where it was.
    m_ui->grid->SetCurrentLine(tab.CurrentRow);
    m_loading = false;
    // Summaries and commands are refreshed once, after m_loading is cleared.
    UpdateSummaries();
    UpdateCommands();
}

void TrainLogWindow::LeaveTab()
{
    // Must run before the current tab changes, since it writes into Cur().
    m_ui->grid->StoreWidths();
    m_model->Cur().CurrentRow = m_ui->grid->CurrentLine();
}

TWorkoutHeader TrainLogWindow::CollectHeader() const
{
    TWorkoutHeader h;
    h.Name = m_ui->nameEdit->text();
    if (!m_model->Cur().W.IsTemplate()) {
        try {
            // An unparsable date is passed on as -1 instead of throwing; templates keep the
            // default Date and TOD.
            h.Date = ParseUserDate(m_ui->dateEdit->text());
        } catch (const EConvertError &) {
            h.Date = -1;
        }
        h.TOD = DayFraction(m_ui->timeEdit->time());
    }
    h.Duration = m_ui->durationEdit->text();
    h.MET = m_ui->metEdit->text();
    h.METName = m_ui->metNameBox->currentText();
    h.Notes = m_ui->notesEdit->toPlainText();
    return h;
}

bool TrainLogWindow::ValidateHeader()
{
    // The header is written into the current tab; on failure the warning is shown and focus goes
    // to the field the check names, or stays put for lfNone.
    const TLogCheck check = m_model->ApplyHeader(CollectHeader());
    if (check.Ok())
        return true;
    Prompts().Warning(this, check.Message);
    switch (check.Focus) {
    case lfName: m_ui->nameEdit->setFocus(); break;
    case lfDate: m_ui->dateEdit->setFocus(); break;
    case lfMET: m_ui->metEdit->setFocus(); break;
    case lfDuration: m_ui->durationEdit->setFocus(); break;
    case lfNone: break;
    }
    return false;
}

void TrainLogWindow::SwitchTab(int Index)
{
    // Out-of-range or unchanged indexes are ignored.
    if (Index < 0 || Index == m_model->Current() || Index >= m_model->Count())
        return;
    if (!ValidateHeader()) {
        // A rejected header puts the bar back on the current tab, with signals blocked so this is
        // not re-entered.
        const QSignalBlocker block(m_ui->tabs);
        m_ui->tabs->setCurrentIndex(m_model->Current());
        return;
    }
    LeaveTab();
    m_model->SetCurrent(Index);
    ShowCurrent();
}

void TrainLogWindow::DropTab(int Dragged, int Target)
{
    // The header is validated and the tab left before reordering, as for a switch; nothing is
    // redrawn when DragOnto reports no change.
    if (!ValidateHeader())
        return;
    LeaveTab();
    if (m_model->DragOnto(Dragged, Target)) {
        SyncTabs();
        ShowCurrent();
    }
}

void TrainLogWindow::DateChanged()
{
    double date = -1;
    try {
        date = ParseUserDate(m_ui->dateEdit->text());
    } catch (const EConvertError &) {
        return;
    }
    // The model may return a changed name for the new date; Redraw also refreshes the energy
    // summary, which uses the date.
    m_ui->nameEdit->setText(m_model->ChangeDate(date, m_ui->nameEdit->text()));
    SyncTabs();
    Redraw();
}

void TrainLogWindow::DurationEdited()
{
    m_model->Touch();
    // Checked on every edit, unlike the editingFinished check, which warns only after focus has
    // left.
    const QString warning = TTrainLogModel::CheckDuration(m_ui->durationEdit->text());
    if (!warning.isEmpty()) {
        Prompts().Warning(this, warning);
        m_ui->durationEdit->setFocus();
    }
    UpdateSummaries();
}

void TrainLogWindow::PresetChosen(int Index)
{
    // -1 comes from ShowCurrent and SelectMET clearing the box, and must not change the MET value.
    if (Index < 0)
        return;
    m_ui->metEdit->setText(FormatUserNumber(METPresetValue(Index), 2));
    m_model->Touch();
    UpdateSummaries();
}

void TrainLogWindow::SelectMET()
{
    const std::optional<SelectMETDialog::TChoice> choice = SelectMETDialog::Select(this);
    if (!choice)
        return;
    m_ui->metEdit->setText(FormatUserNumber(choice->MET, 2));
    // Clearing the index fires PresetChosen(-1), which returns, so the chosen MET is not
    // overwritten by a preset.
    m_ui->metNameBox->setCurrentIndex(-1);
    m_ui->metNameBox->setEditText(choice->Activity);
    m_model->Touch();
    UpdateSummaries();
}

// ---------------------------------------------------------------------------
// Summaries and command states

void TrainLogWindow::UpdateSummaries()
{
    // Skipped while loading, since fields are half-filled, and when no tab is open.
    if (m_loading || m_model->Count() == 0)
        return;
    const QString duration = m_ui->durationEdit->text();
    const TWorkoutSummary w = m_model->WorkoutSummary(duration);
    m_ui->volumeValue->setText(w.Volume);
    m_ui->liftsValue->setText(w.Lifts);
    m_ui->durationValue->setText(w.Duration);
    m_ui->tutValue->setText(w.TUT);
    m_ui->densityValue->setText(w.Density);
    m_ui->intensityValue->setText(w.Intensity);

    // The section summary follows the grid's current line, which is why RowChanged calls this.
    const TSectionSummary s = m_model->SectionSummary(m_ui->grid->CurrentLine());
    m_ui->sectionGroup->setTitle(s.Title);
    m_ui->secDurationValue->setText(s.Duration);
    m_ui->secLiftsValue->setText(s.Lifts);
    m_ui->secTutValue->setText(s.TUT);
    m_ui->secVolumeValue->setText(s.Volume);
    m_ui->secDensityValue->setText(s.Density);
    m_ui->secIntensityValue->setText(s.Intensity);

    double date = -1;
    // Templates pass -1; a logged workout with an unparsable date falls back to its stored WDate.
    if (!m_model->Cur().W.IsTemplate()) {
        try {
            date = ParseUserDate(m_ui->dateEdit->text());
        } catch (const EConvertError &) {
            date = m_model->Cur().W.WDate;
        }
    }
    const TEnergySummary e = m_model->Energy(m_ui->metEdit->text(), duration, date);
    m_ui->energyGroup->setTitle(e.Title);
    m_ui->totalCaption->setText(e.TotalCaption);
    m_ui->additionalCaption->setText(e.AdditionalCaption);
    m_ui->totalValue->setText(e.Total);
    m_ui->additionalValue->setText(e.Additional);
}

void TrainLogWindow::UpdateCommands()
{
    for (QAction *a : m_openCommands)
        a->setEnabled(m_model->CanOpenMore());
    // Row commands are enabled only while the grid has focus and no cell is being edited.
    const bool lines = m_ui->grid->hasFocus() && !m_ui->grid->IsEditing();
    for (QAction *a : m_lineCommands)
        a->setEnabled(lines);
}

void TrainLogWindow::Redraw()
{
    m_ui->grid->Redraw();
    UpdateSummaries();
}

void TrainLogWindow::Edited()
{
    m_model->Touch();
    UpdateSummaries();
}

// ---------------------------------------------------------------------------
// Commands

void TrainLogWindow::NewWorkout()
{
    // Capacity and the current header are checked before anything changes.
    if (!m_model->CanOpenMore() || !ValidateHeader())
        return;
    LeaveTab();
    // A new workout gets the model's day and the current time of day.
    m_model->NewWorkout(m_model->Day(), DayFraction(Now().time()));
    SyncTabs();
    ShowCurrent();
}

void TrainLogWindow::NewTemplate()
{
    if (!m_model->CanOpenMore() || !ValidateHeader())
        return;
    LeaveTab();
    m_model->NewTemplate();
    SyncTabs();
    ShowCurrent();
}

void TrainLogWindow::OpenWorkout()
{
    if (!m_model->CanOpenMore() || !ValidateHeader())
        return;
    // The chooser opens at today, not at the model's day as at start-up.
    const std::optional<TWorkoutPick> pick = OpenWorkoutDialog::Choose(this, Today());
    if (!pick)
        return;
    LeaveTab();
    const QString warning =
        pick->Template ? m_model->OpenTemplate(pick->Position) : m_model->OpenLogged(pick->Day, pick->Position);
    // A warning does not stop the tabs from being refreshed with whatever was opened.
    if (!warning.isEmpty())
        Prompts().Warning(this, warning);
    SyncTabs();
    ShowCurrent();
}

bool TrainLogWindow::SaveCurrent()
{
    // Typed cell text is committed and the tab's widths and row stored before the save; a failed
    // save is reported and returns false, and the tabs resync since the caption may change.
    CommitTypedCells(this);
    LeaveTab();
    try {
        m_model->Save();
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The workout could not be saved."), error));
        return false;
    }
    SyncTabs();
    return true;
}

bool TrainLogWindow::SaveWorkout()
{
    // Saving requires a valid header first.
    return ValidateHeader() && SaveCurrent();
}

void TrainLogWindow::CloseWorkout()
{
    CommitTypedCells(this);
    if (!ValidateHeader())
        return;
    const QString question = m_model->CloseQuestion(m_model->Current());
    // An empty question means nothing needs saving, so the tab closes without asking.
    if (!question.isEmpty()) {
        const TSaveAnswer answer = AskToSave(this, question);
        // Cancel, or a save that fails, keeps the tab open.
        if (answer == TSaveAnswer::Cancel || (answer == TSaveAnswer::Save && !SaveCurrent()))
            return;
    }
    // The grid lets go of the workout before the model frees it.
    m_ui->grid->ShowWorkout(nullptr);
    m_model->CloseCurrent();
    SyncTabs();
    ShowCurrent();
}

void TrainLogWindow::DeleteWorkout()
{
    if (!Prompts().Confirm(this, m_model->DeleteQuestion()))
        return;
    m_ui->grid->ShowWorkout(nullptr);
    // The grid is detached before the delete; a failure is reported, but the tabs and fields are
    // still refreshed from the model.
    try {
        m_model->DeleteCurrent();
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The workout could not be deleted."), error));
    }
    SyncTabs();
    ShowCurrent();
}

void TrainLogWindow::PrintWorkout()
{
    if (!ValidateHeader())
        return;
    LeaveTab();
    // Trailing empty lines are dropped before the report is built, and the grid is redrawn to
    // match.
    m_model->Cur().W.DropTrailingEmptyLines();
    Redraw();
    TMyReport report;
    BuildWorkoutReport(report, m_model->Cur().W, m_model->WorkoutSummary(m_ui->durationEdit->text()));
    report.Finish();
    ReportShower()(report, this);
}

void TrainLogWindow::LineCommand(const std::function<void(int Row)> &Run)
{
    // Also guards the shortcut path, so a key pressed while a cell is edited does nothing.
    if (!m_ui->grid->hasFocus() || m_ui->grid->IsEditing())
        return;
    Run(m_ui->grid->CurrentLine() + 1);
    // Read after Run, since move commands set the line, then restored because Redraw may move the
    // cursor.
    const int row = m_ui->grid->CurrentLine();
    m_ui->grid->Redraw();
    m_ui->grid->SetCurrentLine(row);
    UpdateSummaries();
    // Tab captions are resynced after every row command.
    SyncTabs();
}

void TrainLogWindow::RoundWeightsCommand()
{
    // The tab is marked changed and redrawn only when weights were changed.
    if (RoundWeights(this, m_model->Cur().W, m_ui->grid->CurrentLine())) {
        m_model->Touch();
        Redraw();
    }
}

void TrainLogWindow::HideShowColumnsCommand()
{
    // Widths are stored first so the layout passed to the dialog holds the current ones.
    m_ui->grid->StoreWidths();
    if (HideShowColumns(this, m_model->Cur().W.WCols)) {
        m_model->Touch();
        Redraw();
    }
}

void TrainLogWindow::UserColumnsCommand()
{
    m_ui->grid->StoreWidths();
    if (EditUserColumns(this)) {
        // After the user columns are edited, any that this workout's layout lacks are added to it.
        AddMissingUserColumns(m_model->Cur().W.WCols);
        Redraw();
    }
}

void TrainLogWindow::MakeDefaultColumns()
{
    // Current widths are stored before the layout is saved as the default.
    m_ui->grid->StoreWidths();
    try {
        StoreDefaultLayout(m_model->Cur().W.WCols);
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The default columns could not be saved."), error));
    }
}

void TrainLogWindow::OptionsCommand()
{
    if (EditTrainingOptions(this))
        Redraw();
}

void TrainLogWindow::RecordsCommand()
{
    {
        PRHistoryWindow window(this);
        window.exec();
    }
    Redraw();
}

void TrainLogWindow::DictionaryCommand()
{
    {
        DrillDictWindow window(this);
        window.exec();
    }
    Redraw();
}

bool TrainLogWindow::AskAboutUnsaved()
{
    CommitTypedCells(this);
    // The header is applied quietly here; the row is stored only if it passes, so no warning
    // appears before the questions.
    if (m_model->Count() > 0 && m_model->ApplyHeader(CollectHeader()).Ok())
        LeaveTab();
    for (const int index : m_model->UnsavedTabs()) {
        // Each unsaved tab other than the current one is shown before its question, so the user
        // sees what is asked about.
        if (index != m_model->Current()) {
            LeaveTab();
            m_model->SetCurrent(index);
            SyncTabs();
            ShowCurrent();
        }
        switch (AskToSave(this, m_model->CloseQuestion(index))) {
        // Cancel stops the loop and the dialog stays open; Discard moves on to the next tab.
        case TSaveAnswer::Cancel: return false;
        case TSaveAnswer::Discard: continue;
        case TSaveAnswer::Save:
            // A save needs a valid header and a successful write, or the dialog stays open.
            if (!ValidateHeader() || !SaveCurrent())
                return false;
        }
    }
    return true;
}

void TrainLogWindow::accept()
{
    // OK closes only after every unsaved tab has been saved or discarded.
    if (AskAboutUnsaved())
        QDialog::accept();
}

void TrainLogWindow::reject()
{
    // Escape and the close button ask about every changed workout, as OK does: typed work is never dropped unasked.
    if (AskAboutUnsaved())
        QDialog::reject();
}

} // namespace korvane::ui
