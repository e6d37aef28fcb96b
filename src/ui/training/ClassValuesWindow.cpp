/*
 * Edits one classification's list of values while building a result text from the values the user
 * picks. The model holds the values, the name and the result. FillList rebuilds the list widget
 * from the model after each structural change. m_selectedValues remembers the picked values, so
 * SelectionChanged sends the model only the differences as Select and Deselect calls. m_filling
 * and the signal blockers keep rebuilds from being taken as user edits. OK saves through the model
 * and keeps the window open when saving reports a problem.
 */
#include "ClassValuesWindow.h"
#include "ui_ClassValuesWindow.h"

#include "core/app/ErrorText.h"
#include "core/storage/VarConsts.h"
#include "ui/controls/CellEditing.h"
#include "ui/controls/Prompter.h"

#include <QPushButton>

#include <algorithm>

namespace korvane::ui {

ClassValuesWindow::ClassValuesWindow(int32_t CID, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::ClassValuesWindow>()),
      m_model(CID)
{
    m_ui->setupUi(this);
    m_ui->name->setText(m_model.Name);
    m_ui->name->setReadOnly(!m_model.NameEditable());
    m_ui->items->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts only from the edit key or the New and Edit buttons, so clicking to pick
    // values never opens an editor.
    m_ui->items->setEditTriggers(QAbstractItemView::EditKeyPressed);
    FillList({});

    connect(m_ui->name, &QLineEdit::editingFinished, this, [this] {
        m_model.Name = m_ui->name->text();
        const QString message = m_model.CheckName();
        // A bad name only warns and returns the focus; the typed name stays in the model and is
        // checked again by Save in accept.
        if (!message.isEmpty()) {
            Prompts().Warning(this, message);
            m_ui->name->setFocus();
        }
    });
    connect(m_ui->items, &QListWidget::itemSelectionChanged, this, &ClassValuesWindow::SelectionChanged);
    connect(m_ui->items, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_filling)
            return;
        const int row = m_ui->items->row(item);
        // A rejected rename puts the model's value back, with signals blocked so that this reset
        // does not re-enter the handler.
        if (!m_model.Rename(row, item->text())) {
            const QSignalBlocker block(m_ui->items);
            item->setText(m_model.Values.value(row));
        }
        m_ui->result->setText(m_model.Result);
    });
    connect(m_ui->newButton, &QPushButton::clicked, this, [this] {
        // AddValue returns the new value's row; that row is selected and opened for editing
        // straight away.
        const int row = m_model.AddValue();
        FillList({row});
        m_ui->items->editItem(m_ui->items->item(row));
    });
    connect(m_ui->editButton, &QPushButton::clicked, this, [this] {
        const QList<int> rows = SelectedRows();
        // Editing works only with exactly one row selected, matching the Edit button's enabled
        // state.
        if (rows.size() == 1)
            m_ui->items->editItem(m_ui->items->item(rows.front()));
    });
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &ClassValuesWindow::DeleteValues);
    // Up and Down return the rows where the moved values now sit, so the same values stay selected
    // after the rebuild.
    connect(m_ui->upButton, &QPushButton::clicked, this, [this] { FillList(m_model.Up(SelectedRows())); });
    connect(m_ui->downButton, &QPushButton::clicked, this, [this] { FillList(m_model.Down(SelectedRows())); });
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &ClassValuesWindow::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_ui->buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    UpdateButtons();
}

ClassValuesWindow::~ClassValuesWindow() = default;

std::optional<QString> ClassValuesWindow::Pick(int32_t CID, QWidget *parent)
{
    ClassValuesWindow window(CID, parent);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.Result();
}

QLineEdit *ClassValuesWindow::name() const
{
    return m_ui->name;
}
QListWidget *ClassValuesWindow::items() const
{
    return m_ui->items;
}
QLineEdit *ClassValuesWindow::result() const
{
    return m_ui->result;
}
QPushButton *ClassValuesWindow::newButton() const
{
    return m_ui->newButton;
}
QPushButton *ClassValuesWindow::editButton() const
{
    return m_ui->editButton;
}
QPushButton *ClassValuesWindow::deleteButton() const
{
    return m_ui->deleteButton;
}
QPushButton *ClassValuesWindow::upButton() const
{
    return m_ui->upButton;
}
QPushButton *ClassValuesWindow::downButton() const
{
    return m_ui->downButton;
}

QList<int> ClassValuesWindow::SelectedRows() const
{
    QList<int> rows;
    for (const QListWidgetItem *item : m_ui->items->selectedItems())
        rows << m_ui->items->row(item);
    // Rows come back in list order whatever order they were picked in; for example, picking row 4
    // and then row 1 gives [1, 4].
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ClassValuesWindow::FillList(const QList<int> &selected)
{
    m_filling = true;
    {
        const QSignalBlocker block(m_ui->items);
        m_ui->items->clear();
        for (const QString &value : m_model.Values) {
            auto *item = new QListWidgetItem(value, m_ui->items);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        for (int row : selected) {
            if (QListWidgetItem *item = m_ui->items->item(row))
                item->setSelected(true);
        }
        if (!selected.isEmpty())
            m_ui->items->setCurrentRow(selected.front(), QItemSelectionModel::NoUpdate);
    }
    m_filling = false;
    // Reordering keeps the picked values; only a new pick or an unpick changes the result.
    m_selectedValues.clear();
    for (int row : selected)
        m_selectedValues << m_model.Values.value(row);
    m_ui->result->setText(m_model.Result);
    UpdateButtons();
}

void ClassValuesWindow::SelectionChanged()
{
    if (m_filling)
        return;
    QStringList now;
    for (int row : SelectedRows())
        now << m_model.Values.value(row);
    // Values are compared by text. For example, going from picked {A, B} to {B, C} deselects A,
    // selects C and leaves B alone.
    for (const QString &value : m_selectedValues)
        if (!now.contains(value))
            m_model.Deselect(value);
    for (const QString &value : now)
        if (!m_selectedValues.contains(value))
            m_model.Select(value);
    m_selectedValues = now;
    m_ui->result->setText(m_model.Result);
    UpdateButtons();
}

void ClassValuesWindow::UpdateButtons()
{
    const int count = int(SelectedRows().size());
    m_ui->editButton->setEnabled(count == 1);
    m_ui->deleteButton->setEnabled(count > 0);
    m_ui->upButton->setEnabled(count > 0);
    m_ui->downButton->setEnabled(count > 0);
}

void ClassValuesWindow::DeleteValues()
{
    const QList<int> rows = SelectedRows();
    // The confirmation is asked only when something is selected, and declining it leaves the
    // values untouched.
    if (rows.isEmpty() || !Prompts().Confirm(this, m_model.DeleteQuestion(rows)))
        return;
    m_model.Delete(rows);
    // After a delete nothing is selected, and the picked list is reset without Deselect calls.
    FillList({});
}

void ClassValuesWindow::accept()
{
    // Cell text still being typed is committed first, so an open rename reaches the model before
    // saving.
    CommitTypedCells(this);
    m_model.Name = m_ui->name->text();
    try {
        const QString message = m_model.Save();
        // A returned message keeps the window open with the focus on the name, and nothing is
        // closed.
        if (!message.isEmpty()) {
            Prompts().Warning(this, message);
            m_ui->name->setFocus();
            return;
        }
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The classification could not be saved."), error));
        return;
    }
    QDialog::accept();
}

} // namespace korvane::ui
