/*
 * Supplies the state and rules behind the activity screens: entry-field figures, the dictionary
 * screen, the activity editor and the calorie-burn calculator. The dictionary screen keeps the
 * sports database open for its lifetime. It changes the shared SportsList directly, saving each
 * record before the in-memory list changes, then sorts and reloads its chooser so the shown rows
 * follow the new order. The editor and calculator functions turn typed text into values or
 * messages and leave display to the windows. Energy words and numbers follow the user's kcal or kJ
 * setting each time they are asked for.
 */
#include "ActivityScreens.h"

#include "ActivityRules.h"

#include "core/app/Configurator.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/energy/CalorieStat.h"
#include "core/storage/VarConsts.h"

#include <QRegularExpression>

#include <algorithm>

namespace korvane {

namespace {

bool InKilojoules()
{
    return Configurator().EnergySystem() == eKJ;
}

} // namespace

std::optional<TActivityFigures> ActivityFigures(const QString &METText, const QString &MinutesText, double RestingRate,
                                                double MaxMET)
{
    // Both fields are read before either is checked. If either is invalid, there are no figures,
    // so the screens show nothing until both are valid.
    const std::optional<double> met = ReadActivityMET(METText, MaxMET);
    const std::optional<int> minutes = ReadActivityMinutes(MinutesText);
    if (!met || !minutes)
        return std::nullopt;
    return TActivityFigures{ActivityEnergyNumber(ActivityBurned(*met, *minutes, RestingRate)),
                            ActivityEnergyNumber(ActivityAdded(*met, *minutes, RestingRate))};
}

QString EnergyUnitWord()
{
    return InKilojoules() ? QStringLiteral("kilojoules") : QStringLiteral("calories");
}

QString EnergyUnitShort()
{
    return InKilojoules() ? QStringLiteral("kj") : QStringLiteral("cal");
}

// ---------------------------------------------------------------------------
// The dictionary screen

TSportsDictionary::TSportsDictionary(double RestingRate) : m_rate(RestingRate)
{
    OpenSportsDB();
}

TSportsDictionary::~TSportsDictionary()
{
    // The error is swallowed because a throwing destructor would end the program.
    try {
        CloseSportsDB();
    } catch (...) {
        // Every change was committed when it was made.
    }
}

TSportsDictionary::TRow TSportsDictionary::Row(int Row) const
{
    const TSport *s = m_list.At(Row);
    // An invalid row gives a TRow whose fields are all empty.
    if (!s)
        return {};
    // The unit gets a leading space, so a cell reads like "240 cal".
    const QString unit = u' ' + EnergyUnitShort();
    // The duration, Burned and Added cells all use the activity's default period and the screen's
    // resting rate.
    return {TActivityChooser::ShownName(*s), QString::number(s->DefaultPeriod) + QStringLiteral(" min"),
            ActivityEnergyNumber(ActivityBurned(s->METValue, s->DefaultPeriod, m_rate)) + unit,
            ActivityEnergyNumber(ActivityAdded(s->METValue, s->DefaultPeriod, m_rate)) + unit};
}

TSport *TSportsDictionary::Insert(TSport Sport)
{
    SportsList().push_back(std::make_unique<TSport>(std::move(Sport)));
    // The pointer is taken before sorting, so it follows the object rather than a list position.
    TSport *added = SportsList().back().get();
    SortSports();
    m_list.Reload();
    return added;
}

TSport *TSportsDictionary::Add(TSport New)
{
    // Any ID the caller's value carries is set to -1 before it is saved.
    New.SID = -1;
    New.Save();
    return Insert(std::move(New));
}

TSport *TSportsDictionary::Replace(TSport &Old, TSport Edited)
{
    // Edited takes Old's ID, so Save writes to that same record. Old is then assigned in place, so
    // its address, which is the one returned and the one the chooser holds, does not change.
    Edited.SID = Old.SID;
    Edited.Save();
    Old = std::move(Edited);
    SortSports();
    m_list.Reload();
    return &Old;
}

void TSportsDictionary::Delete(TSport &Sport)
{
    // The record is deleted before the entry is erased. Erasing destroys the object that Sport
    // refers to, so Sport must not be used after this call.
    DeleteSport(Sport);
    auto &list = SportsList();
    // The entry is found by address, not by name or ID.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto &s) { return s.get() == &Sport; }), list.end());
    m_list.Reload();
}

TSport TSportsDictionary::CopyOf(const TSport &Sport)
{
    TSport copy = Sport.CopyAsNew();
    copy.Activity = QStringLiteral("A Copy of ") + copy.Activity;
    return copy;
}

QString TSportsDictionary::DeleteQuestion(const TSport &Sport)
{
    return QStringLiteral("Do you really want to delete ") + TActivityChooser::ShownName(Sport) + u'?';
}

// ---------------------------------------------------------------------------
// The activity editor

TActivityEditor::TActivityEditor(const TSport *Editing, double RestingRate) : m_rate(RestingRate)
{
    // A new activity leaves the duration and MET texts empty and keeps m_sport default-built.
    if (Editing) {
        m_sport = *Editing;
        m_name = TActivityChooser::ShownName(*Editing);
        m_title = QStringLiteral("Edit Physical Activity ") + m_name;
        m_duration = QString::number(Editing->DefaultPeriod);
        // The MET is shown with two decimals in the user's number format.
        m_met = FormatUserNumber(Editing->METValue, 2);
    } else {
        m_name = QStringLiteral("New Activity...");
        m_title = QStringLiteral("New Physical Activity");
    }
}

std::optional<TActivityFigures> TActivityEditor::Figures(const QString &Duration, const QString &MET) const
{
    // The editor uses the default upper MET limit of 23.
    return ActivityFigures(MET, Duration, m_rate);
}

TActivityEditor::TMETCalculation TActivityEditor::CalculateMET(const QString &Burned, const QString &Minutes)
{
    // Text that is not a number reads as 0 and is rejected. The negated test also rejects NaN.
    const double energy = ReadTypedNumber(Burned).value_or(0);
    if (!(energy > 0)) {
        return {{},
                InKilojoules() ? QStringLiteral("Invalid Kilojoules Burned Number!")
                               : QStringLiteral("Invalid Calories Burned Number!")};
    }
    // At most nine digits keeps toInt within int range. Anything else reads as 0 and gives
    // "Invalid Duration!".
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    const QString minutesText = Minutes.trimmed();
    const int minutes = digits.match(minutesText).hasMatch() ? minutesText.toInt() : 0;
    if (minutes <= 0)
        return {{}, QStringLiteral("Invalid Duration!")};
    const double kcal = InKilojoules() ? energy / KJPerKcal : energy;
    // The average person's rate is 1440 kcal a day, which is 1 kcal a minute, so MET is kcal per
    // minute. For example, 300 kcal in 60 minutes gives 5.00.
    const double met = kcal / minutes;
    // Results above 0 and up to 23 are returned.
    if (!(met > 0) || met > MaxActivityMET)
        return {{}, QStringLiteral("The resulting MET value is impossible. Please, provide correct data!")};
    return {FormatUserNumber(met, 2), {}};
}

std::optional<TActivityEditor::TProblem> TActivityEditor::Check(const QString &Name, const QString &Duration,
                                                                const QString &MET)
{
    // Only the first failing field is reported, so the window can focus that field.
    if (Name.trimmed().isEmpty())
        return TProblem{QStringLiteral("Please, provide a Name for the acitivity!"), efName};
    if (!ReadActivityMinutes(Duration))
        return TProblem{QStringLiteral("Invalid duration!"), efDuration};
    if (!ReadActivityMET(MET))
        return TProblem{QStringLiteral("Invalid MET value!"), efMET};
    return std::nullopt;
}

TSport TActivityEditor::Result(const QString &Name, const QString &Duration, const QString &MET) const
{
    TSport s = m_sport;
    s.Activity = Name.trimmed();
    // The value_or fallbacks are reached only when Check was skipped or failed.
    s.DefaultPeriod = ReadActivityMinutes(Duration).value_or(0);
    s.METValue = ReadActivityMET(MET).value_or(0);
    return s;
}

// ---------------------------------------------------------------------------
// The calorie-burn calculator

double CalorieBurnRate(const TCalorieBurnPerson &Person)
{
    // The average person gets 1440 kcal a day, whatever the fields hold.
    if (Person.Average)
        return AveragePersonRestingRate;
    return CalcRMR(Person.Age, Person.Sex, Person.BodyFat, Person.Height, Person.Weight);
}

std::optional<int> ReadCalculatorAge(const QString &Text)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
    const QString text = Text.trimmed();
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // A three-digit pattern, then the range check: "9" and "101" are both refused.
    const int age = text.toInt();
    if (age < 10 || age > 100)
        return std::nullopt;
    return age;
}

