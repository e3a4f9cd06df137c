/*
 * Turns the input events it hears, and the steps between them, into a compact stream of records in
 * a replay file. heard() holds back moves and stick changes, step() writes them and counts the
 * step, and writeEvent() first writes the steps counted since the last record, so the stream keeps
 * events and steps in order. Records gather in m_buffer until flush() hands them to the file. The
 * path of the running recording also sits in a static buffer, from which keepReplayForBugReport()
 * makes a hard link under a UTC name.
 */
#include "engine/input/ReplayRecorder.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayCoding.h"

namespace engine {

namespace {
constexpr std::size_t kPathMax = 4096;
// Static so that a crash handler reads them without allocating.
char g_activePath[kPathMax] = {};
// Empty until setBugReportFolder() runs; keepReplayForBugReport() then refuses.
char g_bugFolder[kPathMax] = {};
char g_lastBug[kPathMax] = {};

// Cuts the text to size - 1 bytes so that the ending zero fits; `size` must be at least 1.
void copyTo(char* out, std::size_t size, std::string_view text) {
    const std::size_t n = std::min(size - 1, text.size());
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}
}  // namespace

ReplayRecorder::ReplayRecorder(std::string path, const ReplayHeader& header)
    : m_path(std::move(path)) {
    std::error_code ec;
    const std::filesystem::path file(m_path);
    // Errors in `ec` are not looked at here: a folder that could not be made shows up as a failed
    // fopen below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // A new file, never the old one rewritten: a link kept of the old one keeps it.
    std::filesystem::remove(file, ec);
    m_file = std::fopen(m_path.c_str(), "wb");
    if (!m_file) {
        logError("replay", "cannot write the replay '{}': {}", m_path, std::strerror(errno));
        return;
    }
    m_buffer.append(replay::kMagic, sizeof replay::kMagic);
    replay::putVarint(m_buffer, header.version);
    replay::putString(m_buffer, header.build);
    replay::putVarint(m_buffer, header.seed);
    replay::putVarint(m_buffer, header.fields.size());
    for (const auto& [key, value] : header.fields) {
        replay::putString(m_buffer, key);
        replay::putString(m_buffer, value);
    }
    // The header reaches the file before activePath() names it, so a link made from then on has a
    // header to start with.
    flush();
    copyTo(g_activePath, kPathMax, m_path);
}

ReplayRecorder::~ReplayRecorder() {
    close();
}

const char* ReplayRecorder::activePath() {
    return g_activePath[0] ? g_activePath : nullptr;
}

void ReplayRecorder::listenTo(Input& input) {
    // close() calls through this pointer, so `input` must outlive the recording.
    m_input = &input;
    input.setListener(this);
}

void ReplayRecorder::heard(const InputEvent& event) {
    if (!m_file) return;
    if (event.kind == InputEvent::Kind::PointerMove) {
        // A later move in the same step overwrites this one; writePending() writes the survivor.
        m_move = event;
        m_pendingMove = true;
        return;
    }
    if (event.kind == InputEvent::Kind::Stick) {
        m_stick = event;
        m_pendingStick = true;
        return;
    }
    // Anything else comes after the moves and stick changes before it.
    writePending();
    writeEvent(event);
}

// The move goes out before the stick, whichever was heard first.
void ReplayRecorder::writePending() {
    if (m_pendingMove) writeEvent(m_move);
    if (m_pendingStick) writeEvent(m_stick);
    m_pendingMove = m_pendingStick = false;
}

void ReplayRecorder::step() {
    if (!m_file) return;
    // Must come before the step is counted: these events were heard before the step, and
    // writeEvent() would otherwise put the step's record ahead of them.
    writePending();
    ++m_steps;
    ++m_unwrittenSteps;
    if (++m_stepsSinceFlush >= kFlushSteps) flush();
}

// Packs a run of steps with no events into one record: a single byte holding kStepsBase plus the
// count when it is small enough, else a kStepsLong byte and a varint.
void ReplayRecorder::writeSteps() {
    if (m_unwrittenSteps == 0) return;
    if (m_unwrittenSteps <= replay::kMaxInlineSteps) {
        m_buffer.push_back(static_cast<char>(replay::kStepsBase + m_unwrittenSteps));
    } else {
        m_buffer.push_back(static_cast<char>(replay::kStepsLong));
        replay::putVarint(m_buffer, static_cast<std::uint64_t>(m_unwrittenSteps));
    }
    m_unwrittenSteps = 0;
}

void ReplayRecorder::writePoint(std::uint8_t tag, Vec2 at) {
    const Vec2 units = at * replay::kPointUnit;
    // Below 1e7 a float still holds whole numbers exactly. A NaN fails the floor comparison and an
    // infinity the range, so both take the exact form.
    const bool whole =
        units == glm::floor(units) && std::abs(units.x) < 1e7f && std::abs(units.y) < 1e7f;
    if (!whole) {
        m_buffer.push_back(static_cast<char>(tag | replay::kExactBit));
        replay::putFloat(m_buffer, at.x);
        replay::putFloat(m_buffer, at.y);
        // m_lastPoint stays as it was, so the next delta counts from the last whole point, not
        // from this one.
        return;
    }
    m_buffer.push_back(static_cast<char>(tag));
    // With the last point at (100, 50) units, a point at (103, 48) is written as 3 and -2.
    replay::putZigzag(m_buffer, static_cast<std::int64_t>(units.x - m_lastPoint.x));
    replay::putZigzag(m_buffer, static_cast<std::int64_t>(units.y - m_lastPoint.y));
    m_lastPoint = units;
}

void ReplayRecorder::writeEvent(const InputEvent& e) {
    writeSteps();
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown:
            writePoint(replay::kPointerDown, e.at);
            break;
        case Kind::PointerMove:
            writePoint(replay::kPointerMove, e.at);
            break;
        case Kind::PointerUp:
            writePoint(replay::kPointerUp, e.at);
            break;
        case Kind::Key: {
            m_buffer.push_back(static_cast<char>(e.down ? replay::kKeyDown : replay::kKeyUp));
            // A key gets the next free number at its first use, and its name follows that once.
            // Pressing A, B, A writes 0 with its name, 1 with its name, then 0 alone.
            const auto [it, added] =
                m_keyNames.emplace(e.text, static_cast<std::uint32_t>(m_keyNames.size()));
            replay::putVarint(m_buffer, it->second);
            if (added) replay::putString(m_buffer, e.text);
            break;
        }
        case Kind::Stick:
            m_buffer.push_back(static_cast<char>(replay::kStick));
            replay::putFloat(m_buffer, e.at.x);
            replay::putFloat(m_buffer, e.at.y);
            break;
        case Kind::Text:
            m_buffer.push_back(static_cast<char>(replay::kText));
            replay::putString(m_buffer, e.text);
            break;
        case Kind::Background:
            m_buffer.push_back(static_cast<char>(replay::kBackground));
            m_buffer.push_back(e.down ? 1 : 0);
            break;
        case Kind::Marker:
            m_buffer.push_back(static_cast<char>(replay::kMarker));
            replay::putString(m_buffer, e.text);
            break;
    }
}

