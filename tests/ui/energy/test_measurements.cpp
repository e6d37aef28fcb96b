/*
 * Tests the body-measurements window under a fixed clock where today is 15 June 2025. The window
 * takes dated measurements, today and a save callback. It adds an empty entry for today when there
 * is none, keeps the entries in a date-ordered list and shows the current one in grids of value
 * and change cells. GridOf maps a field index to its grid, row and column, which the helpers use
 * to type and read cells. Invalid values block leaving an entry and accepting, and only a valid
 * accept calls the callback.
 */
#include "ScriptedPrompter.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/storage/DayNumber.h"
#include "ui/controls/MyDate.h"
#include "ui/energy/MeasurementsWindow.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

namespace {

// A value of -1 marks a measurement as not taken, which is the default for the left calf.
TMeasureStat Measured(double day, double waist, double leftCalf = -1)
{
    TMeasureStat m;
    m.MDate = day;
    m.Waist = waist;
    m.LCalf = leftCalf;
    return m;
}

// GridOf fills row and column through its reference arguments. Offset 1 reads the change cell just
// right of the value.
QString CellText(MeasurementsWindow &w, int field, int offset = 0)
{
    int row = 0, column = 0;
    QTableWidget *grid = w.GridOf(field, row, column);
    return grid->item(row, column + offset)->text();
}

void Type(MeasurementsWindow &w, int field, const QString &text)
{
    int row = 0, column = 0;
    w.GridOf(field, row, column)->item(row, column)->setText(text);
}

} // namespace

