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

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <iterator>
#include <limits>

namespace korvane::ui {

namespace {

struct TCalculatorLook
{
    const char *title;
    const char *heading;
    int help;
};

const TCalculatorLook Looks[] = {
    {"Daily Energy Expenditure Calculations", "Predict the total daily calorie expenditure of a person ", 60},
    {"Body Mass Index Calculations", "", 62},
    {"Lean Body Mass and Fat Mass Calculator", "", 63},
    {"Body Composition Analysis", "Compare the body composition of two bodyweights", 64},
    {"Estimate Body Fat %", "This formula is very imprecise. Use it only as a general reference.", 67},
    {"3 site skinfold measurement body fat % calculator", "", 65},
    {"7 site skinfold measurement body fat % calculator", "", 66},
};

bool Imperial()
{
    return Configurator().MetricSystem() == msUS_Imperial;
}

QString WeightValue(double kg)
{
    return FormatUserNumber(Imperial() ? KgToLbs(kg) : kg, 2) + u' ' + WeightUnitLabel(Configurator().MetricSystem());
}

} // namespace

CalculatorWindow::CalculatorWindow(TKind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    const TCalculatorLook &look = Looks[kind];
    setWindowTitle(QString::fromUtf8(look.title));
    SetHelpTopic(this, look.help);
    m_layout = new QVBoxLayout(this);
    if (*look.heading) {
        auto *heading = new QLabel(QString::fromUtf8(look.heading).trimmed(), this);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        heading->setWordWrap(true);
        m_layout->addWidget(heading);
    }

    const bool kj = Configurator().EnergySystem() == eKJ;
    const QString energyUnit = kj ? QStringLiteral("kj") : QStringLiteral("kcals");
    switch (kind) {
    case ckExpenditure: {
        QFormLayout *form = AddForm();
        AddWeight(form, QStringLiteral("&Weight:"), QStringLiteral("weight"));
        AddHeight(form);
        AddAge(form);
        AddSex(form);
        m_activity = new QComboBox(this);
        m_activity->setObjectName(QStringLiteral("activity"));
        m_activity->addItems(
            {QStringLiteral("Light Activity"), QStringLiteral("Moderate Activity"), QStringLiteral("Heavy Activity")});
        if (const TUser *user = CurrentUser())
            m_activity->setCurrentIndex(user->UActivityLevel);
        form->addRow(QStringLiteral("Activity &Level:"), m_activity);
        m_expenditureBodyFat = new QComboBox(this);
        m_expenditureBodyFat->setObjectName(QStringLiteral("bodyFat"));
        m_expenditureBodyFat->setEditable(true);
        m_expenditureBodyFat->setInsertPolicy(QComboBox::NoInsert);
        m_expenditureBodyFat->addItem(QStringLiteral("I don't know"));
        form->addRow(QStringLiteral("*&Body Fat:"), m_expenditureBodyFat);
        QFormLayout *results = AddForm(QStringLiteral("Calorie Expenditure at a Maintainance Level Diet"));
        AddResult(results, QStringLiteral("Resting Metabolic Rate(RMR):"), QStringLiteral("RMR"), energyUnit);
        AddResult(results, QStringLiteral("Thermic Effect of Food(TEF):"), QStringLiteral("TEF"), energyUnit);
        AddResult(results, QStringLiteral("Physical Activity Level(PAL):"), QStringLiteral("PAL"), energyUnit);
        AddResult(results, QStringLiteral("Total Daily Energy Expenditure:"), QStringLiteral("Total"), energyUnit);
        break;
    }
    case ckBMI: {
        QFormLayout *form = AddForm();
        AddWeight(form, QStringLiteral("&Weight:"), QStringLiteral("weight"));
        AddHeight(form);
        AddResult(form, QStringLiteral("BMI = "), QStringLiteral("BMI"));
        QFormLayout *legend = AddForm(QStringLiteral("*BMI Values Legend"));
        legend->addRow(QStringLiteral("21 - 22"), new QLabel(QStringLiteral("Optimal Range"), this));
        legend->addRow(QStringLiteral("18 - 25"), new QLabel(QStringLiteral("Normal Range"), this));
        legend->addRow(QStringLiteral("Below 18"), new QLabel(QStringLiteral("Underweight"), this));
        legend->addRow(QStringLiteral("Over 30"), new QLabel(QStringLiteral("Obese"), this));
        break;
    }
    case ckLeanMass: {
        QFormLayout *form = AddForm();
        AddWeight(form, QStringLiteral("&Weight:"), QStringLiteral("weight"));
        m_bodyFats << AddLine(form, QStringLiteral("&Body Fat:"), QStringLiteral("bodyFat"));
        AddResult(form, QStringLiteral("Lean Body Mass:"), QStringLiteral("Lean"));
        AddResult(form, QStringLiteral("Fat Mass:"), QStringLiteral("Fat"));
        break;
    }
    case ckCompare: {
        auto *row = new QHBoxLayout;
        for (int i = 1; i <= 2; ++i) {
            auto *box = new QGroupBox(QStringLiteral("Bodyweight #%1").arg(i), this);
            auto *form = new QFormLayout(box);
            AddWeight(form, QStringLiteral("Weight &%1:").arg(i), QStringLiteral("weight%1").arg(i));
            m_bodyFats << AddLine(form, QStringLiteral("Body Fat:"), QStringLiteral("bodyFat%1").arg(i));
            row->addWidget(box);
        }
        m_layout->addLayout(row);
        m_chart = new QChartView(this);
        m_chart->setMinimumSize(520, 220);
        m_chart->hide();
        m_layout->addWidget(m_chart, 1);
        auto *result = new QLabel(this);
        result->setObjectName(QStringLiteral("Comparison"));
        result->setWordWrap(true);
        result->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Room for the two lines the result takes at the window's size.
        result->setMinimumHeight(result->fontMetrics().lineSpacing() * 2 + 4);
        m_layout->addWidget(result);
        break;
    }
    case ckSimpleBodyFat: {
        QFormLayout *form = AddForm();
        AddWeight(form, QStringLiteral("&Weight:"), QStringLiteral("weight"));
        m_waist = new TDistEdit(this);
        m_waist->setObjectName(QStringLiteral("waist"));
        m_waist->Core().MinDist = MinWaistCm;
        m_waist->Core().MaxDist = MaxWaistCm;
        form->addRow(QStringLiteral("Wai&st measurement"), m_waist);
        m_waist->lineEdit()->setAccessibleName(QStringLiteral("Waist measurement"));
        AddSex(form);
        AddResult(form, QStringLiteral("Body Fat %:"), QStringLiteral("BodyFat"), QStringLiteral("%"));
        break;
    }
    case ckThreeSite:
    case ckSevenSite: {
        QFormLayout *form = AddForm();
        AddAge(form);
        AddSex(form);
        QFormLayout *sites = AddForm(QStringLiteral("Skinfolds (mm)"));
        const int count = kind == ckThreeSite ? 3 : 7;
        for (int i = 0; i < count; ++i) {
            auto *label = new QLabel(this);
            auto *edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("site%1").arg(i + 1));
            label->setBuddy(edit);
            sites->addRow(label, edit);
            m_siteLabels << label;
            m_sites << edit;
        }
        UpdateSites();
        connect(m_sex, &QComboBox::currentIndexChanged, this, &CalculatorWindow::UpdateSites);
        m_layout->addWidget(new QLabel(QStringLiteral("Note: 1 inch = 25.4 mm\n1 cm = 10 mm"), this));
        QFormLayout *result = AddForm();
        AddResult(result, QStringLiteral("Body Fat %:"), QStringLiteral("BodyFat"), QStringLiteral("%"));
        break;
    }
    }

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *calculate = buttons->addButton(
        kind == ckCompare ? QStringLiteral("&Compare") : QStringLiteral("&Calculate"), QDialogButtonBox::ActionRole);
    calculate->setObjectName(QStringLiteral("calculate"));
    calculate->setDefault(true);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setAutoDefault(false);
    buttons->addButton(QDialogButtonBox::Help)->setAutoDefault(false);
    connect(calculate, &QPushButton::clicked, this, &CalculatorWindow::Calculate);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    const int help = look.help;
    connect(buttons, &QDialogButtonBox::helpRequested, this, [help] { HelpWindow::OpenHelpTopic(help); });
    m_layout->addStretch(0);
    m_layout->addWidget(buttons);
    // A form keeps the size it asks for; the comparison gives extra room to its chart.
    if (kind != ckCompare)
        m_layout->setSizeConstraint(QLayout::SetFixedSize);
}

