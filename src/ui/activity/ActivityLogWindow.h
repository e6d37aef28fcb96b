// "Log Physical Activities": the activities done on a day beyond ordinary
// daily activity, picked from the dictionary and kept as the day's exercise
// entries; changes of several days are saved together.
#pragma once

#include "core/activity/ActivityChooser.h"
#include "core/activity/ActivityLog.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class ActivityLogWindow;
}

namespace korvane::ui {

class ActivityLogWindow : public QDialog
{
    Q_OBJECT

public:
    /** The resting rate (kcal a day) of a day; tests put in their own. */
    using TRateOn = std::function<double(double Day)>;

    /** Opens on @p Day. */
    explicit ActivityLogWindow(double Day, TRateOn RateOn = {}, QWidget *parent = nullptr);
    ~ActivityLogWindow() override;

    Ui::ActivityLogWindow &Form() { return *m_ui; }
    TActivityLog &Log() { return m_log; }

    void SelectDay(double Day);
    void LogActivity();
    void Unlog();
    /** "Save Changes": writes every pending day; false (the reason shown) when the write failed. */
    bool SaveChanges();

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /** Return on the filter or the list: the chosen activity fills the fields, the duration takes the keyboard. */
    void TakeActivity();
    void FillLogged();
    void FillActivities();
    void FilterActivities(const QString &Text);
    void ChooseActivity();
    void ShowLoggedEntry();
    void UpdateFigures();

    std::unique_ptr<Ui::ActivityLogWindow> m_ui;
    TActivityLog m_log;
    TRateOn m_rateOn;
    double m_rate = 0;
    TActivityChooser m_chooser{TActivityChooser::snStoredOrShown};
    std::vector<TSECERec> m_shown;
};

} // namespace korvane::ui
