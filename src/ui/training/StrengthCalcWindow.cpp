/*
 * Builds two dialogs. StrengthCalcWindow passes a weight lifted to failure and a rep count to
 * CalculateStrength, and fills a three-column table with the rows it returns, warning when it adds
 * a message. PrilepinWindow shows PrilepinHeader and PrilepinRows in a non-modal window; ShowTable
 * keeps at most one open through a static QPointer, and the window deletes itself on close.
 */
#include "StrengthCalcWindow.h"
#include "ui_PrilepinWindow.h"
#include "ui_StrengthCalcWindow.h"

#include "core/training/PRHistoryModel.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"
#include "ui/controls/UnitEditFields.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace korvane::ui {

namespace {
constexpr int CalcHelpTopic = 68;
/** The heaviest weight lifted to failure the calculator takes, in kilograms. */
constexpr double MaxLiftedWeight = 1000;

/** The table's corner button selects every cell; it gets a name like any other button. */
void NameCornerButton(QTableWidget *table)
{
    // Every button child of the table gets the name; the corner button is the one this is meant
    // for.
    for (QAbstractButton *button : table->findChildren<QAbstractButton *>())
        button->setAccessibleName(QStringLiteral("Select all"));
}

constexpr int PrilepinHelpTopic = 100;
} // namespace

StrengthCalcWindow::StrengthCalcWindow(QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::StrengthCalcWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, CalcHelpTopic);
    m_ui->weight->lineEdit()->setAccessibleName(m_ui->weightLabel->text());
    // Caps the weight edit at MaxLiftedWeight kilograms.
    m_ui->weight->Core().MaxWeight = MaxLiftedWeight;
    // An empty first item makes each index equal its rep count: "5" sits at index 5, and index 0
    // means no reps chosen. Calculate relies on this by passing currentIndex as reps.
    m_ui->reps->addItem(QString());
    for (int r = 1; r <= MaxRepMaxReps; ++r)
        m_ui->reps->addItem(QString::number(r));
    m_ui->profile->setColumnCount(3);
    m_ui->profile->setHorizontalHeaderLabels(
        {QStringLiteral("Weight"), QStringLiteral("Reps to failure"), QStringLiteral("%1RM")});
    m_ui->profile->verticalHeader()->hide();
    m_ui->profile->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_ui->profile->setMinimumSize(420, 300);
    NameCornerButton(m_ui->profile);
    // Fills the table before any input, with whatever CalculateStrength gives for no weight and no
    // reps.
    Fill(-1, 0);

    connect(m_ui->calculateButton, &QPushButton::clicked, this, &StrengthCalcWindow::Calculate);
    auto *prilepin = m_ui->buttons->addButton(QStringLiteral("Prilepin's Table..."), QDialogButtonBox::ActionRole);
    prilepin->setAutoDefault(false);
    connect(prilepin, &QPushButton::clicked, this, [this] { PrilepinWindow::ShowTable(this); });
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(CalcHelpTopic); });
    m_ui->calculateButton->setDefault(true);
}

StrengthCalcWindow::~StrengthCalcWindow() = default;

TWeightEdit *StrengthCalcWindow::weight() const
{
    return m_ui->weight;
}
QComboBox *StrengthCalcWindow::reps() const
{
    return m_ui->reps;
}
QTableWidget *StrengthCalcWindow::profile() const
{
    return m_ui->profile;
}

void StrengthCalcWindow::Calculate()
{
    Fill(m_ui->weight->Weight(), m_ui->reps->currentIndex());
}

void StrengthCalcWindow::Fill(double weightKg, int reps)
{
    const TStrengthCalc calc = CalculateStrength(weightKg, reps);
    // setRowCount drops surplus rows; setItem replaces each cell, and the table takes ownership of
    // the new item.
    m_ui->profile->setRowCount(int(calc.Rows.size()));
    for (int r = 0; r < int(calc.Rows.size()); ++r) {
        const TStrengthRow &row = calc.Rows[size_t(r)];
        const QString texts[] = {row.WeightText, row.RepsText, row.PercentText};
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignCenter);
            m_ui->profile->setItem(r, c, item);
        }
    }
    // The warning comes after the rows are filled, so the table still shows the result; focus goes
    // to the reps.
    if (!calc.Warning.isEmpty()) {
        Prompts().Warning(this, calc.Warning);
        m_ui->reps->setFocus();
    }
}

// ---------------------------------------------------------------------------

PrilepinWindow::PrilepinWindow(QWidget *parent) : QDialog(parent)
{
    // The generated form is local; setupUi parents its widgets to this dialog, so only the table
    // pointer is kept.
    Ui::PrilepinWindow form;
    form.setupUi(this);
    SetHelpTopic(this, PrilepinHelpTopic);
    m_table = form.table;
    const QStringList header = PrilepinHeader();
    const QList<QStringList> rows = PrilepinRows();
    m_table->setColumnCount(int(header.size()));
    m_table->setHorizontalHeaderLabels(header);
    m_table->setRowCount(int(rows.size()));
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int r = 0; r < rows.size(); ++r) {
        // Each row fills only as many cells as it has, up to the header's column count.
        for (int c = 0; c < rows[r].size(); ++c) {
            auto *item = new QTableWidgetItem(rows[r][c]);
            item->setTextAlignment(Qt::AlignCenter);
            m_table->setItem(r, c, item);
        }
    }
    m_table->setMinimumSize(520, 150);
    NameCornerButton(m_table);
    // close rather than reject, so WA_DeleteOnClose deletes the window and ShowTable's pointer
    // becomes null.
    connect(form.buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(form.buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(PrilepinHelpTopic); });
}

PrilepinWindow::~PrilepinWindow() = default;

PrilepinWindow *PrilepinWindow::ShowTable(QWidget *parent)
{
    // The QPointer turns null when the window is deleted, so the next call builds a new one; the
    // first caller's widget stays the parent.
    static QPointer<PrilepinWindow> open;
    if (!open) {
        open = new PrilepinWindow(parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
        open->setModal(false);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

QTableWidget *PrilepinWindow::table() const
{
    return m_table;
}

} // namespace korvane::ui
