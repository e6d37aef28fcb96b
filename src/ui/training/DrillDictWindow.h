// The "Dictionary of Exercises": the filtered list of exercises with the
// commands that add, edit, copy and delete them. Its form is
// DrillDictWindow.ui; its state and rules are TDrillDictModel.
#pragma once

#include "core/training/DrillDictModel.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace Ui {
class DrillDictWindow;
}

namespace korvane::ui {

class DrillListPanel;

class DrillDictWindow : public QDialog
{
    Q_OBJECT

public:
    /** Opens the dictionary file (closed again with the window) and sorts the exercises. */
    explicit DrillDictWindow(QWidget *parent = nullptr);
    ~DrillDictWindow() override;

    DrillListPanel *list() const;
    QPushButton *newButton() const;
    QPushButton *editButton() const;
    QPushButton *copyButton() const;
    QPushButton *deleteButton() const;

    /** The editor the commands open; tests replace it to answer for the user. */
    using TEditorRun = std::function<std::optional<TDrill>(const TDrill &drill, QWidget *parent)>;
    void SetEditorRun(TEditorRun run) { m_runEditor = std::move(run); }

    void NewDrill();
    void EditDrill();
    void CopyDrill();
    void DeleteDrill();

private:
    void UpdateButtons();

    std::unique_ptr<Ui::DrillDictWindow> m_ui;
    TDrillDictModel m_model;
    TEditorRun m_runEditor;
    bool m_openedFile = false;
};

} // namespace korvane::ui
