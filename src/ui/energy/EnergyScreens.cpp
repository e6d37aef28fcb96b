/*
 * Connects the main window's action ids to the energy and body windows. Each registered function
 * gets a parent and a day and opens its window modally, while the check-in also gets a login
 * offer.
 */
#include "EnergyScreens.h"

#include "CalculatorWindows.h"
#include "CheckInWindow.h"
#include "WeightGoalsWindow.h"
#include "WeightLogWindow.h"
#include "ui/app/MainActions.h"

namespace korvane::ui {

void RegisterEnergyScreens()
{
    RegisterScreen(TActionId::WeightLogAction, [](QWidget *parent, double day) {
        WeightLogWindow window(day, parent);
        window.exec();
    });
    RegisterScreen(TActionId::BWGoalsAction, [](QWidget *parent, double) {
        WeightGoalsWindow window(parent);
        window.exec();
    });
    RegisterScreen(TActionId::CheckInAction, &CheckInWindow::Open);
    RegisterLoginOffer(TActionId::CheckInAction, &CheckInWindow::OfferAtLogin);
    // One table maps each calculator action to its kind, so all seven calculators share one
    // opening lambda.
    const struct
    {
        TActionId id;
        CalculatorWindow::TKind kind;
    } calculators[] = {{TActionId::TDEECalcAction, CalculatorWindow::ckExpenditure},
                       {TActionId::BMICalcAction, CalculatorWindow::ckBMI},
                       {TActionId::LBMAction, CalculatorWindow::ckLeanMass},
                       {TActionId::BodyCompAction, CalculatorWindow::ckCompare},
                       {TActionId::BFSimpleAction, CalculatorWindow::ckSimpleBodyFat},
                       {TActionId::ThreeSiteSFBF, CalculatorWindow::ckThreeSite},
                       {TActionId::SevenSiteSFBF, CalculatorWindow::ckSevenSite}};
    for (const auto &c : calculators) {
        // The kind is captured by value, because the table is local and is gone once registration
        // returns.
        const CalculatorWindow::TKind kind = c.kind;
        RegisterScreen(c.id, [kind](QWidget *parent, double) {
            CalculatorWindow window(kind, parent);
            window.exec();
        });
    }
}

} // namespace korvane::ui
