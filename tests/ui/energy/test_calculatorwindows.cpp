// The seven calculators as a user fills them in: pre-filled from the user,
// the worked examples reproduced, and their warnings.
#include "ScriptedPrompter.h"
#include "UserFixture.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/DataFolder.h"
#include "core/app/PasswordHash.h"
#include "core/app/Program.h"
#include "core/app/Session.h"
#include "core/storage/DayNumber.h"
#include "ui/controls/UnitEditFields.h"
#include "ui/energy/CalculatorWindows.h"

#include <QChartView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

class TestCalculatorWindows : public QObject
{
    Q_OBJECT

private:
    // Set up before each test by init and torn down by cleanup, so every test starts from the same
    // user.
    test::UserFixture m_user;

    // Finds a child by object name and stops the whole run with qFatal if none exists, so a
    // renamed field fails with its name rather than a null dereference.
    template <class T>
    static T *Field(QWidget &w, const char *name)
    {
        T *field = w.findChild<T *>(QString::fromLatin1(name));
        if (!field)
            qFatal("no field %s", name);
        return field;
    }
    static void Type(QWidget &w, const char *name, const QString &text) { Field<QLineEdit>(w, name)->setText(text); }
    static void Grab(CalculatorWindow &w, const QString &name)
    {
        // Lets the event loop run so the new results are laid out before the window is grabbed.
        QTest::qWait(20); // new results are laid out from the event loop
        test::MaybeGrab(&w, name);
    }

private Q_SLOTS:
    void init() { m_user.SetUp(QDate(2025, 6, 15), QDate(2025, 6, 15), 80); }
    void cleanup() { m_user.TearDown(); }

    void everyCalculatorIsNamedForTheKeyboard()
    {
        // Both unit systems are checked because imperial shows different height fields; metric is
        // restored at the end for the later tests.
        for (TMetricSystem system : {msMetric, msUS_Imperial}) {
            Configurator().SetMetricSystem(system);
            // Loops over the kinds as integers from ckExpenditure to ckSevenSite, so those kinds
            // must be contiguous in the enum.
            for (int kind = CalculatorWindow::ckExpenditure; kind <= CalculatorWindow::ckSevenSite; ++kind) {
                CalculatorWindow w(CalculatorWindow::TKind(kind), nullptr);
                w.show();
                QVERIFY2(test::UnnamedControls(&w).isEmpty(),
                         qPrintable(w.windowTitle() + QStringLiteral(": ")
                                    + test::UnnamedControls(&w).join(QStringLiteral(", "))));
                QVERIFY(Field<QPushButton>(w, "calculate")->isDefault());
                // Tab goes through the inputs first, then the three buttons.
                QStringList order;
                // Only named widgets are collected, so unnamed helpers in the chain do not change
                // which three come last.
                for (QWidget *it = w.nextInFocusChain(); it != &w; it = it->nextInFocusChain()) {
                    if (it->isVisible() && (it->focusPolicy() & Qt::TabFocus) && !it->objectName().isEmpty())
                        order << it->objectName();
                }
                QCOMPARE(order.mid(order.size() - 3),
                         QStringList({QStringLiteral("calculate"), QStringLiteral("ok"), QStringLiteral("help")}));
                QVERIFY(order.size() > 3);
            }
        }
        Configurator().SetMetricSystem(msMetric);
    }

    void expenditureAndBodyMassIndex()
    {
        test::ScopedPrompter prompts;
        CalculatorWindow e(CalculatorWindow::ckExpenditure);
        e.show();
        QCOMPARE(e.windowTitle(), QStringLiteral("Daily Energy Expenditure Calculations"));
        QCOMPARE(Field<TWeightEdit>(e, "weight")->Weight(), 80.0);
        QCOMPARE(Field<QLineEdit>(e, "heightCm")->text(), QStringLiteral("180"));
        QCOMPARE(Field<QLineEdit>(e, "age")->text(), QStringLiteral("30"));
        QCOMPARE(Field<QComboBox>(e, "bodyFat")->currentText(), QStringLiteral("I don't know"));
        Field<QPushButton>(e, "calculate")->click();
        // For 80 kg, 180 cm and age 30, with body fat unknown; TEF 276 is a tenth of the 2761
        // total, rounded.
        QCOMPARE(e.Result(QStringLiteral("RMR")), QStringLiteral("1782"));
        QCOMPARE(e.Result(QStringLiteral("Total")), QStringLiteral("2761"));
        QCOMPARE(e.Result(QStringLiteral("TEF")), QStringLiteral("276"));
        QCOMPARE(e.Result(QStringLiteral("PAL")), QStringLiteral("704"));
        Grab(e, QStringLiteral("calc-expenditure"));
        // Text that is not a percentage is refused; the age check after it needs a valid body fat
        // again, so the 9 is what triggers that message.
        Field<QComboBox>(e, "bodyFat")->setCurrentText(QStringLiteral("lots"));
        Field<QPushButton>(e, "calculate")->click();
        QCOMPARE(prompts->shown.last(),
                 QStringLiteral("Please, enter a valid body fat percentage or select \"I don't know\""));
        Type(e, "age", QStringLiteral("9"));
        Field<QPushButton>(e, "calculate")->click();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Please, enter a valid age(10-100)"));

        CalculatorWindow b(CalculatorWindow::ckBMI);
        b.show();
        Field<QPushButton>(b, "calculate")->click();
        // 80 / 1.8² = 24.69, shown as 24.7.
        QCOMPARE(b.Result(QStringLiteral("BMI")), QStringLiteral("24.7"));
        // 49 cm is refused, and the focus goes back to the height field for correction.
        Type(b, "heightCm", QStringLiteral("49"));
        Field<QPushButton>(b, "calculate")->click();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Please, enter a valid height"));
        QCOMPARE(b.focusWidget(), Field<QLineEdit>(b, "heightCm"));
        Grab(b, QStringLiteral("calc-bmi"));
    }

