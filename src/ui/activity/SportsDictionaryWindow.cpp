/*
 * Lists and edits the shared activity dictionary through m_model, and the list is rebuilt in full
 * by Fill after every change. Each command works on the one selected row, asks m_edit for the new
 * or changed activity, changes the model, refills the list and then reselects the affected entry
 * by looking up its row. Find-as-you-type only moves the selection, while Find also filters the
 * model's list. Letters typed anywhere else in the window are redirected into the find box through
 * the event filter.
 */
#include "SportsDictionaryWindow.h"

#include "ui_SportsDictionaryWindow.h"

#include "ActivityEditorDialog.h"
#include "ActivityList.h"

#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 81;

} // namespace

SportsDictionaryWindow::SportsDictionaryWindow(double RestingRate, TEditor Edit, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::SportsDictionaryWindow>()),
      m_model(RestingRate),
      m_edit(std::move(Edit))
{
    // With no editor given, the standard activity editor is used; it reads the model's resting
    // rate when it is called, not when the window is built.
    if (!m_edit) {
        m_edit = [this](const TSport *editing, QWidget *parentWidget) {
            return ActivityEditorDialog::Edit(editing, m_model.RestingRate(), parentWidget);
        };
    }
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    SetHelpTopic(this, HelpTopic);

    SetUpActivityList(m_ui->list);

    // The buttons take their actions' text and enabled state, so UpdateCommands only has to toggle
    // the actions.
    m_ui->newButton->setDefaultAction(m_ui->actionNew);
    m_ui->editButton->setDefaultAction(m_ui->actionEdit);
    m_ui->copyButton->setDefaultAction(m_ui->actionCopy);
    m_ui->deleteButton->setDefaultAction(m_ui->actionDelete);
    m_ui->showAllButton->setDefaultAction(m_ui->actionShowAll);
    // The command column is as wide as its widest button; the list takes the rest.
    int commandWidth = 0;
    for (QToolButton *b : {m_ui->newButton, m_ui->editButton, m_ui->copyButton, m_ui->deleteButton}) {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Each width is the button's hint plus 16 pixels of margin. For example, hints of 60 and
        // 72 give 88 for all four buttons.
        commandWidth = std::max(commandWidth, b->sizeHint().width() + 16);
    }
    for (QToolButton *b : {m_ui->newButton, m_ui->editButton, m_ui->copyButton, m_ui->deleteButton})
        b->setFixedWidth(commandWidth);
    m_ui->listLayout->setStretch(0, 1);
    m_ui->list->addActions(
        {m_ui->actionNew, m_ui->actionEdit, m_ui->actionCopy, m_ui->actionDelete, m_ui->actionShowAll});
    // New and Show All stay available from anywhere in the window, since neither needs a selected
    // row.
    for (QAction *a : {m_ui->actionNew, m_ui->actionShowAll})
        a->setShortcutContext(Qt::WindowShortcut);

    connect(m_ui->actionNew, &QAction::triggered, this, &SportsDictionaryWindow::NewActivity);
    connect(m_ui->actionEdit, &QAction::triggered, this, &SportsDictionaryWindow::EditActivity);
    connect(m_ui->actionCopy, &QAction::triggered, this, &SportsDictionaryWindow::EditCopy);
    connect(m_ui->actionDelete, &QAction::triggered, this, &SportsDictionaryWindow::DeleteActivity);
    connect(m_ui->actionShowAll, &QAction::triggered, this, &SportsDictionaryWindow::ShowAll);
    connect(m_ui->findButton, &QPushButton::clicked, this, &SportsDictionaryWindow::Find);
    connect(m_ui->findEdit, &QLineEdit::returnPressed, this, &SportsDictionaryWindow::Find);
    connect(m_ui->list, &QTreeWidget::itemSelectionChanged, this, &SportsDictionaryWindow::UpdateCommands);
    connect(m_ui->list, &QTreeWidget::itemDoubleClicked, this, &SportsDictionaryWindow::EditActivity);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    // A letter typed anywhere in the screen but the find box starts a search.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w != m_ui->findEdit && w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
    }
    // With autoDefault off, Return in the find box reaches returnPressed and Find instead of
    // pressing a dialog-box button.
    for (QAbstractButton *b : m_ui->buttons->buttons()) {
        if (auto *push = qobject_cast<QPushButton *>(b))
            push->setAutoDefault(false);
    }

    // The prompt is selected so the first letter typed replaces it. It is set before the
    // textEdited connection, and setText does not emit textEdited in any case.
    m_ui->findEdit->setText(QStringLiteral("Type here the Activity I look for"));
    m_ui->findEdit->selectAll();
    connect(m_ui->findEdit, &QLineEdit::textEdited, this, &SportsDictionaryWindow::FindTyped);
    Fill();
    resize(900, 600);
}

SportsDictionaryWindow::~SportsDictionaryWindow() = default;

