#pragma once
// Where the simulated analytics and social services put what the game reports: one
// JSON object a line in "analytics.jsonl" in the data folder,
//
//   {"t":12.5,"frame":750,"sdk":"analytics","name":"Main_Show:1","value":null,"params":{}}
//
// t is game seconds, frame the engine's frame count. Every line is written on its
// own, whole or not at all: a write cut short (a full disk) is taken back, so a reader
// only ever finds whole lines. When the file would grow past kRollBytes it becomes
// "analytics.1.jsonl" (replacing an older one) and a new file starts; while it cannot
// roll over, events are not kept rather than let the file grow past the limit. A
// write that fails (full disk, no permission) or a blocked roll-over is logged once,
// until an event is kept again, and never stops the game.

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
    // Lines the current engine has written (tests).
    static long linesWritten();
    // Tests: the size at which the file rolls over (0: kRollBytes).
    static void setRollBytesForTests(std::uintmax_t bytes);
};

}  // namespace engine
