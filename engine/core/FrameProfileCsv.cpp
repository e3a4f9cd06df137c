/*
 * Appends frame timings to a text file, one comma-separated line a call. The first write also puts
 * out the header and fixes the number of hook columns for the rest of the run. The names in
 * header() and the values printed in write() pair up only by position, so a column added to one
 * needs its counterpart at the same place in the other.
 */
#include "engine/core/FrameProfileCsv.h"

#include "engine/core/Log.h"

namespace engine {

std::string FrameProfileCsv::header(const FrameProfile& profile) {
    std::string out =
        "frame,total_ms,input_ms,starts_ms,fixed_steps,fixed_update_ms,physics_ms,navigation_ms,"
        "update_ms,routines_ms,late_update_ms,end_of_frame_ms,ui_ms,held_ms,gui_ms,render_submit_"
        "ms,present_ms,draw_calls,triangles,poll_ms";
    for (const HookTime& row : profile.hooks) {
        out += ',';
        out += hookRowName(row);
        out += "_ms";
    }
    return out;
}

// Mode "w" empties an existing file. After a failed open m_file stays null, and both write() and
// the destructor then do nothing.
FrameProfileCsv::FrameProfileCsv(const std::string& path) : m_file(std::fopen(path.c_str(), "w")) {
    if (!m_file) logError("profile", "cannot write the frame profile to '{}'", path);
}

FrameProfileCsv::~FrameProfileCsv() {
    if (m_file) std::fclose(m_file);
}

void FrameProfileCsv::write(std::uint64_t frame, const FrameProfile& p) {
    if (!m_file) return;
    if (!m_headerWritten) {
        std::fprintf(m_file, "%s\n", header(p).c_str());
        // Frozen here so rows keep the header's width: with 5 columns fixed, a later frame with 3
        // hooks gets two 0.0000 fields, and one with 7 loses its last two.
        m_hookColumns = p.hooks.size();
        m_headerWritten = true;
    }
    std::fprintf(m_file,
                 "%llu,%.4f,%.4f,%.4f,%d,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%."
                 "4f,%d,%lld,%.4f",
                 static_cast<unsigned long long>(frame), p.total, p.input, p.starts, p.fixedSteps,
                 p.fixedUpdate, p.physics, p.navigation, p.update, p.routines, p.lateUpdate,
                 p.endOfFrame, p.ui, p.held, p.gui, p.renderSubmit, p.present, p.drawCalls,
                 static_cast<long long>(p.triangles), p.poll);
    // A subsystem added after the first row has no column: the columns stay the header's.
    for (std::size_t i = 0; i < m_hookColumns; ++i)
        std::fprintf(m_file, ",%.4f", i < p.hooks.size() ? p.hooks[i].ms : 0.0);
    std::fputc('\n', m_file);
}

}  // namespace engine
