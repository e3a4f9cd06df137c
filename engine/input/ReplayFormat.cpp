/*
 * Decodes a recorded run from bytes into a header and one event list per step. readReplay loads a
 * whole file and hands it to parseReplay, which checks the magic, reads the header through a
 * Cursor, then decodes tagged records one after another until the end record or the end of the
 * bytes. Decoding is stateful: pointer deltas and key indexes depend on the records before them,
 * so no record can be skipped or read on its own. Damage yields no replay and a message in
 * `error`, while a recording that merely stops short is returned with `closed` false.
 */
#include "engine/input/ReplayFormat.h"

#include <fmt/format.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/input/ReplayCoding.h"

namespace engine {

// A linear search that returns a copy of the first match. parseReplay appends fields without
// checking for repeats, so when a file holds a key twice the earlier one wins.
std::optional<std::string> ReplayHeader::field(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return v;
    return std::nullopt;
}

// Overwrites in place, so a field keeps its position in the header; only a new key goes to the
// end.
void ReplayHeader::set(std::string key, std::string value) {
    for (auto& [k, v] : fields)
        if (k == key) {
            v = std::move(value);
            return;
        }
    fields.emplace_back(std::move(key), std::move(value));
}

namespace {
// A record that cannot be finished: the file ends inside it (a crash) or holds what
// no writer writes (damage).
struct Cut {
    // True keeps the steps decoded so far; false rejects the whole file, with `what` as the
    // reason.
    bool truncated;
    std::string what;
};
}  // namespace

std::optional<Replay> parseReplay(std::string_view bytes, std::string& error) {
    using namespace replay;
    // The size test comes first so that memcmp never reads past a shorter input.
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a replay file (it does not start with \"CDRP\")";
        return std::nullopt;
    }
    Cursor in(bytes.substr(sizeof kMagic));
    Replay r;
    const auto version = in.varint();
    const auto build = in.string();
    const auto seed = in.varint();
    const auto count = in.varint();
    if (!version || !build || !seed || !count) {
        error = "damaged: the header is cut short";
        return std::nullopt;
    }
    r.header.version = static_cast<std::uint32_t>(*version);
    r.header.build = *build;
    r.header.seed = *seed;
    // Only the version and build are read from a file of another format: the caller
    // says which it is and stops there.
    if (r.header.version != kFormatVersion) return r;
    // The count comes from the file and reserves nothing: one that is too large fails at the first
    // string the bytes cannot supply.
    for (std::uint64_t i = 0; i < *count; ++i) {
        auto key = in.string();
        auto value = in.string();
        if (!key || !value) {
            error = "damaged: the header is cut short";
            return std::nullopt;
        }
        r.header.fields.emplace_back(std::move(*key), std::move(*value));
    }

    std::vector<std::string> keyNames;
    // Kept in eighths of a pixel, not pixels, so the deltas add up as whole numbers.
    Vec2 lastPoint(0.0f);
    // The last element is the step still being filled. It must exist before the first record,
    // because events are appended to it.
    r.steps.emplace_back();
    auto add = [&](InputEvent e) { r.steps.back().push_back(std::move(e)); };
    // Decodes one record's operands; nothing returned means success, a Cut means the record could
    // not be finished.
    auto record = [&](std::uint8_t tag) -> std::optional<Cut> {
        const Cut cut{true, ""};
        if (tag >= kStepsBase || tag == kStepsLong) {
            // Meaningless for kStepsLong, whose tag lies below kStepsBase; the varint replaces it.
            std::uint64_t n = static_cast<std::uint64_t>(tag) - kStepsBase;
            if (tag == kStepsLong) {
                const auto v = in.varint();
                if (!v) return cut;
                if (*v == 0 || *v > (1u << 31)) return Cut{false, "a run of steps out of range"};
                n = *v;
            }
            // Tag 0x43 gives n = 3: the open step keeps its events, two empty steps follow it, and
            // a third opens for the events to come.
            for (std::uint64_t k = 0; k < n; ++k)
                r.steps.emplace_back();
            return std::nullopt;
        }
        const std::uint8_t kind = tag & ~kExactBit;
        if (kind >= kPointerDown && kind <= kPointerUp) {
            Vec2 at;
            if (tag & kExactBit) {
                const auto x = in.real(), y = in.real();
                if (!x || !y) return cut;
                // An exact point leaves lastPoint alone, so the next delta counts from the last
                // delta-coded point.
                at = {*x, *y};
            } else {
                const auto dx = in.zigzag(), dy = in.zigzag();
                if (!dx || !dy) return cut;
                // Deltas of 12 and -8 from the origin give the point (1.5, -1).
                lastPoint += Vec2(static_cast<float>(*dx), static_cast<float>(*dy));
                at = lastPoint / kPointUnit;
            }
            const InputEvent::Kind kinds[] = {InputEvent::Kind::PointerDown,
                                              InputEvent::Kind::PointerMove,
                                              InputEvent::Kind::PointerUp};
            add(InputEvent{kinds[kind - kPointerDown], at, false, {}});
            return std::nullopt;
        }
        if (tag & kExactBit) return Cut{false, fmt::format("an unknown record 0x{:02x}", tag)};
        switch (tag) {
            case kKeyDown:
            case kKeyUp: {
                const auto index = in.varint();
                if (!index) return cut;
                if (*index > keyNames.size()) return Cut{false, "a key name out of range"};
                // The first key record has index 0 and brings its name, say "W"; later records for
                // that key carry index 0 alone.
                if (*index == keyNames.size()) {
                    auto name = in.string();
                    if (!name) return cut;
                    keyNames.push_back(std::move(*name));
                }
                add(InputEvent{InputEvent::Kind::Key, Vec2(0.0f), tag == kKeyDown,
                               keyNames[static_cast<std::size_t>(*index)]});
                return std::nullopt;
            }
            case kStick: {
                const auto x = in.real(), y = in.real();
                if (!x || !y) return cut;
                add(InputEvent{InputEvent::Kind::Stick, Vec2(*x, *y), false, {}});
                return std::nullopt;
            }
            case kText:
            case kMarker: {
                auto text = in.string();
                if (!text) return cut;
                add(InputEvent{tag == kText ? InputEvent::Kind::Text : InputEvent::Kind::Marker,
                               Vec2(0.0f), false, std::move(*text)});
                return std::nullopt;
            }
            case kBackground: {
                const auto b = in.byte();
                if (!b) return cut;
                if (*b > 1) return Cut{false, "a background record that is neither on nor off"};
                add(InputEvent{InputEvent::Kind::Background, Vec2(0.0f), *b == 1, {}});
                return std::nullopt;
            }
            default:
                return Cut{false, fmt::format("an unknown record 0x{:02x}", tag)};
        }
    };

    while (const auto tag = in.byte()) {
        // Position of the tag in the whole file: the cursor is already one past it and started
        // counting after the magic.
        const std::size_t at = in.offset() - 1 + sizeof kMagic;
        if (*tag == kEnd) {
            if (!in.atEnd()) {
                error = fmt::format("damaged at byte {}: bytes after the end record", at + 1);
                return std::nullopt;
            }
            r.closed = true;
            break;
        }
        if (const auto cut = record(*tag)) {
            if (cut->truncated) break;  // the last record of a run that stopped
            error = fmt::format("damaged at byte {}: {}", at, cut->what);
            return std::nullopt;
        }
    }
    // What follows the last steps record was fed but never seen by a step.
    r.steps.pop_back();
    return r;
}

std::optional<Replay> readReplay(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = fmt::format("cannot read '{}': {}", path, std::strerror(errno));
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    return parseReplay(bytes, error);
}

}  // namespace engine
