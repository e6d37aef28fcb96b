/*
 * Shows the name, notes and composition of a log or menu in a dialog. The title, captions, values
 * and pie data all come from a model built from the log. OK copies the name and notes into the
 * model and runs its check. Only then does Apply write them into the same log that was passed in;
 * Cancel never calls Apply.
 */
#include "MenuOptionsDialog.h"

#include "ui_MenuOptionsDialog.h"

#include "EnergyPie.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QChartView>
#include <QPushButton>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 40;

} // namespace

MenuOptionsDialog::MenuOptionsDialog(TDaysMeals &Log, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::MenuOptionsDialog>()),
      m_log(Log),
      m_model(Log)
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    setWindowTitle(m_model.Title());
    m_ui->nameLabel->setText(m_model.NameLabel());
    m_ui->notesLabel->setText(m_model.NotesLabel());
    m_ui->compositionBox->setTitle(m_model.CompositionLabel());
    m_ui->nameEdit->setText(m_model.Name);
    m_ui->nameEdit->setReadOnly(!m_model.NameEditable());
    m_ui->notesEdit->setPlainText(m_model.Notes);

    // Two columns of captions and values: the amounts, then the shares.
    const QStringList headers = m_model.CompositionHeaders();
    const QStringList values = m_model.CompositionValues();
    for (int i = 0; i < headers.size(); ++i) {
        // The first four entries fill columns 0 and 1 and the rest fill columns 2 and 3 from the
        // top. For example, i = 5 lands in row 1, column 2.
        const int row = i < 4 ? i : i - 4;
        const int column = i < 4 ? 0 : 2;
        auto *caption = new QLabel(headers[i], m_ui->compositionBox);
        auto *value = new QLabel(values[i], m_ui->compositionBox);
        // The index in the name keeps each value label distinct.
        value->setObjectName(QStringLiteral("compositionValue%1").arg(i));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The buddy makes a caption's shortcut move focus to its value.
        caption->setBuddy(value);
        m_ui->compositionGrid->addWidget(caption, row, column);
        m_ui->compositionGrid->addWidget(value, row, column + 1);
    }
    // Stretching the row below the four caption rows keeps them packed at the top.
    m_ui->compositionGrid->setRowStretch(4, 1);
    QChartView *pie = MakeEnergyPie(m_ui->pieHolder);
    m_ui->pieLayout->addWidget(pie);
    ShowEnergyPie(pie, m_model.EnergyParts());

    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &MenuOptionsDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttonBox, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
    // Focus goes to the first field the user can change.
    if (m_model.NameEditable()) {
        m_ui->nameEdit->selectAll();
        m_ui->nameEdit->setFocus();
    } else {
        m_ui->notesEdit->setFocus();
    }
}

MenuOptionsDialog::~MenuOptionsDialog() = default;

void MenuOptionsDialog::accept()
{
    m_model.Name = m_ui->nameEdit->text();
    m_model.Notes = m_ui->notesEdit->toPlainText();
    if (const std::optional<QString> warning = m_model.Check()) {
        Prompts().Warning(this, *warning);
        // The dialog stays open and the log is unchanged, since Apply has not run.
        m_ui->nameEdit->setFocus();
        return;
    }
    m_model.Apply(m_log);
    QDialog::accept();
}

} // namespace korvane::ui
