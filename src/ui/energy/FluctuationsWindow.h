// The "Analyze Daily Energy Balance Fluctuations" window: a day's energy
// balance minute by minute from its meals, activities and workouts, drawn
// with its highest and lowest point.
#pragma once

#include "core/energy/BalanceFluctuations.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class FluctuationsWindow;
}

namespace korvane {
class TDaysMeals;
}

namespace korvane::ui {

class FluctuationsWindow : public QDialog
{
    Q_OBJECT

public:
    /** The food log of a day, or none. */
    using TLoadLog = std::function<std::unique_ptr<TDaysMeals>(double)>;

    /** Opens on @p Day; @p Load reads food logs (LoadDayFoodLog with the files open). */
    FluctuationsWindow(double Day, TLoadLog Load, QWidget *parent = nullptr);
    ~FluctuationsWindow() override;

    /** "Calculate And Graph"; false when a value is refused or the day has no food log. */
    bool Calculate();
    /** The balances last drawn, kcal. */
    const TMinuteBalance &Balance() const { return m_balance; }
    QString HighestText() const;
    QString LowestText() const;

    void accept() override;

private:
    void LoadDay(double Day);
    void SetAllDigestionTimes(int Hours);
    void StoreWakeUpIfChanged();
    void OnDateChanged();
    void PrintGraph();

    std::unique_ptr<Ui::FluctuationsWindow> m_ui;
    TLoadLog m_load;
    double m_day = 0;
    std::vector<TFluctuationMeal> m_meals;
    TMinuteBalance m_balance{};
    bool m_hasLog = false;
    bool m_wakeChanged = false;
    bool m_filling = false;
};

} // namespace korvane::ui
