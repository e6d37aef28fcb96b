// The recovery window: a day's sleep, wake-up time, colds and six ratings,
// with the recovery score recomputed as the fields change.
#pragma once

#include "core/energy/RecoveryModel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;

namespace Ui {
class RecoveryWindow;
}

namespace korvane::ui {

class RecoveryWindow : public QDialog
{
    Q_OBJECT

public:
    using TSave = std::function<void(const TRecoveryModel &)>;

    /** Edits a copy of @p Entries opened on @p Day; OK hands the result to @p Save. */
    RecoveryWindow(QList<TRecoveryStat> Entries, double Day, TSave Save, QWidget *parent = nullptr);
    ~RecoveryWindow() override;

    const TRecoveryModel &Model() const { return m_model; }
    /** The option group of a rating: 0 sleep ... 5 desire to train; button ids are the ratings. */
    QButtonGroup *Rating(int Index) const { return m_ratings[size_t(Index)]; }
    /** The score as shown. */
    QString ScoreText() const;

    void accept() override;

private:
    TRecoveryFields ReadFields() const;
    void ShowFields();
    void ShowScore();
    void OnDateChanged();

    std::unique_ptr<Ui::RecoveryWindow> m_ui;
    TRecoveryModel m_model;
    TSave m_save;
    std::array<QButtonGroup *, 6> m_ratings{};
    bool m_filling = false;
};

} // namespace korvane::ui
