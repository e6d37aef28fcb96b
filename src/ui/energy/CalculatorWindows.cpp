/*
 * One dialog class runs seven body calculators, each built from its own designer form and then
 * wired by looking its widgets up by object name, so each form must hold the names its kind reads.
 * The constructor fills weight, height, age and sex from the current user when there is one, sets
 * units for the measurement and energy systems, and connects the calculate, OK and help buttons.
 * Calculate checks each field in turn, stops at the first bad one with a warning and the focus on
 * it, then calls the core formulas and writes the results into labels by name.
 */
#include "CalculatorWindows.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/app/UsersData.h"
#include "core/app/WeightEdit.h"
#include "core/energy/BodyCalculators.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/WeightStat.h"
#include "ui/app/HelpWindow.h"
#include "ui/controls/Prompter.h"
#include "ui/controls/UnitEditFields.h"

#include "ui_BodyMassIndexCalculator.h"
#include "ui_CompareCalculator.h"
#include "ui_ExpenditureCalculator.h"
#include "ui_LeanMassCalculator.h"
#include "ui_SevenSiteCalculator.h"
#include "ui_SimpleBodyFatCalculator.h"
#include "ui_ThreeSiteCalculator.h"
#include "ui/controls/ChartViews.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QPushButton>
#include <QValueAxis>

#include <algorithm>
#include <iterator>
#include <limits>

