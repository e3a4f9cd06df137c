#include "engine/ui/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <string_view>

#include "engine/core/Log.h"

namespace engine::ui {
namespace {

// The fallback chain, in the order it is searched. The script codes make a face win
// over the UI face for its script even where the UI face has some of its letters
// (DejaVu's Arabic and Hebrew are fine for a word but not for a name in large type).
struct Fallback {
    const char* family;
    std::vector<std::string> scripts;
    bool color = false;
};
const Fallback kFallbacks[] = {
    {"Noto Sans Arabic", {"Arab"}},
    {"Noto Sans Hebrew", {"Hebr"}},
    {"Noto Sans Devanagari", {"Deva"}},
    {"Noto Sans Thai", {"Thai"}},
    {"Noto Sans CJK JP", {"Hani", "Hira", "Kana", "Hang", "Bopo"}},
    {"Noto Sans", {}},
    // Monochrome emoji and symbols (the UI face has the common faces and hearts).
    {"Noto Sans Symbols2", {}},
    {"Noto Sans Symbols", {}},
    {"Noto Emoji", {}},
    // Pictures in colour. Emoji ask for the emoji symbols script ("Zsye"), for which
    // it wins over the outline faces above; for anything else it is the last resort.
    {"Noto Color Emoji", {"Zsye"}, true},
};

// One configuration for the process: loading it scans the font cache.
std::mutex& configMutex() {
    static std::mutex mutex;
    return mutex;
}

FcConfig* config() {
    static FcConfig* loaded = FcInitLoadConfigAndFonts();
    return loaded;
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

Pattern requestFor(const char* family, bool bold) {
    Pattern p(FcPatternCreate());
    if (family) FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(p.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p.get(), FC_SLANT, FC_SLANT_ROMAN);
    return p;
}

bool hasFamily(FcPattern* match, std::string_view family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.data())) == 0)
            return true;
    return false;
}

// The file and face of a match that the glyph rasteriser can draw: outline faces,
// and bitmap-only ones where `bitmapsToo` (the colour emoji face).
FontSource sourceOf(FcPattern* match, bool bitmapsToo = false) {
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return {};
    FcBool outline = FcTrue;
    if (!bitmapsToo && FcPatternGetBool(match, FC_OUTLINE, 0, &outline) == FcResultMatch &&
        !outline) {
        static std::once_flag logged;
        std::call_once(logged, [&] {
            logInfo("ui", "font '{}' has bitmap glyphs only (colour emoji) and is not used",
                    reinterpret_cast<const char*>(file));
        });
        return {};
    }
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    return {reinterpret_cast<const char*>(file), index, {}};
}

// The best installed face for the request, or none; `family` set: only that family.
FontSource match(const char* family, bool bold, bool familyMustMatch, bool bitmapsToo = false) {
    FcConfig* cfg = config();
    if (!cfg) return {};
    Pattern request = requestFor(family, bold);
    FcConfigSubstitute(cfg, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(cfg, request.get(), &result));
    if (!found || result != FcResultMatch) return {};
    if (familyMustMatch && family && !hasFamily(found.get(), family)) return {};
    return sourceOf(found.get(), bitmapsToo);
}

}  // namespace

FontChain findUiFonts(bool bold) {
    std::lock_guard lock(configMutex());
    FontChain chain;
    chain.primary = match("DejaVu Sans", bold, true);
    if (chain.primary.empty()) chain.primary = match("sans-serif", bold, false);
    for (const Fallback& f : kFallbacks)
        chain.fallbacks.push_back({f.family, f.scripts, f.color});
    return chain;
}

FontSource findFallback(const FallbackFamily& family, bool bold) {
    std::lock_guard lock(configMutex());
    FontSource s = match(family.family.c_str(), bold, true, family.color);
    if (!s.empty()) s.scripts = family.scripts;
    return s;
}

FontSource findFontFor(char32_t codepoint, bool bold) {
    std::lock_guard lock(configMutex());
    FcConfig* cfg = config();
    if (!cfg) return {};
    Pattern request = requestFor(nullptr, bold);
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codepoint);
    FcPatternAddCharSet(request.get(), FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
    FcConfigSubstitute(cfg, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(cfg, request.get(), FcFalse, nullptr, &result);
    FontSource out;
    if (sorted) {
        for (int i = 0; i < sorted->nfont && out.empty(); ++i) {
            FcCharSet* has = nullptr;
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
                !FcCharSetHasChar(has, codepoint))
                continue;
            out = sourceOf(sorted->fonts[i]);
        }
        FcFontSetDestroy(sorted);
    }
    return out;
}

}  // namespace engine::ui