class TestMeasurements : public QObject
{
    Q_OBJECT

private:
    // Each test gets its own fixed clock, created in init and destroyed in cleanup, so today is 15
    // June 2025 throughout.
    std::unique_ptr<TFixedClock> m_clock;
    double m_today = 0;

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<TFixedClock>(QDate(2025, 6, 15));
        m_today = DateToDayNumber(QDate(2025, 6, 15));
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetFloatingChar(u'.');
    }
    void cleanup() { m_clock.reset(); }

    void showsTheDayWithChangesAndChecksValues()
    {
        test::ScopedPrompter prompts;
        QList<QList<TMeasureStat>> saved;
        MeasurementsWindow w({Measured(m_today - 7, 82.5, 38), Measured(m_today, 81)}, m_today,
                             [&](const QList<TMeasureStat> &l) { saved << l; });
        QCOMPARE(w.windowTitle(), QStringLiteral("Track body measurements"));
        auto *list = w.findChild<QListWidget *>(QStringLiteral("pastList"));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("8 Jun 2025"));
        QCOMPARE(w.findChild<TMyDate *>()->text(), QStringLiteral("15 June 2025"));
        // Field 3 is the waist, and its change is today's 81 minus 82.5 from a week earlier,
        // giving -1.5. Field 11 is the left calf, blank because today's value is -1.
        QCOMPARE(CellText(w, 3), QStringLiteral("81"));
        QCOMPARE(CellText(w, 3, 1), QStringLiteral("-1.5"));
        QCOMPARE(CellText(w, 11, 1), QString()); // not measured today
        // Typing recomputes the change.
        Type(w, 11, QStringLiteral("38.25"));
        QCOMPARE(CellText(w, 11, 1), QStringLiteral("+0.25"));
        test::MaybeGrab(&w, QStringLiteral("measurements"));
        w.resize(1280, 800);
        test::MaybeGrab(&w, QStringLiteral("measurements-1280"));

        // An invalid value keeps the selection and names the value.
        Type(w, 8, QStringLiteral("300"));
        // With 300 in field 8, selecting another entry is refused with a prompt that names the
        // field, and the current entry stays at index 1.
        w.SelectEntry(0);
        QCOMPARE(prompts->shown.last(), QStringLiteral("Please, enter a valid Right Forearm measurement!"));
        QCOMPARE(w.Model().Current(), 1);
        // Accept is refused for the same value and the result stays Rejected. Clearing the cell
        // turns it back into -1 and lets the save through.
        w.accept();
        QCOMPARE(saved.size(), 0);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        Type(w, 8, QString());
        w.accept();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0][1].LCalf, 38.25);
        QCOMPARE(saved[0][1].RForeArm, -1.0);
    }

    void storedValuesShowTheChangeOfTheStoredValues()
    {
        // Past the while-typing limit of 250 cm, and finer than two decimals.
        test::ScopedPrompter prompts;
        // Stored values are not held to the typing limit. 260 - 255 shows +5, and 40.012 shows as
        // 40.01 with its change of 0.008 rounded to +0.01.
        TMeasureStat before = Measured(m_today - 7, 255, 40.004);
        TMeasureStat today = Measured(m_today, 260, 40.012);
        MeasurementsWindow w({before, today}, m_today, [](const QList<TMeasureStat> &) {});
        QCOMPARE(CellText(w, 3), QStringLiteral("260"));
        QCOMPARE(CellText(w, 3, 1), QStringLiteral("+5"));
        QCOMPARE(CellText(w, 11), QStringLiteral("40.01"));
        QCOMPARE(CellText(w, 11, 1), QStringLiteral("+0.01"));
        // Typed over, the while-typing rule holds.
        Type(w, 3, QStringLiteral("251"));
        QCOMPARE(CellText(w, 3, 1), QString());
        QVERIFY(prompts->shown.isEmpty());
    }

    void newEntriesStepBackAndDatesStayUnique()
    {
        test::ScopedPrompter prompts;
        MeasurementsWindow w({Measured(m_today - 1, 80), Measured(m_today - 5, 84)}, m_today, [](const auto &) {});
        // The given entries are 1 and 5 days back. The new button steps back from today to the
        // first free day, 2 days back, which is 13 June.
        QCOMPARE(w.Model().Entries().size(), 3); // today's was added empty
        w.findChild<QPushButton *>(QStringLiteral("newButton"))->click();
        QCOMPARE(w.Model().Entries()[w.Model().Current()].MDate, m_today - 2);
        auto *date = w.findChild<TMyDate *>();
        // 10 June belongs to the entry 5 days back, so the date is refused and the field returns
        // to 13 June. 1 June is then accepted and sorts to row 0.
        date->setText(QStringLiteral("10 June 2025"));
        date->ReadField();
        QCOMPARE(prompts->shown.last(),
                 QStringLiteral("You have already taken measurements on 10 June 2025!\nPlease select another date!"));
        QCOMPARE(date->text(), QStringLiteral("13 June 2025"));
        date->setText(QStringLiteral("1 June 2025"));
        date->ReadField();
        QCOMPARE(w.Model().Current(), 0);
        QCOMPARE(w.findChild<QListWidget *>()->item(0)->text(), QStringLiteral("1 Jun 2025"));

        auto *remove = w.findChild<QPushButton *>(QStringLiteral("deleteButton"));
        // Four deletes remove the two given entries, today's entry and the new one. Deleting and
        // editing are then disabled.
        for (int i = 0; i < 4; ++i)
            remove->click();
        QVERIFY(w.Model().Entries().isEmpty());
        QVERIFY(!remove->isEnabled());
        QVERIFY(!w.findChild<QTableWidget *>(QStringLiteral("uniGrid"))->isEnabled());
    }

    void imperialUnits()
    {
        Configurator().SetMetricSystem(msUS_Imperial);
        QList<TMeasureStat> saved;
        MeasurementsWindow w({}, m_today, [&](const QList<TMeasureStat> &l) { saved = l; });
        // In imperial units field 0 takes inches, so 15 × 2.54 = 38.1 cm is stored, and a new
        // window over the saved list shows 15 again.
        Type(w, 0, QStringLiteral("15"));
        w.accept();
        QCOMPARE(saved.size(), 1);
        QVERIFY(qAbs(saved[0].Neck - 38.1) < 1e-9);
        MeasurementsWindow again(saved, m_today, [](const auto &) {});
        QCOMPARE(CellText(again, 0), QStringLiteral("15"));
        QCOMPARE(again.findChild<QTableWidget *>(QStringLiteral("uniGrid"))->horizontalHeaderItem(0)->text(),
                 QStringLiteral("Measurement (inch)"));
        Configurator().SetMetricSystem(msMetric);
    }
};

QTEST_MAIN(TestMeasurements)
#include "test_measurements.moc"
