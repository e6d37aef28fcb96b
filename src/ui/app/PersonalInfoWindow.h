// The "View/Change Personal Information" window: name, birth date, height
// and password of the logged-in account. Its form is PersonalInfoWindow.ui;
// its state and rules are TPersonalInfoModel.
#pragma once

#include "core/app/PersonalInfoModel.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace Ui {
class PersonalInfoWindow;
}

namespace korvane::ui {

class PersonalInfoWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PersonalInfoWindow(TUser &user, QWidget *parent = nullptr);
    ~PersonalInfoWindow() override;

    QLineEdit *name() const;
    QComboBox *birthDay() const;
    QComboBox *birthMonth() const;
    QSpinBox *birthYear() const;
    QLineEdit *heightMetric() const;
    QLineEdit *heightFeet() const;
    QLineEdit *heightInches() const;
    QCheckBox *changePassword() const;
    QLineEdit *currentPassword() const;
    QLineEdit *newPassword() const;
    QLineEdit *confirmation() const;

    void accept() override;

private:
    /** Copies the fields into the model. */
    void Collect();
    void Focus(TUserField field);

    std::unique_ptr<Ui::PersonalInfoWindow> m_ui;
    TPersonalInfoModel m_model;
};

} // namespace korvane::ui
