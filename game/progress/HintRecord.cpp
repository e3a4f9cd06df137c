#include "game/progress/HintRecord.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Storage.h"

namespace {
constexpr std::string_view kTag = "hints";

std::vector<std::string> keysOnFile() {
    const auto text = engine::Storage::readFile(HintRecord::kFile);
    return text ? HintRecord::parse(*text) : std::vector<std::string>{};
}
}  // namespace

std::vector<std::string> HintRecord::parse(std::string_view text) {
    std::vector<std::string> keys;
    bool first = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            if (line != kMark) return {};
            first = false;
            continue;
        }
        if (!line.empty()) keys.emplace_back(line);
    }
    return keys;
}

bool HintRecord::seen(std::string_view key) {
    const std::vector<std::string> keys = keysOnFile();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool HintRecord::markSeen(std::string_view key) {
    std::vector<std::string> keys = keysOnFile();
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.emplace_back(key);
    std::string text(kMark);
    text += '\n';
    for (const std::string& k : keys)
        text += k + '\n';
    if (engine::Storage::writeFile(kFile, text)) return true;
    engine::logWarning(kTag, "could not note a hint as shown; it shows again next time");
    return false;
}
