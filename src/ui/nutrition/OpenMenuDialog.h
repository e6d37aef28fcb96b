// The open menu dialog: the names of all menus in list order with the notes
// of the selected one; "Open" or a double click opens it.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class OpenMenuDialog;
}

namespace korvane::ui {

class OpenMenuDialog : public QDialog
{
    Q_OBJECT

public:
    /** Lists the menu list; the first menu is selected. */
    explicit OpenMenuDialog(QWidget *parent = nullptr);
    ~OpenMenuDialog() override;

    /** The position of the chosen menu in the menu list, or -1. */
    int chosenMenu() const;
    void setChosenMenu(int Index);

    void accept() override;

private:
    void ShowNotes();

    std::unique_ptr<Ui::OpenMenuDialog> m_ui;
};

} // namespace korvane::ui
