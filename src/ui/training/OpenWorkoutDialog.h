// "Open a workout": a calendar with the chosen day's logged workouts and the
// workout templates; one entry is opened. Its form is OpenWorkoutDialog.ui;
// the lists come from TTrainLogModel.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QTreeWidget;

namespace Ui {
class OpenWorkoutDialog;
}

namespace korvane::ui {

/** What the user picked: a logged workout (a day and its position) or a template (its position). */
struct TWorkoutPick
{
    bool Template = false;
    double Day = -1;
    int Position = -1;
};

class OpenWorkoutDialog : public QDialog
{
    Q_OBJECT

public:
    /** Starts at @p Day with the logged workouts shown. */
    explicit OpenWorkoutDialog(double Day, QWidget *parent = nullptr);
    ~OpenWorkoutDialog() override;

    /** Runs the dialog; the pick on "Open", none on Cancel. Tests replace it (Runner). */
    static std::optional<TWorkoutPick> Choose(QWidget *parent, double Day);
    using TRun = std::function<std::optional<TWorkoutPick>(QWidget *parent, double Day)>;
    static TRun &Runner();

    QTreeWidget *loggedList() const;
    QTreeWidget *templateList() const;
    QPushButton *openButton() const { return m_open; }
    void SelectDay(double Day);
    /** The selected entry; none unless exactly one is selected. */
    std::optional<TWorkoutPick> Selected() const;

private:
    void UpdateOpen();

    std::unique_ptr<Ui::OpenWorkoutDialog> m_ui;
    QPushButton *m_open = nullptr;
    double m_day = -1;
};

} // namespace korvane::ui
