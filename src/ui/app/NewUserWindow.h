// The "Quick User Setup" window: a new account with the personal data the
// energy calculations need, and its first weigh-in. Its form is
// NewUserWindow.ui; its state and rules are TNewUserModel.
#pragma once

#include "core/app/NewUserModel.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace Ui {
class NewUserWindow;
}

namespace korvane::ui {

class TWeightEdit;

class NewUserWindow : public QDialog
{
    Q_OBJECT

public:
    explicit NewUserWindow(QWidget *parent = nullptr);
    ~NewUserWindow() override;

    QLineEdit *name() const;
    QComboBox *birthDay() const;
    QComboBox *birthMonth() const;
    QSpinBox *birthYear() const;
    QButtonGroup *measurement() const;
    QButtonGroup *energy() const;
    QCheckBox *protect() const;
    QLineEdit *password() const;
    QLineEdit *confirmation() const;
    QRadioButton *male() const;
    QRadioButton *female() const;
    TWeightEdit *weight() const;
    QLineEdit *heightMetric() const;
    QLineEdit *heightFeet() const;
    QLineEdit *heightInches() const;
    QButtonGroup *activity() const;

    void accept() override;

private:
    void ShowHeightFields();
    void Collect();
    /** Shows a failed check's warning and moves the focus; false when the check passed. */
    bool Failed(const TEntryCheck &check);

    std::unique_ptr<Ui::NewUserWindow> m_ui;
    TNewUserModel m_model;
};

/** Day and month lists of a birth date, shared by the account windows. */
void FillBirthDateLists(QComboBox *day, QComboBox *month);

} // namespace korvane::ui
