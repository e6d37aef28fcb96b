/*
 * Shows a TProposal as a table with one row per proposal line, in the same order, and keeps each
 * line's Accepted flag in step with the checkbox of its exercise cell. Fill builds the rows with
 * signals blocked. After that, every check change reaches the itemChanged handler, which writes it
 * back into m_proposal: a click, Accept all or Refuse all, or Space through the event filter.
 * m_proposal is therefore the only state the dialog keeps, and Proposal() reads it.
 */
#include "NextWorkoutDialog.h"
#include "ui_NextWorkoutDialog.h"

#include "core/app/StringUtils.h"
#include "core/training/TrainOpt.h"
#include "ui/app/HelpWindow.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 95; // workout templates

// Column order of the table; ColumnCount follows the last column and gives the table its width.
enum Column { colExercise, colLast, colProposed, colReps, colWhy, ColumnCount };

// Falls back to the bare ID when FindDrill finds no exercise, so 42 would show as "(exercise 42)".
QString ExerciseName(int32_t DrillID)
{
    const TDrill *drill = FindDrill(DrillID);
    return drill ? DrillDisplayName(*drill) : QStringLiteral("(exercise %1)").arg(DrillID);
}

} // namespace

NextWorkoutDialog::NextWorkoutDialog(TProposal Proposal, const QString &Source, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::NextWorkoutDialog>()),
      m_proposal(std::move(Proposal))
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    m_ui->heading->setText(
        QStringLiteral("The next workout from %1. Accepted lines take the proposed load; refused lines stay as they "
                       "were.")
            .arg(Source));
    m_ui->buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Start the Workout"));
    m_ui->buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    m_ui->proposals->setColumnCount(ColumnCount);
    m_ui->proposals->setHorizontalHeaderLabels({QStringLiteral("Accept / Exercise"), QStringLiteral("Last Time"),
                                                QStringLiteral("Proposed"), QStringLiteral("Reps"),
                                                QStringLiteral("Why")});
    m_ui->proposals->verticalHeader()->hide();
    m_ui->proposals->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_ui->proposals->horizontalHeader()->setSectionResizeMode(colWhy, QHeaderView::Stretch);
    // Takes the label text without its mnemonic ampersand and keeps its first two space-separated
    // words; for example "&Proposed loads below" would give "Proposed loads".
    m_ui->proposals->setAccessibleName(m_ui->tableLabel->text().remove(u'&').section(u' ', 0, 1));
    Fill();

    // Rows match m_proposal.Lines by index, so a check change in the exercise column sets that
    // line's Accepted. The row bound skips any row past the proposal, and changes made inside Fill
    // are blocked and never arrive here.
    connect(m_ui->proposals, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == colExercise && item->row() < int(m_proposal.Lines.size()))
            m_proposal.Lines[size_t(item->row())].Accepted = item->checkState() == Qt::Checked;
    });
    connect(m_ui->acceptAll, &QPushButton::clicked, this, [this] { SetAll(true); });
    connect(m_ui->refuseAll, &QPushButton::clicked, this, [this] { SetAll(false); });
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &NextWorkoutDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    // Lets eventFilter see key presses on the table before the table's own key handling does.
    m_ui->proposals->installEventFilter(this);
    m_ui->proposals->setFocus();
    // Starting on the first exercise cell lets Space toggle it without a click; an empty proposal
    // leaves no current cell.
    if (m_ui->proposals->rowCount() > 0)
        m_ui->proposals->setCurrentCell(0, colExercise);
}

NextWorkoutDialog::~NextWorkoutDialog() = default;

QTableWidget *NextWorkoutDialog::proposals() const
{
    return m_ui->proposals;
}

void NextWorkoutDialog::Fill()
{
    // Blocks itemChanged while items are created, so setting the initial check states does not
    // write back into m_proposal.
    const QSignalBlocker block(m_ui->proposals);
    m_ui->proposals->setRowCount(int(m_proposal.Lines.size()));
    for (int r = 0; r < int(m_proposal.Lines.size()); ++r) {
        const TProposalLine &p = m_proposal.Lines[size_t(r)];
        auto *name = new QTableWidgetItem(ExerciseName(p.DrillID));
        // A line with no progression step gets no checkbox, so neither a click, SetAll nor Space
        // can change its Accepted flag.
        if (p.Step == psNone) {
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        } else {
            name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            name->setCheckState(p.Accepted ? Qt::Checked : Qt::Unchecked);
        }
        m_ui->proposals->setItem(r, colExercise, name);
        m_ui->proposals->setItem(r, colLast, new QTableWidgetItem(p.Before.isEmpty() ? QStringLiteral("-") : p.Before));
        // A negative NewWeight means no load is proposed and shows as "-"; otherwise the cell
        // holds the weight, its unit text and the step text in parentheses.
        const QString proposed =
            p.NewWeight < 0 ? QStringLiteral("-")
                            : QStringLiteral("%1 %2 (%3)")
                                  .arg(FormatUserNumber(p.NewWeight, 3), WeightUnitText(p.Unit), StepText(p.Step));
        m_ui->proposals->setItem(r, colProposed, new QTableWidgetItem(proposed));
        // The repetitions the line will ask for: the target given with the load, else its own.
        const TDrillSet *line = m_proposal.Base.SetAt(p.Line);
        // SetAt may return null, and the reps cell is then left empty.
        const QString reps = p.Reps > 0 ? QString::number(p.Reps) : line ? line->WReps : QString();
        m_ui->proposals->setItem(r, colReps, new QTableWidgetItem(reps));
        m_ui->proposals->setItem(r, colWhy, new QTableWidgetItem(p.Reason));
    }
}

void NextWorkoutDialog::SetAll(bool Accepted)
{
    for (int r = 0; r < m_ui->proposals->rowCount(); ++r) {
        QTableWidgetItem *item = m_ui->proposals->item(r, colExercise);
        // Rows without a checkbox are skipped; each change made here emits itemChanged, which
        // updates m_proposal.
        if (item->flags() & Qt::ItemIsUserCheckable)
            item->setCheckState(Accepted ? Qt::Checked : Qt::Unchecked);
    }
}

bool NextWorkoutDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->proposals && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        const int row = m_ui->proposals->currentRow();
        QTableWidgetItem *item = row >= 0 ? m_ui->proposals->item(row, colExercise) : nullptr;
        if (item && (item->flags() & Qt::ItemIsUserCheckable))
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        // Space is consumed even on a row without a checkbox, so the table never handles Space
        // itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void NextWorkoutDialog::accept()
{
    QDialog::accept();
}

} // namespace korvane::ui
