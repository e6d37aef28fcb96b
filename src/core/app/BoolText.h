// Booleans in the account and upgrade files: written "-1" or "0", read in
// the lenient way older files need (any number, or True/False in any case).
#pragma once

#include <QString>
#include <QStringView>

namespace korvane {

class XMLNode;

/** "-1" for true, "0" for false. */
QString BoolToText(bool value);
/**
 * Reads a stored boolean: any number (non-zero is true; a fraction uses the
 * locale's decimal separator) or the words True and False in any letter
 * case. Anything else throws EConvertError.
 */
bool TextToBool(QStringView text);

/** Adds a boolean attribute in the stored form. */
void AddAttrB(XMLNode &node, QString key, bool value);
/** A required boolean attribute; EInvalidXMLFile when missing or unreadable. */
bool GetAttrB(const XMLNode &node, QStringView key);
/** An optional boolean attribute; @p absent when it is missing, EInvalidXMLFile when unreadable. */
bool GetAttrB(const XMLNode &node, QStringView key, bool absent);

} // namespace korvane
