// The "Quick User Setup" window: a new account with the personal data the
// energy calculations need, and its first weigh-in.
#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace korvane {
struct TEntryCheck;
}

namespace korvane::ui {

class TWeightEdit;

class NewUserWindow : public QDialog
{
    Q_OBJECT

public:
    explicit NewUserWindow(QWidget *parent = nullptr);

    QLineEdit *name() const { return m_name; }
    QComboBox *birthDay() const { return m_day; }
    QComboBox *birthMonth() const { return m_month; }
    QSpinBox *birthYear() const { return m_year; }
    QButtonGroup *measurement() const { return m_metric; }
    QButtonGroup *energy() const { return m_energy; }
    QCheckBox *protect() const { return m_protect; }
    QLineEdit *password() const { return m_password; }
    QLineEdit *confirmation() const { return m_confirm; }
    QRadioButton *male() const { return m_male; }
    QRadioButton *female() const { return m_female; }
    TWeightEdit *weight() const { return m_weight; }
    QLineEdit *heightMetric() const { return m_cm; }
    QLineEdit *heightFeet() const { return m_feet; }
    QLineEdit *heightInches() const { return m_inches; }
    QButtonGroup *activity() const { return m_activity; }

    void accept() override;

private:
    void ShowHeightFields();
    void Focus(int field);

    QLineEdit *m_name = nullptr;
    QComboBox *m_day = nullptr;
    QComboBox *m_month = nullptr;
    QSpinBox *m_year = nullptr;
    QButtonGroup *m_metric = nullptr;
    QButtonGroup *m_energy = nullptr;
    QCheckBox *m_protect = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirm = nullptr;
    QRadioButton *m_male = nullptr;
    QRadioButton *m_female = nullptr;
    QButtonGroup *m_sex = nullptr;
    TWeightEdit *m_weight = nullptr;
    QLineEdit *m_cm = nullptr;
    QLineEdit *m_feet = nullptr;
    QLineEdit *m_inches = nullptr;
    QWidget *m_metricHeight = nullptr;
    QWidget *m_imperialHeight = nullptr;
    QButtonGroup *m_activity = nullptr;
};

/** Day and month lists of a birth date, shared by the account windows. */
void FillBirthDateLists(QComboBox *day, QComboBox *month);
/** Checks the birth date of the two lists and the year spinner. */
bool BirthDateFailed(QWidget *window, QComboBox *day, QComboBox *month, QSpinBox *year, double &birthDate,
                     const std::function<void(int)> &focus);
/** Shows a failed check's warning and moves the focus; false when the check passed. */
bool CheckFailed(QWidget *window, const TEntryCheck &check, const std::function<void(int)> &focus);

} // namespace korvane::ui
