#include "engine/ui/FontFace.h"

#include <hb-ot.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <unordered_map>

namespace engine::ui {
namespace {

std::shared_ptr<const std::vector<unsigned char>> readFontFile(const std::string& path) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const std::vector<unsigned char>>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    // One read of the whole file: a font is megabytes, too many to take a byte at a time.
    const std::streamsize size = in.tellg();
    if (size < 0) return nullptr;
    auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes->data()), size)) return nullptr;
    cache[path] = bytes;
    return bytes;
}

}  // namespace

FontFace::~FontFace() {
    if (hb) hb_font_destroy(hb);
}

std::unique_ptr<FontFace> FontFace::load(const FontSource& source, std::string& error) {
    auto bytes = readFontFile(source.path);
    if (!bytes || bytes->empty()) {
        error = "is missing";
        return nullptr;
    }
    auto face = std::make_unique<FontFace>();
    face->source = source;
    face->bytes = bytes;
    const int offset = stbtt_GetFontOffsetForIndex(bytes->data(), source.index);
    if (offset < 0 || !stbtt_InitFont(&face->info, bytes->data(), offset)) {
        error = "could not be read (no outline glyphs)";
        return nullptr;
    }
    // HarfBuzz reads the same bytes, which outlive the face (the file cache holds them).
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes->data()),
                                     static_cast<unsigned>(bytes->size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(source.index));
    hb_blob_destroy(blob);
    face->unitsPerEm = static_cast<int>(std::max(1u, hb_face_get_upem(hbFace)));
    face->hb = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    hb_font_set_scale(face->hb, face->unitsPerEm, face->unitsPerEm);
    for (const std::string& s : source.scripts)
        face->scripts.push_back(hb_script_from_string(s.c_str(), static_cast<int>(s.size())));
    return face;
}

hb_codepoint_t FontFace::glyphFor(char32_t codepoint) const {
    hb_codepoint_t id = 0;
    return hb_font_get_nominal_glyph(hb, codepoint, &id) ? id : 0;
}

bool FontFace::prefers(hb_script_t script) const {
    return std::find(scripts.begin(), scripts.end(), script) != scripts.end();
}

}  // namespace engine::ui
