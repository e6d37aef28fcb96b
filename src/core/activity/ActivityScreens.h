// The state and rules of the activity screens: the dictionary screen, the
// activity editor with its MET calculation, the figures of the entry fields
// and the calorie-burn calculator. The windows only show them.
#pragma once

#include "ActivityChooser.h"
#include "ActivityRules.h"
#include "SportsDB.h"

#include <QString>

#include <optional>

namespace korvane {

/** What an activity burns and adds, as the screens show them (no decimals, the user's energy unit). */
struct TActivityFigures
{
    QString Burned;
    QString Added;
};

/**
 * The figures of a typed MET value and duration at @p RestingRate kcal a
 * day; none while the MET is not a number from 0.9 to @p MaxMET or the
 * duration not a whole number of minutes from 1 to 1440.
 */
std::optional<TActivityFigures> ActivityFigures(const QString &METText, const QString &MinutesText, double RestingRate,
                                                double MaxMET = MaxActivityMET);

/** "calories" or "kilojoules". */
QString EnergyUnitWord();
/** "cal" or "kj". */
QString EnergyUnitShort();

// ---------------------------------------------------------------------------
// "Physical Activities Dictionary"

class TSportsDictionary
{
public:
    /** Opens "SAA.DAT" for as long as the screen lives; @p RestingRate in kcal a day. */
    explicit TSportsDictionary(double RestingRate);
    /** Closes "SAA.DAT". */
    ~TSportsDictionary();
    TSportsDictionary(const TSportsDictionary &) = delete;
    TSportsDictionary &operator=(const TSportsDictionary &) = delete;

    struct TRow
    {
        QString Activity;
        QString Duration;
        QString Burned;
        QString Added;
    };

    TActivityChooser &List() { return m_list; }
    const TActivityChooser &List() const { return m_list; }
    TRow Row(int Row) const;
    double RestingRate() const { return m_rate; }

    /** Saves a new activity with a new ID, adds it and shows the whole list; returns it. */
    TSport *Add(TSport New);
    /** Saves @p Edited under the ID of @p Old in its place and shows the whole list; returns it. */
    TSport *Replace(TSport &Old, TSport Edited);
    /** Deletes the record and the entry. */
    void Delete(TSport &Sport);

    /** The activity a copy starts from: "A Copy of " and the name, no ID. */
    static TSport CopyOf(const TSport &Sport);
    static QString DeleteQuestion(const TSport &Sport);

private:
    TSport *Insert(TSport Sport);

    double m_rate;
    TActivityChooser m_list{TActivityChooser::snShown};
};

// ---------------------------------------------------------------------------
// "Activity Editor"

class TActivityEditor
{
public:
    enum TField { efName, efDuration, efMET };

    /** Edits @p Editing, or a new activity when none; @p RestingRate in kcal a day. */
    TActivityEditor(const TSport *Editing, double RestingRate);

    QString Title() const { return m_title; }
    QString InitialName() const { return m_name; }
    QString InitialDuration() const { return m_duration; }
    QString InitialMET() const { return m_met; }

    /** "Burned" and "Added to TDEE" for the default duration; none while a field is invalid. */
    std::optional<TActivityFigures> Figures(const QString &Duration, const QString &MET) const;

    struct TMETCalculation
    {
        /** The resulting MET with two decimals, or empty. */
        QString Result;
        /** The warning when there is no result. */
        QString Message;
    };
    /** "Calculate": the MET of an average person who burned @p Burned (user's unit) in @p Minutes. */
    static TMETCalculation CalculateMET(const QString &Burned, const QString &Minutes);

    struct TProblem
    {
        QString Message;
        TField Field;
    };
    /** The first problem of the fields on OK, in the order name, duration, MET; none when they are good. */
    static std::optional<TProblem> Check(const QString &Name, const QString &Duration, const QString &MET);
    /** The activity the fields describe (call after Check): trimmed name, keeping the edited one's ID. */
    TSport Result(const QString &Name, const QString &Duration, const QString &MET) const;

private:
    TSport m_sport;
    double m_rate;
    QString m_title;
    QString m_name;
    QString m_duration;
    QString m_met;
};

// ---------------------------------------------------------------------------
// "How many calories does a person burn doing..?"

/** A person of the calculator: the average one, or one described by the fields. */
struct TCalorieBurnPerson
{
    bool Average = true;
    /** Of a specified person: kg, cm, years, sex, and body fat (-1 for "Don't know"). */
    double Weight = 0;
    double Height = 0;
    int Age = 0;
    int32_t Sex = 0;
    double BodyFat = -1;
};

/** The resting rate of the person in kcal a day (1440 for the average person). */
double CalorieBurnRate(const TCalorieBurnPerson &Person);
/** The calculator's ages, 10 to 100. */
std::optional<int> ReadCalculatorAge(const QString &Text);
/** A typed body fat: "Don't know" gives -1; a number otherwise; none for anything else. */
std::optional<double> ReadBurnCalculatorBodyFat(const QString &Text);
QString DontKnowBodyFat();

/** The height of the calculator's fields: one in cm, or feet and inches. */
struct THeightReading
{
    enum TField { hfCentimetres, hfFeet, hfInches };
    /** cm; -1 with a message when the fields hold no valid height. */
    double Height = -1;
    QString Message;
    TField Field = hfCentimetres;
};
THeightReading ReadHeightFields(bool Metric, const QString &Centimetres, const QString &Feet, const QString &Inches);
/** The fields' texts for a height in cm: whole cm, or whole feet and inches with at most two decimals. */
struct THeightTexts
{
    QString Centimetres;
    QString Feet;
    QString Inches;
};
THeightTexts HeightFieldTexts(double Height);

/** The results' labels in the user's energy unit. */
QString TotalBurnedLabel();
QString ExtraBurnedLabel();

} // namespace korvane
