/*
 * Parses imported cell text: dates with an optional time, times of day, and numbers with an
 * optional decimal comma. It also turns pounds into kilograms. Readers return an empty result or a
 * flag rather than throwing.
 */
#include "ImportValues.h"

#include <cmath>

namespace korvane {

std::optional<QDateTime> ReadImportDateTime(const QString &Text)
{
    QString t = Text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // With a zone (Libra's "…Z"): the moment, shown as local time.
    if (t.endsWith(u'Z') || t.contains(u'+') || (t.size() > 19 && t.lastIndexOf(u'-') > 10)) {
        QDateTime utc = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (utc.isValid())
            return utc.toLocalTime();
        return std::nullopt;
    }
    t.replace(u'T', u' ');
    t.replace(u'/', u'-');
    static const QString formats[] = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"),
        QStringLiteral("yyyy-MM-dd"),
    };
    for (const QString &format : formats) {
        const QDateTime dt = QDateTime::fromString(t, format);
        if (dt.isValid())
            return dt;
    }
    return std::nullopt;
}

std::optional<QTime> ReadImportTime(const QString &Text)
{
    // Upper-casing lets "8:05 am" match the AP formats.
    QString t = Text.trimmed().toUpper();
    t.replace(QChar(0x202F), u' ');
    if (t.isEmpty())
        return std::nullopt;
    static const QString formats[] = {QStringLiteral("h:mm AP"), QStringLiteral("h:mm:ss AP"),
                                      QStringLiteral("H:mm"), QStringLiteral("H:mm:ss")};
    for (const QString &format : formats) {
        const QTime time = QTime::fromString(t, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

TImportNumber ReadImportNumber(const QString &Text, QChar Separator)
{
    TImportNumber n;
    QString t = Text.trimmed();
    if (t.isEmpty())
        return n;
    n.Empty = false;
    // Only ";" files may hold a decimal comma, and only without a point. "72,5" becomes 72.5,
    // while "1.072,5" stays as it is and is read as bad.
    if (Separator == u';' && t.contains(u',') && !t.contains(u'.'))
        t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        n.Bad = true;
        return n;
    }
    n.Value = v;
    return n;
}

double WeightToKg(double Value, TWeightUnit Unit)
{
    // 176 lb gives 176 / 2.2 = 80 kg.
    return Unit == TWeightUnit::Lb ? Value / 2.2 : Value;
}

} // namespace korvane
