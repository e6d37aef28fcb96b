// The "Help" button of the body windows: it is there, Tab reaches it after
// the window's own controls, and it opens the same topic as F1.
#include "BodyFixture.h"
#include "ScriptedPrompter.h"

#include "core/app/DataFolder.h"
#include "core/nutrition/FoodData.h"
#include "ui/app/HelpWindow.h"
#include "ui/energy/FluctuationsWindow.h"
#include "ui/energy/GraphsWindow.h"
#include "ui/energy/MeasurementsWindow.h"
#include "ui/energy/PhasesWindow.h"
#include "ui/energy/RecoveryWindow.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace korvane;
using namespace korvane::ui;

class TestBodyHelp : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the data folder set in initTestCase stays valid for
    // every test.
    QTemporaryDir m_dataFolder;

private Q_SLOTS:
    void initTestCase() { SetDataFolder(m_dataFolder.path()); }

    void helpButtonOpensTheWindowsTopic()
    {
        test::BodyFixture records;
        test::ScopedPrompter prompts;
        const double day = records.today;
        // Each row gives a name for failure messages, a factory that builds the window with empty
        // records and no-op callbacks, and the expected help topic number.
        const struct
        {
            const char *name;
            std::function<std::unique_ptr<QDialog>()> open;
            int topic;
        } windows[] = {
            {"measurements",
             [day] { return std::make_unique<MeasurementsWindow>(QList<TMeasureStat>{}, day, [](const auto &) {}); },
             73},
            {"phases", [] { return std::make_unique<PhasesWindow>(QList<TPhaseStat>{}, [](const auto &) {}); }, 78},
            {"recovery",
             [day] {
                 return std::make_unique<RecoveryWindow>(QList<TRecoveryStat>{}, day, [](const TRecoveryModel &) {});
             },
             79},
            {"graphs", [] { return std::make_unique<GraphsWindow>(); }, 71},
            {"fluctuations",
             [day] { return std::make_unique<FluctuationsWindow>(day, [](double) { return nullptr; }); }, 32},
        };
        for (const auto &row : windows) {
            const std::unique_ptr<QDialog> w = row.open();
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            auto *buttons = w->findChild<QDialogButtonBox *>(QStringLiteral("buttons"));
            QVERIFY2(buttons, row.name);
            QPushButton *help = buttons->button(QDialogButtonBox::Help);
            QVERIFY2(help, row.name);
            QCOMPARE(help->text().remove(u'&'), QStringLiteral("Help"));
            // Tab goes through the window's own controls first, then the buttons at the foot.
            QList<QWidget *> order;
            // Follows the focus chain until it returns to the window, keeping only visible widgets
            // that Tab can reach.
            for (QWidget *it = w->nextInFocusChain(); it != w.get(); it = it->nextInFocusChain()) {
                if (it->isVisible() && (it->focusPolicy() & Qt::TabFocus))
                    order << it;
            }
            // The last entries of the Tab order, as many as the box has buttons, must all belong
            // to the button box, and at least one control must come before them.
            const qsizetype foot = buttons->buttons().size();
            QVERIFY2(order.size() > foot, row.name);
            for (QWidget *it : order.mid(order.size() - foot))
                QVERIFY2(it->parentWidget() == buttons, row.name);
            QCOMPARE(HelpTopicOf(w.get()), row.topic);
            // Opening topic 0 first means Current() can equal row.topic afterwards only if the
            // Help button opened it.
            HelpWindow::OpenHelpTopic(0);
            help->click();
            QCOMPARE(HelpWindow::Instance().History().Current(), row.topic);
            // The help window is shared, so it is hidden before the next row opens its window.
            HelpWindow::Instance().hide();
        }
    }
};

QTEST_MAIN(TestBodyHelp)
#include "test_bodyhelp.moc"
