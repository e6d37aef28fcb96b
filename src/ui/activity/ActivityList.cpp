/*
 * Shared helpers for the activity lists: column sizing, filling a QTreeWidget with a chooser's
 * shown activities and their MET values to two decimals, and selecting a row by position. Rows are
 * filled in the order of Chooser.Shown(), so a row's index is its position there, which callers
 * use to map the current item back through the chooser.
 */
#include "ActivityList.h"

#include "core/activity/ActivityChooser.h"
#include "core/activity/SportsDB.h"
#include "core/app/StringUtils.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace korvane::ui {

void SetUpActivityList(QTreeWidget *List)
{
    List->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Every column after the name fits its contents.
    for (int c = 1; c < List->columnCount(); ++c)
        List->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
}

void FillActivityList(QTreeWidget *List, const TActivityChooser &Chooser, bool ShownNames)
{
    // Clearing deletes the previous items, so pointers to them must not be kept across a refill.
    List->clear();
    QList<QTreeWidgetItem *> items;
    for (const TSport *s : Chooser.Shown()) {
        auto *item = new QTreeWidgetItem(
            {ShownNames ? TActivityChooser::ShownName(*s) : s->Activity, FormatUserNumber(s->METValue, 2)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    // Added in one call after building them all, rather than one insertion per activity.
    List->addTopLevelItems(items);
}

bool SelectActivityRow(QTreeWidget *List, int Row)
{
    // A negative or past-the-end row gives no item, so nothing is selected.
    QTreeWidgetItem *item = List->topLevelItem(Row);
    if (!item)
        return false;
    List->setCurrentItem(item);
    List->scrollToItem(item);
    return true;
}

} // namespace korvane::ui