namespace korvane::ui {

namespace {

/** The help topic of each calculator, in the order of CalculatorWindow::TKind. */
const int HelpTopics[] = {60, 62, 63, 64, 67, 65, 66};

bool Imperial()
{
    return Configurator().MetricSystem() == msUS_Imperial;
}

QString WeightValue(double kg)
{
    // Takes kilograms and shows pounds under US/Imperial, with two decimals and the unit label.
    return FormatUserNumber(Imperial() ? KgToLbs(kg) : kg, 2) + u' ' + WeightUnitLabel(Configurator().MetricSystem());
}

/** Sets up a calculator's form on @p dialog, which owns its widgets (the window finds them by name). */
template <class TForm>
void SetUpForm(QDialog *dialog)
{
    // The form object itself is discarded; its widgets stay children of the dialog and are reached
    // later through Child.
    TForm form;
    form.setupUi(dialog);
}

} // namespace

template <class T>
T *CalculatorWindow::Child(const QByteArray &name) const
{
    // Returns null when no child of that type has the name.
    return findChild<T *>(QString::fromLatin1(name));
}

CalculatorWindow::CalculatorWindow(TKind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    switch (kind) {
    case ckExpenditure: SetUpForm<Ui::ExpenditureCalculator>(this); break;
    case ckBMI: SetUpForm<Ui::BodyMassIndexCalculator>(this); break;
    case ckLeanMass: SetUpForm<Ui::LeanMassCalculator>(this); break;
    case ckCompare: SetUpForm<Ui::CompareCalculator>(this); break;
    case ckSimpleBodyFat: SetUpForm<Ui::SimpleBodyFatCalculator>(this); break;
    case ckThreeSite: SetUpForm<Ui::ThreeSiteCalculator>(this); break;
    case ckSevenSite: SetUpForm<Ui::SevenSiteCalculator>(this); break;
    }
    // The kind indexes HelpTopics, so the table must follow the order of TKind.
    const int help = HelpTopics[kind];
    SetHelpTopic(this, help);
    const TUser *user = CurrentUser();

    // The weights: the range of a bodyweight, the last weigh-in, the inner field named from its label.
    for (const char *name : {"weight", "weight1", "weight2"}) {
        // Forms missing a weight name are skipped; the ones found are appended in the order
        // weight, weight1, weight2, which Calculate relies on for m_weights[0] and [1].
        auto *edit = Child<TWeightEdit>(name);
        if (!edit)
            continue;
        edit->Core().MinWeight = MinBodyWeight;
        edit->Core().MaxWeight = MaxBodyWeight;
        if (user) {
            // Only a positive last weigh-in replaces the field's value.
            const double last = LastReportedWeighIn();
            if (last > 0)
                edit->SetWeight(last);
        }
        // Each weight field found needs a label named after it plus "Label"; "&Weight:" gives the
        // accessible name "Weight".
        const QString label = Child<QLabel>((QString::fromLatin1(name) + QStringLiteral("Label")).toLatin1())->text();
        edit->lineEdit()->setAccessibleName(QString(label).remove(u'&').remove(u':'));
        m_weights << edit;
    }

    // The height: one field in cm, or feet and inches; the other fields are hidden.
    m_heightCm = Child<QLineEdit>("heightCm");
    if (m_heightCm) {
        // The prefill is worked out even without a user, from height 0, but only used when there
        // is one.
        const THeightInput prefill = HeightFields(user ? user->UHeight : 0, Imperial());
        m_feet = Child<QLineEdit>("heightFeet");
        m_inches = Child<QLineEdit>("heightInches");
        const bool imperial = Imperial();
        for (const char *name : {"heightCm", "heightCmUnit"})
            Child<QWidget>(name)->setVisible(!imperial);
        for (const char *name : {"heightFeet", "heightFeetUnit", "heightInches", "heightInchesUnit"})
            Child<QWidget>(name)->setVisible(imperial);
        // Under imperial m_heightCm becomes null and under metric the feet and inches fields do;
        // ReadHeightField picks the system from which pointer is null.
        if (imperial) {
            Child<QLabel>("heightLabel")->setBuddy(m_feet);
            m_heightCm = nullptr;
            if (user) {
                m_feet->setText(prefill.Feet);
                m_inches->setText(prefill.Inches);
            }
        } else {
            m_feet = m_inches = nullptr;
            if (user)
                m_heightCm->setText(prefill.Cm);
        }
    }

    m_age = Child<QLineEdit>("age");
    if (m_age && user)
        m_age->setText(QString::number(AgeOn(Today())));
    m_sex = Child<QComboBox>("sex");
    if (m_sex && user)
        m_sex->setCurrentIndex(user->USex == sexFemale ? 1 : 0);

    switch (kind) {
    case ckExpenditure: {
        m_activity = Child<QComboBox>("activity");
        if (user)
            m_activity->setCurrentIndex(user->UActivityLevel);
        m_expenditureBodyFat = Child<QComboBox>("bodyFat");
        const QString energyUnit =
            Configurator().EnergySystem() == eKJ ? QStringLiteral("kj") : QStringLiteral("kcals");
        for (const char *name : {"RMRUnit", "TEFUnit", "PALUnit", "TotalUnit"})
            Child<QLabel>(name)->setText(energyUnit);
        break;
    }
    case ckLeanMass: m_bodyFats << Child<QLineEdit>("bodyFat"); break;
    case ckCompare: {
        m_bodyFats << Child<QLineEdit>("bodyFat1") << Child<QLineEdit>("bodyFat2");
        m_chart = Child<QChartView>("chart");
        m_chart->hide();
        // Room for the two lines the result takes at the window's size.
        auto *result = Child<QLabel>("Comparison");
        // Two lines plus 4 pixels, so the result text does not resize the window when it appears.
        result->setMinimumHeight(result->fontMetrics().lineSpacing() * 2 + 4);
        break;
    }
    case ckSimpleBodyFat:
        m_waist = Child<TDistEdit>("waist");
        m_waist->Core().MinDist = MinWaistCm;
        m_waist->Core().MaxDist = MaxWaistCm;
        m_waist->lineEdit()->setAccessibleName(QStringLiteral("Waist measurement"));
        break;
    case ckThreeSite:
    case ckSevenSite:
        // The three-site form needs fields and labels site1 to site3, the seven-site form site1 to
        // site7.
        for (int i = 1; i <= (kind == ckThreeSite ? 3 : 7); ++i) {
            m_sites << Child<QLineEdit>(QStringLiteral("site%1").arg(i).toLatin1());
            m_siteLabels << Child<QLabel>(QStringLiteral("site%1Label").arg(i).toLatin1());
        }
        UpdateSites();
        // Three-site names depend on the sex, so the labels are rebuilt when it changes.
        connect(m_sex, &QComboBox::currentIndexChanged, this, &CalculatorWindow::UpdateSites);
        break;
    case ckBMI: break;
    }

    connect(Child<QPushButton>("calculate"), &QPushButton::clicked, this, &CalculatorWindow::Calculate);
    connect(Child<QPushButton>("ok"), &QPushButton::clicked, this, &QDialog::accept);
    connect(Child<QPushButton>("help"), &QPushButton::clicked, this, [help] { HelpWindow::OpenHelpTopic(help); });
}

namespace {

/** The letter after the '&' of a caption, lower case; none without one. */
QChar MnemonicLetter(const QString &Text)
{
    // "&&" is a literal ampersand and is skipped as a pair: in "A&&B&C" the letter is 'c'. A
    // trailing '&' gives none.
    for (qsizetype i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] == u'&' && Text[i + 1] != u'&')
            return Text[i + 1].toLower();
        if (Text[i] == u'&')
            ++i;
    }
    return {};
}

} // namespace

CalculatorWindow::~CalculatorWindow() = default;

