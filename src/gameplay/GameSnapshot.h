#pragma once
// What a `snapshot` trace line says about the running play: the record's
// counters, every vehicle, the queue's colours, each slot, coins and level.

#include "engine/Trace.h"

namespace GameSnapshot {
void Fill(engine::Trace::Json& fields);
}
