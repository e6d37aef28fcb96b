/*
 * Converts numbers, quantities and filter text between stored values and what the user sees and
 * types, taking the decimal character, locale and measurement system from Configurator() unless
 * they are passed in. FormatUserNumber rounds through FixedPoint on an 18-digit decimal expansion.
 * ParseUserNumber first reads with a point through ReadDecimal, then retries once with the user's
 * decimal character where that read stopped. ParseQuantity splits a normalized quantity and feeds
 * each part to ParseUserNumber. ConvertTextUnits rewrites the numbers in a description through
 * ConvertBeforeWord and ConvertNumbersBefore. The pace step runs only after a speed was converted,
 * and the weight step stops at a "km/h" lying before the weight word.
 */
#include "StringUtils.h"

#include "Units.h"
#include "core/storage/VarConsts.h"

#include <QList>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace korvane {

namespace {

// Code points up to 0x20 and other Unicode control characters (such as 0x7F) count; this is used
// only to trim the filter.
bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
}

/** @p S without characters up to the blank at either end. */
QString TrimBlanks(const QString &S)
{
    // Only code points up to 0x20 are trimmed, unlike QString::trimmed, which also trims Unicode
    // spaces.
    qsizetype begin = 0;
    qsizetype end = S.size();
    while (begin < end && S.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && S.at(end - 1).unicode() <= 0x20)
        --end;
    return S.mid(begin, end - begin);
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// ---------------------------------------------------------------------------
// Numbers

/** "[-]int.frac" with exactly @p decimals decimals, rounded as FormatUserNumber says. */
QString FixedPoint(double x, int decimals)
{
    // 18 significant digits of the exact binary value: d.ddddddddddddddddde±x.
    std::array<char, 64> buf{};
    // The absolute value is written as one digit, a point, 17 digits and an exponent. Example: 2.5
    // gives "2.50000000000000000e+00". The sign is added back at the end.
    std::snprintf(buf.data(), buf.size(), "%.17e", std::fabs(x));
    const std::string text(buf.data());
    const auto ePos = text.find('e');
    // Drops the point, leaving 18 digits. point is the exponent plus one: 0.001 is "1.000…e-03",
    // so point is -2.
    std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);
    int point = std::atoi(text.c_str() + ePos + 1) + 1; // digits before the decimal point

    // Pads the expansion with leading zeros so that at least one integer digit exists. Example:
    // 0.001 gets 3 zeros, giving "0001000…", and point becomes 1.
    if (point < 1) {
        digits.insert(0, std::size_t(1 - point), '0');
        point = 1;
    }
    // keep is the count of integer digits plus decimals. Example: 2.5 with 0 decimals has digits
    // "25000…", so keep is 1 and digits[1] is '5'. That rounds up to "3", away from zero, because
    // the sign is handled separately.
    const std::size_t keep = std::size_t(point) + std::size_t(decimals);
    if (digits.size() < keep) {
        digits.append(keep - digits.size(), '0');
    } else if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            std::size_t i = keep;
            // The carry runs through trailing nines. Example: 9.96 with 1 decimal keeps "99",
            // rounds to "00" with i at 0, then a '1' is prepended and point becomes 2, giving
            // "10.0".
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0) {
                digits.insert(0, 1, '1');
                ++point;
            } else {
                ++digits[i - 1];
            }
        }
    }
    std::string intPart = digits.substr(0, std::size_t(point));
    // Drops the padding zeros of the integer part; an all-zero part becomes "0".
    const std::size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? std::string("0") : intPart.substr(firstNonZero);

    QString result;
    // The sign comes from x itself, so -0.001 with 2 decimals gives "-0.00", while -0.0 gets no
    // sign because it does not compare below 0.
    if (x < 0)
        result += u'-';
    result += QString::fromLatin1(intPart.data(), qsizetype(intPart.size()));
    if (decimals > 0) {
        result += u'.';
        result += QString::fromLatin1(digits.data() + point, decimals);
    }
    return result;
}

/**
 * Reads a real written with a point: optional sign, digits, optional
 * fraction, optional exponent. On failure @p failPos is where it stopped.
 */
