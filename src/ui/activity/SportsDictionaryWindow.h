// "Physical Activities Dictionary": the shared list of activities with what
// each burns and adds for its default duration; find-as-you-type, filter,
// new, edit, edit a copy and delete.
#pragma once

#include "core/activity/ActivityScreens.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class SportsDictionaryWindow;
}

namespace korvane::ui {

class SportsDictionaryWindow : public QDialog
{
    Q_OBJECT

public:
    /**
     * Opens "SAA.DAT" while the window lives. @p RestingRate (kcal a day)
     * gives the figures; @p Edit is the activity editor (tests put in their own).
     */
    using TEditor = std::function<std::optional<TSport>(const TSport *Editing, QWidget *Parent)>;
    SportsDictionaryWindow(double RestingRate, TEditor Edit = {}, QWidget *parent = nullptr);
    ~SportsDictionaryWindow() override;

    Ui::SportsDictionaryWindow &Form() { return *m_ui; }
    TSportsDictionary &Model() { return m_model; }
    /** The activity selected alone, if any. */
    TSport *SelectedSport() const;

    void NewActivity();
    void EditActivity();
    void EditCopy();
    void DeleteActivity();
    void ShowAll();
    void FindTyped(const QString &Text);
    void Find();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fill();
    void SelectRow(int Row);
    void UpdateCommands();

    std::unique_ptr<Ui::SportsDictionaryWindow> m_ui;
    TSportsDictionary m_model;
    TEditor m_edit;
};

} // namespace korvane::ui