void CalculatorWindow::UpdateSites()
{
    // The names list must have at least one entry per site label.
    const QStringList names = m_kind == ckThreeSite ? ThreeSites(m_sex->currentIndex()) : SevenSites();
    // Each site takes the first letter of its name that no other control of the window uses yet.
    QSet<QChar> used;
    // Site labels are left out, so their current letters do not block the new ones.
    for (const QAbstractButton *button : findChildren<QAbstractButton *>())
        used << MnemonicLetter(button->text());
    for (const QLabel *label : findChildren<QLabel *>())
        if (label->buddy() && !m_siteLabels.contains(label))
            used << MnemonicLetter(label->text());
    for (int i = 0; i < m_siteLabels.size(); ++i) {
        QString text = names[i];
        // If every letter of a name is taken, the label gets no mnemonic. Example: with 'c' used,
        // "Chest" becomes "C&hest".
        for (qsizetype c = 0; c < text.size(); ++c) {
            const QChar letter = text[c].toLower();
            if (letter.isLetter() && !used.contains(letter)) {
                used << letter;
                text.insert(c, u'&');
                break;
            }
        }
        m_siteLabels[i]->setText(text + u':');
    }
}

QString CalculatorWindow::Result(const QString &name) const
{
    const auto *label = findChild<QLabel *>(name);
    // An empty string when the label does not exist.
    return label ? label->text() : QString();
}

bool CalculatorWindow::ReadHeightField(double &cm)
{
    THeightInput in;
    in.Imperial = m_heightCm == nullptr;
    if (m_heightCm)
        in.Cm = m_heightCm->text();
    else {
        in.Feet = m_feet->text();
        in.Inches = m_inches->text();
    }
    const THeightCheck check = ReadHeight(in);
    if (!check.Warning.isEmpty()) {
        Prompts().Warning(this, check.Warning);
        // A focus other than cm or feet goes to the inches field; a null field, such as cm under
        // imperial, gets no focus.
        QLineEdit *focus = check.Focus == hfCm ? m_heightCm : check.Focus == hfFeet ? m_feet : m_inches;
        if (focus)
            focus->setFocus();
        return false;
    }
    cm = check.Cm;
    return true;
}

bool CalculatorWindow::ReadAgeField(int &age)
{
    const std::optional<int> value = ReadAge(m_age->text());
    if (!value) {
        Prompts().Warning(this, AgeWarning());
        m_age->setFocus();
        return false;
    }
    age = *value;
    return true;
}

