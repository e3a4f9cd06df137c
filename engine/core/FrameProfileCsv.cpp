#include "engine/core/FrameProfileCsv.h"

#include "engine/core/Log.h"

namespace engine {

const char* FrameProfileCsv::header() {
    return "frame,total_ms,input_ms,starts_ms,fixed_steps,fixed_update_ms,physics_ms,navigation_ms,"
           "update_ms,routines_ms,late_update_ms,end_of_frame_ms,ui_ms,held_ms,gui_ms,render_"
           "submit_ms,"
           "present_ms,"
           "draw_calls,triangles";
}

FrameProfileCsv::FrameProfileCsv(const std::string& path) : m_file(std::fopen(path.c_str(), "w")) {
    if (!m_file) {
        logError("profile", "cannot write the frame profile to '{}'", path);
        return;
    }
    std::fprintf(m_file, "%s\n", header());
}

FrameProfileCsv::~FrameProfileCsv() {
    if (m_file) std::fclose(m_file);
}

void FrameProfileCsv::write(std::uint64_t frame, const FrameProfile& p) {
    if (!m_file) return;
    std::fprintf(m_file,
                 "%llu,%.4f,%.4f,%.4f,%d,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%."
                 "4f,%d,%lld\n",
                 static_cast<unsigned long long>(frame), p.total, p.input, p.starts, p.fixedSteps,
                 p.fixedUpdate, p.physics, p.navigation, p.update, p.routines, p.lateUpdate,
                 p.endOfFrame, p.ui, p.held, p.gui, p.renderSubmit, p.present, p.drawCalls,
                 static_cast<long long>(p.triangles));
}

}  // namespace engine
