/*
 * A dialog that exchanges items between the user's own items and a package file, with
 * TImportExportModel doing the work and holding the state. The left list shows the user's items of
 * one kind tab narrowed by a filter; the right list shows the open package's items the same way.
 * Each list row keeps its item's index in the model under IndexRole, and the commands collect
 * these indexes and pass them to the model. After a command the affected lists are refilled from
 * the model and UpdateButtons enables what applies. Opening a file closes the current package
 * first, done closes the package however the dialog ends, and model failures are shown as
 * warnings.
 */
#include "ImportExportWindow.h"
#include "ui_ImportExportWindow.h"

#include "PackagePasswordDialog.h"

#include "core/app/ErrorText.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>

namespace korvane::ui {

namespace {

// The same topic is attached to the window and opened by the Help button.
constexpr int HelpTopic = 31;

/** The line shown when the open package could not be written. */
QString NotSavedText()
{
    // Used when closing a package fails, ahead of the error's own details.
    return QStringLiteral("The import/export file could not be saved.");
}

/** Where a row keeps its item's position (among the user's items or in the package). */
constexpr int IndexRole = Qt::UserRole;

// Replaces every row, so any selection in the list is lost; the rows are added in one batch.
void FillList(QTreeWidget *list, const QList<TIERow> &rows)
{
    list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const TIERow &row : rows) {
        auto *item = new QTreeWidgetItem({row.Name, row.Type});
        // The model's index travels with the row, so a filtered list still maps each row back to
        // the right item.
        item->setData(0, IndexRole, row.Index);
        items.append(item);
    }
    list->addTopLevelItems(items);
}

// Any answer other than the three listed, such as a cancelled prompt, counts as No.
TImportAnswer ToImportAnswer(Prompter::Answer answer)
{
    switch (answer) {
    case Prompter::Answer::Yes: return iaYes;
    case Prompter::Answer::YesToAll: return iaYesToAll;
    case Prompter::Answer::NoToAll: return iaNoToAll;
    default: return iaNo;
    }
}

} // namespace

ImportExportWindow::ImportExportWindow(QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::ImportExportWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    // Tabs are added in the model's order, so a tab's index is the value the currentChanged
    // handlers store in the model.
    for (const QString &name : TImportExportModel::KindTabNames())
        m_ui->exportTabs->addTab(name);
    for (const QString &name : TImportExportModel::PackageTabNames())
        m_ui->packageTabs->addTab(name);
    m_ui->packageTabs->setShape(QTabBar::RoundedSouth);
    // Every tab stays in sight: the window is at least as wide as the tabs.
    m_ui->exportTabs->setUsesScrollButtons(false);
    m_ui->packageTabs->setUsesScrollButtons(false);
    // The file commands' row is as tall as the tab bar across from it, so the
    // two filter fields and the two lists start level.
    const int top = std::max(m_ui->exportTabs->sizeHint().height(), m_ui->openButton->sizeHint().height());
    for (QWidget *widget : std::initializer_list<QWidget *>{m_ui->exportTabs, m_ui->openButton, m_ui->passwordButton})
        widget->setMinimumHeight(top);
    m_ui->exportTabs->setAccessibleName(QStringLiteral("Kinds of your items"));
    m_ui->packageTabs->setAccessibleName(QStringLiteral("Kinds of the file's items"));
    // The name column takes the spare width and the type column fits its text.
    for (QTreeWidget *list : {m_ui->exportList, m_ui->packageList}) {
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    }

    // Each handler stores the new tab or filter in the model before refilling, because the fill
    // reads the rows from the model.
    connect(m_ui->exportTabs, &QTabBar::currentChanged, this, [this](int index) {
        m_model.ExportKind = index;
        FillExportList();
    });
    connect(m_ui->exportFilter, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model.ExportFilter = text;
        FillExportList();
    });
    connect(m_ui->packageTabs, &QTabBar::currentChanged, this, [this](int index) {
        m_model.PackageTab = index;
        FillPackageList();
    });
    connect(m_ui->packageFilter, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model.PackageFilter = text;
        FillPackageList();
    });
    connect(m_ui->exportList, &QTreeWidget::itemSelectionChanged, this, &ImportExportWindow::UpdateButtons);
    connect(m_ui->packageList, &QTreeWidget::itemSelectionChanged, this, &ImportExportWindow::UpdateButtons);
    // Selecting or clearing emits itemSelectionChanged, which updates the buttons.
    connect(m_ui->selectAllButton, &QPushButton::clicked, m_ui->exportList, &QTreeWidget::selectAll);
    connect(m_ui->unselectAllButton, &QPushButton::clicked, m_ui->exportList, &QTreeWidget::clearSelection);
    connect(m_ui->exportButton, &QPushButton::clicked, this, &ImportExportWindow::ExportSelected);
    connect(m_ui->openButton, &QPushButton::clicked, this, &ImportExportWindow::OpenFile);
    connect(m_ui->passwordButton, &QPushButton::clicked, this, &ImportExportWindow::SetFilePassword);
    connect(m_ui->importAllButton, &QPushButton::clicked, this, [this] { ImportItems(true); });
    connect(m_ui->importSelectedButton, &QPushButton::clicked, this, [this] { ImportItems(false); });
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &ImportExportWindow::DeleteSelected);
    // OK goes through done, so the package is closed there too.
    connect(m_ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->helpButton, &QPushButton::clicked, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });

    FillExportList();
    FillPackageList();
}

