// "Hide/Show Columns": moves the columns of a layout between the visible
// and the hidden list. Its form is HideShowColumnsWindow.ui; its state is
// THideShowModel, a working copy of the layout.
#pragma once

#include "core/training/ColumnModels.h"

#include <QDialog>

#include <memory>

class QListWidget;

namespace Ui {
class HideShowColumnsWindow;
}

namespace korvane::ui {

class HideShowColumnsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit HideShowColumnsWindow(const TColMap &Layout, QWidget *parent = nullptr);
    ~HideShowColumnsWindow() override;

    Ui::HideShowColumnsWindow &Form() const { return *m_ui; }
    /** The working copy: what OK gives back. */
    const TColMap &Layout() const { return m_model.Layout; }

private:
    void FillLists();
    void UpdateButtons();
    static QList<int> SelectedRows(const QListWidget *List);

    std::unique_ptr<Ui::HideShowColumnsWindow> m_ui;
    THideShowModel m_model;
};

} // namespace korvane::ui
