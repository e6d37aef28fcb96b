#include "PlateCalc.h"

#include "LifterData.h"

#include "core/app/StringUtils.h"
#include "core/storage/VarConsts.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace korvane {

namespace {

/** Weights are compared in thousandths of the unit. */
constexpr double Scale = 1000;

int64_t Units(double W)
{
    return std::llround(W * Scale);
}

QString Num(double W)
{
    return FormatUserNumber(W, 3);
}

struct TSize
{
    double Weight;
    int64_t Steps; ///< the weight in steps of the greatest common step
    int64_t Count; ///< per side, capped at what the search can use
};

} // namespace

TPlateSet DefaultPlateSet(TWeightType Unit)
{
    TPlateSet set;
    set.Unit = Unit;
    if (Unit == tdtKG) {
        set.Bar = 20;
        for (const double w : {25.0, 20.0, 15.0, 10.0, 5.0, 2.5, 1.25})
            set.Plates.append(TPlate{w, -1});
    } else {
        set.Bar = 45;
        for (const double w : {45.0, 35.0, 25.0, 10.0, 5.0, 2.5})
            set.Plates.append(TPlate{w, -1});
    }
    return set;
}

QString CheckPlateSet(const TPlateSet &Set)
{
    if (!std::isfinite(Set.Bar) || Set.Bar < 0)
        return QStringLiteral("The bar must weigh 0 or more.");
    if (Set.Bar > MaxPlateTarget)
        return QStringLiteral("The bar must weigh at most %1 %2.").arg(Num(MaxPlateTarget), WeightUnitText(Set.Unit));
    for (const TPlate &p : Set.Plates) {
        if (!std::isfinite(p.Weight) || Units(p.Weight) <= 0)
            return QStringLiteral("Every plate must weigh more than 0 (not %1).").arg(Num(p.Weight));
        if (p.Weight > MaxPlateTarget)
            return QStringLiteral("A plate of %1 %2 is heavier than any target.").arg(Num(p.Weight), WeightUnitText(Set.Unit));
        if (p.Pairs < -1)
            return QStringLiteral("The count of pairs of the %1 plate cannot be negative.").arg(Num(p.Weight));
    }
    return {};
}

TPlateAnswer CalculatePlates(double Target, const TPlateSet &Set)
{
    TPlateAnswer answer;
    answer.Target = Target;
    answer.Error = CheckPlateSet(Set);
    if (!answer.Ok())
        return answer;
    const QString unit = WeightUnitText(Set.Unit);
    if (!std::isfinite(Target) || Target > MaxPlateTarget) {
        answer.Error = QStringLiteral("The target weight must be at most %1 %2.").arg(Num(MaxPlateTarget), unit);
        return answer;
    }
    if (Units(Target) < Units(Set.Bar)) {
        answer.Error = QStringLiteral("The target weight (%1 %3) is less than the bar (%2 %3).").arg(Num(Target), Num(Set.Bar), unit);
        return answer;
    }

    // Same sizes listed twice are one size; sizes nobody owns drop out.
    std::vector<TSize> sizes;
    for (const TPlate &p : Set.Plates) {
        if (p.Pairs == 0)
            continue;
        const auto same = std::find_if(sizes.begin(), sizes.end(), [&](const TSize &s) { return Units(s.Weight) == Units(p.Weight); });
        const int64_t count = p.Pairs < 0 ? INT64_MAX : p.Pairs;
        if (same == sizes.end())
            sizes.push_back(TSize{p.Weight, Units(p.Weight), count});
        else
            same->Count = (same->Count == INT64_MAX || count == INT64_MAX) ? INT64_MAX : same->Count + count;
    }
    std::sort(sizes.begin(), sizes.end(), [](const TSize &a, const TSize &b) { return a.Steps > b.Steps; });

    // One side in steps of the greatest common step of the plates; the
    // lightest sum above the side is at most one plate more than it.
    const int64_t side = (Units(Target) - Units(Set.Bar));
    int64_t step = 0;
    for (const TSize &s : sizes)
        step = std::gcd(step, s.Steps);
    const int64_t doubleSide = side; // both sides together, in thousandths
    const auto load = [&](const std::vector<int64_t> &counts) {
        TPlateLoad result;
        double perSide = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            for (int64_t n = 0; n < counts[i]; ++n) {
                result.PerSide.append(sizes[i].Weight);
                perSide += sizes[i].Weight;
            }
        }
        result.Made = Set.Bar + 2 * perSide;
        return result;
    };
    if (doubleSide == 0) {
        answer.Exact = load(std::vector<int64_t>(sizes.size(), 0));
        return answer;
    }
    if (sizes.empty()) {
        answer.Below = load({});
        return answer;
    }
    // Targets in thousandths: a side of side/2; with steps of `step`, the
    // sums reachable are multiples of it.
    const int64_t heaviest = sizes.front().Steps;
    const int64_t limit = (doubleSide / 2 + heaviest) / step + 1; // sums 0..limit-1 in steps
    for (TSize &s : sizes) {
        s.Steps /= step;
        s.Count = std::min<int64_t>(s.Count, limit / s.Steps + 1);
    }
    // reach[i][v]: v steps can be made from sizes i.. (the lightest last).
    const size_t n = sizes.size();
    std::vector<std::vector<char>> reach(n + 1, std::vector<char>(size_t(limit), 0));
    reach[n][0] = 1;
    for (size_t i = n; i-- > 0;) {
        const int64_t w = sizes[i].Steps;
        const int64_t c = sizes[i].Count;
        // Bounded counts: v is reachable when one of v, v-w, ..., v-c*w is
        // reachable from the lighter sizes; a sliding count per residue.
        for (int64_t r = 0; r < w && r < limit; ++r) {
            int64_t window = 0; // reachable values among the last c+1 of this residue
            for (int64_t v = r, k = 0; v < limit; v += w, ++k) {
                if (reach[i + 1][size_t(v)])
                    ++window;
                if (k > c) {
                    const int64_t old = v - (c + 1) * w;
                    if (reach[i + 1][size_t(old)])
                        --window;
                }
                reach[i][size_t(v)] = window > 0 ? 1 : 0;
            }
        }
    }
    // Largest plates first: take as many of each size as still leaves the
    // rest makeable from the lighter ones.
    const auto pick = [&](int64_t value) {
        std::vector<int64_t> counts(n, 0);
        for (size_t i = 0; i < n; ++i) {
            int64_t k = std::min<int64_t>(sizes[i].Count, value / sizes[i].Steps);
            while (k > 0 && !reach[i + 1][size_t(value - k * sizes[i].Steps)])
                --k;
            counts[i] = k;
            value -= k * sizes[i].Steps;
        }
        return load(counts);
    };

    // Both sides carry the same plates: the bar takes 2 × side.
    if (doubleSide % (2 * step) == 0 && doubleSide / (2 * step) < limit && reach[0][size_t(doubleSide / (2 * step))]) {
        answer.Exact = pick(doubleSide / (2 * step));
        return answer;
    }
    const int64_t wanted2 = doubleSide; // compare 2 × sum × step with this
    for (int64_t v = std::min<int64_t>(limit - 1, doubleSide / (2 * step)); v >= 0; --v) {
        if (reach[0][size_t(v)] && 2 * v * step < wanted2) {
            answer.Below = pick(v);
            break;
        }
    }
    for (int64_t v = doubleSide / (2 * step); v < limit; ++v) {
        if (reach[0][size_t(v)] && 2 * v * step > wanted2) {
            answer.Above = pick(v);
            break;
        }
    }
    return answer;
}

