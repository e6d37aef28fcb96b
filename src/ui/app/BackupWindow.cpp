/*
 * Runs a two-step wizard that backs up the data folder to a file or restores it from one. Step 0
 * picks the operation, and step 1 picks the file through Browse, which stores it in m_file and
 * reshows the step. Next then runs WriteBackup or RestoreBackup behind a progress dialog, and the
 * result decides whether the window stays, closes, or closes and ends the program. A file-level
 * counter lets IsOpen() report whether any instance is alive.
 */
#include "BackupWindow.h"

#include "ui_BackupWindow.h"

#include "core/app/DataFolder.h"
#include "ui/controls/Prompter.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace korvane::ui {

namespace {

// File-dialog filter for backup files, with an "All Files" fallback.
const QString BackupFilter = QStringLiteral("Korvane Backups (*.kvb);;All Files (*)");
// Counts the live windows: the constructor increments it and the destructor decrements it, so
// IsOpen() also covers a window still being destroyed.
int g_openWindows = 0;

/** Restores the cursor however the copy ends. */
struct TBusyCursor
{
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

void Emphasize(QWidget *label, qreal scale)
{
    QFont font = label->font();
    font.setBold(true);
    // A scale of 1.0 keeps the size and only makes the font bold.
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
}

} // namespace

BackupWindow::BackupWindow(QWidget *parent) : QDialog(parent), m_ui(std::make_unique<Ui::BackupWindow>())
{
    m_ui->setupUi(this);
    ++g_openWindows;
    Emphasize(m_ui->headline, 1.3);
    Emphasize(m_ui->restoreWarning, 1.0);
    m_ui->fileEdit->setAccessibleName(QStringLiteral("Backup file"));
    m_ui->fileEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 48);

    // Restore success and failure both end the program through this hook, which exits the event
    // loop with code 0.
    EndProgram = [] { QCoreApplication::exit(0); };

    connect(m_ui->nextButton, &QPushButton::clicked, this, &BackupWindow::NextStep);
    connect(m_ui->previousButton, &QPushButton::clicked, this, &BackupWindow::PreviousStep);
    connect(m_ui->browseButton, &QPushButton::clicked, this, &BackupWindow::Browse);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    ShowStep(0);
}

BackupWindow::~BackupWindow()
{
    --g_openWindows;
}

void BackupWindow::Open(QWidget *parent)
{
    BackupWindow window(parent);
    window.exec();
}

bool BackupWindow::IsOpen()
{
    return g_openWindows > 0;
}

BackupWindow::Operation BackupWindow::operation() const
{
    if (m_ui->backupChoice->isChecked())
        return Operation::Backup;
    if (m_ui->restoreChoice->isChecked())
        return Operation::Restore;
    return Operation::None;
}

// Step 0 is the choice of operation and step 1 the file. Ignored size policies on the hidden page
// stop it from forcing the window's minimum size.
void BackupWindow::ShowStep(int step)
{
    // Only the step shown counts for the window's size: no room kept for the other.
    for (int i = 0; i < m_ui->steps->count(); ++i) {
        const auto policy = i == step ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_ui->steps->widget(i)->setSizePolicy(policy, policy);
    }
    m_ui->steps->setCurrentIndex(step);
    m_ui->previousButton->setVisible(step == 1);
    if (step == 0) {
        m_ui->nextButton->setVisible(true);
        FitToStep();
        return;
    }
    const bool backup = operation() == Operation::Backup;
    m_ui->fileGroup->setTitle(backup ? QStringLiteral("  STEP 2: Where to backup your data?  ")
                                     : QStringLiteral("  STEP 2: Select a backup file to restore your data from  "));
    m_ui->fileHint->setText(backup
                                ? QStringLiteral("Click the \"Browse\" button to select a new or existing backup file")
                                : QStringLiteral("Click the \"Browse\" button to select a backup file"));
    m_ui->fileEdit->setText(QDir::toNativeSeparators(m_file));
    // Next stays hidden until a file is chosen, and focus goes to Browse or Next, whichever comes
    // next.
    m_ui->nextButton->setVisible(!m_file.isEmpty());
    (m_file.isEmpty() ? m_ui->browseButton : m_ui->nextButton)->setFocus();
    FitToStep();
}

void BackupWindow::FitToStep()
{
    // Each step is as tall as it needs and no taller; the width stays free for
    // long file paths.
    layout()->activate();
    // activate() brings the minimum size hint up to date with the new page before the height is
    // fixed; the width stays resizable.
    setFixedHeight(minimumSizeHint().height());
}

void BackupWindow::NextStep()
{
    if (m_ui->steps->currentIndex() == 0) {
        if (operation() == Operation::None) {
            Prompts().Warning(this, QStringLiteral("Please select a backup or restore operation"));
            return;
        }
        ShowStep(1);
        return;
    }
    // Next is hidden while no file is chosen, so this only guards against a call with no file.
    if (m_file.isEmpty())
        return;
    if (operation() == Operation::Backup)
        RunBackup();
    else
        RunRestore();
}

void BackupWindow::PreviousStep()
{
    // A file chosen for one operation is no choice for the other.
    m_file.clear();
    // m_file is cleared on going back, so a file picked for a restore cannot become a backup
    // target.
    ShowStep(0);
}

void BackupWindow::Browse()
{
    if (operation() == Operation::Backup)
        ChooseBackupFile();
    else
        ChooseRestoreFile();
    // Reshowing the step refreshes the path and Next even when the dialog was cancelled and m_file
    // is unchanged.
    ShowStep(1);
}

