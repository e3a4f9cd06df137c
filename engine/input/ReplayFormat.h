#pragma once
// The replay file (".cdr"): what reached the game's input, step by step, behind a
// header that says what the run started from. Everything else about a run follows
// from these, since the game is deterministic in steps of 1/60 s.
//
// Layout: the magic "CDRP", then unsigned LEB128 varints and strings (a varint length,
// then the bytes):
//   header   version, build id (string), seed, field count, (key, value) strings
//   records  one tag byte each, then its operands:
//     kEnd                              the recording was closed (absent after a crash)
//     kStepsBase + n (n 1..kMaxInlineSteps)  n steps ran
//     kStepsLong, varint n              n steps ran
//     kPointerDown/Move/Up, point       a point is two coordinates, each either a zigzag
//                                       varint delta from the last point's in eighths of
//                                       a pixel (kind | kExactBit clear) or the float's
//                                       4 bytes (kind | kExactBit set)
//     kKeyDown/Up, varint index         into the names seen so far; the index one past
//                                       them is a new name, a string, that follows
//     kStick, two floats, kText, string, kBackground, byte, kMarker, string
// The events before a steps record are the ones the next step sees first.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

namespace replay {
inline constexpr char kMagic[4] = {'C', 'D', 'R', 'P'};
// Bumped whenever the layout or the meaning of a record changes.
inline constexpr std::uint32_t kFormatVersion = 1;

enum Tag : std::uint8_t {
    kEnd = 0x00,
    kPointerDown = 0x01,
    kPointerMove = 0x02,
    kPointerUp = 0x03,
    kKeyDown = 0x04,
    kKeyUp = 0x05,
    kStick = 0x06,
    kText = 0x07,
    kBackground = 0x08,
    kMarker = 0x09,
    kStepsLong = 0x0F,
    kExactBit = 0x10,  // on pointer tags: the point's floats follow as they are
    kStepsBase = 0x40,
};
inline constexpr int kMaxInlineSteps = 0xFF - kStepsBase;
// Pointer coordinates that are whole eighths of a pixel are written as deltas.
inline constexpr float kPointUnit = 8.0f;
}  // namespace replay

// What a run started from. The fields are the app's: the save, the scene, the SDK
// knobs, the settings that reach the simulation.
struct ReplayHeader {
    std::uint32_t version = replay::kFormatVersion;
    std::string build;
    std::uint64_t seed = 0;
    std::vector<std::pair<std::string, std::string>> fields;

    // The value of a field; nothing when the header has none of that name.
    std::optional<std::string> field(std::string_view key) const;
    void set(std::string key, std::string value);
};

// A whole replay, read back: the events each step saw first, step by step.
struct Replay {
    ReplayHeader header;
    std::vector<std::vector<InputEvent>> steps;
    // False when the recording was never closed (the game stopped mid-run): it is
    // played as far as it goes.
    bool closed = false;
};

// Reads a replay file. On failure returns nothing and says why in `error` ("not a
// replay file", "damaged at byte 1234: ..."); a file cut short inside its last record
// is read up to that record, as a crash leaves it.
std::optional<Replay> readReplay(const std::string& path, std::string& error);
// The same from bytes in memory.
std::optional<Replay> parseReplay(std::string_view bytes, std::string& error);

}  // namespace engine
