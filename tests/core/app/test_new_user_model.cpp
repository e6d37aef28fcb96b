/*
 * Tests the new-user model. Its two checks report the first problem in the window's field order,
 * together with the field to focus. Data converts the entered fields into the new account's
 * values. Unit choices are written to the shared configurator at once, and with US/Imperial units
 * the height is read from feet and inches.
 */
#include "core/app/Clock.h"
#include "core/app/NewUserModel.h"
#include "core/storage/DayNumber.h"

#include "AppTestSupport.h"

#include <functional>

using namespace korvane;

TEST(NewUserModel, ChecksInTheWindowsOrder)
{
    // Fixes today for the birth date check.
    const TFixedClock clock(QDate(2024, 6, 15));
    korvane::test::TSettingsScope settings(msMetric, u'.');
    TNewUserModel model;
    model.BirthDay = 31;
    model.BirthMonth = 2;
    model.Protect = true;
    model.Password = QStringLiteral("Secret");
    // Differs from the password only in case, which triggers the mismatch step.
    model.Confirmation = QStringLiteral("secret");

    struct Step
    {
        bool beforeWeight;
        const char *message;
        TUserField focus;
        std::function<void()> fix;
    };
    // Each step starts from a model that fails exactly there. The check reports that message and
    // focus, and then the fix makes it pass, so the next step's problem comes up.
    const Step steps[] = {
        {true, "Please enter your name", ufName, [&] { model.Name = QStringLiteral("Ann"); }},
        {true, "Please, enter a valid birth date", ufBirthDate, [&] { model.BirthDay = 28; }},
        {false, "Please, enter your height", ufHeight, [&] { model.HeightCm = QStringLiteral("180"); }},
        {false, "The passwords that you entered are NOT the same", ufPassword,
         [&] { model.Confirmation = QStringLiteral("Secret"); }},
        {false, "Please, select your sex (male/man or female/woman)", ufSex, [&] { model.Female = true; }},
    };
    for (const Step &step : steps) {
        // The after-weight checks are reached only once everything before the weight passes.
        if (!step.beforeWeight) {
            ASSERT_TRUE(model.CheckBeforeWeight().Ok());
        }
        const TEntryCheck check = step.beforeWeight ? model.CheckBeforeWeight() : model.CheckAfterWeight();
        EXPECT_EQ(check.Message, QString::fromUtf8(step.message));
        EXPECT_EQ(check.Focus, step.focus);
        step.fix();
    }
    ASSERT_TRUE(model.CheckAfterWeight().Ok());

    model.Weight = 61.5;
    model.ActivityLevel = 2;
    TNewUserData data = model.Data();
    EXPECT_EQ(data.Name, QStringLiteral("Ann"));
    EXPECT_EQ(data.Password, QStringLiteral("Secret"));
    // No year was set here; the expected birth date has the year 1980 and the corrected day 28.
    EXPECT_EQ(data.BirthDate, DateToDayNumber(QDate(1980, 2, 28)));
    EXPECT_EQ(data.Height, 180.0);
    EXPECT_EQ(data.Weight, 61.5);
    EXPECT_EQ(data.Sex, sexFemale);
    EXPECT_EQ(data.ActivityLevel, 2);

    // A password typed and the box then unticked makes an account without one.
    model.Protect = false;
    EXPECT_TRUE(model.Data().Password.isEmpty());
}

TEST(NewUserModel, UnitChoicesTakeEffectAtOnce)
{
    korvane::test::TSettingsScope settings(msMetric, u'.');
    TNewUserModel model;
    model.SetMetricSystem(msUS_Imperial);
    model.SetEnergySystem(eKJ);
    EXPECT_EQ(Configurator().MetricSystem(), msUS_Imperial);
    EXPECT_EQ(Configurator().EnergySystem(), eKJ);
    EXPECT_FALSE(model.Metric());

    // With US/Imperial the height is read from feet and inches.
    model.Name = QStringLiteral("Bo");
    model.HeightFeet = QStringLiteral("5");
    model.HeightInches = QStringLiteral("0");
    model.Male = true;
    ASSERT_TRUE(model.CheckAfterWeight().Ok());
    // 5 feet 0 inches is 60 inches, and 60 × 2.54 = 152.4 cm.
    EXPECT_NEAR(model.Data().Height, 152.4, 1e-9);
    EXPECT_EQ(model.Data().Sex, sexMale);
}
