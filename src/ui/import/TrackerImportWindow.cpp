/*
 * Runs the tracker import dialog. Each user step (choosing a file, choosing a unit, importing)
 * calls TTrackerImportModel and then Show, which redraws every model-driven widget. A step reports
 * a problem either as a returned text or, for Import, as an EKorvaneError. The dialog shows that
 * as a warning after redrawing. The widget accessors hand out the form's controls.
 */
#include "TrackerImportWindow.h"
#include "ui_TrackerImportWindow.h"

#include "core/app/ErrorText.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QPushButton>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 208;

// Replaces every row of the list with one item per string list, then sizes each column to its
// content.
void Fill(QTreeWidget *list, const QList<QStringList> &rows)
{
    list->clear();
    for (const QStringList &row : rows)
        list->addTopLevelItem(new QTreeWidgetItem(row));
    for (int c = 0; c < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
}

} // namespace

TrackerImportWindow::TrackerImportWindow(QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TrackerImportWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    // The Import button has AcceptRole, but only its clicked signal is connected and the box's
    // accepted signal is not. Importing therefore leaves the dialog open.
    m_import = m_ui->buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    m_import->setObjectName(QStringLiteral("importButton"));
    m_import->setDefault(true);
    m_ui->formatValue->setAccessibleName(m_ui->formatLabel->text());
    m_ui->summary->setAccessibleName(QStringLiteral("Summary"));
    m_ui->preview->setAccessibleName(QStringLiteral("To be imported"));
    m_ui->skipped->setAccessibleName(QStringLiteral("Left out"));
    // The unit combo starts blank (index -1) until the user picks a unit.
    m_ui->unit->setCurrentIndex(-1);
    m_ui->preview->header()->setStretchLastSection(false);
    m_ui->skipped->header()->setStretchLastSection(true);

    connect(m_ui->browseButton, &QPushButton::clicked, this, &TrackerImportWindow::Browse);
    // activated fires only on a user choice, not when code changes the index.
    connect(m_ui->unit, &QComboBox::activated, this, &TrackerImportWindow::UnitChosen);
    connect(m_import, &QPushButton::clicked, this, &TrackerImportWindow::Import);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    // Show runs before any file is chosen, so Import starts disabled if the model says it cannot
    // import yet.
    Show();
    m_ui->browseButton->setFocus();
}

TrackerImportWindow::~TrackerImportWindow() = default;

QPushButton *TrackerImportWindow::browseButton() const
{
    return m_ui->browseButton;
}

QComboBox *TrackerImportWindow::unit() const
{
    return m_ui->unit;
}

QLabel *TrackerImportWindow::formatValue() const
{
    return m_ui->formatValue;
}

QLabel *TrackerImportWindow::summary() const
{
    return m_ui->summary;
}

QTreeWidget *TrackerImportWindow::preview() const
{
    return m_ui->preview;
}

QTreeWidget *TrackerImportWindow::skipped() const
{
    return m_ui->skipped;
}

void TrackerImportWindow::Browse()
{
    // An empty path means the chooser was cancelled, and nothing changes. Show runs before the
    // warning, so the dialog behind it already shows the model's state. Focus then goes to the
    // unit combo when a unit is needed and none is set, and otherwise to Import.
    const QString path = Prompts().OpenFileName(this, QStringLiteral("Choose the file another tracker exported"),
                                                QString(), QStringLiteral("CSV files (*.csv *.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    m_ui->fileName->setText(path);
    const QString error = m_model.Open(path);
    Show();
    if (!error.isEmpty())
        Prompts().Warning(this, error);
    else if (m_model.NeedsUnit() && m_model.Unit() == TWeightUnit::Unknown)
        m_ui->unit->setFocus();
    else
        m_import->setFocus();
}

void TrackerImportWindow::UnitChosen()
{
    // Index 1 means pounds. Any other index, including 0, means kilograms.
    const QString error =
        m_model.SetUnit(m_ui->unit->currentIndex() == 1 ? TWeightUnit::Lb : TWeightUnit::Kg);
    Show();
    if (!error.isEmpty())
        Prompts().Warning(this, error);
}

void TrackerImportWindow::Import()
{
    // Does nothing unless the model allows an import. On success or failure the dialog is redrawn
    // before the message, and it stays open.
    if (!m_model.CanImport())
        return;
    try {
        const QString done = m_model.Import();
        Show();
        Prompts().Information(this, done);
    } catch (const EKorvaneError &e) {
        Show();
        Prompts().Warning(this, FailureText(QStringLiteral("The file could not be imported."), e));
    }
}

void TrackerImportWindow::Show()
{
    // The format label stays blank until a file is open.
    m_ui->formatValue->setText(m_model.HasFile() ? m_model.FormatText() : QString());
    m_ui->unit->setEnabled(m_model.NeedsUnit());
    m_ui->summary->setText(m_model.SummaryText());
    Fill(m_ui->preview, m_model.PreviewRows());
    Fill(m_ui->skipped, m_model.SkippedRows());
    // Import is enabled only while the model says CanImport, so each step that changes the model
    // also updates the button here.
    m_import->setEnabled(m_model.CanImport());
}

} // namespace korvane::ui
