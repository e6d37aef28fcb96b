/*
 * Tests that the localization model opens on the configurator's current choices. It also checks
 * that Apply writes the edited choices back in a fixed order, one setter at a time, and notifies
 * only for values that changed.
 */
#include "core/app/LocalizationModel.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace korvane;

TEST(LocalizationModel, OpensOnTheCurrentChoicesAndAppliesThemInOrder)
{
    TConfigurator config(QLocale(QLocale::German, QLocale::Germany));
    config.SetFirstDOW(Monday);
    TLocalizationModel model(config);
    EXPECT_EQ(model.MetricSystem, msMetric);
    EXPECT_EQ(model.FloatingChar, QChar(u'.'));
    EXPECT_EQ(model.EnergySystem, eCalories);
    EXPECT_EQ(model.FirstDOW, Monday);

    // Every All subscriber sees the choices arrive one at a time, in order.
    QStringList seen;
    int token = 0;
    config.SubscribeAll(
        [&] {
            seen << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(config.FloatingChar())
                        .arg(int(config.MetricSystem()))
                        .arg(int(config.TimeFormat()))
                        .arg(int(config.EnergySystem()))
                        .arg(int(config.FirstDOW()));
        },
        &token);
    model.FloatingChar = u',';
    model.MetricSystem = msUS_Imperial;
    // Picks the clock format opposite to the current one, so the time step is a real change.
    model.TimeFormat = config.TimeFormat() == hr24 ? hr12 : hr24;
    model.EnergySystem = eKJ;
    model.FirstDOW = Sunday;
    const int time = int(model.TimeFormat), oldTime = int(config.TimeFormat());
    model.Apply();
    // Each line shows point, units, clock, energy and first day. The values arrive in that same
    // order, one All call per step: the point first while metric still shows 1, then Imperial as
    // 0, the clock, kilojoules as 1, and Sunday as 6.
    EXPECT_EQ(seen, (QStringList{QStringLiteral(", 1 %1 0 0").arg(oldTime), QStringLiteral(", 0 %1 0 0").arg(oldTime),
                                 QStringLiteral(", 0 %1 0 0").arg(time), QStringLiteral(", 0 %1 1 0").arg(time),
                                 QStringLiteral(", 0 %1 1 6").arg(time)}));

    // Unchanged choices notify nobody.
    seen.clear();
    model.Apply();
    EXPECT_TRUE(seen.isEmpty());
    config.UnsubscribeAll(&token);
}