std::optional<double> ReadDecimal(const QString &s, qsizetype &failPos)
{
    // The grammar is checked by hand first, so from_chars only sees
    // "[-]digits[.digits][e[+-]digits]"; ".5" and "5." both pass. failPos marks the first
    // unexpected character, which the caller compares with the user's decimal character.
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto digitsAt = [&]() {
        qsizetype count = 0;
        while (i < n && IsAsciiDigit(s.at(i))) {
            ++i;
            ++count;
        }
        return count;
    };
    if (i < n && (s.at(i) == u'+' || s.at(i) == u'-'))
        ++i;
    qsizetype mantissaDigits = digitsAt();
    if (i < n && s.at(i) == u'.') {
        ++i;
        mantissaDigits += digitsAt();
    }
    if (mantissaDigits == 0) {
        failPos = i;
        return std::nullopt;
    }
    if (i < n && (s.at(i) == u'e' || s.at(i) == u'E')) {
        ++i;
        if (i < n && (s.at(i) == u'+' || s.at(i) == u'-'))
            ++i;
        if (digitsAt() == 0) {
            failPos = i;
            return std::nullopt;
        }
    }
    if (i != n) {
        failPos = i;
        return std::nullopt;
    }

    // Every character is now ASCII; from_chars does not take a '+'.
    std::string ascii = s.toLatin1().toStdString();
    if (!ascii.empty() && ascii.front() == '+')
        ascii.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A value that from_chars refuses, such as "1e999" (out of range), sets failPos to the end of
    // the text, so the caller makes no retry.
    if (error != std::errc() || end != ascii.data() + ascii.size()) {
        failPos = n;
        return std::nullopt;
    }
    return value;
}

} // namespace

QString FormatUserNumber(double X, int Decimals)
{
    return FormatUserNumber(X, Decimals, Configurator().FloatingChar());
}

QString FormatUserNumber(double X, int Decimals, QChar FloatChar)
{
    if (std::isnan(X))
        return QStringLiteral("NAN");
    if (std::isinf(X))
        return X < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (Decimals < 0)
        Decimals = 0;
    QString text = FixedPoint(X, Decimals);
    if (Decimals == 0)
        return text;
    // The point becomes FloatChar before zeros are trimmed, so trimming stops at it. Examples:
    // 2.50 with ',' gives "2,50", then "2,5". 10.00 gives "10,00", then "10,", then "10".
    text.replace(text.indexOf(u'.'), 1, FloatChar);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.') || text.endsWith(FloatChar))
        text.chop(1);
    return text;
}

double ParseUserNumber(const QString &S)
{
    return ParseUserNumber(S, Configurator().FloatingChar());
}

double ParseUserNumber(const QString &S, QChar FloatChar)
{
    // Example with ',': "1,5" stops at index 1 on ',', which is swapped for a point, giving 1.5.
    // Only the first such character is swapped, so "1,5,6" fails again and throws.
    QString text = TrimBlanks(S);
    if (text.isEmpty())
        throw EConvertError({}, QStringLiteral("empty number"));
    qsizetype failPos = 0;
    if (const auto value = ReadDecimal(text, failPos))
        return *value;
    if (failPos < text.size() && text.at(failPos) == FloatChar) {
        text[failPos] = u'.';
        if (const auto value = ReadDecimal(text, failPos))
            return *value;
    }
    throw EConvertError({}, QStringLiteral("not a number: %1").arg(S));
}

QString NormalizeQuantityText(const QString &S)
{
    // Only ' ' runs are collapsed after the trim. Example: " 1  1 / 2 " gives "1 1/2". Only the
    // first slash loses its blanks.
    const QString trimmed = TrimBlanks(S);
    QString text;
    text.reserve(trimmed.size());
    for (QChar c : trimmed) {
        if (c == u' ' && text.endsWith(u' '))
            continue;
        text += c;
    }
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return text;
    qsizetype before = slash;
    while (before > 0 && text.at(before - 1) == u' ')
        --before;
    qsizetype after = slash + 1;
    while (after < text.size() && text.at(after) == u' ')
        ++after;
    return text.left(before) + u'/' + text.mid(after);
}

