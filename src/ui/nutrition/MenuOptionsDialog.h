// The notes and composition dialog of a log or menu: the menu's name (a
// log's date, not editable), the notes, the dietary composition and its pie.
#pragma once

#include "core/nutrition/MenuOptionsModel.h"

#include <QDialog>

#include <memory>

namespace Ui {
class MenuOptionsDialog;
}

namespace korvane::ui {

class MenuOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    /** Edits the name and notes of @p Log; OK writes them into it. */
    explicit MenuOptionsDialog(TDaysMeals &Log, QWidget *parent = nullptr);
    ~MenuOptionsDialog() override;

    /** Checks the name, then writes the name and notes. */
    void accept() override;

private:
    std::unique_ptr<Ui::MenuOptionsDialog> m_ui;
    TDaysMeals &m_log;
    TMenuOptionsModel m_model;
};

} // namespace korvane::ui
