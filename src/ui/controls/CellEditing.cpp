#include "CellEditing.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>

namespace korvane::ui {

namespace {
/** Reads the protected editing state of any view (through a member pointer, as a subclass may). */
struct ViewState : QAbstractItemView
{
    static bool Editing(const QAbstractItemView *View)
    {
        return (View->*(&ViewState::state))() == EditingState;
    }
};

void CommitTypedCell(QAbstractItemView *View)
{
    // Only a cell being typed in puts the view in its editing state; editors
    // kept open for good and widgets placed in cells do not.
    if (!ViewState::Editing(View))
        return;
    QWidget *editor = View->indexWidget(View->currentIndex());
    if (!editor)
        return;
    // The view's own slots, as the delegate calls them when the cell is left.
    QMetaObject::invokeMethod(View, "commitData", Qt::DirectConnection, Q_ARG(QWidget *, editor));
    QMetaObject::invokeMethod(View, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget *, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}
} // namespace

void CommitTypedCells(QWidget *Window)
{
    if (auto *view = qobject_cast<QAbstractItemView *>(Window))
        CommitTypedCell(view);
    for (QAbstractItemView *view : Window->findChildren<QAbstractItemView *>())
        CommitTypedCell(view);
}

} // namespace korvane::ui
