#pragma once
// Process-wide records that scripts and the inspector can read and set by name
// ("@Progress.level"). The game registers its records at start-up.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

using RecordReflectFn = std::function<void(Fields&)>;

void registerRecord(std::string name, RecordReflectFn reflect);
// Fills `out` with the record's fields; false when no record has that name.
bool reflectRecord(std::string_view name, Fields& out);
std::vector<std::string> recordNames();

}  // namespace engine
