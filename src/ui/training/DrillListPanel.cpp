/*
 * Shows a filtered list of exercises from a TDrillListModel that the owning window keeps, with a
 * name filter and seven classification filters. Editing any filter copies all eight fields into
 * the model's Filters (ReadFilters) and rebuilds the tree (Refresh). Refresh refilters the model
 * and selects the previously selected exercise again by DID. A tree row index equals a model row,
 * which is how SelectedDrill and SelectDrill translate between the two. Pick buttons only emit
 * pickRequested; the owning window runs the pick.
 */
#include "DrillListPanel.h"
#include "ui_DrillListPanel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>

namespace korvane::ui {

// Returns a reference into filters for a classification ID. For example, dcMovementType gives
// filters.TOM, and any ID not listed falls back to the name filter.
QString &ClassFilter(TDrillFilters &filters, int32_t CID)
{
    switch (CID) {
    case dcMuscles: return filters.Muscles;
    case dcEquipment: return filters.Equipment;
    case dcMovementType: return filters.TOM;
    case dcUser1: return filters.UD1;
    case dcUser2: return filters.UD2;
    case dcUser3: return filters.UD3;
    case dcUser4: return filters.UD4;
    default: return filters.Name;
    }
}

DrillListPanel::DrillListPanel(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::DrillListPanel>())
{
    m_ui->setupUi(this);
    m_ui->drills->setHeaderLabels({QStringLiteral("Exercise"), QStringLiteral("Target Muscles"),
                                   QStringLiteral("Equipment"), QStringLiteral("Movement Type")});
    m_ui->drills->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui->drills->header()->setStretchLastSection(true);
    m_ui->drills->setColumnWidth(0, 240);
    m_ui->drills->setColumnWidth(1, 170);
    m_ui->drills->setColumnWidth(2, 130);
    m_ui->drills->setMinimumSize(660, 260);

    // Index 0 is the name filter and indexes 1 to 7 are the classification filters. Every text
    // change refilters at once, so the list follows each keystroke.
    for (int i = 0; i < 8; ++i) {
        filter(i)->installEventFilter(this);
        connect(filter(i), &QLineEdit::textChanged, this, [this] {
            ReadFilters();
            Refresh();
        });
    }
    for (int32_t cid : DClassesShown)
        connect(pickButton(cid), &QPushButton::clicked, this, [this, cid] { Q_EMIT pickRequested(cid); });
    // Selection changes are forwarded directly. During Refresh the tree's signals are blocked and
    // the panel emits selectionChanged once itself.
    connect(m_ui->drills, &QTreeWidget::itemSelectionChanged, this, &DrillListPanel::selectionChanged);
    // Activation is forwarded only while exactly one line is selected, so handlers can rely on
    // SelectedDrill.
    connect(m_ui->drills, &QTreeWidget::itemActivated, this, [this] {
        if (SelectedDrill())
            Q_EMIT activated();
    });
    RefreshCaptions();
}

DrillListPanel::~DrillListPanel() = default;

bool DrillListPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Down in any filter field moves focus into a non-empty list and, with no selection, makes the
    // first line current. Returning true keeps the line edit from handling the key. With an empty
    // list the key goes on as usual.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down
        && m_ui->drills->topLevelItemCount() > 0) {
        QTreeWidget *list = m_ui->drills;
        if (list->selectedItems().isEmpty())
            list->setCurrentItem(list->topLevelItem(0));
        list->setFocus(Qt::TabFocusReason);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DrillListPanel::SetModel(TDrillListModel *model)
{
    m_model = model;
    ReadFilters();
    Refresh();
}

void DrillListPanel::ReadFilters()
{
    // Before SetModel there is nowhere to write the filters, so the call does nothing.
    if (!m_model)
        return;
    m_model->Filters.Name = m_ui->nameFilter->text();
    // Filter field i + 1 belongs to DClassesShown[i], so this loop and the field array must follow
    // the same order.
    for (int i = 0; i < 7; ++i)
        ClassFilter(m_model->Filters, DClassesShown[i]) = filter(i + 1)->text();
}

void DrillListPanel::Refresh()
{
    if (!m_model)
        return;
    const TDrill *selected = SelectedDrill();
    // The DID is kept, not the pointer, because the pointer points into the model that Refilter
    // changes. -1 means nothing was selected.
    const int32_t keep = selected ? selected->DID : -1;
    m_model->Refilter();
    QTreeWidget *list = m_ui->drills;
    // Blocks the tree's signals through the clear, the refill and the reselection, so listeners
    // never see the brief empty selection. A single selectionChanged follows at the end.
    const QSignalBlocker block(list);
    list->clear();
    QList<QTreeWidgetItem *> items;
    // Rows are added in model order, which keeps tree index and model row equal.
    for (int row = 0; row < m_model->RowCount(); ++row)
        items << new QTreeWidgetItem(TDrillListModel::ColumnTexts(*m_model->DrillAt(row)));
    list->addTopLevelItems(items);
    if (keep != -1)
        SelectDrill(keep);
    Q_EMIT selectionChanged();
}

void ShowUserClassCaptions(QLabel *const (&labels)[4], QPushButton *const (&picks)[4])
{
    for (int i = 0; i < 4; ++i) {
        // The four user classifications have consecutive IDs starting at dcUser1. Each pick
        // button's accessible name is "Pick " followed by that caption.
        const QString caption = TDrillEditModel::ClassCaption(dcUser1 + i);
        labels[i]->setText(caption);
        picks[i]->setAccessibleName(QStringLiteral("Pick ") + caption);
    }
}

void DrillListPanel::RefreshCaptions()
{
    ShowUserClassCaptions({m_ui->ud1Label, m_ui->ud2Label, m_ui->ud3Label, m_ui->ud4Label},
                          {m_ui->ud1Pick, m_ui->ud2Pick, m_ui->ud3Pick, m_ui->ud4Pick});
}

void DrillListPanel::SetPickButtonsVisible(bool visible)
{
    for (int32_t cid : DClassesShown)
        pickButton(cid)->setVisible(visible);
}

TDrill *DrillListPanel::SelectedDrill() const
{
    const QList<QTreeWidgetItem *> selected = m_ui->drills->selectedItems();
    // Null when no model is set or when the selection is not exactly one line. Otherwise the
    // line's tree index is used as the model row.
    if (!m_model || selected.size() != 1)
        return nullptr;
    return m_model->DrillAt(m_ui->drills->indexOfTopLevelItem(selected.front()));
}

void DrillListPanel::SelectDrill(int32_t DID)
{
    // With no model, or when RowOf gives a negative row, nothing changes and the current selection
    // stays.
    const int row = m_model ? m_model->RowOf(DID) : -1;
    if (QTreeWidgetItem *item = row >= 0 ? m_ui->drills->topLevelItem(row) : nullptr) {
        m_ui->drills->setCurrentItem(item);
        m_ui->drills->scrollToItem(item);
    }
}

void DrillListPanel::SetClassFilter(int32_t CID, const QString &value)
{
    // Sets the filter only when CID is the classification shown at the slot DClassSlot returns.
    // setText fires textChanged, which refilters the list.
    const int slot = DClassSlot(CID);
    if (DClassesShown[slot] == CID)
        filter(slot + 1)->setText(value);
}

QTreeWidget *DrillListPanel::drills() const
{
    return m_ui->drills;
}

QLineEdit *DrillListPanel::filter(int index) const
{
    QLineEdit *fields[] = {m_ui->nameFilter, m_ui->musclesFilter, m_ui->equipmentFilter, m_ui->tomFilter,
                           m_ui->ud1Filter,  m_ui->ud2Filter,     m_ui->ud3Filter,       m_ui->ud4Filter};
    return fields[index];
}

QPushButton *DrillListPanel::pickButton(int32_t CID) const
{
    QPushButton *const buttons[] = {m_ui->musclesPick, m_ui->equipmentPick, m_ui->tomPick, m_ui->ud1Pick,
                                    m_ui->ud2Pick,     m_ui->ud3Pick,       m_ui->ud4Pick};
    return buttons[DClassSlot(CID)];
}

} // namespace korvane::ui
