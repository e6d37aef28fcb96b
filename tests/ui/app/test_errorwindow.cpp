/*
 * Checks the unexpected-error report: the exact text built from a message and a sender, the window
 * that shows it, and the mail it sends. A ScopedPrompter records each address the window opens in
 * its opened list, so the click on the send button can be checked without a mail program. A second
 * test checks how a caught exception becomes a message and a sender name.
 */
#include "ScriptedPrompter.h"

#include "core/storage/VarConsts.h"
#include "ui/app/ErrorWindow.h"
#include "ui/app/MainWindow.h"

#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>

using namespace korvane::ui;

class TestErrorWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textIsAssembledExactly()
    {
        // The expected text keeps CR-LF line breaks. The window shows the same text with each
        // CR-LF turned into a single LF, as the comparison after it checks.
        const QString expected =
            QStringLiteral("An unexpected event occurred within Korvane! These kinds of events usually happen due to "
                           "errors with the program. We apologize for the inconvenience and hope to resolve the "
                           "problem as soon as possible with your help. \r\n"
                           "Please, copy the message below and describe what you did to trigger this behavior and "
                           "send it to the Support Team at ")
            + SupportMailAddress()
            + QStringLiteral("\r\nEvent Message: disk full\r\nEvent Sender: TFoodLog\r\n"
                             "Thank you, for helping us improve Korvane");
        QCOMPARE(UnexpectedErrorText(QStringLiteral("disk full"), QStringLiteral("TFoodLog")), expected);

        ErrorWindow window(QStringLiteral("disk full"), QStringLiteral("TFoodLog"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Unexpected Program Behavior!"));
        QCOMPARE(window.text(), QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(window.findChild<QPushButton *>());
        window.show();
        // An empty join means every control in the shown window has an accessible name.
        QCOMPARE(test::UnnamedControls(&window).join(u','), QString());
        // Grabs are requested at the default size and again at 1280 by 800, under separate names.
        test::MaybeGrab(&window, QStringLiteral("error-window"));
        window.resize(1280, 800);
        test::MaybeGrab(&window, QStringLiteral("error-window-1280"));

        // The report goes to the mail program, addressed to the support team, with the text as its body.
        test::ScopedPrompter prompts;
        // The button is reached by its object name sendButton. The click must open exactly one
        // address through the prompter.
        window.findChild<QPushButton *>(QStringLiteral("sendButton"))->click();
        QCOMPARE(prompts->opened.size(), 1);
        const QUrl mail(prompts->opened.first());
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), SupportMailAddress());
        // QUrlQuery splits the mailto query so the subject and body can be read back fully
        // decoded. Only the sender line of the body is checked.
        const QUrlQuery query(mail);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Unexpected Korvane Behavior"));
        QVERIFY(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).contains(QStringLiteral("Event Sender: TFoodLog")));
    }

    void exceptionsAreDescribed()
    {
        QString message, sender;
        // An EInternalError gives its own message and fills the sender with its qualified class
        // name.
        DescribeException(
            std::make_exception_ptr(korvane::EInternalError(QStringLiteral("XMLDB: invalid database ID allocated"))),
            message, sender);
        QCOMPARE(message, QStringLiteral("XMLDB: invalid database ID allocated"));
        QCOMPARE(sender, QStringLiteral("korvane::EInternalError"));

        // For a std::runtime_error only the message is taken from what(). A sender already set by
        // the caller, here QPushButton, is kept.
        message.clear();
        sender = QStringLiteral("QPushButton");
        DescribeException(std::make_exception_ptr(std::runtime_error("boom")), message, sender);
        QCOMPARE(message, QStringLiteral("boom"));
        QCOMPARE(sender, QStringLiteral("QPushButton"));
    }
};

QTEST_MAIN(TestErrorWindow)
#include "test_errorwindow.moc"
