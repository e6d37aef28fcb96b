/*
 * Runs the plates command. It reads the target weight and its optional unit, picks a plate set,
 * lets --bar, --plates and --pairs override that set, and asks CalculatePlates for a load. The set
 * is the default one for the unit, or the one saved for --user, loaded in a read-only session. The
 * answer is printed as text or, with --json, as an object that holds the load made and, when the
 * target cannot be made exactly, the loads below and above it. Every bad value ends as a TCliError
 * whose message quotes it.
 */
#include "Plates.h"

#include "CliArgs.h"
#include "CliError.h"
#include "CliSession.h"
#include "Output.h"

#include "core/app/StringUtils.h"
#include "core/storage/VarConsts.h"
#include "core/training/PlateCalc.h"

#include <QJsonArray>
#include <QJsonObject>

namespace korvane::cli {

namespace {

// Any EConvertError from the number parser becomes a TCliError that quotes the original text and
// names what was expected, such as "a target weight".
double ParseAmount(const QString &Text, const QString &What)
{
    try {
        return ParseUserNumber(Text.trimmed());
    } catch (const EConvertError &) {
        throw TCliError(QStringLiteral("\"%1\" is not %2").arg(Text, What));
    }
}

/** WEIGHT with an optional "kg", "lb" or "lbs"; the unit found goes to @p Unit. */
double ParseTarget(const QString &Text, TWeightType &Unit, bool &UnitGiven)
{
    // The unit suffix is matched case-insensitively and cut off, and ParseAmount trims what is
    // left, so "100 lb" gives 100 in pounds and "60KG" gives 60 in kg.
    QString text = Text.trimmed();
    UnitGiven = true;
    if (text.endsWith(QStringLiteral("kg"), Qt::CaseInsensitive)) {
        Unit = tdtKG;
        text.chop(2);
    } else if (text.endsWith(QStringLiteral("lbs"), Qt::CaseInsensitive)) {
        Unit = tdtLBS;
        text.chop(3);
    } else if (text.endsWith(QStringLiteral("lb"), Qt::CaseInsensitive)) {
        Unit = tdtLBS;
        text.chop(2);
    } else {
        // With no suffix, Unit keeps the caller's value, and UnitGiven false leaves the choice of
        // unit to the caller.
        UnitGiven = false;
    }
    return ParseAmount(text, QStringLiteral("a target weight"));
}

QJsonArray SideJson(const QList<double> &PerSide)
{
    QJsonArray side;
    for (const double w : PerSide)
        side.append(w);
    return side;
}

QJsonObject LoadJson(const TPlateLoad &Load)
{
    QJsonObject o;
    o.insert(QStringLiteral("made"), Load.Made);
    o.insert(QStringLiteral("per_side"), SideJson(Load.PerSide));
    return o;
}

// The number as FormatUserNumber gives it with 3 as its precision argument, followed by the unit's
// text, for the plain-text report.
QString Weight(double W, TWeightType Unit)
{
    return FormatUserNumber(W, 3) + u' ' + WeightUnitText(Unit);
}

} // namespace

int RunPlates(const TCliArgs &Args)
{
    Args.AllowOnly(QStringLiteral("plates"),
                   {QStringLiteral("bar"), QStringLiteral("plates"), QStringLiteral("pairs"), QStringLiteral("json")});
    const QStringList a = Args.Arguments(QStringLiteral("plates"), 1, 1, 1);

    // The account's own bar and plates with --user, else the usual ones.
    TWeightType unit = tdtKG;
    bool unitGiven = false;
    const double target = ParseTarget(a[0], unit, unitGiven);
    TPlateSet set = DefaultPlateSet(unit);
    if (Args.Has(QStringLiteral("user"))) {
        InSession(Args, TAccess::Read, [&](TCliSession &session) {
            session.LogIn();
            set = LoadPlateSet();
        });
        // A unit typed on the target wins over the saved set: a saved kg set with "135 lb" is
        // replaced by the default pound set. With no unit typed, the saved set's unit becomes the
        // unit of the target.
        if (unitGiven && set.Unit != unit)
            set = DefaultPlateSet(unit);
        unit = set.Unit;
    }

    // The overrides come after the set is chosen, so --bar and --plates are read in the set's unit
    // and replace the saved or default values.
    if (Args.Has(QStringLiteral("bar")))
        set.Bar = ParseAmount(Args.Value(QStringLiteral("bar")), QStringLiteral("a bar weight"));
    if (Args.Has(QStringLiteral("plates"))) {
        QString error;
        if (!ParsePlateList(Args.Value(QStringLiteral("plates")), set.Plates, error))
            throw TCliError(error);
        // A list that parses but yields no plate is refused as well.
        if (set.Plates.isEmpty())
            throw TCliError(QStringLiteral("--plates names no plate"));
    }
    if (Args.Has(QStringLiteral("pairs"))) {
        // KeepEmptyParts keeps the counts lined up with --plates: in "1,,2" the second plate gets
        // an empty count, reported as missing, instead of taking the third count.
        const QStringList counts = Args.Value(QStringLiteral("pairs")).split(u',', Qt::KeepEmptyParts);
        // Too many counts fail before any is read. Too few fail inside the loop at the first plate
        // without a count, so --plates 20,10 --pairs 1 stops at the 10 plate.
        if (counts.size() > set.Plates.size()) {
            throw TCliError(QStringLiteral("--pairs gives %1 counts for %2 plates").arg(counts.size()).arg(set.Plates.size()));
        }
        for (qsizetype i = 0; i < set.Plates.size(); ++i) {
            const QString plate = FormatUserNumber(set.Plates[i].Weight, 3);
            if (i >= counts.size() || counts[i].trimmed().isEmpty()) {
                throw TCliError(
                    QStringLiteral("the count of pairs of the %1 plate is missing (--pairs gives one count per plate, in the "
                                   "order of --plates)")
                        .arg(plate));
            }
            bool ok = false;
            const int n = counts[i].trimmed().toInt(&ok);
            // A count must be a whole number and not negative; 0 is accepted for a size that is
            // listed but of which no pairs are owned.
            if (!ok || n < 0) {
                throw TCliError(QStringLiteral("\"%1\" is not a count of pairs of the %2 plate (a whole number of 0 or more)")
                                    .arg(counts[i].trimmed(), plate));
            }
            set.Plates[i].Pairs = n;
        }
    }

    // An answer that is not Ok carries its own message, which is passed on unchanged.
    const TPlateAnswer answer = CalculatePlates(target, set);
    if (!answer.Ok())
        throw TCliError(answer.Error);

    // Without an exact load the nearer of the two is the one made (the
    // lighter one on a tie, or when the plates do not reach above).
    const TPlateLoad made = answer.Exact ? *answer.Exact
                            : answer.Above && answer.Above->Made - target < target - answer.Below->Made ? *answer.Above
                                                                                                         : *answer.Below;
    if (Args.Has(QStringLiteral("json"))) {
        QJsonObject o;
        o.insert(QStringLiteral("target"), target);
        o.insert(QStringLiteral("unit"), WeightUnitText(set.Unit));
        o.insert(QStringLiteral("made"), made.Made);
        o.insert(QStringLiteral("per_side"), SideJson(made.PerSide));
        // The output dereferences Below whenever an Ok answer has no Exact. Above may be empty,
        // and is then written as JSON null.
        if (!answer.Exact) {
            o.insert(QStringLiteral("below"), LoadJson(*answer.Below));
            o.insert(QStringLiteral("above"), answer.Above ? QJsonValue(LoadJson(*answer.Above)) : QJsonValue());
        }
        OutJson(o);
        return exOk;
    }
    // The plain report always gives the load made. When the target cannot be made exactly, it adds
    // the target and both neighbouring loads, or says that none can be made above.
    QString text = QStringLiteral("per side: %1\nmade: %2\n").arg(PlateListText(made.PerSide), Weight(made.Made, set.Unit));
    if (!answer.Exact) {
        text += QStringLiteral("%1 cannot be made exactly with these plates\n").arg(Weight(target, set.Unit));
        text += QStringLiteral("below: %1\n").arg(PlateLoadText(*answer.Below, set.Unit));
        text += answer.Above ? QStringLiteral("above: %1\n").arg(PlateLoadText(*answer.Above, set.Unit))
                             : QStringLiteral("above: none (not enough plates)\n");
    }
    Out(text);
    return exOk;
}

} // namespace korvane::cli
