// "How many calories does a person burn doing..?": the energy an activity of
// the dictionary burns for an average person or one described by weight,
// height, age, sex and body fat; nothing is logged.
#pragma once

#include "core/activity/ActivityChooser.h"
#include "core/activity/ActivityScreens.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class CaloriesBurnedWindow;
}

namespace korvane::ui {

class CaloriesBurnedWindow : public QDialog
{
    Q_OBJECT

public:
    /** The person's fields start from @p Person (weight, height, age, sex of the user). */
    explicit CaloriesBurnedWindow(const TCalorieBurnPerson &Person, QWidget *parent = nullptr);
    ~CaloriesBurnedWindow() override;

    Ui::CaloriesBurnedWindow &Form() { return *m_ui; }

    /** The person the fields describe; none while a field is invalid. */
    std::optional<TCalorieBurnPerson> Person() const;

private:
    void FillActivities();
    void Filter(const QString &Text);
    void ChooseActivity();
    void CheckHeight();
    void UpdateResults();
    void UpdatePersonFields();

    std::unique_ptr<Ui::CaloriesBurnedWindow> m_ui;
    TActivityChooser m_chooser{TActivityChooser::snStored};
};

} // namespace korvane::ui