CalculatorWindow::~CalculatorWindow() = default;

QFormLayout *CalculatorWindow::AddForm(const QString &title)
{
    if (title.isEmpty()) {
        auto *form = new QFormLayout;
        m_layout->addLayout(form);
        return form;
    }
    auto *box = new QGroupBox(title, this);
    m_layout->addWidget(box);
    return new QFormLayout(box);
}

TWeightEdit *CalculatorWindow::AddWeight(QFormLayout *form, const QString &label, const QString &name)
{
    auto *edit = new TWeightEdit(this);
    edit->setObjectName(name);
    edit->Core().MinWeight = MinBodyWeight;
    edit->Core().MaxWeight = MaxBodyWeight;
    if (CurrentUser()) {
        const double last = LastReportedWeighIn();
        if (last > 0)
            edit->SetWeight(last);
    }
    form->addRow(label, edit);
    edit->lineEdit()->setAccessibleName(QString(label).remove(u'&').remove(u':'));
    m_weights << edit;
    return edit;
}

void CalculatorWindow::AddHeight(QFormLayout *form)
{
    const TUser *user = CurrentUser();
    const THeightInput prefill = HeightFields(user ? user->UHeight : 0, Imperial());
    if (!Imperial()) {
        auto *row = new QHBoxLayout;
        m_heightCm = new QLineEdit(user ? prefill.Cm : QString(), this);
        m_heightCm->setObjectName(QStringLiteral("heightCm"));
        row->addWidget(m_heightCm);
        row->addWidget(new QLabel(QStringLiteral("cm"), this));
        auto *label = new QLabel(QStringLiteral("&Height:"), this);
        label->setBuddy(m_heightCm);
        form->addRow(label, row);
        return;
    }
    auto *row = new QHBoxLayout;
    m_feet = new QLineEdit(user ? prefill.Feet : QString(), this);
    m_feet->setObjectName(QStringLiteral("heightFeet"));
    m_inches = new QLineEdit(user ? prefill.Inches : QString(), this);
    m_inches->setObjectName(QStringLiteral("heightInches"));
    m_inches->setAccessibleName(QStringLiteral("Height, inches"));
    row->addWidget(m_feet);
    row->addWidget(new QLabel(QStringLiteral("ft"), this));
    row->addWidget(m_inches);
    row->addWidget(new QLabel(QStringLiteral("in"), this));
    auto *label = new QLabel(QStringLiteral("&Height:"), this);
    label->setBuddy(m_feet);
    form->addRow(label, row);
}