    void imperialHeightNeedsBothFields()
    {
        test::ScopedPrompter prompts;
        Configurator().SetMetricSystem(msUS_Imperial);
        CalculatorWindow b(CalculatorWindow::ckBMI);
        b.show();
        // The 180 cm height converts to 70.87 inches, split into 5 feet and 10.87 inches.
        QCOMPARE(Field<QLineEdit>(b, "heightFeet")->text(), QStringLiteral("5"));
        QCOMPARE(Field<QLineEdit>(b, "heightInches")->text(), QStringLiteral("10.87"));
        Type(b, "heightInches", QString());
        Field<QPushButton>(b, "calculate")->click();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Please, enter the height in feet and inches"));
        QCOMPARE(b.focusWidget(), Field<QLineEdit>(b, "heightInches"));
        Grab(b, QStringLiteral("calc-bmi-imperial"));
        Configurator().SetMetricSystem(msMetric);
    }

    void leanMassAndComparison()
    {
        test::ScopedPrompter prompts;
        CalculatorWindow l(CalculatorWindow::ckLeanMass);
        l.show();
        // One value below the accepted range and one above it; both give the same message.
        for (const char *refused : {"0.5", "51"}) {
            Type(l, "bodyFat", QString::fromLatin1(refused));
            Field<QPushButton>(l, "calculate")->click();
            QCOMPARE(prompts->shown.last(), QStringLiteral("Please, enter a valid body fat percentage"));
        }
        Type(l, "bodyFat", QStringLiteral("20"));
        Field<QPushButton>(l, "calculate")->click();
        // 20% of 80 kg is 16 kg of fat, which leaves 64 kg lean.
        QCOMPARE(l.Result(QStringLiteral("Lean")), QStringLiteral("64 kg"));
        QCOMPARE(l.Result(QStringLiteral("Fat")), QStringLiteral("16 kg"));
        Grab(l, QStringLiteral("calc-leanmass"));

        CalculatorWindow c(CalculatorWindow::ckCompare);
        c.show();
        // The chart stays hidden until the first successful calculation.
        QVERIFY(!c.chart()->isVisible());
        Type(c, "bodyFat1", QStringLiteral("20"));
        Type(c, "bodyFat2", QStringLiteral("15"));
        Field<QPushButton>(c, "calculate")->click();
        QVERIFY(c.chart()->isVisible());
        // Both sides weigh 80 kg: 20% fat is 16 kg fat and 64 kg lean, while 15% is 12 kg fat and
        // 68 kg lean, so the differences are 4 kg each way.
        QCOMPARE(
            c.Result(QStringLiteral("Comparison")),
            QStringLiteral("Bodyweight #1 has 4 kg Lean Body Mass less and 4 kg Fat Mass more than Bodyweight #2"));
        Grab(c, QStringLiteral("calc-compare"));
        // A second picture at a larger size, from the same results.
        c.resize(1280, 800);
        Grab(c, QStringLiteral("calc-compare-1280x800"));
    }

    void bodyFatEstimates()
    {
        test::ScopedPrompter prompts;
        CalculatorWindow s(CalculatorWindow::ckSimpleBodyFat);
        s.show();
        Field<TDistEdit>(s, "waist")->SetDist(90);
        Field<QPushButton>(s, "calculate")->click();
        QCOMPARE(s.Result(QStringLiteral("BodyFat")), QStringLiteral("19.4"));
        Grab(s, QStringLiteral("calc-simplebodyfat"));

        CalculatorWindow t(CalculatorWindow::ckThreeSite);
        t.show();
        for (const char *site : {"site1", "site2", "site3"})
            Type(t, site, QStringLiteral("20"));
        Field<QPushButton>(t, "calculate")->click();
        QCOMPARE(t.Result(QStringLiteral("BodyFat")), QStringLiteral("17.8"));
        Grab(t, QStringLiteral("calc-3site"));
        // 1200 mm is taken at the first site, and then the formula fails; not at the second.
        Type(t, "site1", QStringLiteral("1200"));
        Field<QPushButton>(t, "calculate")->click();
        QVERIFY(prompts->shown.last().startsWith(QStringLiteral("The formula calculated a negative body fat %.")));
        // After the negative-result warning, no BodyFat value is shown.
        QVERIFY(t.Result(QStringLiteral("BodyFat")).isEmpty());
        Type(t, "site1", QStringLiteral("20"));
        Type(t, "site2", QStringLiteral("1200"));
        Field<QPushButton>(t, "calculate")->click();
        QCOMPARE(prompts->shown.last(), QStringLiteral("Enter a valid skinfold measurement"));
        // The refused site gets the focus, so the user lands on the value to correct.
        QCOMPARE(t.focusWidget(), Field<QLineEdit>(t, "site2"));

        CalculatorWindow v(CalculatorWindow::ckSevenSite);
        v.show();
        const int sites[] = {10, 20, 10, 20, 30, 10, 20};
        for (int i = 0; i < 7; ++i)
            Type(v, qPrintable(QStringLiteral("site%1").arg(i + 1)), QString::number(sites[i]));
        Field<QPushButton>(v, "calculate")->click();
        QCOMPARE(v.Result(QStringLiteral("BodyFat")), QStringLiteral("17.3"));
        Grab(v, QStringLiteral("calc-7site"));
    }
};

QTEST_MAIN(TestCalculatorWindows)
#include "test_calculatorwindows.moc"