// A move or stick change still held back is not written here; it waits for step(), the next other
// event or close().
void ReplayRecorder::flush() {
    m_stepsSinceFlush = 0;
    if (!m_file) return;
    // The steps so far go out too, so that a run stopped now replays to here.
    writeSteps();
    if (!m_buffer.empty()) {
        if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
            logWarning("replay", "the replay '{}' is short of {} bytes: {}", m_path,
                       m_buffer.size(), std::strerror(errno));
        m_written += m_buffer.size();
        m_buffer.clear();
    }
    std::fflush(m_file);
}

void ReplayRecorder::close() {
    // Comes before the file check, so a recorder whose file never opened also stops listening.
    if (m_input) m_input->setListener(nullptr);
    m_input = nullptr;
    // Makes a second call harmless, as when the destructor runs after an explicit close().
    if (!m_file) return;
    writePending();
    writeSteps();
    m_buffer.push_back(static_cast<char>(replay::kEnd));
    flush();
    std::fclose(m_file);
    m_file = nullptr;
    // Another recording started since may have put its own path there; that one is left alone.
    if (m_path == g_activePath) g_activePath[0] = '\0';
}

// ---- bug reports -------------------------------------------------------------------

void setBugReportFolder(const std::string& folder) {
    copyTo(g_bugFolder, kPathMax, folder);
}

// Gives an empty string, not nullptr, before the first success.
const char* lastBugReportReplay() {
    return g_lastBug;
}

namespace {
// Days since 1970-01-01 to a civil date (H. Hinnant's algorithm): plain integer
// arithmetic, so it is safe where gmtime_r is not promised to be.
void civilFromDays(long days, long& y, unsigned& m, unsigned& d) {
    // Counts from 0000-03-01, so that a leap day is the last day of its year. Day 0 becomes
    // 719468: era 4, doe 135080, yoe 369, doy 306, mp 10, which gives day 1 of month 1.
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the year that began the March before: 1969 becomes 1970 for
    // day 0.
    if (m <= 2) ++y;
}

// Appends `value` as `width` digits, without the formatting functions.
char* putDigits(char* out, long value, int width) {
    // Fills from the right, so 7 in width 2 gives "07"; digits beyond the width are dropped.
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + width;
}
}  // namespace

bool keepReplayForBugReport() {
    const char* from = ReplayRecorder::activePath();
    if (!from || !g_bugFolder[0]) return false;
    const std::time_t now = std::time(nullptr);
    const long days = static_cast<long>(now / 86400);
    const long secs = static_cast<long>(now % 86400);
    long y = 0;
    unsigned m = 0, d = 0;
    civilFromDays(days, y, m, d);
    char name[kPathMax];
    const std::size_t folder = std::strlen(g_bugFolder);
    // The slash, the name and its ending zero take 25 bytes, so 32 leaves room.
    if (folder + 32 >= kPathMax) return false;
    std::memcpy(name, g_bugFolder, folder);
    char* p = name + folder;
    if (folder > 0 && p[-1] != '/') *p++ = '/';
    std::memcpy(p, "bug-", 4);
    p = putDigits(p + 4, y, 4);
    p = putDigits(p, m, 2);
    p = putDigits(p, d, 2);
    *p++ = '-';
    // 3725 seconds into the day gives 010205.
    p = putDigits(p, secs / 3600, 2);
    p = putDigits(p, secs / 60 % 60, 2);
    p = putDigits(p, secs % 60, 2);
    // Five bytes: the ending zero is copied too.
    std::memcpy(p, ".cdr", 5);
    // A hard link cannot cross file systems or replace an existing name, so a second report within
    // the same second returns false.
    if (::link(from, name) != 0) return false;
    std::memcpy(g_lastBug, name, sizeof name);
    return true;
}

}  // namespace engine
