/*
 * Tests the help window against a small help database written into a temporary data folder: topic
 * pages, back and forward history, link handling and the F1 key. initTestCase writes the topics
 * and installs the help key once. Both tests use the one HelpWindow::Instance(), so the history
 * left by the first test is still there in the second.
 */
#include "ScriptedPrompter.h"

#include "core/app/DataFolder.h"
#include "core/storage/XMLUtil.h"
#include "ui/app/HelpWindow.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

namespace {

/** A dialog that counts the F1 presses that reach it. */
class KeyCountingDialog : public QDialog
{
public:
    using QDialog::QDialog;
    // It is raised only in keyPressEvent, so it shows whether an F1 press still reached the dialog
    // after the help handling.
    int f1Presses = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F1)
            ++f1Presses;
        // Passing the event on keeps the dialog's usual key handling.
        QDialog::keyPressEvent(event);
    }
};

} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT

private:
    // Holds the data folder for the whole run. Help.dat is written into it and must stay for every
    // test.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        SetDataFolder(m_dir.path());
        XMLDB db(DataFile(QStringLiteral("Help.dat")), HelpDBSubSign);
        // Topic 10 is a whole HTML page holding ___topic and ___content. The others are fragments,
        // and topic 20 links to topic 24 through "#24".
        const std::map<int, THelpScreen> topics = {
            {10, {QStringLiteral("Template"), QStringLiteral("<html><body><h1>___topic</h1>___content</body></html>")}},
            {20, {QStringLiteral("Main window"), QStringLiteral("<p>See <a href=\"#24\">projected</a>.</p>")}},
            {24, {QStringLiteral("What is the Projected Weight?"), QStringLiteral("<p>It is the weight.</p>")}},
            {27, {QStringLiteral("What are the MET values?"), QStringLiteral("<p>Energy.</p>")}},
            {200, {QStringLiteral("Logging in"), QStringLiteral("<p>Pick your name.</p>")}},
        };
        for (const auto &[n, s] : topics)
            db.Save(THelpTopics::TopicNode(s), n, DataPassString(), 0);
        // The topics are committed before any help is opened.
        db.Commit();
        InstallHelpKey();
    }

    void historyFollowsLinks()
    {
        HelpWindow &help = HelpWindow::Instance();
        // Opening topic 20 starts the history, so Back is disabled at first.
        HelpWindow::OpenHelpTopic(20);
        QCOMPARE(help.windowTitle(), QStringLiteral("Korvane Help System"));
        QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("Main window")));
        QVERIFY(!help.backButton()->isEnabled());
        // Following #24 and then #27 adds two topics. The two Back calls below return to 20, with
        // Forward enabled and Back disabled at the start of the history.
        help.FollowLink(QUrl(QStringLiteral("#24")));
        help.FollowLink(QUrl(QStringLiteral("#27")));
        QVERIFY(help.browser()->toPlainText().contains(QStringLiteral("MET values")));
        // The page shown is also written to a file, which must exist after navigating.
        QVERIFY(QFile::exists(HelpWindow::PageFile()));
        help.Back();
        help.Back();
        QCOMPARE(help.History().Current(), 20);
        QVERIFY(help.forwardButton()->isEnabled());
        QVERIFY(!help.backButton()->isEnabled());
        // Web and mail addresses go to the desktop; anything else is ignored.
        test::ScopedPrompter prompts;
        // Of these four links only the https one and the mailto one reach the prompter. None of
        // them adds to the history, which still holds 20, 24 and 27.
        help.FollowLink(QUrl(QStringLiteral("#file:///bin/sh")));
        help.FollowLink(QUrl(QStringLiteral("#https://example.org/help")));
        help.FollowLink(QUrl(QStringLiteral("mailto:help@example.org")));
        help.FollowLink(QUrl(QStringLiteral("file:///bin/sh")));
        QCOMPARE(prompts->opened,
                 (QStringList{QStringLiteral("https://example.org/help"), QStringLiteral("mailto:help@example.org")}));
        QCOMPARE(help.History().Topics().size(), 3);
        QCOMPARE(test::UnnamedControls(&help).join(u','), QString());
        test::MaybeGrab(&help, QStringLiteral("help-window"));
        help.resize(1280, 800);
        test::MaybeGrab(&help, QStringLiteral("help-window-1280"));
    }

    void f1OpensTheTopicOfTheWindowInUse()
    {
        KeyCountingDialog login;
        // Tagging the login dialog with topic 200 makes F1 pressed on its button open that topic.
        SetHelpTopic(&login, 200);
        auto *button = new QPushButton(QStringLiteral("OK"), &login);
        login.show();
        // The active window is set directly, because the topic is looked up from the window in
        // use.
        QApplication::setActiveWindow(&login);
        QTest::keyClick(button, Qt::Key_F1);
        QCOMPARE(HelpWindow::Instance().History().Current(), 200);
        QVERIFY(HelpWindow::Instance().browser()->toPlainText().contains(QStringLiteral("Pick your name.")));
        // The key is not swallowed: the button passes it on to its window
        // (that second offer of the same press opens nothing more).
        QCOMPARE(login.f1Presses, 1);

        // A window without a topic of its own shows "No Help Found", even
        // when its parent window has one.
        KeyCountingDialog untagged(&login);
        untagged.show();
        QApplication::setActiveWindow(&untagged);
        QTest::keyClick(&untagged, Qt::Key_F1);
        // Topic 0 is what HelpTopicOf gives an untagged window, and showing it yields the No Help
        // Found page.
        QCOMPARE(HelpWindow::Instance().History().Current(), 0);
        QVERIFY(HelpWindow::Instance().browser()->toPlainText().contains(QStringLiteral("No Help Found")));
        QCOMPARE(untagged.f1Presses, 1);
        QCOMPARE(HelpTopicOf(button), 200);
        QCOMPARE(HelpTopicOf(&untagged), 0);

        HelpWindow &help = HelpWindow::Instance();
        QApplication::setActiveWindow(&help);
        // F1 inside the help window opens the help window's own topic, HelpWindowTag.
        QTest::keyClick(help.browser(), Qt::Key_F1);
        QCOMPARE(help.History().Current(), HelpWindowTag);
    }
};

QTEST_MAIN(TestHelpWindow)
#include "test_helpwindow.moc"
