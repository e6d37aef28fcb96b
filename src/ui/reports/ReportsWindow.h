// The "Reports" window: the period, the report and its tick boxes, and
// "Show Report", which builds the report and shows it in the report window.
// Its form is ReportsWindow.ui; its state and rules are TReportsModel.
#pragma once

#include "core/reports/ReportsModel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace Ui {
class ReportsWindow;
}

namespace korvane::ui {

class TMyDate;

class ReportsWindow : public QDialog
{
    Q_OBJECT

public:
    /** Shows a built report; the report window (modal) unless a test puts its own. */
    using TShowReport = std::function<void(TMyReport &report, QWidget *parent)>;

    explicit ReportsWindow(QWidget *parent = nullptr);
    ~ReportsWindow() override;

    QComboBox *period() const;
    QPushButton *phasesButton() const;
    TMyDate *fromDate() const;
    TMyDate *toDate() const;
    QTabWidget *pages() const;
    QPushButton *showButton() const;
    /** The Training page: "Specify which exercises to account for", the exercise list, "Distance In:". */
    QRadioButton *chosenExercises() const;
    QTreeWidget *exerciseList() const;
    QComboBox *distanceUnit() const;
    /** The tick box @p index of a page (in column order). */
    QCheckBox *tick(TReportKind kind, int index) const;

    void SetShowReport(TShowReport show) { m_showReport = std::move(show); }

    /** "Show Report": checks the period, builds the chosen report and shows it. */
    void ShowReport();
    /** "Select From Phases...>>": a chosen phase's dates become the period. */
    void SelectFromPhases();

private:
    void PeriodChosen(int index);
    /** The period's dates changed: the Training page lists the exercises again when it shows them. */
    void DatesChanged();
    /** Fills the exercise list with the period's exercises, or empties it for "All exercises". */
    void ListExercises();
    /** Reads a date field; false (with a warning and the focus on it) when it names no date. */
    bool ReadDate(TMyDate *field, double &day);
    /** The report of the current tab. */
    TReportKind CurrentKind() const;

    std::unique_ptr<Ui::ReportsWindow> m_ui;
    TReportsModel m_model;
    QList<QList<QCheckBox *>> m_ticks;
    /** The exercises of the list, in list order. */
    QList<int32_t> m_listed;
    TShowReport m_showReport;
};

} // namespace korvane::ui
