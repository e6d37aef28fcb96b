// "Personal Records History" and "Add/Edit a Personal Record". Their forms
// are PRHistoryWindow.ui and PREditor.ui; their state and rules are
// TPRHistoryModel and TPREditModel.
#pragma once

#include "core/training/PRHistoryModel.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QTreeWidget;

namespace Ui {
class PRHistoryWindow;
class PREditor;
} // namespace Ui

namespace korvane::ui {

class TMyDate;

class PREditor : public QDialog
{
    Q_OBJECT

public:
    explicit PREditor(const TDrillPR &record, QWidget *parent = nullptr);
    ~PREditor() override;

    /** The record typed, after OK with an exercise chosen. */
    const std::optional<TDrillPR> &Record() const { return m_record; }
    /** The exercise chooser "Step 1. Select Exercise" runs; tests replace it. */
    void SetChooser(std::function<int32_t(QWidget *)> chooser) { m_chooser = std::move(chooser); }

    QPushButton *selectButton() const;
    TMyDate *date() const;
    QComboBox *side() const;
    QLineEdit *weight() const;
    QComboBox *weightUnit() const;
    QLineEdit *reps() const;
    QTimeEdit *time() const;
    QLineEdit *distance() const;
    QComboBox *distUnit() const;
    QLineEdit *notes() const;

    void ChooseExercise();
    void accept() override;

private:
    void Load();
    void Collect();
    void ShowFields();

    std::unique_ptr<Ui::PREditor> m_ui;
    TPREditModel m_model;
    std::optional<TDrillPR> m_record;
    std::function<int32_t(QWidget *)> m_chooser;
};

class PRHistoryWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PRHistoryWindow(QWidget *parent = nullptr);
    ~PRHistoryWindow() override;

    /** The record editor the commands open; tests replace it to answer for the user. */
    using TEditorRun = std::function<std::optional<TDrillPR>(const TDrillPR &record, QWidget *parent)>;
    void SetEditorRun(TEditorRun run) { m_runEditor = std::move(run); }

    QLineEdit *filter() const;
    QTreeWidget *records() const;
    QPushButton *newButton() const;
    QPushButton *editButton() const;
    QPushButton *deleteButton() const;

    void NewRecord();
    void EditRecord();
    void DeleteRecord();
    void done(int result) override;

private:
    int SelectedRow() const;
    void Fill();
    void UpdateButtons();

    std::unique_ptr<Ui::PRHistoryWindow> m_ui;
    TPRHistoryModel m_model;
    TEditorRun m_runEditor;
};

} // namespace korvane::ui
