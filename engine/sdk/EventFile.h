#pragma once
// Where the simulated analytics and social services put what the game reports: one
// JSON object a line in "analytics.jsonl" in the data folder,
//
//   {"t":12.5,"frame":750,"sdk":"analytics","name":"Main_Show:1","value":null,"params":{}}
//
// t is game seconds, frame the engine's frame count. Every line is written and
// flushed on its own, so a crash loses at most the line being written. When the file
// would grow past kRollBytes it becomes "analytics.1.jsonl" (replacing an older one)
// and a new file starts. A write that fails (full disk, no permission) is logged
// once, until a write succeeds again, and never stops the game.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class EventFile {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr std::string_view kRolledName = "analytics.1.jsonl";
    static constexpr std::uintmax_t kRollBytes = 10u * 1024u * 1024u;

    // Appends one event. False when the line could not be written.
    static bool append(std::string_view sdk, std::string_view name, std::optional<double> value,
                       const std::map<std::string, std::string>& params);
    // Lines written since the start of the process (tests).
    static long linesWritten();
    // Tests: the size at which the file rolls over (0: kRollBytes).
    static void setRollBytesForTests(std::uintmax_t bytes);
    static void reset();
};

}  // namespace engine
