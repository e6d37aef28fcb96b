// The "Track body measurements" window: past measurements by date, and the
// selected day's circumferences with the change since the entry before.
#pragma once

#include "core/energy/MeasurementsModel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QTableWidget;

namespace Ui {
class MeasurementsWindow;
}

namespace korvane::ui {

class MeasurementsWindow : public QDialog
{
    Q_OBJECT

public:
    using TSave = std::function<void(const QList<TMeasureStat> &)>;

    /** Edits a copy of @p Entries opened on @p Day; OK hands the list to @p Save (ReplaceMeasurements). */
    MeasurementsWindow(QList<TMeasureStat> Entries, double Day, TSave Save = &ReplaceMeasurements,
                       QWidget *parent = nullptr);
    ~MeasurementsWindow() override;

    const TMeasurementsModel &Model() const { return m_model; }
    /** The cell of a value (in the order of MeasureFields) and of its change. */
    QTableWidget *GridOf(int Field, int &Row, int &Column) const;

    /** "New Measurements". */
    void NewMeasurements();
    /** "Delete Measurements". */
    void DeleteMeasurements();
    /** Selects another entry of the list (after checking the grids). */
    void SelectEntry(int Index);

    void accept() override;

private:
    bool Imperial() const;
    void SetupGrids();
    void ShowList();
    void ShowEntry();
    void ShowChange(int Field, const QString &Typed);
    /** Stores the grids into the entry; false (with a warning and the cell focused) when a value is invalid. */
    bool CheckGrids();
    void OnDateChanged();
    void OnListRow(int Row);

    std::unique_ptr<Ui::MeasurementsWindow> m_ui;
    TMeasurementsModel m_model;
    TSave m_save;
    bool m_filling = false;
};

} // namespace korvane::ui
