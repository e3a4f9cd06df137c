#pragma once
// The mean milliseconds a frame of each profile row ("fixedStep:physics"), over the
// frames a benchmark ran, for its counters or its printout.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

class HookMeans {
public:
    void add(const engine::FrameProfile& profile) {
        if (m_sums.size() < profile.hooks.size()) m_sums.resize(profile.hooks.size());
        for (std::size_t i = 0; i < profile.hooks.size(); ++i) {
            if (m_sums[i].first.empty()) m_sums[i].first = engine::hookRowName(profile.hooks[i]);
            m_sums[i].second += profile.hooks[i].ms;
        }
        ++m_frames;
    }
    // Each row's name and its mean a frame, in the profile's order.
    std::vector<std::pair<std::string, double>> means() const {
        std::vector<std::pair<std::string, double>> out = m_sums;
        for (auto& [name, ms] : out)
            ms /= static_cast<double>(m_frames > 0 ? m_frames : 1);
        return out;
    }

private:
    std::vector<std::pair<std::string, double>> m_sums;
    long m_frames = 0;
};
