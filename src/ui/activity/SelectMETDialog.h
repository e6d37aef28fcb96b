// "Select MET": picks a MET value and its activity from the dictionary for
// the caller (the training log's workout energy).
#pragma once

#include "core/activity/ActivityChooser.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class SelectMETDialog;
}

namespace korvane::ui {

class SelectMETDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SelectMETDialog(QWidget *parent = nullptr);
    ~SelectMETDialog() override;

    struct TChoice
    {
        double MET = 0;
        QString Activity;
    };
    /** Opens the selector; the chosen MET and activity on OK, none on Cancel. */
    static std::optional<TChoice> Select(QWidget *parent);

    /** The activity selected, if any. */
    const TSport *Selected() const;
    Ui::SelectMETDialog &Form() { return *m_ui; }

private:
    void Fill();
    void Filter(const QString &Text);
    void ShowSelection();

    std::unique_ptr<Ui::SelectMETDialog> m_ui;
    TActivityChooser m_chooser{TActivityChooser::snStored};
};

} // namespace korvane::ui
