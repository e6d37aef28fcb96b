// The states a power cut can leave during a storage operation, enumerated
// from the fault-injection shim's log of one run and read back with the
// real readers.
#pragma once

#include "FaultDriver.h"

#include <QString>

namespace korvane::fault {

/** Checks every distinct power-cut state of @p op; prints its figures; 0 when all are sound. */
int PowerLoss(const TOperation &op, const QString &root, const QString &shim);

} // namespace korvane::fault
