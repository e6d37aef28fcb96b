// "Log Bodyweight and Body Fat %": edits every weigh-in in memory and writes
// them back, with a new projection, on OK. The rules live in TWeightLog.
#pragma once

#include "core/energy/WeightLog.h"

#include <QDialog>
#include <QStringList>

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

    /** "Log Bodyweight"; false when a check refused (its warning was shown). */
    bool LogBodyweight();
    /** "Delete". */
    void DeleteEntry();

    void accept() override;
    void reject() override;

private:
    void ShowDay();
    void ShowList();
    /** Date, weight, body fat and restart flag as the editor shows them. */
    QStringList EditorTexts() const;
    /** A weigh-in is typed in the editor that differs from the one shown for the day. */
    bool HasTypedEntry() const;
    /** Logs a typed weigh-in; true when there was none or it was logged. */
    bool TakeTypedEntry();
    /** Writes the weigh-ins; false (with the reason shown) when the write failed. */
    bool SaveLog();

    std::unique_ptr<Ui::WeightLogWindow> m_ui;
    TWeightLog m_log;
    QStringList m_shownEditor;
};

} // namespace korvane::ui
