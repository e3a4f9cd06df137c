#pragma once
// One language's interface texts: a compiled message catalogue (a gettext .mo file,
// as msgfmt writes it) read into memory, looked up by the English text.
//
// The file is read by us rather than through the C library's gettext, so a
// translation works whatever locales the system has installed (a plain machine often
// has only C.UTF-8). Entries with a context or plural forms keep their first form;
// the header entry (the empty text) is not kept.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Catalogue {
public:
    // Replaces the entries with those of `file`. On failure (missing, damaged, not a
    // catalogue) the catalogue is left empty, `error` says why, and false comes back.
    [[nodiscard]] bool load(const std::filesystem::path& file, std::string* error = nullptr);
    // Reads the bytes of a .mo file; the same rules as load().
    [[nodiscard]] bool parse(std::string_view bytes, std::string* error = nullptr);

    // The translation of `english`, or nullptr when the catalogue has none (or an
    // empty one). The pointer lives as long as the catalogue is not loaded again.
    const std::string* find(std::string_view english) const;

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // Every entry, English to translation (for checks over a whole catalogue).
    const std::unordered_map<std::string, std::string>& entries() const { return m_entries; }

private:
    std::unordered_map<std::string, std::string> m_entries;
};

}  // namespace engine
