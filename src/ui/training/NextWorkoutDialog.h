// "Next Workout": the loads proposed for the next workout, one line of the
// workout each, which the lifter accepts or refuses line by line. Its form
// is NextWorkoutDialog.ui; the proposal comes from core/training/Progression.
#pragma once

#include "core/training/Progression.h"

#include <QDialog>

#include <memory>

class QTableWidget;

namespace Ui {
class NextWorkoutDialog;
}

namespace korvane::ui {

class NextWorkoutDialog : public QDialog
{
    Q_OBJECT

public:
    /** @p Source names what the proposal starts from ("the template 5x5", "the last workout"). */
    NextWorkoutDialog(TProposal Proposal, const QString &Source, QWidget *parent = nullptr);
    ~NextWorkoutDialog() override;

    QTableWidget *proposals() const;
    /** The proposal with the lines as accepted. */
    const TProposal &Proposal() const { return m_proposal; }

    void accept() override;

protected:
    /** Space accepts or refuses the line under the cursor, whichever cell of it is current. */
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fill();
    void SetAll(bool Accepted);

    std::unique_ptr<Ui::NextWorkoutDialog> m_ui;
    TProposal m_proposal;
};

} // namespace korvane::ui
