/*
 * Tests the phase editor and the phase selector under a fixed clock at 15 June 2025. PhasesWindow
 * lists phases newest first in a grid and edits the current one through name, colour and date
 * fields. Each committed edit reaches the grid at once, and the whole list goes to the callback on
 * accept. A date edit that would put the start after the end is refused with a prompt, and the
 * field reverts. PhaseSelector shows the same kind of list with a sort button and returns the
 * start and end of the selected row.
 */
#include "ScriptedPrompter.h"

#include "core/app/Clock.h"
#include "core/storage/DayNumber.h"
#include "ui/controls/MyDate.h"
#include "ui/energy/PhaseSelector.h"
#include "ui/energy/PhasesWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

namespace {

TPhaseStat Phase(const char *name, double start, double end, int32_t color = PhaseColorNone)
{
    TPhaseStat p;
    p.PhaseName = QString::fromLatin1(name);
    p.StartDate = start;
    p.EndDate = end;
    p.PhaseColor = color;
    return p;
}

// ReadField commits the typed text, which is what triggers the window's date checks.
void TypeDate(TMyDate *field, const char *text)
{
    field->setText(QString::fromLatin1(text));
    field->ReadField();
}

} // namespace

class TestPhases : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TFixedClock> m_clock;
    double m_today = 0;

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<TFixedClock>(QDate(2025, 6, 15));
        m_today = DateToDayNumber(QDate(2025, 6, 15));
    }
    void cleanup() { m_clock.reset(); }

    void datesAreCheckedAndEditsApplyAtOnce()
    {
        test::ScopedPrompter prompts;
        QList<TPhaseStat> saved;
        // The cutting phase runs from 30 days before today to 10 after, 16 May to 25 June. Being
        // the newer phase, it is grid row 0 and current.
        PhasesWindow w({Phase("Bulking Phase", m_today - 60, m_today - 31, 0x0000FF),
                        Phase("Cutting Phase", m_today - 30, m_today + 10, 0x00FF00)},
                       [&](const QList<TPhaseStat> &l) { saved = l; });
        auto *grid = w.findChild<QTableWidget *>(QStringLiteral("phaseGrid"));
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("Cutting Phase")); // newest first
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("16 May 2025"));
        QVERIFY(!grid->item(0, 3)->icon().isNull());
        auto *start = w.findChild<TMyDate *>(QStringLiteral("startField"));
        auto *end = w.findChild<TMyDate *>(QStringLiteral("endField"));
        QCOMPARE(start->text(), QStringLiteral("16 May 2025"));

        // 26 June is after the end, so the start is refused and reverts. 15 May, before the start,
        // likewise makes the end revert.
        TypeDate(start, "26 June 2025");
        QCOMPARE(prompts->shown.last(),
                 QStringLiteral("Please, select a starting date that is before the ending date"));
        QCOMPARE(start->text(), QStringLiteral("16 May 2025"));
        TypeDate(end, "15 May 2025");
        QCOMPARE(prompts->shown.last(),
                 QStringLiteral("Please, select an ending date that is after the starting date"));
        QCOMPARE(end->text(), QStringLiteral("25 June 2025"));
        TypeDate(end, "16 May 2025"); // one day is fine
        QCOMPARE(prompts->shown.size(), 2);
        // An end equal to the start is accepted and reaches the grid's end column with no further
        // step, after only the two earlier prompts.
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("16 May 2025"));

        auto *color = w.findChild<QComboBox *>(QStringLiteral("colorBox"));
        QCOMPARE(color->currentText(), QStringLiteral("Lime"));
        // Choosing none in the colour box removes the grid's colour icon, and an edited name
        // replaces the grid text at once.
        color->setCurrentIndex(color->findText(QStringLiteral("none")));
        QVERIFY(grid->item(0, 3)->icon().isNull());
        w.findChild<QComboBox *>(QStringLiteral("nameBox"))->setEditText(QStringLiteral("Peak"));
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("Peak"));
        test::MaybeGrab(&w, QStringLiteral("phases"));
        w.resize(1280, 800);
        test::MaybeGrab(&w, QStringLiteral("phases-1280"));

        // The edited phase comes back first in the saved list, with the end committed above, 30
        // days before today, and no colour.
        w.accept();
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved[0].PhaseName, QStringLiteral("Peak"));
        QCOMPARE(saved[0].EndDate, m_today - 30);
        QCOMPARE(saved[0].PhaseColor, PhaseColorNone);
    }

    void newAndDeletedPhases()
    {
        test::ScopedPrompter prompts;
        PhasesWindow w({}, [](const auto &) {});
        auto *remove = w.findChild<QPushButton *>(QStringLiteral("deleteButton"));
        // With no phases, delete and the name box are disabled, and the start field shows today.
        QVERIFY(!remove->isEnabled());
        QVERIFY(!w.findChild<QComboBox *>(QStringLiteral("nameBox"))->isEnabled());
        QCOMPARE(w.findChild<TMyDate *>(QStringLiteral("startField"))->text(), QStringLiteral("15 June 2025"));
        w.findChild<QPushButton *>(QStringLiteral("newButton"))->click();
        QCOMPARE(w.Model().Phases().size(), 1);
        QCOMPARE(w.findChild<QComboBox *>(QStringLiteral("nameBox"))->currentText(), QStringLiteral("A New Phase"));
        QCOMPARE(w.findChild<QComboBox *>(QStringLiteral("colorBox"))->currentText(), QStringLiteral("none"));
        QVERIFY(remove->isEnabled());
        // The scripted answers are used in order: the first delete is declined and keeps the
        // phase, and the second is confirmed and removes it.
        prompts->answers = {test::ScriptedPrompter::Answer::No, test::ScriptedPrompter::Answer::Yes};
        remove->click();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Do you really want to delete phase: A New Phase ?"));
        QCOMPARE(w.Model().Phases().size(), 1);
        remove->click();
        QVERIFY(w.Model().Phases().isEmpty());
        QVERIFY(!remove->isEnabled());
    }

    void selectorReturnsTheChosenRange()
    {
        PhaseSelector s({Phase("Old", m_today - 90, m_today - 61), Phase("New", m_today - 30, m_today)});
        QCOMPARE(s.windowTitle(), QStringLiteral("Select Phase..."));
        auto *grid = s.findChild<QTableWidget *>();
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("New"));
        // The default order is newest first. The sort-down button reverses it, so row 1 becomes
        // the newer phase, whose range is returned.
        s.findChild<QPushButton *>(QStringLiteral("sortDownButton"))->click();
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("Old"));
        grid->setCurrentCell(1, 0);
        QCOMPARE(s.Selected(), std::make_pair(m_today - 30, m_today));
        test::MaybeGrab(&s, QStringLiteral("phase-selector"));
        PhaseSelector empty({});
        // With nothing to choose, Selected returns -1 for both days and OK stays disabled.
        QCOMPARE(empty.Selected(), std::make_pair(-1.0, -1.0));
        QVERIFY(!empty.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
    }
};

QTEST_MAIN(TestPhases)
#include "test_phases.moc"
