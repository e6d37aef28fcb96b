// The "Localization options" window: measurement system, first day of the
// week, clock, decimal character and energy unit. Its form is
// LocalizationDialog.ui; its state and rule are TLocalizationModel.
#pragma once

#include "core/app/LocalizationModel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;

namespace Ui {
class LocalizationDialog;
}

namespace korvane::ui {

class LocalizationDialog : public QDialog
{
    Q_OBJECT

public:
    /**
     * Edits @p config; @p save writes the logged-in user's settings file after
     * OK has applied the choices (it may throw; the window then says why).
     */
    LocalizationDialog(TConfigurator &config, std::function<void()> save, QWidget *parent = nullptr);
    ~LocalizationDialog() override;

    QButtonGroup *measurement() const;
    QComboBox *firstDay() const;
    QButtonGroup *clock() const;
    QButtonGroup *decimal() const;
    QButtonGroup *energy() const;

    void accept() override;

private:
    std::unique_ptr<Ui::LocalizationDialog> m_ui;
    TLocalizationModel m_model;
    std::function<void()> m_save;
};

} // namespace korvane::ui
