/*
 * A dialog for editing a bodyweight log in memory. The editor shows the chosen day's weigh-in from
 * TWeightLog, and the list shows every row. Each change goes through m_log, and ShowList and
 * ShowDay then redraw from it. m_shownEditor holds the editor texts as ShowDay left them, so
 * HasTypedEntry can tell a weigh-in typed but not logged. OK, Ctrl+S and the Save answer on
 * closing each log such a weigh-in before writing the log. A refused check or a failed write keeps
 * the window open.
 */
#include "WeightLogWindow.h"

#include "ui_WeightLogWindow.h"

#include "core/app/DateTimeText.h"
#include "core/app/ErrorText.h"
#include "core/storage/VarConsts.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace korvane::ui {

WeightLogWindow::WeightLogWindow(double Day, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::WeightLogWindow>()),
      m_log(Day)
{
    m_ui->setupUi(this);
    SetHelpTopic(this, 72);
    m_ui->weight->Core().MinWeight = MinBodyWeight;
    m_ui->weight->Core().MaxWeight = MaxBodyWeight;
    m_ui->bodyFat->addItem(BodyFatUnknownText());
    m_ui->list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Enter in the editor logs the weigh-in; OK stays a click or Alt+O away.
    m_ui->logButton->setDefault(true);
    // Auto-default is turned off so that giving OK the focus does not make it the default in the
    // log button's place.
    m_ui->buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    m_ui->buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    m_ui->date->SetDate(Day);

    // Picking a date moves the log to that day and refills the editor. The list is not redrawn,
    // since no row changed.
    connect(m_ui->date, &TMyDate::UserOnDateChange, this, [this] {
        m_log.SetDate(m_ui->date->Date());
        ShowDay();
    });
    connect(m_ui->logButton, &QPushButton::clicked, this, &WeightLogWindow::LogBodyweight);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &WeightLogWindow::DeleteEntry);
    // Selecting a row opens that row's day in the date control and the editor. The item is null
    // when the list has no current row.
    connect(m_ui->list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        // ShowList stores each row's day on column 0 under Qt::UserRole.
        const double day = item->data(0, Qt::UserRole).toDouble();
        m_ui->date->SetDate(day);
        m_log.SetDate(day);
        ShowDay();
    });
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &WeightLogWindow::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &WeightLogWindow::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(72); });
    // Ctrl+S writes the weigh-ins (a typed one logged first) and keeps the screen open.
    auto *save = new QShortcut(QKeySequence::Save, this);
    // If the typed weigh-in is refused, LogBodyweight has already shown the warning and nothing is
    // written.
    connect(save, &QShortcut::activated, this, [this] {
        if (TakeTypedEntry())
            SaveLog();
    });
    m_ui->weight->lineEdit()->setAccessibleName(QStringLiteral("Bodyweight"));

    // ShowDay runs last so that m_shownEditor holds the first day's texts as the baseline for
    // HasTypedEntry.
    ShowList();
    ShowDay();
    m_ui->weight->setFocus();
}

WeightLogWindow::~WeightLogWindow() = default;

// Refills the editor from TWeightLog::Editor for the log's current date and resets the baseline.
// Any change to m_log's date or rows must be followed by this call, or HasTypedEntry would compare
// against another day.
void WeightLogWindow::ShowDay()
{
    const TWeightLog::TEditor e = m_log.Editor();
    m_ui->weight->SetWeight(e.Weight);
    m_ui->bodyFat->setCurrentText(e.BodyFat);
    m_ui->restart->setChecked(e.Restart);
    m_ui->deleteButton->setEnabled(e.CanDelete);
    m_shownEditor = EditorTexts();
}