void BackupWindow::ChooseBackupFile()
{
    // The suggested name holds today's date in ISO form, in the home folder.
    const QString suggestion =
        QDir::homePath() + QStringLiteral("/Korvane %1.kvb").arg(QDate::currentDate().toString(Qt::ISODate));
    QString chosen = Prompts().NewFileName(this, QStringLiteral("Create a New Backup"), suggestion, BackupFilter);
    if (chosen.isEmpty())
        return;
    // Only a name with no suffix gets ".kvb", so "mydata" becomes "mydata.kvb", while "mydata.bak"
    // is kept as it is.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".kvb");
    if (IsInFolder(chosen, DataFolderLocation())) {
        Prompts().Warning(this, QStringLiteral("You cannot backup your data into your current data folder. It will "
                                               "result in data loss when you run the restore operation. Please "
                                               "select a folder that is not in the Korvane data folder"));
        return;
    }
    // Overwriting an existing file needs the user's consent; on a no, m_file keeps its earlier
    // value.
    if (QFileInfo::exists(chosen)
        && !Prompts().Confirm(this, QDir::toNativeSeparators(chosen)
                                        + QStringLiteral(" already exists! Do you want to overwrite it?")))
        return;
    m_file = chosen;
}

void BackupWindow::ChooseRestoreFile()
{
    const QString chosen =
        Prompts().OpenFileName(this, QStringLiteral("Restore Data From A Backup File"), QDir::homePath(), BackupFilter);
    if (chosen.isEmpty())
        return;
    // A restore needs an existing regular file, and one outside the data folder it would replace.
    if (!QFileInfo(chosen).isFile()) {
        Prompts().Abort(this, QStringLiteral("There is no such backup file!"));
        return;
    }
    if (IsInFolder(chosen, DataFolderLocation())) {
        Prompts().Abort(this, QStringLiteral("Korvane cannot restore from a backup that is in your data folder. It "
                                             "will result in data loss. Please, move your backup file (")
                                  + QFileInfo(chosen).fileName() + QStringLiteral(") out of the data folder and")
                                  + QStringLiteral(" then start the restore process again."));
        return;
    }
    m_file = chosen;
}

// The dialog is captured by reference, so it must outlive every call of the returned callback.
// Progress runs from 0 to 1000: 3 of 8 done gives 375, and a Total of 0 shows 0.
TBackupProgressFn BackupWindow::ProgressTo(QProgressDialog &dialog)
{
    dialog.setWindowTitle(windowTitle());
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setRange(0, 1000);
    // With auto reset and auto close off, the dialog stays at its final value until its owner
    // destroys it.
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setMinimumDuration(400);
    dialog.setMinimumWidth(420);
    return [&dialog, cancellable = true](const TBackupProgress &p) mutable {
        // Once a phase reports that it cannot be cancelled, the Cancel button is removed for good,
        // because the latch never lets it come back.
        if (cancellable && !p.CanCancel) {
            // From here on the old data is being replaced: there is no way back.
            dialog.setCancelButton(nullptr);
            cancellable = false;
        }
        QString label;
        switch (p.Phase) {
        case bpChecking: label = QStringLiteral("Checking the backup file..."); break;
        case bpCopying: label = QStringLiteral("Copying %1").arg(QDir::toNativeSeparators(p.File)); break;
        case bpReplacing: label = QStringLiteral("Replacing your data by the backup's..."); break;
        }
        // The label is set only when its text changes, which avoids relayout on every callback.
        if (dialog.labelText() != label)
            dialog.setLabelText(label);
        dialog.setValue(p.Total > 0 ? int(p.Done * 1000 / p.Total) : 0);
        // Returns false once the user has pressed Cancel.
        return !dialog.wasCanceled();
    };
}

void BackupWindow::RunBackup()
{
    TBackupResult result;
    {
        TBusyCursor busy;
        QProgressDialog progress(this);
        result = WriteBackup(DataFolder(), m_file, ProgressTo(progress));
    }
    switch (result.Status) {
    // Success closes the window and a failure rejects it; a cancelled run keeps the wizard open so
    // another file can be chosen.
    case bsDone:
        Prompts().Information(
            this, QStringLiteral("All your data has been backed up successfully. Now, this dialog will close."));
        accept();
        break;
    case bsFailed:
        Prompts().Abort(this, QStringLiteral("There was an error trying to backup your files."));
        reject();
        break;
    case bsCancelled: // nothing was written: the user may choose again
        break;
    }
}

void BackupWindow::RunRestore()
{
    // Declining the overwrite warning closes the whole window, not just the step.
    if (!Prompts().Confirm(this, QStringLiteral("WARNING: Restoring all data from the backup file will OVERWRITE all "
                                                "your current data. All your current data will be lost. Do you want "
                                                "to continue?"))) {
        reject();
        return;
    }
    TRestoreResult result;
    {
        TBusyCursor busy;
        QProgressDialog progress(this);
        result = RestoreBackup(m_file, DataFolder(), ProgressTo(progress));
    }
    switch (result.Status) {
    // A corrupt file only rejects the window and keeps the program running; a cancel leaves the
    // wizard open.
    case rsCorrupt:
        Prompts().Abort(this, QStringLiteral("The backup file ") + QDir::toNativeSeparators(m_file)
                                  + QStringLiteral(" is corrupt!"));
        reject();
        return;
    case rsCancelled: // nothing was changed: the user may choose again
        return;
    case rsRestored:
        Prompts().Information(this, QStringLiteral("All your data has been restored successfully! You will be able "
                                                   "to access the new data the next time you start Korvane. Now, the "
                                                   "program will close."));
        break;
    case rsFailed:
        Prompts().Abort(this, QStringLiteral("ERROR: An error ocurred restoring your data! There may be loss of "
                                             "information. Korvane will close."));
        break;
    }
    // A completed restore and a failed one both accept the window and then end the program through
    // EndProgram, if it is set.
    accept();
    if (EndProgram)
        EndProgram();
}

} // namespace korvane::ui
