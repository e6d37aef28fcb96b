/*
 * Shows the weekly check-in for a chosen day and saves the user's check-in settings when the
 * window closes. The constructor sets the date field, and ShowWeek reads it and passes the date to
 * ShowDay, which computes the check-in and writes its texts into the form. A date picked from the
 * calendar goes straight to ShowDay unless ShowWeek is reading the field, which m_reading marks.
 * done writes the offer box and today's date back through the save callback on every close. Open
 * runs the window modally for the logged-in user; OfferAtLogin records the day first and then
 * shows a modeless window that deletes itself.
 */
#include "CheckInWindow.h"

#include "ui_CheckInWindow.h"

#include "core/app/Clock.h"
#include "core/app/ErrorText.h"
#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace korvane::ui {

namespace {

/** "Why does my energy expenditure change over time?" */
constexpr int HelpTopic = 22;

} // namespace

CheckInWindow::CheckInWindow(double Day, const TCheckInPrefs &Prefs, TSavePrefs Save, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CheckInWindow>()), m_prefs(Prefs), m_save(std::move(Save))
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    m_ui->offerBox->setChecked(m_prefs.Offer);
    connect(m_ui->showButton, &QPushButton::clicked, this, &CheckInWindow::ShowWeek);
    // A day picked from the calendar shows its week at once.
    connect(m_ui->dateField, &TMyDate::UserOnDateChange, this, [this] {
        // If ReadField in ShowWeek raises the change signal, this check keeps the handler from
        // showing the week, since ShowWeek shows it itself right after reading.
        if (!m_reading)
            ShowDay(m_ui->dateField->Date());
    });
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &CheckInWindow::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    // The start day is capped at Today(), so a later Day opens on the week ending today.
    m_ui->dateField->SetDate(std::min(DayOf(Day), Today()));
    // ShowWeek is used rather than ShowDay, so the week shown ends on the date the field holds
    // after reading.
    ShowWeek();
    m_ui->dateField->setFocus();
}

CheckInWindow::~CheckInWindow() = default;

void CheckInWindow::ShowWeek()
{
    // The flag covers only ReadField, so a change signal raised while the field parses its text is
    // ignored and ShowDay runs once, on the date the field ends up with.
    m_reading = true;
    m_ui->dateField->ReadField();
    m_reading = false;
    ShowDay(m_ui->dateField->Date());
}

void CheckInWindow::ShowDay(double Day)
{
    // The check-in is kept in m_checkIn for Shown(), and every text below comes from it, so
    // heading, figures and sentences describe the same week.
    m_checkIn = ComputeCheckIn(Day);
    const TCheckInTexts t = CheckInTexts(m_checkIn);
    m_ui->headingLabel->setText(t.Heading);
    QLabel *const labels[] = {m_ui->figureLabel0, m_ui->figureLabel1, m_ui->figureLabel2,
                              m_ui->figureLabel3, m_ui->figureLabel4, m_ui->figureLabel5,
                              m_ui->figureLabel6, m_ui->figureLabel7, m_ui->figureLabel8};
    QLabel *const values[] = {m_ui->figureValue0, m_ui->figureValue1, m_ui->figureValue2,
                              m_ui->figureValue3, m_ui->figureValue4, m_ui->figureValue5,
                              m_ui->figureValue6, m_ui->figureValue7, m_ui->figureValue8};
    // The form has nine fixed label and value pairs: the first t.Figures.size() are filled and the
    // rest hidden. For example, with 6 figures, pairs 6 to 8 are hidden. Figures beyond the ninth
    // are not shown.
    for (qsizetype i = 0; i < qsizetype(std::size(labels)); ++i) {
        const bool shown = i < t.Figures.size();
        labels[i]->setVisible(shown);
        values[i]->setVisible(shown);
        if (shown) {
            labels[i]->setText(t.Figures[i].first + u':');
            values[i]->setText(t.Figures[i].second);
            // The value label takes the figure's name so a screen reader says which number it
            // reads.
            values[i]->setAccessibleName(t.Figures[i].first);
        }
    }
    m_ui->expenditureText->setText(t.ExpenditureSentence);
    m_ui->perKgText->setText(t.CalsPerKgSentence);
    // An empty per-kg sentence hides its label instead of leaving a blank line.
    m_ui->perKgText->setVisible(!t.CalsPerKgSentence.isEmpty());
    m_ui->comparisonText->setText(t.ComparisonSentence);
    // With no gaps, a sentence saying the week is complete is shown; otherwise each gap sentence
    // becomes its own paragraph.
    m_ui->gapsText->setText(t.GapSentences.isEmpty()
                                ? QStringLiteral("Every day of the week has food logged and a weigh-in.")
                                : t.GapSentences.join(QStringLiteral("\n\n")));
    m_ui->goalText->setText(t.GoalSentence);
    m_ui->targetText->setText(t.TargetSentence);
}

void CheckInWindow::done(int result)
{
    // This runs on OK and Cancel alike, because QDialog::accept and reject both end in done. Only
    // the offer flag and the last-shown day change from the settings the window opened with.
    TCheckInPrefs prefs = m_prefs;
    prefs.Offer = m_ui->offerBox->isChecked();
    prefs.LastShown = Today();
    // A window built without a save callback just closes. A storage error becomes a warning and
    // never keeps the window open.
    if (m_save) {
        try {
            m_save(prefs);
        } catch (const EKorvaneError &e) {
            // Only the offer's setting is lost; the window closes all the same.
            Prompts().Warning(this, FailureText(QStringLiteral("The check-in's settings could not be saved."), e));
        }
    }
    QDialog::done(result);
}

void CheckInWindow::Open(QWidget *parent, double Day)
{
    // The window is modal and lives on the stack; exec returns after done has saved the settings.
    CheckInWindow window(Day, CurrentCheckInPrefs(), &SaveCheckInPrefs, parent);
    window.exec();
}

void CheckInWindow::OfferAtLogin(QWidget *parent)
{
    // Nothing is shown unless CheckInDueToday says the check-in is due.
    if (!CheckInDueToday())
        return;
    // Offered once a week: the day is kept as it shows, in case the program
    // ends with the window still open.
    TCheckInPrefs prefs = CurrentCheckInPrefs();
    prefs.LastShown = Today();
    // A failed save is only warned about; the window still opens.
    try {
        SaveCheckInPrefs(prefs);
    } catch (const EKorvaneError &e) {
        Prompts().Warning(parent, FailureText(QStringLiteral("The check-in's settings could not be saved."), e));
    }
    // The settings are read again after the save attempt. The window deletes itself on close and
    // is shown without blocking, so OfferAtLogin returns at once.
    auto *window = new CheckInWindow(Today(), CurrentCheckInPrefs(), &SaveCheckInPrefs, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setModal(false);
    window->show();
}

} // namespace korvane::ui