QStringList WeightLogWindow::EditorTexts() const
{
    // The order is date, weight, body fat, restart flag ("1" or "0"). HasTypedEntry relies on the
    // weight being at index 1 and on the date being at index 0.
    return {m_ui->date->text(), m_ui->weight->lineEdit()->text().trimmed(), m_ui->bodyFat->currentText().trimmed(),
            m_ui->restart->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
}

bool WeightLogWindow::HasTypedEntry() const
{
    const QStringList now = EditorTexts();
    // A weigh-in typed but not logged; another date alone is no work.
    return !now[1].isEmpty() && now.mid(1) != m_shownEditor.mid(1);
}

bool WeightLogWindow::TakeTypedEntry()
{
    // When nothing is typed, LogBodyweight is not called and the result is true. Otherwise the
    // result is LogBodyweight's.
    return !HasTypedEntry() || LogBodyweight();
}

bool WeightLogWindow::SaveLog()
{
    // Only EKorvaneError is turned into a warning. Callers stop on false, so the window stays
    // open.
    try {
        m_log.Save();
    } catch (const EKorvaneError &error) {
        Prompts().Warning(this, FailureText(QStringLiteral("The bodyweight log could not be saved."), error));
        return false;
    }
    return true;
}

void WeightLogWindow::ShowList()
{
    // Signals are blocked so that clearing and refilling the list does not emit
    // currentItemChanged, whose handler would move the date.
    QSignalBlocker block(m_ui->list);
    m_ui->list->clear();
    for (const TWeightData &row : m_log.Rows()) {
        auto *item = new QTreeWidgetItem(m_ui->list, TWeightLog::RowTexts(row));
        item->setData(0, Qt::UserRole, row.WeighInDate);
        // Columns 1 to 4 are aligned right. Column 0, which carries the day, keeps its default
        // alignment.
        for (int c = 1; c < 5; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
}

bool WeightLogWindow::LogBodyweight()
{
    // The date is read again from the control so that the check and the log use the day it shows
    // now. The checks run as date, weight, body fat, and the first refusal stops the log.
    m_log.SetDate(m_ui->date->Date());
    if (const QString refusal = m_log.CheckDate(); !refusal.isEmpty()) {
        Prompts().Warning(this, refusal);
        return false;
    }
    if (!m_ui->weight->CheckWeight())
        return false;
    float bodyFat = -1;
    if (!TWeightLog::ReadBodyFat(m_ui->bodyFat->currentText(), bodyFat)) {
        Prompts().Warning(this, TWeightLog::BodyFatWarning());
        m_ui->bodyFat->setFocus();
        return false;
    }
    // After logging, ShowDay resets the baseline, so the values just logged no longer count as
    // typed.
    m_log.Log(m_ui->weight->Weight(), bodyFat, m_ui->restart->isChecked());
    ShowList();
    ShowDay();
    return true;
}

void WeightLogWindow::DeleteEntry()
{
    // A refusal from the log stops the delete before any question. Only a confirmed delete changes
    // m_log.
    m_log.SetDate(m_ui->date->Date());
    if (const QString refusal = m_log.DeleteRefusal(); !refusal.isEmpty()) {
        Prompts().Warning(this, refusal);
        return;
    }
    if (!Prompts().Confirm(this, m_log.DeleteQuestion()))
        return;
    m_log.Delete();
    ShowList();
    ShowDay();
}

void WeightLogWindow::accept()
{
    // A weigh-in typed but not logged is logged first: OK never drops it.
    if (!TakeTypedEntry() || !SaveLog())
        return;
    QDialog::accept();
}

void WeightLogWindow::reject()
{
    // The question is asked only when the log has changes or a weigh-in is typed. Save goes
    // through accept, so a refused check or a failed write leaves the window open, as Cancel does.
    if (m_log.Changed() || HasTypedEntry()) {
        switch (AskToSave(this, TWeightLog::NotSavedQuestion())) {
        case TSaveAnswer::Cancel: return;
        case TSaveAnswer::Save: accept(); return;
        case TSaveAnswer::Discard: break;
        }
    }
    QDialog::reject();
}

} // namespace korvane::ui
