// The "Backup / Restore Center": a two-step wizard, opened from the login
// window while nobody is logged in, that backs up all data into a ".kvb"
// file or replaces all data by a backup's.
#pragma once

#include "core/app/BackupsManager.h"

#include <QDialog>

#include <functional>
#include <memory>

class QProgressDialog;

namespace Ui {
class BackupWindow;
}

namespace korvane::ui {

class BackupWindow : public QDialog
{
    Q_OBJECT

public:
    enum class Operation { None, Backup, Restore };

    explicit BackupWindow(QWidget *parent = nullptr);
    ~BackupWindow() override;

    // The widgets carry the object names of BackupWindow.ui ("backupChoice",
    // "restoreChoice", "fileEdit", "browseButton", "nextButton", ...).

    /** Opens the wizard modally (the login window's "Backup / Restore"). */
    static void Open(QWidget *parent);
    /** True while a wizard is open. */
    static bool IsOpen();

    Operation operation() const;
    /** The chosen backup file; empty until one was chosen. */
    QString fileName() const { return m_file; }

    /** Ends the program after a restore, so that the next start reads the restored data; tests replace it. */
    std::function<void()> EndProgram;

    void NextStep();
    void PreviousStep();
    void Browse();

private:
    void ShowStep(int step);
    /** The window's height to the step shown. */
    void FitToStep();
    void ChooseBackupFile();
    void ChooseRestoreFile();
    void RunBackup();
    void RunRestore();
    /** A progress display for a long copy, fed by the core's reports. */
    TBackupProgressFn ProgressTo(QProgressDialog &dialog);

    std::unique_ptr<Ui::BackupWindow> m_ui;
    QString m_file;
};

} // namespace korvane::ui
