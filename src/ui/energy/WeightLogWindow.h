// "Log Bodyweight and Body Fat %": edits every weigh-in in memory and writes
// them back, with a new projection, on OK. The rules live in TWeightLog.
#pragma once

#include "core/energy/WeightLog.h"

#include <QDialog>

#include <memory>

namespace Ui {
class WeightLogWindow;
}

namespace korvane::ui {

class TMyDate;
class TWeightEdit;

class WeightLogWindow : public QDialog
{
    Q_OBJECT

public:
    /** Opens on day @p Day. */
    explicit WeightLogWindow(double Day, QWidget *parent = nullptr);
    ~WeightLogWindow() override;

    const TWeightLog &log() const { return m_log; }

    /** "Log Bodyweight". */
    void LogBodyweight();
    /** "Delete". */
    void DeleteEntry();

    void accept() override;
    void reject() override;

private:
    void ShowDay();
    void ShowList();

    std::unique_ptr<Ui::WeightLogWindow> m_ui;
    TWeightLog m_log;
};

} // namespace korvane::ui
