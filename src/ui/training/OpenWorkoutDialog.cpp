/*
 * Lets the user pick one entry from either the workouts logged on a calendar day (tab 0) or the
 * templates (tab 1), and returns it as a TWorkoutPick. A date picked on the calendar goes through
 * SelectDay, which refills the logged list and retitles its tab. Selection and tab changes rerun
 * UpdateOpen, so Open is enabled only while exactly one entry of the current tab is selected.
 * Choose runs the dialog through Runner, a static function that can be replaced.
 */
#include "OpenWorkoutDialog.h"
#include "ui_OpenWorkoutDialog.h"

#include "core/training/TrainLogModel.h"
#include "ui/app/HelpWindow.h"

#include <QHeaderView>
#include <QPushButton>

#include <cmath>

namespace korvane::ui {

namespace {
constexpr int HelpTopic = 103;

// Rows keep the order of Entries, so a row's index is the position Selected reports; the first row
// becomes current so a filled list opens with an entry chosen.
void Fill(QTreeWidget *List, const std::vector<TListedWorkout> &Entries)
{
    List->clear();
    for (const TListedWorkout &e : Entries) {
        auto *item = new QTreeWidgetItem({e.Name, e.Duration});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        List->addTopLevelItem(item);
    }
    if (List->topLevelItemCount() > 0)
        List->setCurrentItem(List->topLevelItem(0));
}
} // namespace

OpenWorkoutDialog::OpenWorkoutDialog(double Day, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::OpenWorkoutDialog>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    // Created before the lists are connected and filled, because UpdateOpen dereferences m_open
    // and a selection change in Fill already calls it.
    m_open = m_ui->buttons->addButton(QStringLiteral("&Open"), QDialogButtonBox::AcceptRole);
    m_open->setDefault(true);
    for (QTreeWidget *list : {m_ui->loggedList, m_ui->templateList}) {
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        list->header()->setStretchLastSection(false);
        connect(list, &QTreeWidget::itemSelectionChanged, this, &OpenWorkoutDialog::UpdateOpen);
        // A double-click opens only when exactly one entry is selected, the same test the Open
        // button applies.
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this] {
            if (Selected())
                accept();
        });
    }
    m_ui->calendar->SetStaticCalendar(true);
    connect(m_ui->calendar, &TMyCalendar::OnSelectDate, this, [this] { SelectDay(m_ui->calendar->SelectedDate()); });
    connect(m_ui->lists, &QTabWidget::currentChanged, this, &OpenWorkoutDialog::UpdateOpen);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Selected())
            accept();
    });
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });

    Fill(m_ui->templateList, TTrainLogModel::TemplateList());
    SelectDay(Day);
}

OpenWorkoutDialog::~OpenWorkoutDialog() = default;

QTreeWidget *OpenWorkoutDialog::loggedList() const
{
    return m_ui->loggedList;
}

QTreeWidget *OpenWorkoutDialog::templateList() const
{
    return m_ui->templateList;
}

void OpenWorkoutDialog::SelectDay(double Day)
{
    // Drops the fractional part, so 45000.75 becomes 45000 and every pick carries a whole day.
    m_day = std::floor(Day);
    // Moves the calendar only when it differs, so a call that starts from the calendar's own
    // selection does not set it again.
    if (m_ui->calendar->SelectedDate() != m_day)
        m_ui->calendar->SetSelectedDate(m_day);
    m_ui->lists->setTabText(0, TTrainLogModel::LoggedTabCaption(m_day));
    Fill(m_ui->loggedList, TTrainLogModel::LoggedOn(m_day));
    UpdateOpen();
}

std::optional<TWorkoutPick> OpenWorkoutDialog::Selected() const
{
    // Any tab index other than 1 counts as the logged list.
    const bool templates = m_ui->lists->currentIndex() == 1;
    QTreeWidget *list = templates ? m_ui->templateList : m_ui->loggedList;
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    if (selected.size() != 1)
        return std::nullopt;
    // Templates carry Day -1; a logged pick carries the day last given to SelectDay.
    return TWorkoutPick{templates, templates ? -1 : m_day, list->indexOfTopLevelItem(selected.first())};
}

void OpenWorkoutDialog::UpdateOpen()
{
    m_open->setEnabled(Selected().has_value());
}

std::optional<TWorkoutPick> OpenWorkoutDialog::Choose(QWidget *parent, double Day)
{
    return Runner()(parent, Day);
}

OpenWorkoutDialog::TRun &OpenWorkoutDialog::Runner()
{
    // Built once on first use and returned by reference, so a test can assign its own function.
    // The pick is read after exec, while the dialog is still in scope.
    static TRun run = [](QWidget *parent, double Day) -> std::optional<TWorkoutPick> {
        OpenWorkoutDialog dialog(Day, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Selected();
    };
    return run;
}

} // namespace korvane::ui
