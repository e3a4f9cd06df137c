#pragma once
// A car's level as a label shows it ("LV3", "LV.3"): the labels ask for it every
// frame, so the text is formatted again only when the level or the interface language
// (a settings change) is new.

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Language.h"

class LevelCaption {
public:
    // `pattern` is an interface text with one `{}` for the level, marked with trMark.
    explicit LevelCaption(const char* pattern) : m_pattern(pattern) {}

    const std::string& text(int level) {
        const std::uint64_t revision = engine::Engine::current().settings().revision;
        if (m_level != level || revision != m_revision) {
            m_text = fmt::format(fmt::runtime(engine::tr(m_pattern)), level);
            m_level = level;
            m_revision = revision;
        }
        return m_text;
    }

private:
    const char* m_pattern;
    std::optional<int> m_level;  // the level m_text shows; none before the first call
    std::uint64_t m_revision = 0;
    std::string m_text;
};
