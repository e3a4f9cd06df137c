#pragma once
// Writes the frame profile as CSV, one row a frame (the window and headless runs
// alike), for benchmarks and for looking at a bad stretch of frames afterwards.

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class FrameProfileCsv {
public:
    // The column names of the header row, comma separated.
    static const char* header();

    // Opens `path` and writes the header; ok() is false when the file cannot be made.
    explicit FrameProfileCsv(const std::string& path);
    ~FrameProfileCsv();
    FrameProfileCsv(const FrameProfileCsv&) = delete;
    FrameProfileCsv& operator=(const FrameProfileCsv&) = delete;

    bool ok() const { return m_file != nullptr; }
    // One row: the frame's number and its profile.
    void write(std::uint64_t frame, const FrameProfile& profile);

private:
    std::FILE* m_file = nullptr;
};

}  // namespace engine
