// The texts every screen shows and reads: numbers with the user's decimal
// character, food quantities, filter words and the metric wording of
// imperial descriptions; with DateTimeText.h, dates and clock times.
//
// Everything here follows the current settings of Configurator(); the
// overloads taking a decimal character, clock format or date order are for
// callers that must not depend on them.
#pragma once

#include "Configurator.h"
#include "DateTimeText.h"

#include <QString>

namespace korvane {

// ---------------------------------------------------------------------------
// Numbers

/**
 * @p X with at most @p Decimals decimals: rounded half away from zero on its
 * 18-significant-digit decimal expansion, no thousands separators. With
 * decimals, the decimal character is the current one and trailing zeros and
 * a bare decimal character are dropped (2.50 gives 2.5, -0.001 gives -0).
 */
QString FormatUserNumber(double X, int Decimals);
QString FormatUserNumber(double X, int Decimals, QChar FloatChar);

/**
 * A typed real: the point is always accepted, the current decimal character
 * once in its place. Throws EConvertError when @p S is not a number.
 */
double ParseUserNumber(const QString &S);
double ParseUserNumber(const QString &S, QChar FloatChar);

/** @p S trimmed, runs of blanks made one blank, no blanks around the first '/'. */
QString NormalizeQuantityText(const QString &S);

/** A whole, decimal, fraction (1/2) or mixed (1 1/2) number; throws EConvertError. */
double ParseQuantity(const QString &S);

/** A number text with a leading "+" unless it is "0", empty or negative. */
QString SignedText(const QString &S);

// ---------------------------------------------------------------------------
// Text

/**
 * True when every word of @p Filter occurs in @p Text, ignoring letter case;
 * a blank filter matches everything. Words are split at blanks, no-break
 * spaces and the Unicode space, line and paragraph separators.
 */
bool MatchesFilterWords(const QString &Text, const QString &Filter);

/**
 * The 1-based position of the first @p Sub in @p S that starts a word (is at
 * the start or not preceded by a letter); 0 when there is none.
 */
int WordStartPos(const QString &Sub, const QString &S);

/** @p S cut to @p N characters, the last three being "..." when it was longer. */
QString Ellipsize(const QString &S, int N);

/**
 * With the metric system selected, @p S with its speeds (mph), paces
 * (min/mile) and weights (pound, lb) rewritten in metric units; otherwise
 * @p S unchanged. Used on the imperial wording of the activity dictionary.
 */
QString ConvertTextUnits(const QString &S);

} // namespace korvane
