/*
 * Edits one day's recovery record: sleep hours, wake-up time, colds and six five-choice ratings,
 * with a score label kept current as they change. The model holds the entries and the shown day.
 * ReadFields turns the widgets into a TRecoveryFields, and ShowFields does the reverse. Changing
 * the date stores the shown fields under the old day before moving to the new one. OK stores them
 * once more and passes the whole model to the save callback.
 */
#include "RecoveryWindow.h"

#include "ui/controls/TabOrder.h"

#include "ui_RecoveryWindow.h"

#include "core/app/Configurator.h"
#include "core/storage/DayNumber.h"
#include "ui/app/HelpWindow.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 79;

// The choices of each rating, from best (0) to worst (4).
const char *const RatingTexts[6][5] = {
    {"very deep", "normal", "restless", "bad with breaks", "not at all"},
    {"very good", "good", "lost some appetite", "no appetite", "did not eat"},
    {"don't know", "normal range(+/- 3 beats)", "lower than usual", "higher than usual",
     "much higher than usual(+10 or more)"},
    {"higher than usual", "normal", "slightly tired", "tired", "very tired"},
    {"better than usual", "normal", "planned underperformance", "unexpected loss of performance", "disastrous"},
    {"desire more training", "normal", "not feel like training", "no desire to train", "no way"},
};

QTime TimeOf(double TimeOfDay)
{
    return DayNumberToTime(TimeOfDay);
}

} // namespace

RecoveryWindow::RecoveryWindow(QList<TRecoveryStat> Entries, double Day, TSave Save, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::RecoveryWindow>()),
      m_model(std::move(Entries), Day),
      m_save(std::move(Save))
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    // The wake-up time follows the configured 12- or 24-hour style.
    m_ui->wakeField->setDisplayFormat(Configurator().TimeFormat() == hr24 ? QStringLiteral("HH:mm")
                                                                          : QStringLiteral("h:mm AP"));
    QGroupBox *const groups[6] = {m_ui->sleepGroup,  m_ui->appetiteGroup,    m_ui->pulseGroup,
                                  m_ui->energyGroup, m_ui->performanceGroup, m_ui->desireGroup};
    for (int g = 0; g < 6; ++g) {
        // Each group is owned by the window; buttons get ids 0 to 4, matching the RatingTexts
        // columns.
        m_ratings[size_t(g)] = new QButtonGroup(this);
        for (int r = 0; r < 5; ++r) {
            auto *button = new QRadioButton(QString::fromLatin1(RatingTexts[g][r]), groups[g]);
            groups[g]->layout()->addWidget(button);
            m_ratings[size_t(g)]->addButton(button, r);
        }
        // idToggled fires for the button turned off and for the one turned on; ShowScore simply
        // recomputes each time.
        connect(m_ratings[size_t(g)], &QButtonGroup::idToggled, this, [this](int, bool) { ShowScore(); });
    }
    PutButtonsLast(m_ui->buttons); // the ratings are made after the form
    connect(m_ui->hoursField, &QLineEdit::textChanged, this, &RecoveryWindow::ShowScore);
    connect(m_ui->coldsBox, &QCheckBox::toggled, this, &RecoveryWindow::ShowScore);
    connect(m_ui->dateField, &TMyDate::UserOnDateChange, this, &RecoveryWindow::OnDateChanged);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &RecoveryWindow::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &RecoveryWindow::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    m_ui->dateField->SetDate(Day);
    ShowFields();
}

RecoveryWindow::~RecoveryWindow() = default;

TRecoveryFields RecoveryWindow::ReadFields() const
{
    TRecoveryFields f;
    f.Hours = m_ui->hoursField->text();
    // The wake-up time is stored as a fraction of a day: 06:30 is 23,400,000 ms / 86,400,000 =
    // 0.2708.
    f.WakeUpTime = m_ui->wakeField->time().msecsSinceStartOfDay() / 86400000.0;
    f.Colds = m_ui->coldsBox->isChecked();
    for (size_t g = 0; g < 6; ++g)
        f.Ratings[g] = m_ratings[g]->checkedId(); // -1 without a choice
    return f;
}

void RecoveryWindow::ShowFields()
{
    m_filling = true;
    const TRecoveryFields f = m_model.Fields();
    m_ui->hoursField->setText(f.Hours);
    m_ui->wakeField->setTime(TimeOf(f.WakeUpTime));
    m_ui->coldsBox->setChecked(f.Colds);
    for (size_t g = 0; g < 6; ++g) {
        QButtonGroup *group = m_ratings[g];
        // Clearing a choice needs the group's exclusiveness off for a moment.
        group->setExclusive(false);
        for (QAbstractButton *b : group->buttons())
            b->setChecked(group->id(b) == f.Ratings[g]);
        group->setExclusive(true);
    }
    // The flag is cleared before ShowScore, so the score is computed once from the finished fields
    // rather than once for each widget set.
    m_filling = false;
    ShowScore();
}

void RecoveryWindow::ShowScore()
{
    if (!m_filling)
        m_ui->scoreValue->setText(RecoveryScoreText(ReadFields()));
}

QString RecoveryWindow::ScoreText() const
{
    return m_ui->scoreValue->text();
}

void RecoveryWindow::OnDateChanged()
{
    const double day = m_ui->dateField->Date();
    // Picking the same day does nothing; otherwise the shown fields are stored under the old day
    // before ShowDay switches.
    if (SameDay(day, m_model.CurrentEntry().RDate))
        return;
    m_model.Store(ReadFields());
    m_model.ShowDay(day);
    ShowFields();
}

void RecoveryWindow::accept()
{
    // The shown day is stored first, so the save callback sees the edits not yet stored by a date
    // change.
    m_model.Store(ReadFields());
    m_save(m_model);
    QDialog::accept();
}

} // namespace korvane::ui
