/*
 * Looks up a hint key in a small text file, which is read and parsed anew on each call to seen.
 * Text that fails the first-line check gives an empty list, just like a file that could not be
 * read.
 */
#include "game/progress/HintRecord.h"

#include <algorithm>

#include "engine/core/Storage.h"

namespace {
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
        // The last line may lack a newline; npos + 1 would wrap to 0 and parse the same text
        // forever.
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
