/*
 * Estimates what an activity from the stored dictionary burns, for an average person or for one
 * described in the form, and logs nothing. Every field change runs UpdateResults, which goes
 * through Person() and then ActivityFigures. Picking or filtering an activity only fills the MET
 * and duration fields, and those edits start the recount in turn. Height is read in centimetres or
 * in feet and inches, depending on the configured measuring system.
 */
#include "CaloriesBurnedWindow.h"

#include "ui_CaloriesBurnedWindow.h"

#include "ActivityList.h"

#include "core/activity/ActivityRules.h"
#include "core/app/Configurator.h"
#include "core/app/StringUtils.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace korvane::ui {

namespace {

constexpr int HelpTopic = 61;

// The measuring system is read on each call rather than stored, so every call in this file sees
// the current setting.
bool Metric()
{
    return Configurator().MetricSystem() == msMetric;
}

} // namespace

CaloriesBurnedWindow::CaloriesBurnedWindow(const TCalorieBurnPerson &Person, QWidget *parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::CaloriesBurnedWindow>())
{
    m_ui->setupUi(this);
    SetHelpTopic(this, HelpTopic);
    SetUpActivityList(m_ui->activityList);
    // The duration accepts up to four digits and the age up to three; empty text also passes the
    // validator and is left for the readers in Person() to reject.
    m_ui->durationEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this));
    m_ui->ageEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this));
    m_ui->totalLabel->setText(TotalBurnedLabel());
    m_ui->extraLabel->setText(ExtraBurnedLabel());

    // The person's fields, from the user.
    m_ui->weightEdit->Core().MinWeight = 30;
    // Keep this range in step with the 30 to 600 check in Person(), or a weight the field accepts
    // would still blank the results.
    m_ui->weightEdit->Core().MaxWeight = 600;
    if (Person.Weight > 0)
        m_ui->weightEdit->SetWeight(Person.Weight);
    const THeightTexts height = HeightFieldTexts(Person.Height);
    // The height fields stay empty when the height is not positive, which leaves the person
    // unspecified rather than 0 tall.
    if (Person.Height > 0) {
        m_ui->heightEdit->setText(height.Centimetres);
        m_ui->feetEdit->setText(height.Feet);
        m_ui->inchesEdit->setText(height.Inches);
    }
    // Only one height input is visible: the centimetre field for metric, or the feet and inches
    // fields otherwise.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->heightEdit), static_cast<QWidget *>(m_ui->heightUnit)})
        w->setVisible(Metric());
    for (QWidget *w : {static_cast<QWidget *>(m_ui->feetEdit), static_cast<QWidget *>(m_ui->feetUnit),
                       static_cast<QWidget *>(m_ui->inchesEdit), static_cast<QWidget *>(m_ui->inchesUnit)})
        w->setVisible(!Metric());
    // In imperial mode the height label's mnemonic must move focus to the feet field, because the
    // centimetre field is hidden.
    if (!Metric())
        m_ui->heightLabel->setBuddy(m_ui->feetEdit);
    m_ui->inchesEdit->setAccessibleName(QStringLiteral("Height, inches"));
    // The accessible name is taken from the visible label with its mnemonic ampersand and colon
    // removed, so "&Weight:" becomes "Weight".
    m_ui->weightEdit->lineEdit()->setAccessibleName(m_ui->weightLabel->text().remove(u'&').remove(u':'));
    if (Person.Age > 0)
        m_ui->ageEdit->setText(QString::number(Person.Age));
    // Sex 1 maps to the second combo entry; any other value, including an unset one, maps to the
    // first. Person() reads the index back as the sex.
    m_ui->sexCombo->setCurrentIndex(Person.Sex == 1 ? 1 : 0);
    m_ui->bodyFatCombo->addItem(DontKnowBodyFat());
    m_ui->bodyFatCombo->setCurrentIndex(0);

    connect(m_ui->averageRadio, &QRadioButton::toggled, this, &CaloriesBurnedWindow::UpdatePersonFields);
    connect(m_ui->weightEdit, &TUnitEdit::valueChanged, this, &CaloriesBurnedWindow::UpdateResults);
    for (QLineEdit *e : {m_ui->heightEdit, m_ui->feetEdit, m_ui->inchesEdit}) {
        connect(e, &QLineEdit::textChanged, this, &CaloriesBurnedWindow::UpdateResults);
        // Height is also checked when a field is left, so a bad value is warned about once instead
        // of on every keystroke.
        connect(e, &QLineEdit::editingFinished, this, &CaloriesBurnedWindow::CheckHeight);
    }
    for (QLineEdit *e : {m_ui->ageEdit, m_ui->metEdit, m_ui->durationEdit})
        connect(e, &QLineEdit::textChanged, this, &CaloriesBurnedWindow::UpdateResults);
    connect(m_ui->sexCombo, &QComboBox::currentIndexChanged, this, &CaloriesBurnedWindow::UpdateResults);
    connect(m_ui->bodyFatCombo, &QComboBox::currentTextChanged, this, &CaloriesBurnedWindow::UpdateResults);
    // textEdited fires only on user typing, so refilling or setting the filter text from code does
    // not filter again.
    connect(m_ui->filterEdit, &QLineEdit::textEdited, this, &CaloriesBurnedWindow::Filter);
    connect(m_ui->activityList, &QTreeWidget::itemClicked, this, &CaloriesBurnedWindow::ChooseActivity);
    connect(m_ui->activityList, &QTreeWidget::itemActivated, this, &CaloriesBurnedWindow::ChooseActivity);
    connect(m_ui->buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->buttons, &QDialogButtonBox::helpRequested, this, [] { HelpWindow::OpenHelpTopic(HelpTopic); });

    FillActivities();
    // Sets the enabled state of the attribute fields and computes the first results; this runs
    // after FillActivities so the form starts out consistent.
    UpdatePersonFields();
    resize(900, 560);
}

