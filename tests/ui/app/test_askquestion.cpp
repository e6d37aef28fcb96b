// "Ask us a question.": its hints, the support address as a mail link, and
// closing from the keyboard.
#include "ScriptedPrompter.h"

#include "ui/app/AskQuestionWindow.h"
#include "ui/app/MainWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace korvane::ui;

class TestAskQuestion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Shows the window and waits for it to become active, so that Return reaches it. The default
    // OK button then accepts the dialog without any prompt.
    void hintsAndMailLink()
    {
        test::ScopedPrompter prompts;
        AskQuestionWindow w;
        w.show();
        // The key click later goes to this window, so it must be active first.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Ask us a question."));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("hint2"))->text(),
                 QStringLiteral("2. Click the Help button or press the F1 key in a screen"));
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("hint1"))->text().startsWith(QStringLiteral("1. ")));
        const QString address = SupportMailAddress();
        QVERIFY(address.contains(u'@'));
        QCOMPARE(w.mailHint()->text(), MailHintText(address));
        // The address sits in a mailto href, and openExternalLinks lets a click pass it to the
        // system's mail handler.
        QVERIFY(w.mailHint()->text().contains(QStringLiteral("href=\"mailto:") + address + u'"'));
        QVERIFY(w.mailHint()->openExternalLinks());
        QCOMPARE(test::UnnamedControls(&w), QStringList());
        auto *ok = w.findChild<QPushButton *>();
        QVERIFY(ok && ok->isDefault());
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        test::MaybeGrab(&w, QStringLiteral("ask-question"));

        // Return presses the default button, which accepts and hides the dialog.
        QTest::keyClick(&w, Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(prompts->shown.isEmpty());
    }

    void anAddressIsEscapedOrLeftOut()
    {
        // Spaces around the address are trimmed before it is put into the link and its text.
        QCOMPARE(MailHintText(QStringLiteral(" help@example.org ")),
                 QStringLiteral("3. Write to us at <a href=\"mailto:help@example.org\">help@example.org</a>."));
        // Anything that is not a plain address never becomes markup or a link.
        for (const char *bad : {"", "nobody", "a@b\"><script>x</script>", "x@y?subject=z", "a b@c"})
            QCOMPARE(MailHintText(QString::fromLatin1(bad)), QStringLiteral("3. Write to the support team."));
    }
};

QTEST_MAIN(TestAskQuestion)
#include "test_askquestion.moc"
