/*
 * Tests the daily recovery window, which recomputes its score text from the hours slept, six
 * rating groups and a checkbox, and keeps one entry per day. Rating(g) returns group g's button
 * group, whose button ids are the rating values. Moving to another date stores the current entry
 * and loads that day's, and accept hands the model to the callback.
 */
#include "ScriptedPrompter.h"

#include "core/app/Configurator.h"
#include "core/storage/DayNumber.h"
#include "ui/controls/MyDate.h"
#include "ui/energy/RecoveryWindow.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimeEdit>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

class TestRecovery : public QObject
{
    Q_OBJECT

private:
    const double m_day = DateToDayNumber(QDate(2025, 6, 15));

    // Checks button id ratings[g] in group g for all six groups.
    static void Rate(RecoveryWindow &w, std::array<int, 6> ratings)
    {
        for (int g = 0; g < 6; ++g)
            w.Rating(g)->button(ratings[size_t(g)])->setChecked(true);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Configurator().SetFloatingChar(u'.');
        Configurator().SetTimeFormat(hr24);
    }

    void scoreFollowsTheFields()
    {
        std::optional<QList<TRecoveryStat>> saved;
        RecoveryWindow w({}, m_day, [&](const TRecoveryModel &m) { saved = m.Entries(); });
        QCOMPARE(w.windowTitle(), QStringLiteral("Track and evaluate my daily recovery status"));
        QCOMPARE(w.ScoreText(), QString());
        auto *hours = w.findChild<QLineEdit *>(QStringLiteral("hoursField"));
        hours->setText(QStringLiteral("7.5"));
        Rate(w, {1, 1, 1, 1, 1, 0});
        w.Rating(5)->button(1)->setChecked(true);
        // With hours at 7.5 and every group rated, the score is 4.08. Choosing id 0 in group 2
        // lowers it to 4.02 instead of blanking it.
        QCOMPARE(w.ScoreText(), QStringLiteral("4.08"));
        w.Rating(2)->button(0)->setChecked(true); // waking pulse "don't know"
        QCOMPARE(w.ScoreText(), QStringLiteral("4.02"));
        QCOMPARE(w.Rating(2)->button(0)->text(), QStringLiteral("don't know"));
        hours->setText(QStringLiteral("12"));
        w.findChild<QCheckBox *>()->setChecked(true);
        QCOMPARE(w.ScoreText(), QStringLiteral("3.87")); // 5 - sqrt((4 + 5) / 7)
        // Hours that do not parse as a number leave the score blank.
        hours->setText(QStringLiteral("x"));
        QCOMPARE(w.ScoreText(), QString());
        hours->setText(QStringLiteral("8"));
        test::MaybeGrab(&w, QStringLiteral("recovery"));
        w.resize(1280, 800);
        test::MaybeGrab(&w, QStringLiteral("recovery-1280"));
        // On accept, the checked box is saved as RColdsReported, the don't-know pulse as 0, and
        // the untouched wake-up time as DefaultWakeUpTime.
        w.accept();
        QVERIFY(saved);
        QCOMPARE(saved->size(), 1);
        QCOMPARE(saved->at(0).HoursSlept, 8.0);
        QCOMPARE(saved->at(0).RColds, RColdsReported);
        QCOMPARE(saved->at(0).RPulse, 0);
        QCOMPARE(saved->at(0).RWakeUpTime, DefaultWakeUpTime);
    }

    void changingTheDayKeepsTheEntryAndShowsTheNext()
    {
        TRecoveryStat earlier;
        earlier.RDate = m_day - 3;
        earlier.HoursSlept = 6;
        earlier.RWakeUpTime = 5.75 / 24; // 05:45
        RecoveryWindow w({earlier}, m_day, [](const TRecoveryModel &) {});
        auto *wake = w.findChild<QTimeEdit *>();
        QCOMPARE(wake->time(), QTime(5, 45)); // carried from the latest earlier entry
        w.findChild<QLineEdit *>(QStringLiteral("hoursField"))->setText(QStringLiteral("7"));
        w.Rating(0)->button(2)->setChecked(true);
        auto *date = w.findChild<TMyDate *>();
        date->setText(QStringLiteral("12 June 2025"));
        // Moving to 12 June, the earlier entry's date, shows its 6 hours and no rating. Returning
        // to 15 June brings back the typed 7 and rating 2, so leaving a day keeps its entry.
        date->ReadField();
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("hoursField"))->text(), QStringLiteral("6"));
        QCOMPARE(w.Rating(0)->checkedId(), -1);
        date->setText(QStringLiteral("15 June 2025"));
        date->ReadField();
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("hoursField"))->text(), QStringLiteral("7"));
        QCOMPARE(w.Rating(0)->checkedId(), 2);
        QCOMPARE(w.ScoreText(), QString()); // five ratings missing
    }
};

QTEST_MAIN(TestRecovery)
#include "test_recovery.moc"
