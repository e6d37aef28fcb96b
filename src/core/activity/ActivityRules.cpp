/*
 * Holds the shared activity rules: reading typed values, the word-start search of the activity
 * lists, and the energy formulas. The readers return an empty optional instead of throwing. Every
 * search function goes through ActivityMatchPos and returns indexes into the caller's name list:
 * in list order, best first, or by how many words hit. Energy is worked out in kcal from a MET
 * value, minutes and a resting rate in kcal a day. It is shown in kcal or kJ, as the configuration
 * chooses.
 */
#include "ActivityRules.h"

#include "core/app/Clock.h"
#include "core/app/Configurator.h"
#include "core/app/StringUtils.h"
#include "core/app/Units.h"
#include "core/app/UsersData.h"
#include "core/energy/CalorieStat.h"
#include "core/energy/EnergyModel.h"
#include "core/energy/EnergyUser.h"
#include "core/storage/VarConsts.h"

#include <QRegularExpression>

#include <algorithm>

namespace korvane {

std::optional<double> ReadTypedNumber(const QString &Text)
{
    try {
        // ParseUserNumber signals bad text with EConvertError, which becomes an empty optional
        // here.
        return ParseUserNumber(Text.trimmed());
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

std::optional<double> ReadActivityMET(const QString &Text, double Max)
{
    const std::optional<double> value = ReadTypedNumber(Text);
    // Both bounds are inclusive. Max lets the calculator use its lower limit of 20.
    if (value && *value >= MinActivityMET && *value <= Max)
        return value;
    return std::nullopt;
}

std::optional<int> ReadActivityMinutes(const QString &Text)
{
    // Allowing at most four digits keeps toInt far from overflow and rejects signs, points and
    // inner blanks. "90" gives 90. "1441" fits the pattern but fails the range. "-5" fails the
    // pattern.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    const QString text = Text.trimmed();
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int value = text.toInt();
    if (value < MinActivityMinutes || value > MaxActivityMinutes)
        return std::nullopt;
    return value;
}

QStringList ActivitySearchWords(const QString &Text)
{
    // Only spaces separate words. When there are more than 50 words, the first 50 are kept.
    QStringList words = Text.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (words.size() > MaxActivitySearchWords)
        words.resize(MaxActivitySearchWords);
    for (QString &w : words)
        w = w.toUpper();
    return words;
}

int ActivityMatchPos(const QStringList &Words, const QString &Name)
{
    // An empty search matches every name at position 1.
    if (Words.isEmpty())
        return 1;
    const QString name = Name.toUpper();
    int earliest = 0;
    for (const QString &word : Words) {
        const int at = WordStartPos(word, name);
        // Every word must be found (an AND search), so one missing word makes the whole name a
        // miss.
        if (at <= 0)
            return 0;
        if (earliest == 0 || at < earliest)
            earliest = at;
    }
    return earliest;
}

std::vector<int> FilterActivities(const QStringList &Names, const QStringList &Words)
{
    std::vector<int> shown;
    for (int i = 0; i < Names.size(); ++i) {
        if (ActivityMatchPos(Words, Names[i]) > 0)
            shown.push_back(i);
    }
    return shown;
}

int BestActivityMatch(const QStringList &Names, const QStringList &Words)
{
    // Without words, every name would match, but no best is chosen.
    if (Words.isEmpty())
        return -1;
    int best = -1;
    int bestPos = 0;
    for (int i = 0; i < Names.size(); ++i) {
        const int at = ActivityMatchPos(Words, Names[i]);
        // The strict < keeps the first name on equal positions.
        if (at > 0 && (best == -1 || at < bestPos)) {
            best = i;
            bestPos = at;
        }
    }
    return best;
}

std::vector<int> RankActivities(const QStringList &Names, const QStringList &Words)
{
    std::vector<std::pair<int, int>> found; // position, index
    for (int i = 0; i < Names.size(); ++i) {
        if (const int at = ActivityMatchPos(Words, Names[i]); at > 0)
            found.emplace_back(at, i);
    }
    // The stable sort keeps list order among names that match at the same position.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<int> ranked;
    for (const auto &f : found)
        ranked.push_back(f.second);
    return ranked;
}

std::vector<int> NearActivities(const QStringList &Names, const QStringList &Words, int Max)
{
    struct TNear
    {
        int Count;
        int Position;
        int Index;
    };
    std::vector<TNear> near;
    for (int i = 0; i < Names.size(); ++i) {
        int count = 0;
        int earliest = 0;
        for (const QString &word : Words) {
            // Each word is tested alone, so a name missing some of the words still counts with
            // those it holds.
            const int at = ActivityMatchPos({word}, Names[i]);
            if (at == 0)
                continue;
            ++count;
            if (earliest == 0 || at < earliest)
                earliest = at;
        }
        if (count > 0)
            near.push_back({count, earliest, i});
    }
    std::stable_sort(near.begin(), near.end(), [](const TNear &a, const TNear &b) {
        // More words found ranks first, then the earlier position. The stable sort keeps list
        // order for the rest.
        return a.Count != b.Count ? a.Count > b.Count : a.Position < b.Position;
    });
    std::vector<int> result;
    for (const TNear &n : near) {
        // A Max of 0 returns nothing. A negative Max never equals the size, so every near name is
        // returned.
        if (int(result.size()) == Max)
            break;
        result.push_back(n.Index);
    }
    return result;
}

double ActivityBurned(double MET, int Minutes, double RestingRate)
{
    // RestingRate/1440 is kcal a minute. MET 8 for 30 minutes at 1440 kcal a day gives
    // 8×30×1440/1440 = 240 kcal.
    return MET * Minutes * RestingRate / 1440;
}

double ActivityAdded(double MET, int Minutes, double RestingRate)
{
    // The rule of the day's exercise energy: MET-minutes above 1.2.
    return std::max(0.0, Minutes * (MET - 1.2) * RestingRate / 1440);
}

double CurrentRestingRate()
{
    const TUser &user = EnergyUser();
    const double today = Today();
    // Today's age and body fat are used, whatever day is being looked at.
    return CalcRMR(AgeOn(today), user.USex, BodyFatOn(today), user.UHeight, CurrentProjectedWeight());
}

double RestingRateOn(double Day)
{
    // RMROn signals a day without a rate by returning -1.
    const double rate = RMROn(Day);
    return rate == -1 ? CurrentRestingRate() : rate;
}

QString ActivityEnergyNumber(double Kcal)
{
    const bool kj = Configurator().EnergySystem() == eKJ;
    // The value is rounded to no decimals and converted to kJ first when the user chose kJ.
    return FormatUserNumber(kj ? KcalToKJ(Kcal) : Kcal, 0);
}

QString ActivityEnergyText(double Kcal)
{
    const bool kj = Configurator().EnergySystem() == eKJ;
    return ActivityEnergyNumber(Kcal) + (kj ? QStringLiteral(" kj") : QStringLiteral(" cal"));
}

} // namespace korvane
