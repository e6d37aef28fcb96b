// The "Open food log..." dialog: a calendar with the shortcuts "Today",
// "Yesterday", "The day before yesterday" and "Tomorrow".
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class OpenLogDialog;
}

namespace korvane::ui {

class OpenLogDialog : public QDialog
{
    Q_OBJECT

public:
    /** Starts on today. */
    explicit OpenLogDialog(QWidget *parent = nullptr);
    ~OpenLogDialog() override;

    /** The chosen day (a day number). */
    double chosenDay() const;
    void setChosenDate(const QDate &Date);

private:
    void DateChosen();

    std::unique_ptr<Ui::OpenLogDialog> m_ui;
};

} // namespace korvane::ui
