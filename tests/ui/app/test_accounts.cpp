/*
 * Drives the account windows against a fresh data folder for each test: the new-user form, the
 * login list with its password checks and deletion, the personal information form, and the main
 * window's log-off loop. init points the data folder at a new temporary directory, lowers the
 * password hash cost and starts the program with shipped files. cleanup logs off, frees the user
 * list and stops the program, so each test starts with no accounts. Messages the windows would
 * show go to a scripted prompter. The tests compare its recorded texts in order, and its queued
 * answers supply the user's choices in confirmations.
 */
#include "ScriptedPrompter.h"

#include "core/app/Clock.h"
#include "core/app/ConfData.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/app/StringTable.h"
#include "core/app/UsersData.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/WeightStat.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "ui/app/LoginWindow.h"
#include "ui/app/MainWindow.h"
#include "ui/app/NewUserWindow.h"
#include "ui/app/PersonalInfoWindow.h"
#include "ui/app/Screens.h"
#include "ui/controls/UnitEditFields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

class TestAccounts : public QObject
{
    Q_OBJECT

private:
    // Recreated in init for each test. Replacing it destroys the previous QTemporaryDir, which
    // removes that test's files with it.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Fills every field the new-user form checks with valid values. A non-empty password also
    // ticks protection and types the same text into both password fields. chooseSex false leaves
    // the sex unselected, so the form's last check can be reached.
    static void FillNewUser(NewUserWindow &w, const QString &name, const QString &password = {}, bool chooseSex = true)
    {
        w.name()->setText(name);
        // Indices are zero-based, as the test below shows where index 30 is the 31st. So 14 and 5
        // pick the 15th day and the 6th month.
        w.birthDay()->setCurrentIndex(14);
        w.birthMonth()->setCurrentIndex(5);
        w.birthYear()->setValue(1985);
        // Button 1 of the measurement group is clicked before the height is typed into the metric
        // field.
        w.measurement()->button(1)->click();
        w.weight()->SetWeight(80);
        w.heightMetric()->setText(QStringLiteral("180"));
        if (!password.isEmpty()) {
            w.protect()->setChecked(true);
            w.password()->setText(password);
            w.confirmation()->setText(password);
        }
        if (chooseSex)
            w.female()->setChecked(true);
    }

private Q_SLOTS:
    // The data folder must be set before StartProgram, so that shipped files and accounts land in
    // the temporary folder. The minimal hash cost makes each account creation hash its password
    // with the least work.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        SetDataFolder(m_dir->path());
        SetPasswordHashCost(MinimalPasswordHashCost());
        StartProgram({.InstallShippedFiles = true});
        Configurator().SetMetricSystem(msMetric);
        RegisterAllScreens();
    }
    void cleanup()
    {
        // Logs off before the user list is freed, then stops the program, reversing init.
        Logoff();
        FreeUserList();
        StopProgram();
    }

    // Submits the form after each single fault and expects the prompts in a fixed order: name,
    // birth date, height, password match, then sex. Only the accept after every fault is fixed
    // creates and logs in the account.
    void newUserWindowChecksInOrderThenCreates()
    {
        test::ScopedPrompter prompts;
        NewUserWindow w;
        w.show();
        QCOMPARE(test::UnnamedControls(&w).join(u','), QString());
        w.accept();
        QCOMPARE(prompts->shown.value(0), QStringLiteral("Please enter your name"));
        FillNewUser(w, QStringLiteral("Ann"), QStringLiteral("Secret"), false);
        // The confirmation differs only in letter case, so the fourth prompt appearing shows that
        // the password comparison is case-sensitive.
        w.confirmation()->setText(QStringLiteral("secret"));
        w.birthDay()->setCurrentIndex(30);  // 31
        w.birthMonth()->setCurrentIndex(1); // February
        w.accept();
        QCOMPARE(prompts->shown.value(1), QStringLiteral("Please, enter a valid birth date"));
        w.birthDay()->setCurrentIndex(14);
        // 250.1 is refused while 180 passes, so the height check has an upper bound between those
        // values.
        w.heightMetric()->setText(QStringLiteral("250.1"));
        w.accept();
        QCOMPARE(prompts->shown.value(2), QStringLiteral("Please, enter a valid height"));
        w.heightMetric()->setText(QStringLiteral("180"));
        w.accept();
        QCOMPARE(prompts->shown.value(3), QStringLiteral("The passwords that you entered are NOT the same"));
        w.confirmation()->setText(QStringLiteral("Secret"));
        w.accept();
        QCOMPARE(prompts->shown.value(4), QStringLiteral("Please, select your sex (male/man or female/woman)"));
        w.female()->setChecked(true);
        test::MaybeGrab(&w, QStringLiteral("new-user"));
        w.resize(1280, 800);
        test::MaybeGrab(&w, QStringLiteral("new-user-1280"));
        w.accept();
        // Still five: the accept with valid data showed nothing more.
        QCOMPARE(prompts->shown.size(), 5);
        QCOMPARE(w.result(), int(QDialog::Accepted));

        QVERIFY(LoggedIn());
        TUser *ann = CurrentUser();
        QCOMPARE(ann->UName, QStringLiteral("Ann"));
        QCOMPARE(ann->USex, sexFemale);
        QCOMPARE(ann->UHeight, 180.0);
        QVERIFY(QFileInfo::exists(QDir(ann->UDir).filePath(QStringLiteral("LI.DAT"))));
        QVERIFY(QFileInfo::exists(QDir(ann->UDir).filePath(QStringLiteral("CI.DAT"))));
        // UPass holds only what the account stores for the password, never the typed text.
        QVERIFY(!ann->UPass.contains(QStringLiteral("Secret"))); // never kept in the clear

        // The first weigh-in and energy record of today are stored and committed.
        auto *weighIn = TDatedRecords::As<TWeightStat>(FindDatedRecord(TWeightStat::Kind, Today()));
        QVERIFY(weighIn);
        QCOMPARE(weighIn->Weight, 80.0);
        TDBC *energy = FindDatedRecord(TCalStat::Kind, Today());
        QVERIFY(energy);
        // The energy record takes the weight from the form and the default AC that the core gives
        // for the chosen sex.
        QCOMPARE(CalStatOf(energy).PW, 80.0);
        QCOMPARE(CalStatOf(energy).AC, DefaultAC(sexFemale, 0));
        // The first data file of the dated-record manager has nothing pending, so creation wrote
        // its records out rather than leaving them only in memory.
        QVERIFY(!DatedRecords().Manager().DBFList.front()->HasPendingChanges());
    }

    // Creates Bob without a password and Cid with one. Then it exercises login and deletion
    // through the login window's list, where Bob is at index 0 and Cid at index 1.
    void loginWindowChecksPasswordsAndDeletes()
    {
        {
            // Each account is logged off after creation, so the login window opens with nobody
            // logged in.
            NewUserWindow w;
            FillNewUser(w, QStringLiteral("Bob"));
            w.accept();
            Logoff();
            NewUserWindow w2;
            FillNewUser(w2, QStringLiteral("Cid"), QStringLiteral("Pw"));
            w2.accept();
            Logoff();
        }
        test::ScopedPrompter prompts;
        LoginWindow login;
        login.show();
        QCOMPARE(login.windowTitle(), QStringLiteral("Login..."));
        QCOMPARE(test::UnnamedControls(&login).join(u','), QString());
        test::MaybeGrab(&login, QStringLiteral("login"));
        login.resize(1280, 800);
        test::MaybeGrab(&login, QStringLiteral("login-1280"));
        QCOMPARE(login.users()->count(), 2);
        QVERIFY(login.backupButton()->isEnabled());
        login.users()->setCurrentIndex(1);
        // Lower-case pw against Cid's Pw is refused, which shows that the check keeps letter case.
        login.password()->setText(QStringLiteral("pw"));
        login.LoginUser();
        QCOMPARE(prompts->shown.value(0), QStringLiteral("Invalid password"));
        QVERIFY(!LoggedIn());
        login.users()->setCurrentIndex(0);
        login.password()->setText(QStringLiteral("x"));
        login.LoginUser(); // an account without password takes only an empty field
        // A second prompt appeared, meaning the typed text was refused for the unprotected
        // account.
        QCOMPARE(prompts->shown.size(), 2);
        login.password()->clear();
        login.LoginUser();
        QVERIFY(LoggedIn());
        QCOMPARE(CurrentUser()->UName, QStringLiteral("Bob"));
        Logoff();

        // Queued answers are taken in order by the confirmations. No keeps both accounts; the next
        // Yes deletes the still-selected Bob.
        prompts->answers.push_back(test::ScriptedPrompter::Answer::No);
        login.DeleteUser();
        QCOMPARE(UserList().size(), size_t(2));
        prompts->answers.push_back(test::ScriptedPrompter::Answer::Yes);
        login.DeleteUser();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Do you really want to delete Bob?"));
        QCOMPARE(login.users()->count(), 1);
        // Cid has a password: deleting needs it in the password field.
        login.password()->setText(QStringLiteral("wrong"));
        login.DeleteUser();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Invalid password"));
        QCOMPARE(login.users()->count(), 1);
        login.password()->setText(QStringLiteral("Pw"));
        prompts->answers.push_back(test::ScriptedPrompter::Answer::Yes);
        login.DeleteUser();
        // With the last account gone, login, deletion and the empty list are all disabled.
        QVERIFY(!login.loginButton()->isEnabled());
        QVERIFY(!login.deleteButton()->isEnabled());
        QVERIFY(!login.users()->isEnabled());
        // No usr* folder is left in the data folder, so each deletion also removed the account's
        // folder from disk.
        QVERIFY(QDir(DataFolder()).entryList({QStringLiteral("usr*")}, QDir::Dirs).isEmpty());
    }

    // Checks three things in turn. Accepting the form untouched keeps a height that it shows
    // rounded. A failed save changes nothing. A height and password change is kept both in memory
    // and in the log file.
    void personalInformationKeepsAnUntouchedHeight()
    {
        NewUserWindow w;
        FillNewUser(w, QStringLiteral("Dee"), QStringLiteral("old"));
        w.accept();
        TUser &dee = *CurrentUser();
        // 172.5 is shown as 173, so accepting without editing must not write the rounded text
        // back.
        dee.UHeight = 172.5;
        test::ScopedPrompter prompts;
        {
            PersonalInfoWindow info(dee);
            QCOMPARE(info.heightMetric()->text(), QStringLiteral("173"));
            QCOMPARE(info.changePassword()->text(), QStringLiteral("I want to change my password"));
            QCOMPARE(test::UnnamedControls(&info).join(u','), QString());
            info.show();
            test::MaybeGrab(&info, QStringLiteral("personal-info"));
            info.resize(1280, 800);
            test::MaybeGrab(&info, QStringLiteral("personal-info-1280"));
            info.accept();
            QCOMPARE(dee.UHeight, 172.5);
            QCOMPARE(info.result(), int(QDialog::Accepted));
        }
        {
            // A failed write says why and keeps the window open; the account is unchanged.
            PersonalInfoWindow info(dee);
            info.name()->setText(QStringLiteral("Dora"));
            const QString folder = dee.UDir;
            // Moving the account folder away makes the save fail. It is moved back right after
            // accept, so the later blocks and cleanup find it.
            QVERIFY(QDir().rename(folder, folder + QStringLiteral("-away")));
            info.accept();
            QVERIFY(QDir().rename(folder + QStringLiteral("-away"), folder));
            QVERIFY(
                prompts->shown.value(0).startsWith(QStringLiteral("Your personal information could not be saved.")));
            QVERIFY(prompts->shown.value(0).contains(folder));
            QCOMPARE(dee.UName, QStringLiteral("Dee"));
            // The window was never accepted, so its result is still QDialog's Rejected.
            QCOMPARE(info.result(), int(QDialog::Rejected));
            // Cleared so the next block finds its prompt at index 0.
            prompts->shown.clear();
        }
        {
            PersonalInfoWindow info(dee);
            info.heightMetric()->setText(QStringLiteral("175"));
            info.changePassword()->setChecked(true);
            info.currentPassword()->setText(QStringLiteral("wrong"));
            info.accept();
            // The wrong current password is refused with text 20 of the string table.
            QCOMPARE(prompts->shown.value(0), StringTableText(20));
            info.currentPassword()->setText(QStringLiteral("old"));
            info.newPassword()->setText(QStringLiteral("new"));
            info.confirmation()->setText(QStringLiteral("new"));
            info.accept();
            QCOMPARE(dee.UHeight, 175.0);
            QVERIFY(dee.CheckPassword(QStringLiteral("new")));
        }
        // Reading the account back from its log file shows the new height was written to disk, not
        // only set on the in-memory TUser.
        auto reread = TUser::CreateFromLogFile(dee.LogFileName());
        QCOMPARE(reread->UHeight, 175.0);
    }

    // Replaces the window's new-user and login openers with counters. With no accounts, Activate
    // opens the new-user window, and the callback here creates and logs in Eve; that enables the
    // log-off and personal information actions.
    void mainWindowLoginLoop()
    {
        MainWindow window;
        int newUserShown = 0, loginShown = 0;
        window.OpenNewUserWindow = [&](QWidget *) {
            ++newUserShown;
            TNewUserData data;
            data.Name = QStringLiteral("Eve");
            data.BirthDate = DateToDayNumber(QDate(1990, 1, 1));
            data.Height = 170;
            data.Weight = 60;
            CreateNewUser(data);
        };
        window.OpenLoginWindow = [&](QWidget *) { ++loginShown; };
        window.Activate();
        QCOMPARE(newUserShown, 1);
        QCOMPARE(loginShown, 0);
        QVERIFY(window.action(QStringLiteral("LogOffAction"))->isEnabled());
        QVERIFY(window.action(QStringLiteral("PIAction"))->isEnabled());
        window.LogOff(); // nobody logs in again: the program would end
        // Log-off opens the login window once. Since the callback logs nobody in, the main window
        // ends up hidden.
        QCOMPARE(loginShown, 1);
        QVERIFY(!LoggedIn());
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestAccounts)
#include "test_accounts.moc"