double ParseQuantity(const QString &S)
{
    const QString text = NormalizeQuantityText(S);
    auto fail = [&S]() { return EConvertError({}, QStringLiteral("not a quantity: %1").arg(S)); };

    // Parts are split at each blank or slash, with at most two separators. An empty part, as in
    // "/2" or "1//2", throws.
    QList<QString> numbers;
    QList<QChar> separators;
    QString current;
    for (QChar c : text) {
        if (c != u' ' && c != u'/') {
            current += c;
            continue;
        }
        if (current.isEmpty() || separators.size() == 2)
            throw fail();
        numbers.append(current);
        separators.append(c);
        current.clear();
    }
    if (current.isEmpty())
        throw fail();
    numbers.append(current);

    auto divide = [&](double a, double b) {
        if (b == 0)
            throw fail();
        return a / b;
    };
    // One part is a plain number. Two parts must be a/b, so "1 2" is refused. Three parts must be
    // "whole num/den". Example: "1 1/2" gives 1 + 0.5 = 1.5. A zero denominator throws.
    switch (numbers.size()) {
    case 1: return ParseUserNumber(numbers[0]);
    case 2:
        if (separators[0] != u'/')
            throw fail();
        return divide(ParseUserNumber(numbers[0]), ParseUserNumber(numbers[1]));
    default:
        if (separators[0] != u' ' || separators[1] != u'/')
            throw fail();
        return ParseUserNumber(numbers[0]) + divide(ParseUserNumber(numbers[1]), ParseUserNumber(numbers[2]));
    }
}

QString SignedText(const QString &S)
{
    // Only the exact text "0" stays unsigned. Examples: "0.0" becomes "+0.0", "5" becomes "+5",
    // and "-3" is unchanged.
    if (S.isEmpty() || S == u"0" || S.startsWith(u'-'))
        return S;
    return u'+' + S;
}

// ---------------------------------------------------------------------------
// Text

namespace {

bool IsWordSeparator(QChar c)
{
    // Code points up to 0xFF need only these two checks; higher ones are judged by Unicode
    // category.
    if (c == u' ' || c.unicode() == 0x00A0)
        return true;
    if (c.unicode() <= 0x00FF)
        return false;
    const QChar::Category category = c.category();
    return category == QChar::Separator_Space || category == QChar::Separator_Line
           || category == QChar::Separator_Paragraph;
}

} // namespace

bool MatchesFilterWords(const QString &Text, const QString &Filter)
{
    qsizetype begin = 0;
    qsizetype end = Filter.size();
    // An all-blank or all-control filter matches every text.
    while (begin < end && IsBlankOrControl(Filter.at(begin)))
        ++begin;
    while (end > begin && IsBlankOrControl(Filter.at(end - 1)))
        --end;
    if (begin == end)
        return true;

    // Both texts are upper-cased with the configured locale, so letter case is ignored. Each word
    // is matched as a substring, so "app" matches "Apple".
    const QLocale &locale = Configurator().Locale();
    const QString text = locale.toUpper(Text);
    const QString filter = locale.toUpper(Filter.mid(begin, end - begin));
    qsizetype wordStart = 0;
    // The pass with i equal to filter.size() closes the last word. Repeated separators give empty
    // words, which i > wordStart skips.
    for (qsizetype i = 0; i <= filter.size(); ++i) {
        if (i < filter.size() && !IsWordSeparator(filter.at(i)))
            continue;
        if (i > wordStart && !text.contains(QStringView(filter).mid(wordStart, i - wordStart)))
            return false;
        wordStart = i + 1;
    }
    return true;
}

int WordStartPos(const QString &Sub, const QString &S)
{
    if (Sub.isEmpty())
        return 0;
    // Each occurrence is tried in turn, searching from at + 1, so overlapping occurrences count.
    // Example: Sub "at" in "cat at" is refused at index 1, after 'c', and accepted at index 4,
    // giving 5.
    for (qsizetype at = S.indexOf(Sub); at >= 0; at = S.indexOf(Sub, at + 1)) {
        if (at == 0 || !S.at(at - 1).isLetter())
            return int(at + 1);
    }
    return 0;
}

QString Ellipsize(const QString &S, int N)
{
    if (S.size() <= N)
        return S;
    // Example: "abcdef" with N = 5 gives "ab...".
    return S.left(qMax(0, N - 3)) + QStringLiteral("...");
}

// ---------------------------------------------------------------------------
// Metric wording of imperial texts