QString DontKnowBodyFat()
{
    return QStringLiteral("Don't know");
}

std::optional<double> ReadBurnCalculatorBodyFat(const QString &Text)
{
    const QString text = Text.trimmed();
    // The exact phrase after trimming gives -1, the value the person's BodyFat uses for "Don't
    // know".
    if (text == DontKnowBodyFat())
        return -1.0;
    // A share of the body: a value outside it would make the formula meaningless.
    const std::optional<double> value = ReadTypedNumber(text);
    // Both bounds are exclusive: 0 and 100 are refused.
    if (value && *value > 0 && *value < 100)
        return value;
    return std::nullopt;
}

THeightReading ReadHeightFields(bool Metric, const QString &Centimetres, const QString &Feet, const QString &Inches)
{
    const auto number = &ReadTypedNumber;
    THeightReading r;
    double height = 0;
    if (Metric) {
        if (Centimetres.trimmed().isEmpty())
            return {-1, QStringLiteral("Please, enter height"), THeightReading::hfCentimetres};
        const std::optional<double> cm = number(Centimetres);
        if (!cm)
            return {-1, QStringLiteral("You have entered an invalid height"), THeightReading::hfCentimetres};
        height = *cm;
        r.Field = THeightReading::hfCentimetres;
    } else {
        // The message points at the feet field when it is blank, otherwise at the inches field.
        if (Feet.trimmed().isEmpty() || Inches.trimmed().isEmpty()) {
            return {-1, QStringLiteral("Please, enter the height in feet and inches"),
                    Feet.trimmed().isEmpty() ? THeightReading::hfFeet : THeightReading::hfInches};
        }
        const std::optional<double> feet = number(Feet);
        if (!feet)
            return {-1, QStringLiteral("You have entered an invalid height in the feet field"), THeightReading::hfFeet};
        const std::optional<double> inches = number(Inches);
        if (!inches) {
            return {-1, QStringLiteral("You have entered an invalid height in the inches field"),
                    THeightReading::hfInches};
        }
        // Each field may hold any number. 5 feet 10 inches become 70 inches times CmPerInch, and
        // only that total is range-checked.
        height = *feet * 12 * CmPerInch + *inches * CmPerInch;
        // In imperial mode, a total out of range is reported against the feet field.
        r.Field = THeightReading::hfFeet;
    }
    // The negated test also refuses NaN. Heights from 50 to 250 cm inclusive pass.
    if (!(height >= 50 && height <= 250))
        return {-1, QStringLiteral("Please, enter a valid height"), r.Field};
    r.Height = height;
    return r;
}

THeightTexts HeightFieldTexts(double Height)
{
    // The int conversion truncates to whole feet. The inches field gets the remainder with at most
    // two decimals, and the centimetre field gets a whole number.
    const int feet = int(Height / (12 * CmPerInch));
    return {FormatUserNumber(Height, 0), QString::number(feet),
            FormatUserNumber((Height - feet * 12 * CmPerInch) / CmPerInch, 2)};
}

QString TotalBurnedLabel()
{
    // %1 becomes "calories" or "kilojoules", depending on the setting at the time of the call.
    return QStringLiteral("Total %1 burned <i>while doing</i> the activity").arg(EnergyUnitWord());
}

QString ExtraBurnedLabel()
{
    return QStringLiteral("Extra (compared to normal activities) %1 burned").arg(EnergyUnitWord());
}

} // namespace korvane
