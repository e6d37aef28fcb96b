/*
 * Tests the localization dialog and the unit edit fields that follow the shared configurator.
 * Before each test, init resets the configurator to metric units, a '.' decimal mark and calories,
 * because the tests change that one shared object. The dialog is built on a configurator and a
 * save callback: OK applies the choices, notifies subscribers and calls the callback once, and
 * Cancel does neither. The weight and length fields redraw their values when the units or the
 * decimal mark change.
 */
#include "ScriptedPrompter.h"

#include "core/app/Configurator.h"
#include "core/storage/VarConsts.h"
#include "ui/app/LocalizationDialog.h"
#include "ui/controls/UnitEditFields.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace korvane;
using namespace korvane::ui;

class TestLocalization : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetFloatingChar(u'.');
        Configurator().SetEnergySystem(eCalories);
    }

    void okAppliesInOrderAndSaves()
    {
        TConfigurator &config = Configurator();
        QStringList order;
        int token = 0;
        // Both subscriptions share one token so they can be dropped together at the end. The list
        // records the order in which the notifications arrive.
        config.SubscribeFloating([&] { order << QStringLiteral("floating"); }, &token);
        config.SubscribeMetric([&] { order << QStringLiteral("metric"); }, &token);
        int saves = 0;
        LocalizationDialog dialog(config, [&] { ++saves; });
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Localization options"));
        // Id 1 is checked for the metric setting made in init. Id 0 stands for US/Imperial, as the
        // result after OK shows.
        QCOMPARE(dialog.measurement()->checkedId(), 1);
        dialog.measurement()->button(0)->setChecked(true);
        dialog.decimal()->button(1)->setChecked(true);
        dialog.energy()->button(1)->setChecked(true);
        // Index 6 of the first-day list is Sunday, as the check after OK confirms.
        dialog.firstDay()->setCurrentIndex(6);
        dialog.show();
        QCOMPARE(test::UnnamedControls(&dialog).join(u','), QString());
        test::MaybeGrab(&dialog, QStringLiteral("localization"));
        dialog.resize(1280, 800);
        test::MaybeGrab(&dialog, QStringLiteral("localization-1280"));
        dialog.accept();
        // The decimal mark is applied before the measurement system, so the floating subscriber
        // runs first.
        QCOMPARE(order, (QStringList{QStringLiteral("floating"), QStringLiteral("metric")}));
        QCOMPARE(config.MetricSystem(), msUS_Imperial);
        QCOMPARE(config.FloatingChar(), QChar(u','));
        QCOMPARE(config.EnergySystem(), eKJ);
        QCOMPARE(config.FirstDOW(), Sunday);
        QCOMPARE(saves, 1);
        config.UnsubscribeFloating(&token);
        config.UnsubscribeMetric(&token);
        // init does not reset the first day of the week, so it is set back to Monday by hand.
        config.SetFirstDOW(Monday);
    }

    void aFailedSaveSaysWhy()
    {
        test::ScopedPrompter prompts;
        // The save callback throws an EXMLIOError. The settings stay in use, and the error's text
        // follows "Reason:" in the single message shown.
        LocalizationDialog dialog(Configurator(), [] { throw EXMLIOError({}, QStringLiteral("CI.DAT: disk full")); });
        dialog.energy()->button(1)->setChecked(true);
        dialog.accept();
        QCOMPARE(Configurator().EnergySystem(), eKJ); // in use all the same
        QCOMPARE(prompts->shown.value(0), QStringLiteral("Your settings are in use now, but they could not be saved."
                                                         "\n\nReason: CI.DAT: disk full"));
    }

    void cancelChangesNothing()
    {
        int saves = 0;
        LocalizationDialog dialog(Configurator(), [&] { ++saves; });
        dialog.measurement()->button(0)->setChecked(true);
        // Reject leaves the configurator as it was, even though a button was checked, and never
        // calls the save callback.
        dialog.reject();
        QCOMPARE(Configurator().MetricSystem(), msMetric);
        QCOMPARE(saves, 0);
    }

    void weightFieldFollowsTheUnits()
    {
        test::ScopedPrompter prompts;
        TWeightEdit field;
        field.show();
        // The field holds kilograms. Switching to US/Imperial shows 80 kg as 176 lbs, a factor of
        // 2.2 (80 × 2.2 = 176).
        field.SetWeight(80);
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("80"));
        QCOMPARE(field.unitLabel()->text(), QStringLiteral("kg"));
        Configurator().SetMetricSystem(msUS_Imperial);
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("176"));
        QCOMPARE(field.unitLabel()->text(), QStringLiteral("lbs"));
        Configurator().SetFloatingChar(u',');
        field.lineEdit()->setFocus();
        field.lineEdit()->selectAll();
        // With ',' as the decimal mark, 176,5 lbs is read back as 176.5 / 2.2 kg, about 80.23, and
        // the text keeps the comma.
        QTest::keyClicks(field.lineEdit(), QStringLiteral("176,5"));
        QTest::keyClick(field.lineEdit(), Qt::Key_Return);
        QVERIFY(qAbs(field.Weight() - 176.5 / 2.2) < 1e-9);
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("176,5"));
        Configurator().SetMetricSystem(msMetric);

        field.lineEdit()->selectAll();
        // 601 kg is over the 600 kg limit. The field says so, clears itself and sets Weight to -1,
        // which CheckWeight then rejects with a second message.
        QTest::keyClicks(field.lineEdit(), QStringLiteral("601"));
        QTest::keyClick(field.lineEdit(), Qt::Key_Return);
        QCOMPARE(prompts->shown.value(0), QStringLiteral("This Weight field requires values between 0 and 600 kg"));
        QCOMPARE(field.Weight(), -1.0);
        QCOMPARE(field.lineEdit()->text(), QString());
        QVERIFY(!field.CheckWeight());
        QCOMPARE(prompts->shown.value(1), QStringLiteral("Please enter a weight"));
    }

    void lengthFieldNamesItself()
    {
        test::ScopedPrompter prompts;
        TDistEdit field;
        field.show();
        QCOMPARE(field.unitLabel()->text(), QStringLiteral("cm"));
        // An empty length field fails CheckDist with a message that names the field as Height.
        QVERIFY(!field.CheckDist());
        QCOMPARE(prompts->shown.value(0), QStringLiteral("Please enter a Height"));
        field.SetDist(180);
        QVERIFY(field.CheckDist());
    }
};

QTEST_MAIN(TestLocalization)
#include "test_localization.moc"
