/*
 * Stores frame times and present times in two rings that share one write index, and turns them
 * into a rate, quantiles and a table on screen. record() fills both rings at the same slot whether
 * or not the overlay is shown, and the reading methods work out the oldest slot from m_next and
 * m_count. draw() changes none of this state and returns at once while hidden.
 */
#include "engine/render/ProfileOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

void ProfileOverlay::record(const FrameProfile& profile, double presentedAt) {
    m_last = profile;
    m_totals[m_next] = static_cast<float>(profile.total);
    m_presentedAt[m_next] = presentedAt;
    // After slot 239 the index returns to 0, so a full ring overwrites its oldest frame.
    m_next = (m_next + 1) % kHistory;
    m_count = std::min(m_count + 1, kHistory);
}

double ProfileOverlay::framesPerSecond() const {
    if (m_count < 2) return 0.0;
    // kHistory is added before subtracting because the indices are unsigned and would wrap below
    // zero. With m_next = 0 the newest slot is (0 + 240 - 1) % 240 = 239.
    const double newest = m_presentedAt[(m_next + kHistory - 1) % kHistory];
    const double oldest = m_presentedAt[(m_next + kHistory - m_count) % kHistory];
    // N presents enclose N - 1 intervals, so 61 frames over one second give 60. Equal or backward
    // times give 0 instead of a division by zero or a negative rate.
    return newest > oldest ? static_cast<double>(m_count - 1) / (newest - oldest) : 0.0;
}

double ProfileOverlay::frameTimeQuantile(double q) const {
    if (m_count == 0) return 0.0;
    // Filling starts at slot 0, so the first m_count slots are exactly the kept frames, and their
    // time order does not matter here. The copy is needed because nth_element reorders what it is
    // given.
    std::vector<float> sorted(m_totals.begin(),
                              m_totals.begin() + static_cast<std::ptrdiff_t>(m_count));
    if (m_count == kHistory) sorted.assign(m_totals.begin(), m_totals.end());
    // Nearest rank: the smallest time that at least q of the frames do not exceed.
    const auto rank =
        static_cast<std::size_t>(std::max(0.0, q * static_cast<double>(m_count) - 1e-9));
    // With 240 frames, q = 0.5 gives just under 120 and truncates to index 119, the 120th
    // smallest; q = 0.99 gives 237.6 and index 237. Without the small subtraction a whole product
    // would land one rank too high. The clamps keep the index inside the kept frames even for q
    // outside 0 to 1.
    const std::size_t k = std::min(rank, m_count - 1);
    // Only element k has to end up in its sorted place, so a full sort is not needed.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
    return sorted[k];
}

void ProfileOverlay::draw() const {
    if (!m_visible) return;
    // The ring in time order for the graph, oldest first.
    std::array<float, kHistory> graph{};
    double sum = 0.0;
    for (std::size_t i = 0; i < m_count; ++i) {
        // Starts at the oldest kept frame and wraps: with m_next = 5 and a full ring, i = 0 reads
        // slot 5 and i = 239 reads slot 4.
        const std::size_t at = (m_next + kHistory - m_count + i) % kHistory;
        graph[i] = m_totals[at];
        sum += m_totals[at];
    }
    const double mean = m_count ? sum / static_cast<double>(m_count) : 0.0;
    const double p50 = frameTimeQuantile(0.50), p99 = frameTimeQuantile(0.99);

    // The position applies only on first use, so the window can be dragged afterwards;
    // NoSavedSettings keeps that out of the settings file.
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.75f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_NoSavedSettings;
    // Begin() returns false when the window is collapsed or clipped, and End() must be called even
    // then. EndTable() below differs: it is called only when BeginTable() returned true.
    if (!ImGui::Begin("Frame profile (F3)", nullptr, flags)) {
        ImGui::End();
        return;
    }
    // The frame's own work (`mean`) leaves out the waits between frames (a cap, vsync,
    // the window system); the rate is what reached the screen.
    ImGui::Text("%.0f fps   %.2f ms a frame", framesPerSecond(), mean);
    ImGui::Text("p50 %.2f ms   p99 %.2f ms", p50, p99);
    // The graph's ceiling sits above the slowest frame, at least at a 60 fps frame.
    const float top = std::max(16.7f, *std::max_element(graph.begin(), graph.end()) * 1.1f);
    // Passing m_count leaves the unused zeros at the end of the array out of the plot. A slowest
    // frame of 20 ms puts the ceiling at 22 ms.
    ImGui::PlotLines("##frames", graph.data(), static_cast<int>(m_count), 0, "last 240 frames",
                     0.0f, top, ImVec2(230, 60));
    const FrameProfile& p = m_last;
    if (ImGui::BeginTable("phases", 2, ImGuiTableFlags_SizingFixedFit)) {
        auto row = [](const char* name, double ms) {
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::TextUnformatted(name);
            ImGui::TableSetColumnIndex(1);
            ImGui::Text("%7.3f ms", ms);
        };
        // Each hook's total, then one row a subsystem that has it, named by its name().
        auto subsystemRows = [&](FrameHook hook) {
            for (const HookTime& h : p.hooks)
                if (h.hook == hook) row(("  " + hookRowName(h)).c_str(), h.ms);
        };
        auto hookRows = [&](FrameHook hook, const char* label, double ms) {
            row(label, ms);
            subsystemRows(hook);
        };
        if (p.held > 0.0) {
            // An ad card holds the game: only the held-frame hooks ran.
            hookRows(FrameHook::HeldFrame, "held frame (ad card)", p.held);
        } else {
            row("window events", p.poll);
            hookRows(FrameHook::BeginFrame, "beginFrame", p.input);
            row("starts", p.starts);
            // Written out instead of using row() because this label has the step count formatted
            // into it.
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            ImGui::Text("fixed steps (%d)", p.fixedSteps);
            ImGui::TableSetColumnIndex(1);
            ImGui::Text("%7.3f ms", p.fixedUpdate + p.physics);
            row("  FixedUpdate", p.fixedUpdate);
            subsystemRows(FrameHook::FixedStep);
            subsystemRows(FrameHook::AfterFixedSteps);
            hookRows(FrameHook::BeforeUpdate, "beforeUpdate", p.navigation);
            row("update", p.update);
            row("routines", p.routines);
            row("late update", p.lateUpdate);
            row("end of frame", p.endOfFrame);
            hookRows(FrameHook::EndFrame, "endFrame", p.ui);
        }
        row("GUI", p.gui);
        row("render submit", p.renderSubmit);
        row("GPU / present", p.present);
        row("whole frame", p.total);
        ImGui::EndTable();
    }
    ImGui::Text("%d draw calls   %lld triangles", p.drawCalls, static_cast<long long>(p.triangles));
    ImGui::End();
}

}  // namespace engine
