/*
 * Converts booleans to and from their stored text and reads them from XML attributes. Writing
 * gives "-1" or "0". Reading tries a whole number, then a real in the current locale, then the
 * words True and False. The attribute readers pass a conversion failure to DamagedRecord with the
 * node and key.
 */
#include "BoolText.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include <QLocale>

namespace korvane {

QString BoolToText(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool TextToBool(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    bool ok = false;
    // A whole number decides first: "-1" and "7" are true, "0" is false, and blanks around it are
    // already trimmed.
    const qlonglong whole = trimmed.toLongLong(&ok);
    if (ok)
        return whole != 0;
    // Fractions follow the locale the file was written under, as the
    // original number conversion did; grouping is never part of a stored value.
    QLocale locale;
    // With grouping rejected, "1,000" in an English locale fails here too, is not a word either,
    // and throws.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    const double real = locale.toDouble(trimmed, &ok);
    if (ok)
        return real != 0;
    if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    throw EConvertError({}, QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

namespace {

bool StoredBool(const XMLNode &node, const XMLAttr &attr)
{
    try {
        return TextToBool(attr.Value);
    } catch (const EConvertError &) {
        DamagedRecord(node, attr.Key);
    }
}

} // namespace

void AddAttrB(XMLNode &node, QString key, bool value)
{
    node.AddAttr(std::move(key), BoolToText(value));
}

bool GetAttrB(const XMLNode &node, QStringView key)
{
    const XMLAttr *attr = node.FindAttr(key);
    if (!attr)
        DamagedRecord(QStringLiteral("element %1 has no attribute %2").arg(node.Name, key.toString()));
    return StoredBool(node, *attr);
}

bool GetAttrB(const XMLNode &node, QStringView key, bool absent)
{
    const XMLAttr *attr = node.FindAttr(key);
    // A missing attribute gives @p absent without any conversion; a present but unreadable one
    // still fails.
    return attr ? StoredBool(node, *attr) : absent;
}

} // namespace korvane
