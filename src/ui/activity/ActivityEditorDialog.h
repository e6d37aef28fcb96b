// "Activity Editor": a new or edited activity of the dictionary, with the
// energy it burns and the MET calculation of an average person.
#pragma once

#include "core/activity/ActivityScreens.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <optional>

namespace Ui {
class ActivityEditorDialog;
}

namespace korvane::ui {

class ActivityEditorDialog : public QDialog
{
    Q_OBJECT

public:
    /** Edits @p Editing, or a new activity when none; @p RestingRate in kcal a day. */
    ActivityEditorDialog(const TSport *Editing, double RestingRate, QWidget *parent = nullptr);
    ~ActivityEditorDialog() override;

    /** Opens the editor; the activity on OK, none on Cancel. */
    static std::optional<TSport> Edit(const TSport *Editing, double RestingRate, QWidget *parent);

    /** The activity after OK. */
    const TSport &Result() const { return m_result; }

    Ui::ActivityEditorDialog &Form() { return *m_ui; }

    void accept() override;
    /** Escape or the close button: typed changes are offered for saving first. */
    void reject() override;

private:
    void UpdateFigures();
    void Calculate();

    std::unique_ptr<Ui::ActivityEditorDialog> m_ui;
    TActivityEditor m_model;
    TSport m_result;
    QStringList m_opened;
};

} // namespace korvane::ui
