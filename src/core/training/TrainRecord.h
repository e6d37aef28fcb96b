// Base of the training log's dated record kinds.
#pragma once

#include "core/storage/PData.h"

namespace korvane {

/**
 * A dated record whose copies belong to no holder: copying takes the fields
 * of the derived record, never the holder link, and assigning keeps the
 * target's own holder.
 */
class TTrainRecord : public TDBD
{
public:
    TTrainRecord() = default;
    TTrainRecord(const TTrainRecord &) : TDBD() {}
    TTrainRecord &operator=(const TTrainRecord &) { return *this; }
    ~TTrainRecord() override = default;
};

} // namespace korvane
