/*
 * Keeps a map from name to callback, built on first use so that registering works even before
 * main; a lookup runs the callback to fill the caller's Fields.
 */
#include "engine/core/Records.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, RecordReflectFn, std::less<>>& records() {
    static std::map<std::string, RecordReflectFn, std::less<>> r;
    return r;
}
}  // namespace

void registerRecord(std::string name, RecordReflectFn reflect) {
    // Registering a name again replaces its earlier callback.
    records()[std::move(name)] = std::move(reflect);
}

bool reflectRecord(std::string_view name, Fields& out) {
    auto it = records().find(name);
    if (it == records().end()) return false;
    it->second(out);
    return true;
}

std::vector<std::string> recordNames() {
    std::vector<std::string> out;
    for (const auto& [name, fn] : records())
        out.push_back(name);
    return out;
}

}  // namespace engine
