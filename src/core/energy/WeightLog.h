// The bodyweight log screen's state and rules: an editing copy of every
// weigh-in, the editor of the chosen day, logging and deleting with their
// refusals, the list as shown, and saving back with a new projection.
#pragma once

#include "core/energy/WeightStat.h"

#include <QString>
#include <QStringList>

namespace korvane {

/** The body fat list's one item: body fat not given. */
QString BodyFatUnknownText();

class TWeightLog
{
public:
    /** Copies every weigh-in; the editor shows day @p Day. */
    explicit TWeightLog(double Day);

    /** The editor's fields for the day shown. */
    struct TEditor
    {
        double Date = 0;
        /** kg; -1 when the day has no weigh-in (the field is empty). */
        double Weight = -1;
        /** One decimal, or "I don't know". */
        QString BodyFat;
        bool Restart = false;
        bool CanDelete = false;
    };

    /** Moves the editor to day @p Day. */
    void SetDate(double Day);
    TEditor Editor() const;

    /** "You cannot log bodyweight for a future date!" for a day after today, else empty. */
    QString CheckDate() const;
    /** The body fat of a typed text or list item; -1 for "I don't know". False when it is no percentage from 1 to 60.
     */
    static bool ReadBodyFat(const QString &Text, float &BodyFat);
    /** The body fat warning. */
    static QString BodyFatWarning();

    /** Logs (or replaces) the weigh-in of the day shown; the weight and body fat are checked already. Marks the visit changed. */
    void Log(double Weight, float BodyFat, bool Restart);

    /** The refusal to delete the last weigh-in, else empty. */
    QString DeleteRefusal() const;
    /** "Do you really want to delete the bodyweight log record for 15 January 2008?" */
    QString DeleteQuestion() const;
    /** Deletes the weigh-in of the day shown; marks the visit changed. */
    void Delete();

    /** A weigh-in was logged or deleted since the last save: leaving without saving asks first. */
    bool Changed() const { return m_changed; }
    /** "The bodyweight log is not saved. Do you want to save it now?" */
    static QString NotSavedQuestion();

    /** The entries, newest first. */
    TWeightDataList Rows() const;
    /** Date, bodyweight, body fat, lean body mass and fat mass as the list shows them. */
    static QStringList RowTexts(const TWeightData &Entry);

    /** Writes the edited weigh-ins back (to disk) and recomputes the projection; the visit is then unchanged. */
    void Save();

    const TWeightDataList &Entries() const { return m_list; }

private:
    TWeightDataList m_list;
    double m_date = 0;
    bool m_changed = false;
};

} // namespace korvane