CaloriesBurnedWindow::~CaloriesBurnedWindow() = default;

// In average mode only the Average flag is set and nothing else is read. Otherwise every field
// must read as valid, or no person is returned and the results go blank.
std::optional<TCalorieBurnPerson> CaloriesBurnedWindow::Person() const
{
    TCalorieBurnPerson p;
    p.Average = m_ui->averageRadio->isChecked();
    if (p.Average)
        return p;
    p.Weight = m_ui->weightEdit->Weight();
    if (!(p.Weight >= 30 && p.Weight <= 600))
        return std::nullopt;
    const THeightReading height =
        ReadHeightFields(Metric(), m_ui->heightEdit->text(), m_ui->feetEdit->text(), m_ui->inchesEdit->text());
    const std::optional<int> age = ReadCalculatorAge(m_ui->ageEdit->text());
    const std::optional<double> bodyFat = ReadBurnCalculatorBodyFat(m_ui->bodyFatCombo->currentText());
    // A Height of -1 from ReadHeightFields marks unreadable height text.
    if (height.Height == -1 || !age || !bodyFat)
        return std::nullopt;
    p.Height = height.Height;
    p.Age = *age;
    p.Sex = m_ui->sexCombo->currentIndex();
    p.BodyFat = *bodyFat;
    return p;
}

void CaloriesBurnedWindow::FillActivities()
{
    FillActivityList(m_ui->activityList, m_chooser, false);
}

void CaloriesBurnedWindow::Filter(const QString &Text)
{
    // Filter returns the best-matching row of the filtered list; SelectActivityRow reports whether
    // it selected a row, and only then are MET and duration filled from it.
    const int best = m_chooser.Filter(Text);
    FillActivities();
    if (SelectActivityRow(m_ui->activityList, best))
        ChooseActivity();
}

void CaloriesBurnedWindow::ChooseActivity()
{
    // The tree row index doubles as the chooser's index. When the chooser gives no activity for
    // that row, the fields are left as they are.
    const TSport *s = m_chooser.At(m_ui->activityList->indexOfTopLevelItem(m_ui->activityList->currentItem()));
    if (!s)
        return;
    // The MET is written with two decimals in the user's number format; setting these texts fires
    // textChanged, which recomputes the results.
    m_ui->metEdit->setText(FormatUserNumber(s->METValue, 2));
    m_ui->durationEdit->setText(QString::number(s->DefaultPeriod));
}

void CaloriesBurnedWindow::CheckHeight()
{
    // Height is ignored in average mode, so no warning is shown for it there.
    if (m_ui->averageRadio->isChecked())
        return;
    const THeightReading height =
        ReadHeightFields(Metric(), m_ui->heightEdit->text(), m_ui->feetEdit->text(), m_ui->inchesEdit->text());
    if (height.Message.isEmpty())
        return;
    // Only the field being left is checked; moving between the feet and
    // inches fields is not yet a finished height.
    QWidget *focus = QApplication::focusWidget();
    // In imperial mode, when the focus has moved to the feet or inches field, the pair is still
    // being typed, so the warning waits.
    if (!Metric() && (focus == m_ui->feetEdit || focus == m_ui->inchesEdit))
        return;
    Prompts().Warning(this, height.Message);
    // The warning sends focus back to the field ReadHeightFields blamed; the centimetre field is
    // the fallback.
    QLineEdit *field = height.Field == THeightReading::hfInches ? m_ui->inchesEdit
                       : height.Field == THeightReading::hfFeet ? m_ui->feetEdit
                                                                : m_ui->heightEdit;
    field->setFocus();
}

void CaloriesBurnedWindow::UpdatePersonFields()
{
    m_ui->attributes->setEnabled(m_ui->specifyRadio->isChecked());
    UpdateResults();
}

void CaloriesBurnedWindow::UpdateResults()
{
    const std::optional<TCalorieBurnPerson> person = Person();
    // A figure needs a valid person as well as valid MET and duration texts; the MET is capped by
    // MaxCalculatorMET.
    const std::optional<TActivityFigures> figures =
        person ? ActivityFigures(m_ui->metEdit->text(), m_ui->durationEdit->text(), CalorieBurnRate(*person),
                                 MaxCalculatorMET)
               : std::nullopt;
    // Both outputs are blanked while any input is invalid, rather than keeping stale figures.
    m_ui->totalValue->setText(figures ? figures->Burned : QString());
    m_ui->extraValue->setText(figures ? figures->Added : QString());
}

} // namespace korvane::ui
