// The "New meal" dialog: a meal's name and time of day, for adding a meal
// to the open log or menu.
#pragma once

#include <QDialog>

#include <memory>

class QTimeEdit;

namespace Ui {
class NewMealDialog;
}

namespace korvane::ui {

class NewMealDialog : public QDialog
{
    Q_OBJECT

public:
    /** Starts with "A new meal" at the current time of day. */
    explicit NewMealDialog(QWidget *parent = nullptr);
    ~NewMealDialog() override;

    /** The name as typed, trimmed. */
    QString mealName() const;
    /** The time of day as a fraction of a day. */
    double mealTime() const;

    /** Refuses an empty name. */
    void accept() override;

private:
    std::unique_ptr<Ui::NewMealDialog> m_ui;
};

/** Sets a time field to show times in the user's clock format. */
void UseUserClock(QTimeEdit *Edit);

} // namespace korvane::ui