ImportExportWindow::~ImportExportWindow() = default;

QTabBar *ImportExportWindow::exportTabs() const
{
    return m_ui->exportTabs;
}

QLineEdit *ImportExportWindow::exportFilter() const
{
    return m_ui->exportFilter;
}

QTreeWidget *ImportExportWindow::exportList() const
{
    return m_ui->exportList;
}

QPushButton *ImportExportWindow::selectAllButton() const
{
    return m_ui->selectAllButton;
}

QPushButton *ImportExportWindow::unselectAllButton() const
{
    return m_ui->unselectAllButton;
}

QPushButton *ImportExportWindow::exportButton() const
{
    return m_ui->exportButton;
}

QPushButton *ImportExportWindow::openButton() const
{
    return m_ui->openButton;
}

QPushButton *ImportExportWindow::passwordButton() const
{
    return m_ui->passwordButton;
}

QLabel *ImportExportWindow::fileName() const
{
    return m_ui->fileName;
}

QLineEdit *ImportExportWindow::packageFilter() const
{
    return m_ui->packageFilter;
}

QTreeWidget *ImportExportWindow::packageList() const
{
    return m_ui->packageList;
}

QTabBar *ImportExportWindow::packageTabs() const
{
    return m_ui->packageTabs;
}

QPushButton *ImportExportWindow::importAllButton() const
{
    return m_ui->importAllButton;
}

QPushButton *ImportExportWindow::importSelectedButton() const
{
    return m_ui->importSelectedButton;
}

QPushButton *ImportExportWindow::deleteButton() const
{
    return m_ui->deleteButton;
}

void ImportExportWindow::FillExportList()
{
    FillList(m_ui->exportList, m_model.ExportRows());
    UpdateButtons();
}

void ImportExportWindow::FillPackageList()
{
    FillList(m_ui->packageList, m_model.PackageRows());
    // The tool tip carries the whole path, or nothing without a package.
    m_ui->fileName->setToolTip(m_model.HasPackage() ? m_model.Package()->FileName() : QString());
    ShowFileName();
    UpdateButtons();
}

void ImportExportWindow::ShowFileName()
{
    // The name shares its row with the file commands: a long one is cut in
    // the middle (the whole path is its tool tip) rather than widening the window.
    const QString name = m_model.HasPackage() ? QFileInfo(m_model.Package()->FileName()).fileName() : QString();
    // Elision uses the label's current width, which is why resizeEvent runs this again.
    m_ui->fileName->setText(m_ui->fileName->fontMetrics().elidedText(name, Qt::ElideMiddle, m_ui->fileName->width()));
}

void ImportExportWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ShowFileName();
}

void ImportExportWindow::UpdateButtons()
{
    m_ui->exportButton->setEnabled(!m_ui->exportList->selectedItems().isEmpty());
    m_ui->passwordButton->setEnabled(m_model.HasPackage());
    const bool selected = !m_ui->packageList->selectedItems().isEmpty();
    // Import All needs at least one listed row; rows hidden by the tab or the filter are not
    // listed and are not imported.
    m_ui->importAllButton->setEnabled(m_ui->packageList->topLevelItemCount() > 0);
    m_ui->importSelectedButton->setEnabled(selected);
    m_ui->deleteButton->setEnabled(selected);
}

// With all set, every listed row counts, so "all" means all rows of the current tab that pass the
// filter.
QList<int> ImportExportWindow::PackageIndexes(bool all) const
{
    QList<int> indexes;
    for (int i = 0; i < m_ui->packageList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_ui->packageList->topLevelItem(i);
        if (all || item->isSelected())
            indexes.append(item->data(0, IndexRole).toInt());
    }
    return indexes;
}

