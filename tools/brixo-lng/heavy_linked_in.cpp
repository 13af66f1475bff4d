// Programs that link the formats module's parts in (tests, benchmarks) hand
// them to brixo-lng's commands when they start, so nothing is loaded.

#include "tools/brixo-lng/heavy_parts.h"

namespace {
const bool kHandedOver = (brixo::lng::setHeavyParts(brixo_lng_heavy_parts(nullptr)), true);
}
