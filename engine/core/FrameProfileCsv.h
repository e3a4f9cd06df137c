#pragma once
// Writes the frame profile as CSV, one row a frame (the window and headless runs
// alike), for benchmarks and for looking at a bad stretch of frames afterwards. The
// phase columns come first, then one column a subsystem hook ("fixedStep:physics_ms"),
// the engine's rows in frame order.

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class FrameProfileCsv {
public:
    // The column names of the header row for a run with these hook rows, comma separated.
    static std::string header(const FrameProfile& profile);

    // Opens `path`; ok() is false when the file cannot be made. The header goes out
    // with the first row, when the engine's subsystems (the hook columns) are known.
    explicit FrameProfileCsv(const std::string& path);
    ~FrameProfileCsv();
    FrameProfileCsv(const FrameProfileCsv&) = delete;
    FrameProfileCsv& operator=(const FrameProfileCsv&) = delete;

    bool ok() const { return m_file != nullptr; }
    // One row: the frame's number and its profile.
    void write(std::uint64_t frame, const FrameProfile& profile);

private:
    std::FILE* m_file = nullptr;
    std::size_t m_hookColumns = 0;
    bool m_headerWritten = false;
};

}  // namespace engine
