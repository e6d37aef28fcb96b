// The "View/Change Personal Information" window: name, birth date, height
// and password of the logged-in account.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace korvane {
class TUser;
}

namespace korvane::ui {

class PersonalInfoWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PersonalInfoWindow(TUser &user, QWidget *parent = nullptr);

    QLineEdit *name() const { return m_name; }
    QComboBox *birthDay() const { return m_day; }
    QComboBox *birthMonth() const { return m_month; }
    QSpinBox *birthYear() const { return m_year; }
    QLineEdit *heightMetric() const { return m_cm; }
    QLineEdit *heightFeet() const { return m_feet; }
    QLineEdit *heightInches() const { return m_inches; }
    QCheckBox *changePassword() const { return m_change; }
    QLineEdit *currentPassword() const { return m_current; }
    QLineEdit *newPassword() const { return m_new; }
    QLineEdit *confirmation() const { return m_confirm; }

    void accept() override;

private:
    void Focus(int field);

    TUser &m_user;
    QString m_shownCm, m_shownFeet, m_shownInches;
    QLineEdit *m_name = nullptr;
    QComboBox *m_day = nullptr;
    QComboBox *m_month = nullptr;
    QSpinBox *m_year = nullptr;
    QLineEdit *m_cm = nullptr;
    QLineEdit *m_feet = nullptr;
    QLineEdit *m_inches = nullptr;
    QCheckBox *m_change = nullptr;
    QLineEdit *m_current = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_confirm = nullptr;
};

} // namespace korvane::ui