void ImportExportWindow::OpenFile()
{
    // The name may be of a file that does not exist yet; an empty name means the prompt was
    // cancelled.
    QString name = Prompts().NewFileName(this, QStringLiteral("Create/Open existing Import/Export Korvane Package"),
                                         QString(), QStringLiteral("Korvane Packages (*.KVP *.kvp);;All files (*)"));
    if (name.isEmpty())
        return;
    // A name with no suffix gets ".KVP", so "meals" becomes "meals.KVP", while "meals.txt" is
    // kept.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".KVP");

    // The package open so far is closed first: its failure is its own.
    try {
        // A failure to close is only warned about, and the new file is still opened.
        m_model.ClosePackage();
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(NotSavedText(), error));
    }
    try {
        // The first attempt uses no password; psBadPassword then keeps asking until the password
        // fits or the user cancels.
        TPackageState state = m_model.OpenPackage(name, QString());
        while (state == psBadPassword) {
            const std::optional<QString> password = PackagePasswordDialog::AskPassword(this);
            if (!password) {
                // Cancelling closes the half-open package; the state stays psBadPassword, which no
                // warning below reports.
                m_model.ClosePackage();
                break;
            }
            state = m_model.RetryPassword(*password);
            if (state == psBadPassword)
                Prompts().Warning(this, TImportExportModel::BadPasswordText());
        }
        // Any other state, including a successful open, shows nothing here.
        if (state == psUnreadable)
            Prompts().Warning(this, TImportExportModel::CannotOpenText());
        else if (state == psNeedsNewer)
            Prompts().Warning(this, TImportExportModel::NeedsNewerText());
    } catch (const EXMLIOError &) {
        // An EXMLIOError gets the plain can't-open text, while other EKorvaneError failures add
        // their details.
        Prompts().Warning(this, TImportExportModel::CannotOpenText());
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(TImportExportModel::CannotOpenText(), error));
    }
    // QTabBar emits currentChanged only when the index really changes, so the model's tab is set
    // and the list refilled explicitly, whatever the outcome.
    m_ui->packageTabs->setCurrentIndex(0);
    m_model.PackageTab = 0;
    FillPackageList();
}

void ImportExportWindow::SetFilePassword()
{
    if (!m_model.HasPackage())
        return;
    const std::optional<QString> password = PackagePasswordDialog::AskNewPassword(this);
    // No value means the dialog was cancelled and the password stays as it was.
    if (password)
        m_model.SetPassword(*password);
}

void ImportExportWindow::ExportSelected()
{
    // Exported items go into the open package, so without one there is nothing to write to.
    if (!m_model.HasPackage()) {
        Prompts().Warning(this, TImportExportModel::NoPackageText());
        return;
    }
    QList<int> indexes;
    for (int i = 0; i < m_ui->exportList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_ui->exportList->topLevelItem(i);
        if (item->isSelected())
            indexes.append(item->data(0, IndexRole).toInt());
    }
    try {
        // Export returns the text reporting the result, which is shown to the user.
        Prompts().Information(this, m_model.Export(indexes));
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The items could not be exported."), error));
    }
    // The package list is refilled because exported items now appear in it; the export selection
    // is cleared even after a failure.
    FillPackageList();
    m_ui->exportList->clearSelection();
}

void ImportExportWindow::ImportItems(bool all)
{
    const QList<int> indexes = PackageIndexes(all);
    try {
        // The model asks its questions through this callback, and each answer is mapped to a
        // TImportAnswer.
        const TImportExportModel::TImportResult result = m_model.Import(indexes, [this](const QString &question) {
            return ToImportAnswer(Prompts().ConfirmForAll(this, question));
        });
        Prompts().Information(this, result.Message());
        if (const QString note = result.UnreadableMessage(); !note.isEmpty())
            Prompts().Warning(this, note);
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The items could not be imported."), error));
    }
    // Both lists are refilled: the user's items may have changed, and the package list and buttons
    // are redrawn from the model.
    FillExportList();
    FillPackageList();
}

void ImportExportWindow::DeleteSelected()
{
    const QList<int> indexes = PackageIndexes(false);
    // Nothing happens with no selection or when the user declines.
    if (indexes.isEmpty() || !Prompts().Confirm(this, TImportExportModel::DeleteQuestion()))
        return;
    m_model.DeleteItems(indexes);
    FillPackageList();
}

// done runs on OK, Escape or closing the window; the package is closed before the dialog ends, and
// a failure to close is warned about without keeping the dialog open.
void ImportExportWindow::done(int result)
{
    try {
        m_model.ClosePackage();
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(NotSavedText(), error));
    }
    QDialog::done(result);
}

} // namespace korvane::ui
