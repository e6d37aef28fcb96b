/*
 * Lists training phases in a table and lets the user pick one, returning its start and end days.
 * ShowPhaseRows and PhaseSwatch fill a phase table and draw colour squares, and both phase dialogs
 * use them. The dialog keeps a phases model whose sorting and selection drive every redraw through
 * Show. The static SelectPhase runs the dialog modally and reads the selection after it closes.
 */
#include "PhaseSelector.h"

#include "ui_PhaseSelector.h"

#include "core/app/DateTimeText.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

namespace korvane::ui {

QIcon PhaseSwatch(int32_t Color)
{
    const std::optional<uint32_t> rgb = PhaseColorRgb(Color);
    // A colour with no RGB value gets a null icon, so its cell shows no swatch.
    if (!rgb)
        return {};
    QPixmap square(14, 14);
    square.fill(QColor::fromRgb(QRgb(*rgb)));
    QPainter p(&square);
    p.setPen(Qt::black);
    // With the default one-pixel pen, a 13×13 rectangle at the origin outlines the outermost
    // pixels of the 14×14 square.
    p.drawRect(0, 0, 13, 13);
    return QIcon(square);
}

void ShowPhaseRows(QTableWidget *Grid, const QList<TPhaseStat> &Phases, bool Colours)
{
    QStringList headers = {QStringLiteral("Name and Objective"), QStringLiteral("Start Date"),
                           QStringLiteral("End Date")};
    if (Colours)
        headers << QStringLiteral("Col");
    // Columns and rows are reset on each call, so the same grid can be refilled after a sort.
    Grid->setColumnCount(int(headers.size()));
    Grid->setHorizontalHeaderLabels(headers);
    Grid->setRowCount(int(Phases.size()));
    for (int r = 0; r < Phases.size(); ++r) {
        const TPhaseStat &p = Phases[r];
        Grid->setItem(r, 0, new QTableWidgetItem(p.PhaseName));
        Grid->setItem(r, 1, new QTableWidgetItem(FormatDateShort(p.StartDate)));
        Grid->setItem(r, 2, new QTableWidgetItem(FormatDateShort(p.EndDate)));
        if (Colours) {
            // The swatch cell has no text; the colour's name is only in its tooltip.
            auto *swatch = new QTableWidgetItem(PhaseSwatch(p.PhaseColor), QString());
            swatch->setToolTip(PhaseColorName(p.PhaseColor));
            Grid->setItem(r, 3, swatch);
        }
    }
    QHeaderView *h = Grid->horizontalHeader();
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < Grid->columnCount(); ++c)
        h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    Grid->verticalHeader()->hide();
}

PhaseSelector::PhaseSelector(QList<TPhaseStat> Phases, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::PhaseSelector>()),
      m_model(std::move(Phases))
{
    m_ui->setupUi(this);
    connect(m_ui->sortUpButton, &QPushButton::clicked, this, [this] {
        m_model.SortNewestFirst(true);
        Show();
    });
    connect(m_ui->sortDownButton, &QPushButton::clicked, this, [this] {
        m_model.SortNewestFirst(false);
        Show();
    });
    connect(m_ui->phaseGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { m_model.Select(row); });
    connect(m_ui->phaseGrid, &QTableWidget::cellDoubleClicked, this, &PhaseSelector::accept);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &PhaseSelector::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &PhaseSelector::reject);
    Show();
}

PhaseSelector::~PhaseSelector() = default;

void PhaseSelector::Show()
{
    // The grid's signals are blocked while it is rebuilt, so the passing current cells are not
    // sent to the model. setCurrentCell then shows the model's own selection.
    const QSignalBlocker block(m_ui->phaseGrid);
    ShowPhaseRows(m_ui->phaseGrid, m_model.Phases(), false);
    m_ui->phaseGrid->setCurrentCell(m_model.Current(), 0);
    // OK can be used only while a phase is selected.
    m_ui->buttons->button(QDialogButtonBox::Ok)->setEnabled(m_model.Current() >= 0);
}

std::pair<double, double> PhaseSelector::Selected() const
{
    const int i = m_model.Current();
    if (i < 0)
        return {-1, -1};
    return {m_model.Phases()[i].StartDate, m_model.Phases()[i].EndDate};
}

std::pair<double, double> PhaseSelector::SelectPhase(QWidget *parent, QList<TPhaseStat> Phases)
{
    PhaseSelector selector(std::move(Phases), parent);
    // Cancelling returns (-1, -1), the same as having no selection.
    if (selector.exec() != QDialog::Accepted)
        return {-1, -1};
    return selector.Selected();
}

std::pair<double, double> SelectPhase(QWidget *parent)
{
    return PhaseSelector::SelectPhase(parent, CopyPhases());
}

} // namespace korvane::ui
