// Reading the stored elements of the training records. An attribute that is
// absent keeps its unset value; one that is present but cannot be read
// makes the whole record unreadable (EInvalidXMLFile), as a damaged record
// must not turn into plausible numbers.
#pragma once

#include "core/storage/XMLData.h"

#include <QString>
#include <QStringView>

#include <cstdint>

namespace korvane::training {

[[noreturn]] void BadRecord(const XMLNode &X, QStringView Key);

int32_t ReadInt(const XMLNode &X, QStringView Key, int32_t Default);
double ReadReal(const XMLNode &X, QStringView Key, double Default);
/** An integer from 0 to @p Last. */
int ReadOrdinal(const XMLNode &X, QStringView Key, int Last, int Default);
/** Only "0" and "1" (and absence) are boolean values. */
bool ReadFlag(const XMLNode &X, QStringView Key, bool Default);

/** The element must be named @p Name. */
void RequireName(const XMLNode &X, QStringView Name);

} // namespace korvane::training
