#include "engine/ui/TextShaper.h"

#include <fribidi.h>

#include <string_view>

#include "engine/ui/Emoji.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

bool isRealScript(hb_script_t s) {
    return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN;
}

// Characters that belong to the one before them: marks, joiners, variation selectors,
// emoji modifiers and tags. They stay in its run and its face so they shape onto it.
bool attachesToPrevious(hb_unicode_funcs_t* u, char32_t cp) {
    switch (hb_unicode_general_category(u, cp)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            break;
    }
    return cp == 0x200C || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           (cp >= 0xE0100 && cp <= 0xE01EF) || emoji::isModifier(cp) || emoji::isTag(cp);
}

// Whether the character at `i` starts an emoji drawn as a picture: emoji by default
// (unless U+FE0E asks for the text symbol), or asked for by U+FE0F or a skin tone.
bool wantsPicture(const std::vector<char32_t>& cps, std::size_t i) {
    const char32_t next = i + 1 < cps.size() ? cps[i + 1] : 0;
    if (next == emoji::kTextStyle) return false;
    return emoji::presentsAsEmoji(cps[i]) || next == emoji::kEmojiStyle || emoji::isModifier(next);
}

// Common and inherited characters (spaces, digits, punctuation, marks) take the
// script around them: the one before, or at the start the first one after.
std::vector<hb_script_t> resolveScripts(hb_unicode_funcs_t* u, const std::vector<char32_t>& cps) {
    std::vector<hb_script_t> scripts(cps.size());
    hb_script_t last = HB_SCRIPT_INVALID;
    std::size_t pending = 0;  // characters at the start still waiting for a script
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const hb_script_t s = hb_unicode_script(u, cps[i]);
        if (isRealScript(s)) {
            if (last == HB_SCRIPT_INVALID)
                for (std::size_t k = 0; k < pending; ++k)
                    scripts[k] = s;
            last = s;
        } else if (last == HB_SCRIPT_INVALID) {
            ++pending;
        }
        scripts[i] = last == HB_SCRIPT_INVALID ? HB_SCRIPT_COMMON : last;
    }
    return scripts;
}

void shapeParagraph(Font& font, ShapedText& out, std::size_t first, std::size_t count,
                    hb_buffer_t* buffer) {
    hb_unicode_funcs_t* u = hb_unicode_funcs_get_default();
    std::vector<char32_t> cps(count);
    for (std::size_t i = 0; i < count; ++i)
        cps[i] = out.chars[first + i].cp;

    // Embedding levels; the paragraph's direction comes from its first strong letter.
    const auto n = static_cast<FriBidiStrIndex>(count);
    std::vector<FriBidiChar> bidiChars(cps.begin(), cps.end());
    std::vector<FriBidiCharType> types(count);
    std::vector<FriBidiBracketType> brackets(count);
    std::vector<FriBidiLevel> levels(count);
    fribidi_get_bidi_types(bidiChars.data(), n, types.data());
    fribidi_get_bracket_types(bidiChars.data(), n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                             levels.data()))
        std::fill(levels.begin(), levels.end(), FriBidiLevel(0));

    const std::vector<hb_script_t> scripts = resolveScripts(u, cps);
    const std::string_view emojiCode = emoji::kScriptCode;
    const auto emojiScript = static_cast<std::uint32_t>(
        hb_script_from_string(emojiCode.data(), static_cast<int>(emojiCode.size())));
    std::vector<int> faces(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t cp = cps[i];
        const int previous = i > 0 ? faces[i - 1] : -1;
        const FontFace* before =
            previous >= 0 ? &font.face(static_cast<std::size_t>(previous)) : nullptr;
        // Marks and joiners shape onto the character before them, and an emoji after a
        // joiner stays in its sequence's face so the sequence becomes one picture. An
        // emoji is a picture where a colour face has it. Spaces, digits and punctuation
        // stay in the face before them, unless that is the colour face (which has them
        // as pictures too).
        int f = -1;
        const int pictureFace = wantsPicture(cps, i) ? font.faceFor(cp, emojiScript) : -1;
        if (before &&
            (attachesToPrevious(u, cp) ||
             (before->color && cps[i - 1] == emoji::kJoiner && before->glyphFor(cp) != 0)))
            f = previous;
        else if (pictureFace >= 0 && font.face(static_cast<std::size_t>(pictureFace)).color)
            f = pictureFace;
        else if (before && !before->color && !isRealScript(hb_unicode_script(u, cp)) &&
                 before->glyphFor(cp) != 0)
            f = previous;
        else
            f = font.faceFor(cp, scripts[i]);
        // No face has it: the hollow box, in the run it is in.
        if (f < 0) f = previous >= 0 ? previous : 0;
        faces[i] = f;
        out.chars[first + i].level = levels[i];
        out.chars[first + i].clusterStart = false;
    }

    for (std::size_t begin = 0; begin < count;) {
        std::size_t end = begin + 1;
        while (end < count && levels[end] == levels[begin] && scripts[end] == scripts[begin] &&
               faces[end] == faces[begin])
            ++end;
        const FontFace& face = font.face(static_cast<std::size_t>(faces[begin]));
        // The whole paragraph goes in as context, so letters join across run edges.
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_codepoints(buffer, reinterpret_cast<const hb_codepoint_t*>(cps.data()),
                                 static_cast<int>(count), static_cast<unsigned>(begin),
                                 static_cast<int>(end - begin));
        hb_buffer_set_direction(buffer, levels[begin] % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, scripts[begin]);
        hb_shape(face.hb, buffer, nullptr, 0);

        unsigned glyphCount = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &glyphCount);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &glyphCount);
        ShapedRun run;
        run.begin = static_cast<std::uint32_t>(first + begin);
        run.end = static_cast<std::uint32_t>(first + end);
        run.level = levels[begin];
        run.script = scripts[begin];
        run.glyphs.reserve(glyphCount);
        for (unsigned g = 0; g < glyphCount; ++g) {
            ShapedGlyph sg;
            sg.id = info[g].codepoint;
            sg.face = static_cast<std::uint16_t>(faces[begin]);
            sg.cluster = static_cast<std::uint32_t>(first + info[g].cluster);
            sg.advance = static_cast<float>(pos[g].x_advance) * face.unitScale;
            sg.dx = static_cast<float>(pos[g].x_offset) * face.unitScale;
            sg.dy = static_cast<float>(pos[g].y_offset) * face.unitScale;
            ShapedChar& c = out.chars[sg.cluster];
            c.advance += sg.advance;
            c.clusterStart = true;
            run.glyphs.push_back(sg);
        }
        out.runs.push_back(std::move(run));
        begin = end;
    }
}

}  // namespace

void shapeText(Font& font, std::string_view text, ShapedText& out) {
    out.chars.clear();
    out.runs.clear();
    out.chars.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<std::uint32_t>(i);
        char32_t cp = utf8::next(text, i);
        if (cp == '\t') cp = ' ';
        if (cp == '\r') continue;
        out.chars.push_back({cp, byte, 0.0f, true, 0});
    }
    if (!font.valid()) return;
    hb_buffer_t* buffer = hb_buffer_create();
    for (std::size_t begin = 0; begin < out.chars.size();) {
        std::size_t end = begin;
        while (end < out.chars.size() && out.chars[end].cp != '\n')
            ++end;
        if (end > begin) shapeParagraph(font, out, begin, end - begin, buffer);
        begin = end + 1;
    }
    hb_buffer_destroy(buffer);
}

}  // namespace engine::ui