namespace {

bool IsNumberChar(QChar c)
{
    return IsAsciiDigit(c) || c == u'.';
}

/**
 * Rewrites, scanning backwards from just before @p end down to @p stop, every
 * run of digits and points that ends in a digit with @p convert (only the
 * nearest one when @p nearestOnly). Returns how many were rewritten, or none
 * when one of them is not a number, @p s being then partly rewritten.
 */
template <typename Convert>
std::optional<int> ConvertNumbersBefore(QString &s, qsizetype end, qsizetype stop, bool nearestOnly, Convert convert)
{
    // The scan runs leftwards from end - 1 and only starts a run at a digit, so a trailing point
    // is left out. Each run extends left over digits and points. Example: "3.5 to 4 mph" converts
    // "4", then "3.5". Replacements change only text right of the scan position, so lengths do not
    // matter.
    int count = 0;
    qsizetype i = end - 1;
    while (i >= stop) {
        if (!IsAsciiDigit(s.at(i))) {
            --i;
            continue;
        }
        qsizetype first = i;
        while (first - 1 >= stop && IsNumberChar(s.at(first - 1)))
            --first;
        double value = 0;
        try {
            // A run such as "1.2.3" fails to parse and aborts the whole rewrite.
            value = ParseUserNumber(s.mid(first, i + 1 - first));
        } catch (const EConvertError &) {
            return std::nullopt;
        }
        s.replace(first, i + 1 - first, convert(value));
        ++count;
        if (nearestOnly)
            break;
        i = first - 1;
    }
    return count;
}

/**
 * Converts the numbers before the first @p word as ConvertNumbersBefore does
 * and, when any was converted, replaces every @p word with @p metricWord.
 * Leaves @p s as it was when nothing was converted or a number is malformed.
 */
template <typename Convert>
bool ConvertBeforeWord(QString &s, const QString &word, const QString &metricWord, qsizetype stop, bool nearestOnly,
                       Convert convert)
{
    const qsizetype at = s.indexOf(word);
    if (at < 0)
        return false;
    // The work is done on a copy, so s is only touched on success. stop is capped at the word's
    // position. Every occurrence of the word is replaced, but only the numbers before the first
    // one are converted.
    QString work = s;
    const std::optional<int> count = ConvertNumbersBefore(work, at, qMin(stop, at), nearestOnly, convert);
    if (!count || *count == 0)
        return false;
    work.replace(word, metricWord);
    s = work;
    return true;
}

} // namespace

QString ConvertTextUnits(const QString &S)
{
    if (Configurator().MetricSystem() != msMetric)
        return S;
    QString text = S;

    // Every number before the first "mph" becomes km/h with one decimal in the current decimal
    // character. Example: 10 mph is 16.09344, shown as "16.1 km/h".
    const bool speeds = ConvertBeforeWord(text, QStringLiteral("mph"), QStringLiteral("km/h"), 0, false,
                                          [](double mph) { return FormatUserNumber(mph * KmPerMile, 1); });
    if (speeds) {
        // Only the nearest number before "min/mile" becomes minutes:seconds per km. Example: 15 is
        // 15 / 1.609344 × 60 = 559.23, rounded to 559 s, which gives "9:19".
        ConvertBeforeWord(text, QStringLiteral("min/mile"), QStringLiteral("min/km"), 0, true, [](double m) {
            const int s = int(std::nearbyint(m / KmPerMile * 60));
            return QString::number(s / 60) + u':' + QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
        });
    }

    // "pound" is preferred; " lb" is tried only when no "pound" is present. Its leading blank is
    // carried into " kg".
    QString word = QStringLiteral("pound");
    QString metricWord = QStringLiteral("kg");
    qsizetype at = text.indexOf(word);
    if (at < 0) {
        word = QStringLiteral(" lb");
        metricWord = QStringLiteral(" kg");
        at = text.indexOf(word);
    }
    if (at >= 0) {
        const qsizetype kmh = text.indexOf(u"km/h");
        // A "km/h" before the weight word sets the stop there, so the speed numbers already
        // converted are not read again as weights. Example: "10 mph at 150 pound" gives "16.1 km/h
        // at 68.2 kg".
        const qsizetype stop = kmh >= 0 && kmh < at ? kmh : 0;
        ConvertBeforeWord(text, word, metricWord, stop, false,
                          [](double lbs) { return FormatUserNumber(lbs / LbsPerKg, 1); });
    }
    return text;
}

} // namespace korvane
