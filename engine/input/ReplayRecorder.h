#pragma once
// Writes a replay file (ReplayFormat.h) while the game runs: it listens to Input
// (InputEvent.h), so what it keeps is exactly what the devices and drivers fed in
// between frames, step by step.
//
// The file is written as it goes: records collect in memory and go to the file (and
// are flushed) every kFlushSteps steps, so a crash loses at most the last second.
// Of a run of pointer moves and stick changes only the last of each is kept: nothing
// sees the ones before it (they only set a position).

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "engine/input/InputEvent.h"
#include "engine/input/ReplayFormat.h"

namespace engine {

class Input;

class ReplayRecorder : public InputListener {
public:
    static constexpr int kFlushSteps = 60;

    // Starts a new file at `path` (its folder made when missing) with the header. An
    // older file of that name is unlinked first, so a hard link kept of it (a bug
    // report) keeps the old recording. ok() is false, with the reason logged, when
    // the file cannot be made.
    ReplayRecorder(std::string path, const ReplayHeader& header);
    // Closes the recording (close()).
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    bool ok() const { return m_file != nullptr; }
    const std::string& path() const { return m_path; }
    long steps() const { return m_steps; }
    // Bytes written so far (flushed or not).
    std::uint64_t bytes() const { return m_written + m_buffer.size(); }

    // Listens to `input` until closed (or destroyed).
    void listenTo(Input& input);

    void heard(const InputEvent& event) override;
    void step() override;
    // Writes what is buffered and flushes the file.
    void flush();
    // Writes the end record, closes the file and stops listening.
    void close();

    // The file of the recorder now running (nullptr: none), as a C string that stays
    // put while it runs: a crash handler may link() it.
    static const char* activePath();

private:
    void writeEvent(const InputEvent& event);
    void writePending();
    void writeSteps();
    void writePoint(std::uint8_t tag, Vec2 at);

    std::string m_path;
    std::FILE* m_file = nullptr;
    Input* m_input = nullptr;
    std::string m_buffer;
    std::uint64_t m_written = 0;
    long m_steps = 0;
    long m_unwrittenSteps = 0;  // steps run since the last record
    long m_stepsSinceFlush = 0;
    // The last pointer move and stick of this step, not written yet.
    bool m_pendingMove = false, m_pendingStick = false;
    InputEvent m_move, m_stick;
    Vec2 m_lastPoint{0.0f};  // in kPointUnit units, what point deltas start from
    std::unordered_map<std::string, std::uint32_t> m_keyNames;
};

// Bug reports. The folder the kept replays go to (the log's folder); set it before
// anything may crash (not safe in a signal handler).
void setBugReportFolder(const std::string& folder);
// Keeps the replay being recorded as "bug-YYYYMMDD-HHMMSS.cdr" (UTC) in the bug-report
// folder, as a hard link of the recording: it holds everything written so far and
// what the run still writes. Returns false when nothing is recording, no folder is
// set or the link fails. It calls only time() and link() and writes only static
// buffers, so a crash handler may call it (the records buffered since the last flush,
// under a second of play, are not in the file yet); outside one, flush the recorder
// first.
bool keepReplayForBugReport();
// The full name of the file the last successful keepReplayForBugReport() made.
const char* lastBugReportReplay();

}  // namespace engine
