/*
 * Drives the backup and restore wizard through a shown window. It covers choosing an operation,
 * picking files through scripted file dialogs, refusing files that are missing or inside the data
 * folder, writing a backup, restoring it after a warning, and refusing a corrupt one. Each test
 * gets a temporary folder that holds the data folder and a saved folder outside it, and points
 * XDG_DATA_HOME there; cleanup restores the variable. The Wizard helper counts the window's
 * program end instead of quitting and finds child widgets by object name. Accounts come from
 * CreateAccount, which logs off after each one.
 */
#include "ScriptedPrompter.h"

#include "core/app/BackupsManager.h"
#include "core/app/Clock.h"
#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/app/UsersData.h"
#include "core/storage/DayNumber.h"
#include "ui/app/BackupWindow.h"
#include "ui/app/LoginWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

namespace {

// End of the message for a backup that fails its check. The test builds the full text from the
// prefix and the file path.
const QString CorruptTail = QStringLiteral(" is corrupt!");

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// contents.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates a female account with fixed data and no password set, then logs off so the next account
// or window starts with nobody logged in.
void CreateAccount(const QString &name)
{
    TNewUserData data;
    data.Name = name;
    data.BirthDate = DateToDayNumber(QDate(1985, 6, 15));
    data.Height = 175;
    data.Weight = 70;
    data.Sex = sexFemale;
    CreateNewUser(data);
    Logoff();
}

// Sorted so that comparisons do not depend on the order in which UserList returns the accounts.
QStringList AccountNames()
{
    QStringList names;
    for (const auto &user : UserList())
        names << user->UName;
    names.sort();
    return names;
}

} // namespace

class TestBackupWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The XDG_DATA_HOME value from before init. It is a null array when the variable was unset,
    // and cleanup uses that to choose between unsetting and restoring it.
    QByteArray m_oldXdg;

    // The data folder is the Korvane subfolder of the temporary folder, so saved/ beside it counts
    // as outside the data folder.
    QString Data() const { return m_dir->filePath(QStringLiteral("Korvane")); }
    QString Outside(const QString &name) const { return m_dir->filePath(QStringLiteral("saved/") + name); }

    /** A wizard whose end of the program is counted instead of done. */
    struct Wizard
    {
        BackupWindow window;
        // Incremented by EndProgram, so a test can see whether a restore would have ended the
        // program.
        int ends = 0;
        Wizard()
        {
            // EndProgram only counts the call. The window is shown so that isVisible on its
            // buttons reflects what a user would see.
            window.EndProgram = [this] { ++ends; };
            window.show();
        }
        template <typename T>
        T *get(const char *name)
        {
            // Aborts the whole run with qFatal when no child has that object name, so no caller
            // ever gets null.
            T *widget = window.findChild<T *>(QLatin1String(name));
            if (!widget)
                qFatal("no widget %s", name);
            return widget;
        }
        QRadioButton *backupChoice() { return get<QRadioButton>("backupChoice"); }
        QRadioButton *restoreChoice() { return get<QRadioButton>("restoreChoice"); }
        QPushButton *nextButton() { return get<QPushButton>("nextButton"); }
        QPushButton *previousButton() { return get<QPushButton>("previousButton"); }
        QPushButton *cancelButton() { return get<QPushButton>("cancelButton"); }
        QPushButton *browseButton() { return get<QPushButton>("browseButton"); }
        QLineEdit *fileEdit() { return get<QLineEdit>("fileEdit"); }
        QLabel *headline() { return get<QLabel>("headline"); }
        QLabel *fileHint() { return get<QLabel>("fileHint"); }
        QGroupBox *operationGroup() { return get<QGroupBox>("operationGroup"); }
        QGroupBox *fileGroup() { return get<QGroupBox>("fileGroup"); }
        QStackedWidget *steps() { return get<QStackedWidget>("steps"); }
    };

    static void Choose(Wizard &w, bool backup)
    {
        (backup ? w.backupChoice() : w.restoreChoice())->click();
        // Selects the operation, then moves on to step 2.
        w.nextButton()->click();
    }

    /** Restores @p backup through the wizard, answering Yes to the warning. */
    static void RestoreConfirmed(Wizard &w, test::ScriptedPrompter &prompts, const QString &backup)
    {
        Choose(w, false);
        // The file dialog returns the backup. Prompts from browsing are then cleared, so the
        // caller finds the warning at index 0 and the restore's outcome at index 1.
        prompts.fileNames = {backup};
        w.browseButton()->click();
        prompts.shown.clear();
        prompts.answers = {test::ScriptedPrompter::Answer::Yes};
        w.nextButton()->click();
    }

