// The program's own question boxes, answered from the keyboard: the
// question that guards typed work keeps it on Enter and goes back on
// Escape; a Yes/No question (a deletion) answers No on Enter.
#include "ui/controls/Prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

namespace {

/** Presses @p key in the question box that opens next; @p buttons gets its buttons' texts. */
void PressInNextBox(Qt::Key key, QStringList *buttons, int tries = 200)
{
    QTimer::singleShot(5, [=] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (tries > 0)
                PressInNextBox(key, buttons, tries - 1);
            return;
        }
        for (QAbstractButton *b : box->buttons())
            *buttons << b->text().remove(u'&');
        buttons->sort();
        QTest::keyClick(box, key);
    });
}

} // namespace

class TestPrompter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetPrompter(nullptr); } // the dialogs the user sees

    void theSaveQuestionKeepsTheWorkOnEnterAndGoesBackOnEscape()
    {
        const QString question = QStringLiteral("Food Log 15 Jun 2025 is not saved. Do you want to save it now?");
        QStringList buttons;
        PressInNextBox(Qt::Key_Return, &buttons);
        QCOMPARE(AskToSave(nullptr, question), TSaveAnswer::Save);
        QCOMPARE(buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("No"), QStringLiteral("Yes")}));

        buttons.clear();
        PressInNextBox(Qt::Key_Escape, &buttons);
        QCOMPARE(AskToSave(nullptr, question), TSaveAnswer::Cancel);

        // The close button of the box is Escape too.
        buttons.clear();
        PressInNextBox(Qt::Key_Escape, &buttons);
        QCOMPARE(Prompts().AskSave(nullptr, question), Prompter::Answer::Cancel);
    }

    void aDeletionQuestionAnswersNoOnEnter()
    {
        QStringList buttons;
        PressInNextBox(Qt::Key_Return, &buttons);
        QVERIFY(!Prompts().Confirm(nullptr, QStringLiteral("Do you really want to delete Light day?")));
        QCOMPARE(buttons, (QStringList{QStringLiteral("No"), QStringLiteral("Yes")}));
    }
};

QTEST_MAIN(TestPrompter)
#include "test_prompter.moc"
