/*
 * Reads a compiled gettext catalogue into a map from English text to translation. Loading takes
 * the whole file into memory and hands it to the parser, which works out the byte order from the
 * first word, then walks both string tables in step and copies each usable pair. A load or parse
 * that fails leaves the catalogue empty, so lookups then return null.
 */
#include "engine/core/Catalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Words are assembled lowest byte first, so this value means a little-endian file and the swapped
// one a big-endian file.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;

std::uint32_t swapBytes(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

// The .mo layout: a header of 32-bit words (magic, revision, count, offset of the
// English table, offset of the translations' table), each table `count` pairs of
// (length, offset) pointing at NUL-terminated strings.
class MoReader {
public:
    explicit MoReader(std::string_view bytes) : m_bytes(bytes) {}

    bool word(std::size_t at, std::uint32_t& out) const {
        if (at + 4 > m_bytes.size()) return false;
        std::uint32_t v = 0;
        // Starts from the highest byte, so the result does not depend on the host's own byte
        // order.
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(m_bytes[at + static_cast<std::size_t>(i)]);
        out = m_swapped ? swapBytes(v) : v;
        return true;
    }
    bool string(std::size_t tableAt, std::uint32_t index, std::string_view& out) const {
        std::uint32_t length = 0, offset = 0;
        const std::size_t at = tableAt + std::size_t{index} * 8;
        if (!word(at, length) || !word(at + 4, offset)) return false;
        // Refusing equality leaves room for the terminating NUL: in a 100-byte file, offset 95
        // with length 4 passes, length 5 fails.
        if (std::size_t{offset} + length >= m_bytes.size()) return false;
        out = m_bytes.substr(offset, length);
        return true;
    }
    void setSwapped(bool swapped) { m_swapped = swapped; }

private:
    std::string_view m_bytes;
    bool m_swapped = false;
};

// "context\x04text\0plural" -> "text": the lookup key is the English singular.
std::string_view firstForm(std::string_view s) {
    if (const auto eot = s.find('\x04'); eot != std::string_view::npos) s.remove_prefix(eot + 1);
    if (const auto nul = s.find('\0'); nul != std::string_view::npos) s = s.substr(0, nul);
    return s;
}

// Always returns false, so a caller can report and leave in one statement; a null `error` drops
// the text.
bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

bool Catalogue::load(const std::filesystem::path& file, std::string* error) {
    m_entries.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(error, "cannot open " + file.string());
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!parse(bytes, error)) {
        if (error) *error = file.string() + ": " + *error;
        return false;
    }
    return true;
}

bool Catalogue::parse(std::string_view bytes, std::string* error) {
    m_entries.clear();
    MoReader mo(bytes);
    std::uint32_t magic = 0, count = 0, englishAt = 0, translatedAt = 0;
    if (!mo.word(0, magic) || (magic != kMagic && magic != kMagicSwapped))
        return fail(error, "not a compiled message catalogue");
    // Must follow the magic check, which compares the unswapped word, and precede every later
    // read.
    mo.setSwapped(magic == kMagicSwapped);
    if (!mo.word(8, count) || !mo.word(12, englishAt) || !mo.word(16, translatedAt))
        return fail(error, "the catalogue's header is cut short");
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view english, translated;
        if (!mo.string(englishAt, i, english) || !mo.string(translatedAt, i, translated)) {
            m_entries.clear();
            return fail(error, "entry " + std::to_string(i) + " lies outside the file");
        }
        english = firstForm(english);
        translated = firstForm(translated);
        // An untranslated entry is left out, so find() gives null for it, not an empty string.
        if (english.empty() || translated.empty()) continue;
        // Copies are needed because the views point into `bytes`, which load() frees on return.
        m_entries.emplace(std::string(english), std::string(translated));
    }
    return true;
}

const std::string* Catalogue::find(std::string_view english) const {
    // The returned pointer refers into the map, so the next load() or parse() invalidates it.
    const auto it = m_entries.find(std::string(english));
    return it == m_entries.end() ? nullptr : &it->second;
}

}  // namespace engine