void CalculatorWindow::Calculate()
{
    // Each weight field shows its own warning; the first bad one stops the calculation.
    for (TWeightEdit *w : m_weights) {
        if (!w->CheckWeight())
            return;
    }
    const bool kj = Configurator().EnergySystem() == eKJ;
    // The label must exist: the lookup result is used without a check.
    const auto set = [this](const QString &name, const QString &text) { findChild<QLabel *>(name)->setText(text); };

    switch (m_kind) {
    case ckExpenditure: {
        double height = 0;
        int age = 0;
        if (!ReadHeightField(height) || !ReadAgeField(age))
            return;
        double bodyFat = -1;
        if (m_expenditureBodyFat->currentText().trimmed() != u"I don't know") {
            const std::optional<double> typed = ReadExpenditureBodyFat(m_expenditureBodyFat->currentText());
            if (!typed) {
                Prompts().Warning(this, ExpenditureBodyFatWarning());
                m_expenditureBodyFat->setFocus();
                return;
            }
            bodyFat = *typed;
        }
        const TExpenditure e = CalcExpenditure(age, m_sex->currentIndex(), bodyFat, height, m_weights[0]->Weight(),
                                               m_activity->currentIndex());
        // Results come in kcal and are scaled to kJ when that energy system is chosen.
        const double f = kj ? KJPerKcal : 1.0;
        set(QStringLiteral("RMR"), FormatUserNumber(e.RMR * f, 0));
        set(QStringLiteral("TEF"), FormatUserNumber(e.TEF * f, 0));
        set(QStringLiteral("PAL"), FormatUserNumber(e.PAL * f, 0));
        set(QStringLiteral("Total"), FormatUserNumber(e.Total * f, 0));
        break;
    }
    case ckBMI: {
        double height = 0;
        if (!ReadHeightField(height))
            return;
        set(QStringLiteral("BMI"), FormatUserNumber(CalcBMI(m_weights[0]->Weight(), height), 1));
        break;
    }
    case ckLeanMass: {
        const std::optional<double> bf = ReadCalculatorBodyFat(m_bodyFats[0]->text());
        if (!bf) {
            Prompts().Warning(this, CalculatorBodyFatWarning());
            m_bodyFats[0]->setFocus();
            return;
        }
        const TLeanAndFat m = LeanAndFat(m_weights[0]->Weight(), *bf);
        set(QStringLiteral("Lean"), WeightValue(m.Lean));
        set(QStringLiteral("Fat"), WeightValue(m.Fat));
        break;
    }
    case ckCompare: {
        double bf[2] = {};
        for (int i = 0; i < 2; ++i) {
            const std::optional<double> value = ReadCalculatorBodyFat(m_bodyFats[i]->text());
            if (!value) {
                Prompts().Warning(this, CalculatorBodyFatWarning());
                m_bodyFats[i]->setFocus();
                return;
            }
            bf[i] = *value;
        }
        const double w1 = m_weights[0]->Weight(), w2 = m_weights[1]->Weight();
        // Under imperial the weights are converted to pounds before the split, so the bars show
        // the displayed unit; CompareBodyweights gets the weights unconverted.
        const double g = Imperial() ? LbsPerKg : 1.0;
        const QString unit = u' ' + WeightUnitLabel(Configurator().MetricSystem());
        const TLeanAndFat a = LeanAndFat(w1 * g, bf[0]);
        const TLeanAndFat b = LeanAndFat(w2 * g, bf[1]);
        auto *series = new QHorizontalBarSeries;
        const struct
        {
            QString name;
            double value;
            QColor colour;
        } bars[] = {{QStringLiteral("LBM #1 = "), a.Lean, Qt::blue},
                    {QStringLiteral("Fat Mass #1 = "), a.Fat, Qt::red},
                    {QStringLiteral("LBM #2 = "), b.Lean, Qt::blue},
                    {QStringLiteral("Fat Mass #2 = "), b.Fat, Qt::red}};
        QStringList categories;
        auto *set1 = new QBarSet(QString());
        double longest = 0;
        // A horizontal bar chart draws its first category at the bottom: the bars go in
        // from the last, so that they read top to bottom.
        for (auto bar = std::rbegin(bars); bar != std::rend(bars); ++bar) {
            categories << bar->name + GroupedNumberText(bar->value) + unit;
            *set1 << bar->value;
            longest = std::max(longest, bar->value);
        }
        series->append(set1);
        set1->setColor(Qt::blue);
        // Fat bars red: the set is coloured per bar where the library allows it.
        set1->setSelectedColor(Qt::red);
        // After the reversal, indexes 0 and 2 are the two fat bars, so they take the red selected
        // colour.
        set1->selectBars({0, 2});
        auto *chart = new QChart;
        chart->addSeries(series);
        auto *axis = new QBarCategoryAxis;
        axis->append(categories);
        chart->addAxis(axis, Qt::AlignLeft);
        series->attachAxis(axis);
        auto *values = new QValueAxis;
        chart->addAxis(values, Qt::AlignBottom);
        series->attachAxis(values);
        // Five per cent of headroom past the longest bar; when all values are zero the range is 0
        // to 1.
        values->setRange(0, longest > 0 ? longest * 1.05 : 1);
        values->applyNiceNumbers();
        values->setLabelFormat(QStringLiteral("%g"));
        chart->legend()->hide();
        SetOwnChart(m_chart, chart);
        m_chart->show();
        set(QStringLiteral("Comparison"), CompareBodyweights(w1, bf[0], w2, bf[1]));
        break;
    }
    case ckSimpleBodyFat: {
        // CheckDist shows its own warning.
        if (!m_waist->CheckDist())
            return;
        set(QStringLiteral("BodyFat"),
            FormatUserNumber(SimpleBodyFat(m_waist->Dist(), m_weights[0]->Weight(), m_sex->currentIndex()), 1));
        break;
    }
    case ckThreeSite:
    // The skinfold result is not used here; that calculation warns for itself.
    case ckSevenSite: CalculateSkinfolds(); break;
    }
}

bool CalculatorWindow::CalculateSkinfolds()
{
    int age = 0;
    if (!ReadAgeField(age))
        return false;
    double sum = 0;
    for (int i = 0; i < m_sites.size(); ++i) {
        // The 3-site calculator bounds only its second site.
        const double max = m_kind == ckSevenSite || i == 1 ? MaxSkinfoldMm : std::numeric_limits<double>::infinity();
        const std::optional<double> mm = ReadSkinfold(m_sites[i]->text(), max);
        if (!mm) {
            Prompts().Warning(this, SkinfoldWarning());
            m_sites[i]->setFocus();
            return false;
        }
        sum += *mm;
    }
    const int sex = m_sex->currentIndex();
    const double density = m_kind == ckThreeSite ? ThreeSiteDensity(sum, age, sex) : SevenSiteDensity(sum, age, sex);
    // With no body fat from the density, a warning shows and the result label is cleared, so no
    // earlier result stays on screen.
    const std::optional<double> bf = BodyFatOfDensity(density);
    auto *result = findChild<QLabel *>(QStringLiteral("BodyFat"));
    if (!bf) {
        Prompts().Warning(this, NegativeBodyFatWarning());
        result->clear();
        return false;
    }
    result->setText(FormatUserNumber(*bf, 1));
    return true;
}

} // namespace korvane::ui
