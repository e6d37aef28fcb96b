#include "WeightLogWindow.h"

#include "ui_WeightLogWindow.h"

#include "core/app/DateTimeText.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QHeaderView>
#include <QPushButton>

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
    m_ui->buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    m_ui->buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    m_ui->date->SetDate(Day);

    connect(m_ui->date, &TMyDate::UserOnDateChange, this, [this] {
        m_log.SetDate(m_ui->date->Date());
        ShowDay();
    });
    connect(m_ui->logButton, &QPushButton::clicked, this, &WeightLogWindow::LogBodyweight);
    connect(m_ui->deleteButton, &QPushButton::clicked, this, &WeightLogWindow::DeleteEntry);
    connect(m_ui->list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        const double day = item->data(0, Qt::UserRole).toDouble();
        m_ui->date->SetDate(day);
        m_log.SetDate(day);
        ShowDay();
    });
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &WeightLogWindow::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &WeightLogWindow::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(72); });

    ShowList();
    ShowDay();
    m_ui->weight->setFocus();
}

WeightLogWindow::~WeightLogWindow() = default;

void WeightLogWindow::ShowDay()
{
    const TWeightLog::TEditor e = m_log.Editor();
    m_ui->weight->SetWeight(e.Weight);
    m_ui->bodyFat->setCurrentText(e.BodyFat);
    m_ui->restart->setChecked(e.Restart);
    m_ui->deleteButton->setEnabled(e.CanDelete);
}

void WeightLogWindow::ShowList()
{
    QSignalBlocker block(m_ui->list);
    m_ui->list->clear();
    for (const TWeightData &row : m_log.Rows()) {
        auto *item = new QTreeWidgetItem(m_ui->list, TWeightLog::RowTexts(row));
        item->setData(0, Qt::UserRole, row.WeighInDate);
        for (int c = 1; c < 5; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void WeightLogWindow::LogBodyweight()
{
    m_log.SetDate(m_ui->date->Date());
    if (const QString refusal = m_log.CheckDate(); !refusal.isEmpty()) {
        Prompts().Warning(this, refusal);
        return;
    }
    if (!m_ui->weight->CheckWeight())
        return;
    float bodyFat = -1;
    if (!TWeightLog::ReadBodyFat(m_ui->bodyFat->currentText(), bodyFat)) {
        Prompts().Warning(this, TWeightLog::BodyFatWarning());
        m_ui->bodyFat->setFocus();
        return;
    }
    m_log.Log(m_ui->weight->Weight(), bodyFat, m_ui->restart->isChecked());
    ShowList();
    ShowDay();
}

void WeightLogWindow::DeleteEntry()
{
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
    m_log.Save();
    QDialog::accept();
}

void WeightLogWindow::reject()
{
    if (m_log.Changed() && !Prompts().Confirm(this, TWeightLog::DiscardQuestion()))
        return;
    QDialog::reject();
}

} // namespace korvane::ui
