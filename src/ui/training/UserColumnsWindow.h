// "User Defined Columns Editor": adds, renames and deletes the user's own
// grid columns (up to ten). Its form is UserColumnsWindow.ui; its state and
// rules are TUserColumnsModel.
#pragma once

#include "core/training/ColumnModels.h"

#include <QDialog>

#include <memory>

namespace Ui {
class UserColumnsWindow;
}

namespace korvane::ui {

class UserColumnsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit UserColumnsWindow(QWidget *parent = nullptr);
    ~UserColumnsWindow() override;

    Ui::UserColumnsWindow &Form() const { return *m_ui; }
    const TUserColumnsModel &Model() const { return m_model; }
    void accept() override;

private:
    void FillList(int current);
    void UpdateButtons();
    void AddColumn();
    void EditColumn();
    void DeleteColumn();

    std::unique_ptr<Ui::UserColumnsWindow> m_ui;
    TUserColumnsModel m_model;
};

} // namespace korvane::ui
