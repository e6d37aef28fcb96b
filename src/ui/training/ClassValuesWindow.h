// The classification values editor ("Selector"): picks values of one
// classification into a result text, and edits, orders and renames the
// classification. Its form is ClassValuesWindow.ui; its state and rules are
// TClassValuesModel.
#pragma once

#include "core/training/ClassValuesModel.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace Ui {
class ClassValuesWindow;
}

namespace korvane::ui {

class ClassValuesWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ClassValuesWindow(int32_t CID, QWidget *parent = nullptr);
    ~ClassValuesWindow() override;

    /** Opens the editor on classification @p CID; the result text after OK, nothing after Cancel. */
    static std::optional<QString> Pick(int32_t CID, QWidget *parent);

    QString Result() const { return m_model.Result; }
    const TClassValuesModel &Model() const { return m_model; }

    QLineEdit *name() const;
    QListWidget *items() const;
    QLineEdit *result() const;
    QPushButton *newButton() const;
    QPushButton *editButton() const;
    QPushButton *deleteButton() const;
    QPushButton *upButton() const;
    QPushButton *downButton() const;

    void accept() override;

private:
    QList<int> SelectedRows() const;
    void FillList(const QList<int> &selected);
    void SelectionChanged();
    void UpdateButtons();
    void DeleteValues();

    std::unique_ptr<Ui::ClassValuesWindow> m_ui;
    TClassValuesModel m_model;
    QStringList m_selectedValues;
    bool m_filling = false;
};

} // namespace korvane::ui