QString PlateListText(const QList<double> &PerSide)
{
    if (PerSide.isEmpty())
        return QStringLiteral("no plates");
    QStringList parts;
    for (const double w : PerSide)
        parts << Num(w);
    return parts.join(u'+');
}

QString PlateLoadText(const TPlateLoad &Load, TWeightType Unit)
{
    return QStringLiteral("%1 per side (%2 %3)").arg(PlateListText(Load.PerSide), Num(Load.Made), WeightUnitText(Unit));
}

bool ParsePlateList(const QString &Text, QList<TPlate> &Plates, QString &Error)
{
    QList<TPlate> result;
    // Commas separate the entries unless the comma is the decimal
    // character; then blanks and semicolons do.
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    QString text = Text;
    if (!FormatUserNumber(0.5, 1).contains(u','))
        text.replace(u',', u' ');
    const QStringList entries = text.split(separators, Qt::SkipEmptyParts);
    for (const QString &raw : entries) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty())
            continue;
        QString weightText = entry;
        QString countText;
        const qsizetype x = entry.indexOf(QRegularExpression(QStringLiteral("[xX\u00D7]")));
        if (x >= 0) {
            weightText = entry.left(x);
            countText = entry.mid(x + 1);
            if (countText.trimmed().isEmpty()) {
                Error = QStringLiteral("\"%1\": the count of pairs after \"x\" is missing.").arg(entry);
                return false;
            }
        }
        TPlate plate;
        try {
            plate.Weight = ParseUserNumber(weightText.trimmed());
        } catch (const EConvertError &) {
            Error = QStringLiteral("\"%1\" is not a plate weight.").arg(entry);
            return false;
        }
        if (!std::isfinite(plate.Weight) || Units(plate.Weight) <= 0) {
            Error = QStringLiteral("Every plate must weigh more than 0 (not %1).").arg(weightText.trimmed());
            return false;
        }
        if (!countText.isEmpty()) {
            bool ok = false;
            plate.Pairs = countText.trimmed().toInt(&ok);
            if (!ok || plate.Pairs < 0) {
                Error = QStringLiteral("\"%1\": the count of pairs must be a whole number of 0 or more.").arg(entry);
                return false;
            }
        }
        result.append(plate);
    }
    Plates = result;
    Error.clear();
    return true;
}

QString PlateListEntry(const QList<TPlate> &Plates)
{
    QStringList parts;
    for (const TPlate &p : Plates)
        parts << (p.Pairs < 0 ? Num(p.Weight) : QStringLiteral("%1x%2").arg(Num(p.Weight)).arg(p.Pairs));
    return parts.join(QStringLiteral(" "));
}

TPlateSet LoadPlateSet()
{
    const TLifterData data = LoadLifterData();
    return data.HasPlates ? data.Plates : DefaultPlateSet(CurrentWeightUnit());
}

void SavePlateSet(const TPlateSet &Set)
{
    TLifterData data = LoadLifterData();
    data.Plates = Set;
    data.HasPlates = true;
    SaveLifterData(data);
}

} // namespace korvane
