#include "engine/sdk/EventFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/sdk/SdkSystem.h"

namespace engine {
namespace {

constexpr std::string_view kTag = "analytics";

struct FileState {
    long lines = 0;
    bool failing = false;  // events are not kept, and that was logged
    std::uintmax_t rollBytes = 0;
};

FileState& state() {
    return SdkSystem::current().service<FileState>();
}

// Stops keeping events until one is kept again, saying why once. A write that fails
// is an error; a roll-over that cannot happen (the rolled name taken by a folder, no
// permission) is a warning: growing past the limit instead would let the file fill
// the disk.
void stopKeeping(LogType type, std::string_view what) {
    FileState& s = state();
    if (s.failing) return;
    s.failing = true;
    Log::write(type, kTag,
               fmt::format("cannot {}; analytics events are not kept until it works again", what));
}

}  // namespace

bool EventFile::append(std::string_view sdk, std::string_view name, std::optional<double> value,
                       const std::map<std::string, std::string>& params) {
    nlohmann::ordered_json line;
    const Engine* e = Engine::currentOrNull();
    line["t"] = e ? e->time().time : 0.0;
    line["frame"] = e ? e->time().frameCount : 0;
    line["sdk"] = sdk;
    line["name"] = name;
    line["value"] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : params)
        line["params"][k] = v;
    // Event texts come from the game but may carry an ad network's message: replace
    // anything that is not UTF-8 rather than fail the whole line.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    const std::string path = Storage::pathOf(kFileName);
    if (path.empty()) {
        stopKeeping(LogType::Error, fmt::format("write {} (no data folder)", kFileName));
        return false;
    }
    FileState& s = state();
    const std::uintmax_t limit = s.rollBytes ? s.rollBytes : kRollBytes;
    std::error_code ec;
    const std::uintmax_t size =
        std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    if (!ec && size > 0 && size + text.size() > limit) {
        std::filesystem::rename(path, Storage::pathOf(kRolledName), ec);
        if (ec) {
            stopKeeping(LogType::Warning,
                        fmt::format("roll {} over to {} ({})", path, kRolledName, ec.message()));
            return false;
        }
    }

    // Whole or not at all: a full disk must not leave a cut line for the next one to
    // be glued onto.
    if (!Storage::appendWhole(kFileName, text)) {
        stopKeeping(LogType::Error, fmt::format("write {} ({})", path, std::strerror(errno)));
        return false;
    }
    if (s.failing) logInfo(kTag, "writing {} works again", path);
    s.failing = false;
    ++s.lines;
    return true;
}

long EventFile::linesWritten() {
    return state().lines;
}
void EventFile::setRollBytesForTests(std::uintmax_t bytes) {
    state().rollBytes = bytes;
}

}  // namespace engine
