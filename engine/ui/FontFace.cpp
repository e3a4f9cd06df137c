/*
 * Maps font files into memory and gives each face two views of the same bytes: an stb_truetype
 * record for outlines and a HarfBuzz font for shaping and character lookup. Loading runs from path
 * to shared mapping to HarfBuzz face, whose tables decide whether outlines are required. Both
 * views point into the mapping, so it must outlive them.
 */
#include "engine/ui/FontFace.h"

#include <fcntl.h>
#include <hb-ot.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace engine::ui {
namespace {

std::shared_ptr<const MappedFontFile> mapFontFile(const std::string& path) {
    static std::mutex mutex;
    // Weak entries let a file be unmapped with its last face; an expired entry is replaced when
    // that path is next loaded.
    static std::unordered_map<std::string, std::weak_ptr<const MappedFontFile>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(path); it != cache.end())
        if (auto mapped = it->second.lock()) return mapped;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* at = MAP_FAILED;
    // mmap rejects a zero length, so an empty file leaves MAP_FAILED in place.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        at = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED) return nullptr;
    auto mapped = std::make_shared<MappedFontFile>();
    mapped->data = static_cast<const unsigned char*>(at);
    mapped->size = static_cast<std::size_t>(st.st_size);
    cache[path] = mapped;
    return mapped;
}

}  // namespace

MappedFontFile::~MappedFontFile() {
    if (data) ::munmap(const_cast<unsigned char*>(data), size);
}

FontFace::~FontFace() {
    // Runs before the members are destroyed, so the mapping is still there.
    if (hb) hb_font_destroy(hb);
}

std::unique_ptr<FontFace> FontFace::load(const FontSource& source, std::string& error) {
    auto bytes = mapFontFile(source.path);
    if (!bytes) {
        error = "is missing";
        return nullptr;
    }
    auto face = std::make_unique<FontFace>();
    face->source = source;
    face->bytes = bytes;
    // HarfBuzz reads the same mapping, which the face holds for as long as it lives.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes->data),
                                     static_cast<unsigned>(bytes->size), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(source.index));
    // The HarfBuzz face holds its own reference to the blob.
    hb_blob_destroy(blob);
    // A face with PNG glyphs is drawn from them (in colour), outlines or not.
    face->color = hb_ot_color_has_png(hbFace);
    const int offset = stbtt_GetFontOffsetForIndex(bytes->data, source.index);
    // A negative offset means the file has no face at that index. Colour faces skip this test,
    // leaving info unset.
    if (!face->color && (offset < 0 || !stbtt_InitFont(&face->info, bytes->data, offset))) {
        hb_face_destroy(hbFace);
        error = "could not be read (no outline glyphs)";
        return nullptr;
    }
    face->unitsPerEm = static_cast<int>(std::max(1u, hb_face_get_upem(hbFace)));
    face->hb = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    // At 2048 units per em, half an em measures 1024.
    hb_font_set_scale(face->hb, face->unitsPerEm, face->unitsPerEm);
    for (const std::string& s : source.scripts)
        face->scripts.push_back(hb_script_from_string(s.c_str(), static_cast<int>(s.size())));
    // unitScale is still 0 here, as it depends on the chain's first face.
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