void SportsDictionaryWindow::Fill()
{
    // clear() deletes the old items and the selection; UpdateCommands at the end then disables the
    // commands that need a row.
    m_ui->list->clear();
    QList<QTreeWidgetItem *> items;
    for (int row = 0; row < m_model.List().Count(); ++row) {
        const TSportsDictionary::TRow r = m_model.Row(row);
        auto *item = new QTreeWidgetItem({r.Activity, r.Duration, r.Burned, r.Added});
        // Columns 1 to 3 hold the figures and are right-aligned; column 0, the activity name,
        // keeps the default alignment.
        for (int c = 1; c < 4; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    m_ui->list->addTopLevelItems(items);
    UpdateCommands();
}

void SportsDictionaryWindow::SelectRow(int Row)
{
    QTreeWidgetItem *item = m_ui->list->topLevelItem(Row);
    // An out-of-range row, such as -1, does nothing, so callers can pass a not-found or empty-list
    // result straight in.
    if (!item)
        return;
    m_ui->list->setCurrentItem(item);
    m_ui->list->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

TSport *SportsDictionaryWindow::SelectedSport() const
{
    const QList<QTreeWidgetItem *> selected = m_ui->list->selectedItems();
    // Zero or several selected rows give null, so each command works on exactly one activity.
    if (selected.size() != 1)
        return nullptr;
    return m_model.List().At(m_ui->list->indexOfTopLevelItem(selected.front()));
}

void SportsDictionaryWindow::UpdateCommands()
{
    const bool one = SelectedSport() != nullptr;
    for (QAction *a : {m_ui->actionEdit, m_ui->actionCopy, m_ui->actionDelete})
        a->setEnabled(one);
}

void SportsDictionaryWindow::NewActivity()
{
    // A null editing pointer asks for a new activity; the editor returns nothing on cancel, and
    // then the model is left untouched.
    if (const std::optional<TSport> made = m_edit(nullptr, this)) {
        const TSport *added = m_model.Add(*made);
        Fill();
        // The row is looked up after Fill because adding can change the order of the list.
        SelectRow(m_model.List().RowOf(added));
    }
}

void SportsDictionaryWindow::EditActivity()
{
    TSport *sport = SelectedSport();
    if (!sport)
        return;
    if (const std::optional<TSport> edited = m_edit(sport, this)) {
        // Replace returns the entry now holding the edit, and its row is found after refilling,
        // since the edit can move it.
        const TSport *replaced = m_model.Replace(*sport, *edited);
        Fill();
        SelectRow(m_model.List().RowOf(replaced));
    }
}

void SportsDictionaryWindow::EditCopy()
{
    const TSport *sport = SelectedSport();
    if (!sport)
        return;
    // The editor works on a copy made by the dictionary, so the selected entry stays unchanged;
    // only an accepted result is added as a new activity.
    const TSport copy = TSportsDictionary::CopyOf(*sport);
    if (const std::optional<TSport> made = m_edit(&copy, this)) {
        const TSport *added = m_model.Add(*made);
        Fill();
        SelectRow(m_model.List().RowOf(added));
    }
}

void SportsDictionaryWindow::DeleteActivity()
{
    TSport *sport = SelectedSport();
    if (!sport || !Prompts().Confirm(this, TSportsDictionary::DeleteQuestion(*sport)))
        return;
    // The row is taken before deleting. The same row index is selected afterwards, clamped to the
    // new last row: deleting row 5 of 6 selects row 4, and deleting the only row gives -1, which
    // selects nothing.
    const int row = m_model.List().RowOf(sport);
    m_model.Delete(*sport);
    Fill();
    SelectRow(std::min(row, m_model.List().Count() - 1));
}

void SportsDictionaryWindow::ShowAll()
{
    m_ui->findEdit->clear();
    // Clears the filter in the model as well as the find text; Fill then rebuilds the list with
    // every activity.
    m_model.List().ShowAll();
    Fill();
}

void SportsDictionaryWindow::FindTyped(const QString &Text)
{
    // Only moves the selection to the best match; the list is not filtered until Find runs.
    SelectRow(m_model.List().BestRow(Text));
}

void SportsDictionaryWindow::Find()
{
    // Filter narrows the model's list and returns the best row, which is selected after the
    // refill.
    const int best = m_model.List().Filter(m_ui->findEdit->text());
    Fill();
    SelectRow(best);
}

bool SportsDictionaryWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A letter typed while the focus is elsewhere than the find box starts
    // a new search there.
    if (watched != m_ui->findEdit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Only a single letter counts; Shift is allowed so capitals work, but Ctrl, Alt or Meta
        // leave the key to shortcuts.
        if (text.size() == 1 && text.at(0).isLetter()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            m_ui->findEdit->setFocus();
            // The letter replaces the find text, starting a new search, and the event is consumed
            // so the focused widget does not also receive it.
            m_ui->findEdit->setText(text);
            FindTyped(text);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace korvane::ui
