// The "Localization options" window: measurement system, first day of the
// week, clock, decimal character and energy unit.
#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;
class QComboBox;

namespace korvane {
class TConfigurator;
}

namespace korvane::ui {

class LocalizationDialog : public QDialog
{
    Q_OBJECT

public:
    /**
     * Edits @p config; @p save writes the logged-in user's settings file after
     * OK has applied the choices (it may throw; the window then says so).
     */
    LocalizationDialog(TConfigurator &config, std::function<void()> save, QWidget *parent = nullptr);

    QButtonGroup *measurement() const { return m_metric; }
    QComboBox *firstDay() const { return m_firstDay; }
    QButtonGroup *clock() const { return m_clock; }
    QButtonGroup *decimal() const { return m_decimal; }
    QButtonGroup *energy() const { return m_energy; }

    void accept() override;

private:
    TConfigurator &m_config;
    std::function<void()> m_save;
    QButtonGroup *m_metric = nullptr;
    QButtonGroup *m_clock = nullptr;
    QButtonGroup *m_decimal = nullptr;
    QButtonGroup *m_energy = nullptr;
    QComboBox *m_firstDay = nullptr;
};

} // namespace korvane::ui