void CalculatorWindow::AddAge(QFormLayout *form)
{
    m_age = AddLine(form, QStringLiteral("&Age:"), QStringLiteral("age"));
    if (CurrentUser())
        m_age->setText(QString::number(AgeOn(Today())));
}

void CalculatorWindow::AddSex(QFormLayout *form)
{
    m_sex = new QComboBox(this);
    m_sex->setObjectName(QStringLiteral("sex"));
    m_sex->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    if (const TUser *user = CurrentUser())
        m_sex->setCurrentIndex(user->USex == sexFemale ? 1 : 0);
    form->addRow(QStringLiteral("Se&x:"), m_sex);
}

QLineEdit *CalculatorWindow::AddLine(QFormLayout *form, const QString &label, const QString &name)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    form->addRow(label, edit);
    return edit;
}

QLabel *CalculatorWindow::AddResult(QFormLayout *form, const QString &label, const QString &name, const QString &unit)
{
    auto *value = new QLabel(this);
    value->setObjectName(name);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    auto *row = new QHBoxLayout;
    row->addWidget(value);
    if (!unit.isEmpty())
        row->addWidget(new QLabel(unit, this));
    row->addStretch(1);
    form->addRow(label, row);
    return value;
}

void CalculatorWindow::UpdateSites()
{
    const QStringList names = m_kind == ckThreeSite ? ThreeSites(m_sex->currentIndex()) : SevenSites();
    for (int i = 0; i < m_siteLabels.size(); ++i)
        m_siteLabels[i]->setText(u'&' + names[i] + u':');
}

QString CalculatorWindow::Result(const QString &name) const
{
    const auto *label = findChild<QLabel *>(name);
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
    for (TWeightEdit *w : m_weights) {
        if (!w->CheckWeight())
            return;
    }
    const bool kj = Configurator().EnergySystem() == eKJ;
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
        values->setRange(0, longest > 0 ? longest * 1.05 : 1);
        values->applyNiceNumbers();
        values->setLabelFormat(QStringLiteral("%g"));
        chart->legend()->hide();
        QChart *old = m_chart->chart();
        m_chart->setChart(chart);
        delete old;
        m_chart->show();
        set(QStringLiteral("Comparison"), CompareBodyweights(w1, bf[0], w2, bf[1]));
        break;
    }
    case ckSimpleBodyFat: {
        if (!m_waist->CheckDist())
            return;
        set(QStringLiteral("BodyFat"),
            FormatUserNumber(SimpleBodyFat(m_waist->Dist(), m_weights[0]->Weight(), m_sex->currentIndex()), 1));
        break;
    }
    case ckThreeSite:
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
