/*
 * Reads attributes of the training records' XML elements: an absent attribute gives the caller's
 * default, while a present one that fails to parse or lies out of range raises EInvalidXMLFile
 * through BadRecord. ReadOrdinal and ReadFlag build on ReadInt, so their range check applies to
 * the default too.
 */
#include "TrainXML.h"

#include "core/storage/VarConsts.h"

namespace korvane::training {

void BadRecord(const XMLNode &X, QStringView Key)
{
    // The message names the element and the attribute, so the damaged record can be found.
    throw EInvalidXMLFile({}, QStringLiteral("element %1 has an unreadable %2").arg(X.Name, Key.toString()));
}

int32_t ReadInt(const XMLNode &X, QStringView Key, int32_t Default)
{
    const XMLAttr *attr = X.FindAttr(Key);
    if (!attr)
        return Default;
    try {
        return ParseXMLInt(attr->Value);
    } catch (const EConvertError &) {
        // BadRecord never returns, so no value is needed after the catch.
        BadRecord(X, Key);
    }
}

double ReadReal(const XMLNode &X, QStringView Key, double Default)
{
    const XMLAttr *attr = X.FindAttr(Key);
    if (!attr)
        return Default;
    try {
        return ParseXMLReal(attr->Value);
    } catch (const EConvertError &) {
        BadRecord(X, Key);
    }
}

int ReadOrdinal(const XMLNode &X, QStringView Key, int Last, int Default)
{
    const int32_t value = ReadInt(X, Key, Default);
    if (value < 0 || value > Last)
        BadRecord(X, Key);
    return value;
}

bool ReadFlag(const XMLNode &X, QStringView Key, bool Default)
{
    return ReadOrdinal(X, Key, 1, Default ? 1 : 0) == 1;
}

void RequireName(const XMLNode &X, QStringView Name)
{
    if (X.Name != Name)
        throw EInvalidXMLFile({}, QStringLiteral("element %1 found where %2 belongs").arg(X.Name, Name.toString()));
}

} // namespace korvane::training
