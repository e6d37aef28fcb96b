// The main window's panels for the selected day: energy balance, food
// composition, activity profile, nutrition plan and weight profile. They
// only show what the core worked out (TDayPanel, DayPanelTexts).
#pragma once

#include "core/energy/DayPanel.h"

#include <QWidget>

class QGroupBox;
class QLabel;

namespace korvane::ui {

/** The activity profile's scale from 1.0 to 2.5 with the day's marker. */
class ZoneScale : public QWidget
{
    Q_OBJECT

public:
    explicit ZoneScale(QWidget *parent = nullptr);
    /** Shows the marker at pixel @p position of the scale, or hides it. */
    void SetMarker(bool shown, int position);
    bool MarkerShown() const { return m_shown; }
    int Marker() const { return m_position; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_shown = false;
    int m_position = ZoneMarkerLeft;
};

class DayPanels : public QWidget
{
    Q_OBJECT

public:
    explicit DayPanels(QWidget *parent = nullptr);

    /** Shows the panels of one day. */
    void Show(const TDayPanel &panel, const TDayPanelTexts &texts);

    /** The text of the value label @p name (tests: "Eaten", "RMR", "Zone", "Grams0" ...). */
    QString Text(const QString &name) const;
    /** Whether the value label @p name is shown. */
    bool Shown(const QString &name) const;
    /** The status picture beside a diet task line (0-2) or the plan (3): 0 none, 1 met, 2 not met, 3 not applicable. */
    int Status(int line) const { return m_status[line]; }
    ZoneScale *zoneScale() const { return m_scale; }

private:
    QLabel *Value(const QString &name, Qt::Alignment alignment = Qt::AlignLeft);
    void SetStatus(int line, int status);

    QGroupBox *m_balance = nullptr;
    QGroupBox *m_composition = nullptr;
    QGroupBox *m_activity = nullptr;
    QLabel *m_balanceCaption = nullptr;
    QLabel *m_compositionCaption = nullptr;
    QLabel *m_activityCaption = nullptr;
    QLabel *m_eatenLabel = nullptr;
    QLabel *m_balanceLabel = nullptr;
    QList<QLabel *> m_units;
    QLabel *m_balanceUnit = nullptr;
    ZoneScale *m_scale = nullptr;
    QLabel *m_statusPictures[4] = {};
    int m_status[4] = {};
};

} // namespace korvane::ui