private Q_SLOTS:
    void init()
    {
        // The saved/ folder is created before the data folder is set and the program starts, so
        // shipped files go into Data() and saved/ is ready for backups.
        m_dir = std::make_unique<QTemporaryDir>();
        // The trash is in the XDG data folder: keep it inside the test's folder.
        m_oldXdg = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dir->path().toUtf8());
        QDir().mkpath(m_dir->filePath(QStringLiteral("saved")));
        SetDataFolder(Data());
        SetPasswordHashCost(MinimalPasswordHashCost());
        StartProgram({.InstallShippedFiles = true});
    }
    void cleanup()
    {
        Logoff();
        FreeUserList();
        StopProgram();
        // Resets the data folder setting before the next init replaces the temporary folder.
        SetDataFolder({});
        if (m_oldXdg.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldXdg);
    }

    void stepOneAsksForAnOperation()
    {
        test::ScopedPrompter prompts;
        Wizard w;
        QCOMPARE(w.window.windowTitle(), QStringLiteral("Backup / Restore Center"));
        QCOMPARE(w.headline()->text(), QStringLiteral("Backup / Restore All Data Wizard"));
        QCOMPARE(w.operationGroup()->title(), QStringLiteral("  STEP 1: Select An Operation   "));
        QCOMPARE(w.backupChoice()->text(), QStringLiteral("Backup All My Data Into a Korvane Backup File"));
        QCOMPARE(w.restoreChoice()->text(),
                 QStringLiteral("Restore and Overwrite All My Data From a Korvane Backup File"));
        QVERIFY(!w.previousButton()->isVisible());
        QVERIFY(BackupWindow::IsOpen());
        QCoreApplication::processEvents(); // the layout as the user sees it
        test::MaybeGrab(&w.window, QStringLiteral("backup-step1"));
        // A bigger window grows in width only: no empty room below the step.
        const int stepOneHeight = w.window.height();
        w.window.resize(1280, 800);
        QCoreApplication::processEvents(); // the layout as the user sees it
        test::MaybeGrab(&w.window, QStringLiteral("backup-step1-1280"));
        // The width follows the resize but the height stays at step one's height.
        QCOMPARE(w.window.size(), QSize(1280, stepOneHeight));

        // Next with no operation chosen prompts and stays on step 0.
        w.nextButton()->click();
        QCOMPARE(prompts->shown, QStringList{QStringLiteral("Please select a backup or restore operation")});
        QCOMPARE(w.steps()->currentIndex(), 0);

        Choose(w, false);
        QCOMPARE(w.window.width(), 1280);
        QVERIFY(w.window.height() < stepOneHeight); // step 2 is shorter
        // Changing steps shrinks the window to its minimum height hint while the width is kept.
        QCOMPARE(w.window.height(), w.window.minimumSizeHint().height());
        QCOMPARE(w.fileGroup()->title(), QStringLiteral("  STEP 2: Select a backup file to restore your data from  "));
        QCOMPARE(w.fileHint()->text(), QStringLiteral("Click the \"Browse\" button to select a backup file"));
        w.previousButton()->click();
        QCOMPARE(w.steps()->currentIndex(), 0);

        // Cancel rejects the dialog without ending the program.
        w.cancelButton()->click();
        QCOMPARE(w.window.result(), int(QDialog::Rejected));
        QCOMPARE(w.ends, 0);
    }

    void backupChoosesAFileOutsideTheDataFolderAndWritesIt()
    {
        // Ann gives the backup one account folder to hold, which the Folders count checks at the
        // end.
        CreateAccount(QStringLiteral("Ann"));
        test::ScopedPrompter prompts;
        Wizard w;
        Choose(w, true);
        QCOMPARE(w.fileGroup()->title(), QStringLiteral("  STEP 2: Where to backup your data?  "));
        QCOMPARE(w.fileHint()->text(),
                 QStringLiteral("Click the \"Browse\" button to select a new or existing backup file"));
        QVERIFY(w.fileEdit()->isReadOnly());
        // Next is shown only once a file has been chosen.
        QVERIFY(!w.nextButton()->isVisible()); // not before a file was chosen
        QVERIFY(w.previousButton()->isVisible());

        // Inside the data folder, in another letter case: refused.
        prompts->fileNames = {Data().toUpper().replace(QStringLiteral("KORVANE"), QStringLiteral("korvane"))
                              + QStringLiteral("/mine.kvb")};
        // The whole path is upper-cased and then only the Korvane part is lowered, which gives the
        // data folder in a different letter case. The refusal shows the folder check ignores case.
        w.browseButton()->click();
        // The prompter records the file dialog's title first, so the refusal is at index 1.
        QCOMPARE(prompts->shown.value(0), QStringLiteral("Create a New Backup"));
        QCOMPARE(prompts->shown.value(1),
                 QStringLiteral("You cannot backup your data into your current data folder. It will result in data "
                                "loss when you run the restore operation. Please select a folder that is not in the "
                                "Korvane data folder"));
        QVERIFY(w.window.fileName().isEmpty());

        // An existing file: No keeps the choice open, Yes takes it.
        QFile old(Outside(QStringLiteral("all.kvb")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old backup");
        old.close();
        prompts->shown.clear();
        // Two browse clicks take these in turn. The first returns all, which becomes all.kvb and
        // asks to overwrite; the first answer, No, declines it. The second returns all.kvb, and
        // Yes takes it.
        prompts->fileNames = {Outside(QStringLiteral("all")), Outside(QStringLiteral("all.kvb"))};
        prompts->answers = {test::ScriptedPrompter::Answer::No, test::ScriptedPrompter::Answer::Yes};
        w.browseButton()->click();
        QCOMPARE(prompts->shown.value(1),
                 Outside(QStringLiteral("all.kvb")) + QStringLiteral(" already exists! Do you want to overwrite it?"));
        QVERIFY(w.window.fileName().isEmpty());
        QVERIFY(!w.nextButton()->isVisible());
        w.browseButton()->click();
        QCOMPARE(w.window.fileName(), Outside(QStringLiteral("all.kvb")));
        QCOMPARE(w.fileEdit()->text(), Outside(QStringLiteral("all.kvb")));
        QVERIFY(w.nextButton()->isVisible());
        QCoreApplication::processEvents(); // the layout as the user sees it
        test::MaybeGrab(&w.window, QStringLiteral("backup-step2"));
        w.window.resize(1280, 800);
        QCoreApplication::processEvents(); // the layout as the user sees it
        test::MaybeGrab(&w.window, QStringLiteral("backup-step2-1280"));

        prompts->shown.clear();
        // A successful backup shows one message and accepts the dialog.
        w.nextButton()->click();
        QCOMPARE(prompts->shown, QStringList{QStringLiteral(
                                     "All your data has been backed up successfully. Now, this dialog will close.")});
        QCOMPARE(w.window.result(), int(QDialog::Accepted));
        // The written file passes VerifyBackup and holds a single folder, Ann's account.
        const auto contents = VerifyBackup(Outside(QStringLiteral("all.kvb")));
        QVERIFY(contents);
        QCOMPARE(contents->Folders, 1);
        QCOMPARE(w.ends, 0);
    }

    void aFailedBackupSaysSo()
    {
        test::ScopedPrompter prompts;
        Wizard w;
        Choose(w, true);
        // A path in a folder that does not exist is accepted when browsing. Writing then fails at
        // Next, with one error message and a rejected dialog.
        prompts->fileNames = {m_dir->filePath(QStringLiteral("no such folder/all.kvb"))};
        w.browseButton()->click();
        prompts->shown.clear();
        w.nextButton()->click();
        QCOMPARE(prompts->shown, QStringList{QStringLiteral("There was an error trying to backup your files.")});
        QCOMPARE(w.window.result(), int(QDialog::Rejected));
    }

    void restoreChecksTheFileAsksAndEndsTheProgram()
    {
        CreateAccount(QStringLiteral("Ann"));
        CreateAccount(QStringLiteral("Bob"));
        const QString backup = Outside(QStringLiteral("all.kvb"));
        test::ScopedPrompter prompts;
        {
            // A backup holding Ann and Bob is written first.
            Wizard w;
            Choose(w, true);
            prompts->fileNames = {backup};
            w.browseButton()->click();
            w.nextButton()->click();
            QCOMPARE(w.window.result(), int(QDialog::Accepted));
        }
        QVERIFY(VerifyBackup(backup));
        prompts->shown.clear();

        // Later: Bob goes, Carl comes, and the installed dictionaries are
        // replaced by the installation's copies (marked by their time here).
        DeleteUser(*UserList()[1]);
        CreateAccount(QStringLiteral("Carl"));
        // The data now differs from the backup, so the final check can tell that restore brought
        // Bob back and dropped Carl.
        QCOMPARE(AccountNames(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Carl")}));
        const QStringList installed = {QStringLiteral("foods.dat"), QStringLiteral("rs.dat"),
                                       QStringLiteral("Help.dat")}; // as shipped
        // Each installed file is given this modification time. Finding the same time and bytes
        // after restore and restart shows that restore left these files as they were.
        const QDateTime installedAt(QDate(2026, 1, 2), QTime(3, 4, 5));
        QList<QByteArray> installedBytes;
        // A build without foods ships no foods.dat: a stand-in takes its part.
        if (QFile stand(Data() + QStringLiteral("/foods.dat")); !stand.exists()) {
            QVERIFY(stand.open(QIODevice::WriteOnly));
            stand.write("foods of an installation built without them");
        }
        for (const QString &name : installed) {
            QFile file(Data() + u'/' + name);
            // Opening read-write lets the loop read the current bytes and then set the file time
            // through the same handle.
            QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(name));
            installedBytes << file.readAll();
            QVERIFY(!installedBytes.last().isEmpty());
            QVERIFY(file.setFileTime(installedAt, QFileDevice::FileModificationTime));
        }

        {
            Wizard w;
            Choose(w, false);
            // Three browse clicks take these in turn: a missing file, an empty file inside the
            // data folder, then the real backup.
            prompts->fileNames = {Outside(QStringLiteral("none.kvb")), Data() + QStringLiteral("/inside.kvb"), backup};
            QFile inside(Data() + QStringLiteral("/inside.kvb"));
            QVERIFY(inside.open(QIODevice::WriteOnly));
            inside.close();
            w.browseButton()->click();
            w.browseButton()->click();
            // Each browse records the dialog's title first. So index 1 is the missing-file
            // message, 2 is the second title, and 3 is the inside-folder refusal.
            QCOMPARE(prompts->shown.value(0), QStringLiteral("Restore Data From A Backup File"));
            QCOMPARE(prompts->shown.value(1), QStringLiteral("There is no such backup file!"));
            QCOMPARE(prompts->shown.value(3),
                     QStringLiteral("Korvane cannot restore from a backup that is in your data folder. It will result "
                                    "in data loss. Please, move your backup file (inside.kvb) out of the data folder "
                                    "and then start the restore process again."));
            QVERIFY(w.window.fileName().isEmpty());
            w.browseButton()->click();
            QCOMPARE(w.window.fileName(), backup);

            // No: the wizard closes and nothing changes.
            prompts->shown.clear();
            prompts->answers = {test::ScriptedPrompter::Answer::No};
            w.nextButton()->click();
            QCOMPARE(prompts->shown,
                     QStringList{QStringLiteral("WARNING: Restoring all data from the backup file will OVERWRITE all "
                                                "your current data. All your current data will be lost. Do you want "
                                                "to continue?")});
            QCOMPARE(w.window.result(), int(QDialog::Rejected));
            QCOMPARE(w.ends, 0);
        }
        {
            Wizard w;
            RestoreConfirmed(w, *prompts.prompter, backup);
            QCOMPARE(prompts->shown.value(1),
                     QStringLiteral("All your data has been restored successfully! You will be able to access the new "
                                    "data the next time you start Korvane. Now, the program will close."));
            // A confirmed restore calls EndProgram once instead of going on.
            QCOMPARE(w.ends, 1);
        }

        // The next start finds the backed-up accounts and the installed food database.
        StopProgram();
        FreeUserList();
        StartProgram({.InstallShippedFiles = true});
        QCOMPARE(AccountNames(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob")}));
        for (qsizetype i = 0; i < installed.size(); ++i) {
            const QFileInfo kept(Data() + u'/' + installed[i]);
            QCOMPARE(kept.lastModified(), installedAt);
            QCOMPARE(ReadAll(kept.filePath()), installedBytes[i]);
        }
        // No new_* entry is left in the data folder after the restart, hidden ones included.
        QCOMPARE(QDir(Data()).entryList({QStringLiteral("new_*")}, QDir::AllEntries | QDir::Hidden), QStringList());
        // Every restored account still accepts an empty password, since CreateAccount set none.
        for (const auto &user : UserList())
            QVERIFY(user->CheckPassword(QString()));
    }

    void aCorruptBackupIsRefusedAndTheProgramGoesOn()
    {
        CreateAccount(QStringLiteral("Ann"));
        const QString backup = Outside(QStringLiteral("all.kvb"));
        QCOMPARE(WriteBackup(Data(), backup).Status, bsDone);
        QFile file(backup);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Flips the lowest bit of the last byte, so the file keeps its size but its content
        // changes.
        file.seek(file.size() - 1);
        char last = 0;
        file.getChar(&last);
        file.seek(file.size() - 1);
        file.putChar(char(last ^ 1));
        file.close();
        // Carl is created after the backup. An unchanged account list after the refusal therefore
        // shows that nothing was restored.
        CreateAccount(QStringLiteral("Carl"));

        test::ScopedPrompter prompts;
        Wizard w;
        RestoreConfirmed(w, *prompts.prompter, backup);
        // The corruption message follows the warning at index 0.
        QCOMPARE(prompts->shown.value(1), QStringLiteral("The backup file ") + backup + CorruptTail);
        QCOMPARE(w.window.result(), int(QDialog::Rejected));
        QCOMPARE(w.ends, 0);
        // Reloading the list from disk checks the account files rather than the list left in
        // memory.
        FreeUserList();
        LoadUserList();
        QCOMPARE(AccountNames(), (QStringList{QStringLiteral("Ann"), QStringLiteral("Carl")}));
    }

    // The wizard runs modally from the login window. A zero-delay timer therefore inspects and
    // rejects it from inside that modal loop, and click returns only after that.
    void theLoginWindowOpensTheWizard()
    {
        LoginWindow login;
        login.show();
        QVERIFY(login.backupButton()->isEnabled()); // also with no account yet
        QString opened;
        QTimer::singleShot(0, this, [&opened] {
            if (auto *w = qobject_cast<BackupWindow *>(QApplication::activeModalWidget())) {
                opened = w->windowTitle();
                w->reject();
            }
        });
        login.backupButton()->click();
        QCOMPARE(opened, QStringLiteral("Backup / Restore Center"));
        // IsOpen turns false once the modal wizard has closed.
        QVERIFY(!BackupWindow::IsOpen());
    }
};

QTEST_MAIN(TestBackupWindow)
#include "test_backupwindow.moc"
