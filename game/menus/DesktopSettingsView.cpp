/*
 * Connects the settings page's controls to the engine's live DesktopSettings. Start attaches the
 * listeners; sliders go through setVolume, toggles through flip and lists through the step
 * methods, each of which writes the setting and then calls changed. That notifies the engine and
 * runs refresh, which redraws every control from the settings rather than from the control that
 * was used. Update handles slider dragging and compares the settings' revision with m_shown to
 * catch changes made outside the page.
 */
#include "game/menus/DesktopSettingsView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Language.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"
#include "game/Palette.h"

namespace {
constexpr engine::Vec4 kOn{0.22f, 0.78f, 0.36f, 1.0f};
constexpr engine::Vec4 kOff{0.3f, 0.33f, 0.48f, 1.0f};

// Returns the live object, so a write through it lands at once; callers still owe a call to
// changed afterwards.
engine::DesktopSettings& settings() {
    return engine::Engine::current().settings();
}

// The entry `by` steps from `value` round `list`; a value not in the list (a cap given
// on the command line) steps to the first entry.
template <typename T, std::size_t N, typename V>
T stepThrough(const std::array<T, N>& list, const V& value, int by) {
    const auto at = std::find(list.begin(), list.end(), value);
    if (at == list.end()) return list.front();
    const auto i = static_cast<int>(at - list.begin());
    const int n = static_cast<int>(N);
    // The remainder of a negative number is negative in C++, so n is added before the second
    // remainder. In a list of four, stepping -1 from index 0 gives -1, then 3, the last entry.
    return list[static_cast<std::size_t>(((i + by) % n + n) % n)];
}
}  // namespace

void DesktopSettingsView::Start() {
    for (int i = 0; i < kSliderCount; ++i)
        if (auto* b = sliders[i].track.get())
            b->onStep.add(
                [this, i](int by) {
                    // The slider index is captured by value, as the loop variable is gone when the
                    // step arrives. A step beyond either end is clamped in setVolume.
                    const auto id = static_cast<SliderId>(i);
                    setVolume(id, volumeOf(id) + by * kVolumeStep);
                },
                this);
    for (int i = 0; i < kToggleCount; ++i)
        if (auto* b = toggles[i].button.get())
            b->onClick.add([this, i] { flip(static_cast<ToggleId>(i)); }, this);
    // A choice goes on round its list on a press, either way on Left / Right.
    auto stepper = [this](const Choice& c, void (DesktopSettingsView::*step)(int)) {
        if (auto* b = c.button.get()) {
            b->onClick.add([this, step] { (this->*step)(1); }, this);
            b->onStep.add([this, step](int by) { (this->*step)(by); }, this);
        }
    };
    stepper(fpscap, &DesktopSettingsView::stepFpsCap);
    stepper(msaa, &DesktopSettingsView::stepMsaa);
    stepper(language, &DesktopSettingsView::stepLanguage);
    stepper(palette, &DesktopSettingsView::stepPalette);
    stepper(textSize, &DesktopSettingsView::stepTextSize);
    // TEXT and MORE show their pages, each page's BACK hides it.
    auto shows = [this](engine::ui::Button* b,
                        engine::Handle<engine::GameObject> DesktopSettingsView::*page, bool show) {
        // The page is captured as a member pointer and looked up at the press, so a page destroyed
        // in the meantime is simply skipped.
        if (b)
            b->onClick.add(
                [this, page, show] {
                    if (engine::GameObject* p = (this->*page).get()) p->setActive(show);
                },
                this);
    };
    shows(text.get(), &DesktopSettingsView::textPage, true);
    shows(textBack.get(), &DesktopSettingsView::textPage, false);
    shows(more.get(), &DesktopSettingsView::morePage, true);
    shows(moreBack.get(), &DesktopSettingsView::morePage, false);
    if (auto* b = reset.get()) b->onClick.add([this] { resetfunc(); }, this);
    if (auto* b = back.get()) b->onClick.add([this] { backfunc(); }, this);
    if (auto* b = keys.get())
        b->onClick.add(
            [this] {
                // Needs both a canvas and a handler in openKeys; without either the press does
                // nothing.
                if (engine::GameObject* canvas = keysCanvas.get(); canvas && openKeys)
                    openKeys(*canvas);
            },
            this);
    refresh();
}

void DesktopSettingsView::OnEnable() {
    // Sets a value no ordinary revision is expected to have, so the next Update redraws the page
    // even if nothing changed while it was hidden.
    m_shown = ~std::uint64_t{0};
}

void DesktopSettingsView::OnDisable() {
    // The pages opened over this one go with it.
    for (engine::GameObject* page : {textPage.get(), morePage.get()})
        if (page) page->setActive(false);
}

// Mirrors Start: sliders listen to onStep only, toggles to onClick only, and the choices to both,
// so each needs its own removal. A control given a new listener in Start needs its counterpart
// here.
void DesktopSettingsView::OnDestroy() {
    for (const Slider& s : sliders)
        if (auto* b = s.track.get()) b->onStep.remove(this);
    for (const Choice& c : toggles)
        if (auto* b = c.button.get()) b->onClick.remove(this);
    for (const Choice* c : {&fpscap, &msaa, &language, &palette, &textSize})
        if (auto* b = c->button.get()) {
            b->onClick.remove(this);
            b->onStep.remove(this);
        }
    for (auto* b : {reset.get(), back.get(), keys.get(), text.get(), textBack.get(), more.get(),
                    moreBack.get()})
        if (b) b->onClick.remove(this);
}

void DesktopSettingsView::Update() {
    // A slider held by the pointer follows it along its track.
    const engine::Input* input = engine::Input::get();
    for (int i = 0; i < kSliderCount && input; ++i) {
        engine::ui::Button* b = sliders[i].track.get();
        if (!b || !b->isPressed()) continue;
        auto* rect = b->getComponent<engine::ui::RectTransform>();
        if (!rect) continue;
        // Yields nothing when the pointer cannot be mapped into the track's rectangle; the volume
        // then stays as it is.
        const auto at =
            engine::ui::screenPointToLocalPointInRectangle(*rect, input->pointerPosition());
        if (!at) continue;
        const engine::ui::UiRect& area = rect->rect();
        // Distance from the track's left edge as a fraction of its width: with the edge at -150
        // and a width of 300, a pointer at local x 75 gives 0.75, so 75 %. The width is taken as
        // at least 1 to avoid dividing by zero, and a pointer dragged past an end stays at 0 or
        // 100 %.
        const float k = engine::clamp01((at->local.x - area.min.x) / std::max(1.0f, area.size().x));
        // Runs on every frame of a drag, but setVolume ignores an unchanged percentage, so holding
        // still does not notify the engine again.
        setVolume(static_cast<SliderId>(i), static_cast<int>(std::lround(k * 100.0f)));
    }
    // Changes made elsewhere (F11 for fullscreen) show too.
    if (settings().revision != m_shown) refresh();
}

// Gives a reference into the live settings, used both for reading and for writing. Ids other than
// music and effects fall to the master volume, so a new slider needs its own case.
int& DesktopSettingsView::volumeOf(SliderId slider) {
    engine::DesktopSettings& s = settings();
    switch (slider) {
        case kMusic:
            return s.musicVolume;
        case kEffects:
            return s.effectsVolume;
        default:
            return s.masterVolume;
    }
}

// Works like volumeOf, with fullscreen as the fallback for ids that have no case.
bool& DesktopSettingsView::flagOf(ToggleId toggle) {
    engine::DesktopSettings& s = settings();
    switch (toggle) {
        case kVsync:
            return s.vsync;
        case kPauseAway:
            return s.pauseOnFocusLoss;
        case kReducedMotion:
            return s.reducedMotion;
        default:
            return s.fullscreen;
    }
}

// The engine is told first, so refresh stores the revision as it stands after the notification.
void DesktopSettingsView::changed() {
    engine::Engine::current().settingsChanged();
    refresh();
}

// The value is clamped before the comparison: at 100 %, a further step up is clamped back to 100
// and returns without calling changed.
void DesktopSettingsView::setVolume(SliderId slider, int percent) {
    int& volume = volumeOf(slider);
    const int v = std::clamp(percent, 0, 100);
    if (v == volume) return;
    volume = v;
    changed();
}

void DesktopSettingsView::flip(ToggleId toggle) {
    bool& flag = flagOf(toggle);
    flag = !flag;
    changed();
}

// Like the other step methods, takes +1 from a press and the signed step from Left or Right, and
// wraps at both ends of its list.
void DesktopSettingsView::stepFpsCap(int by) {
    settings().fpsCap = stepThrough(kFpsCaps, settings().fpsCap, by);
    changed();
}

void DesktopSettingsView::stepMsaa(int by) {
    settings().msaa = stepThrough(kMsaaChoices, settings().msaa, by);
    changed();
}

void DesktopSettingsView::stepLanguage(int by) {
    // Converted to a string of its own because the setting stores text, not an entry of the list.
    settings().language = std::string(stepThrough(kLanguages, settings().language, by));
    changed();
}

void DesktopSettingsView::stepPalette(int by) {
    settings().palette = std::string(stepThrough(kPalettes, settings().palette, by));
    changed();
}

void DesktopSettingsView::stepTextSize(int by) {
    settings().uiScale = stepThrough(kTextSizes, settings().uiScale, by);
    changed();
}

// Copies from a default-constructed DesktopSettings, so the defaults are kept in one place.
// Language, palette and text size are left as the player set them. The engine is notified once,
// after the last assignment, rather than for each value.
void DesktopSettingsView::resetfunc() {
    engine::DesktopSettings& s = settings();
    const engine::DesktopSettings defaults;
    s.masterVolume = defaults.masterVolume;
    s.musicVolume = defaults.musicVolume;
    s.effectsVolume = defaults.effectsVolume;
    s.fullscreen = defaults.fullscreen;
    s.vsync = defaults.vsync;
    s.pauseOnFocusLoss = defaults.pauseOnFocusLoss;
    s.reducedMotion = defaults.reducedMotion;
    s.fpsCap = defaults.fpsCap;
    s.msaa = defaults.msaa;
    changed();
}

void DesktopSettingsView::backfunc() {
    // Deactivating the page also triggers OnDisable, which closes the text and more pages.
    gameObject().setActive(false);
}

// Negative and zero caps are special values with words of their own; a positive cap is shown as
// its number, 60 as "60".
std::string DesktopSettingsView::fpsCapText(int cap) {
    if (cap < 0) return engine::tr("DISPLAY");
    if (cap == 0) return engine::tr("NONE");
    return std::to_string(cap);
}

// Follows the same scheme: negative is automatic, zero is off, and 4 reads "4X".
std::string DesktopSettingsView::msaaText(int samples) {
    if (samples < 0) return engine::tr("AUTO");
    if (samples == 0) return engine::tr("OFF");
    return std::to_string(samples) + "X";
}

// The language names bypass tr, so each reads the same whatever language is active. Any other
// value shows as automatic.
std::string DesktopSettingsView::languageText(std::string_view language) {
    if (language == "en") return "ENGLISH";
    if (language == "es") return "ESPAÑOL";
    if (language == "de") return "DEUTSCH";
    return engine::tr("AUTO");
}

// Any value but "blue-orange" reads as the red and green palette.
std::string DesktopSettingsView::paletteText(std::string_view palette) {
    return palette == "blue-orange" ? engine::tr("BLUE / ORANGE") : engine::tr("RED / GREEN");
}

// Only reads the settings, so it can be called from Start, Update and changed without causing
// another change. Each widget is optional and skipped when its handle is empty.
void DesktopSettingsView::refresh() {
    const engine::DesktopSettings& s = settings();
    m_shown = s.revision;
    for (int i = 0; i < kSliderCount; ++i) {
        const int v = volumeOf(static_cast<SliderId>(i));
        // The fill is scaled horizontally between 0 and 1, so 35 % becomes 0.35.
        if (engine::GameObject* fill = sliders[i].fill.get())
            fill->transform().setLocalScale({static_cast<float>(v) / 100.0f, 1.0f, 1.0f});
        if (engine::ui::Text* t = sliders[i].value.get()) t->text = std::to_string(v) + "%";
    }
    for (int i = 0; i < kToggleCount; ++i) {
        const bool on = flagOf(static_cast<ToggleId>(i));
        if (engine::ui::Text* t = toggles[i].value.get())
            t->text = on ? engine::tr("ON") : engine::tr("OFF");
        if (engine::ui::Button* b = toggles[i].button.get())
            if (engine::ui::Graphic* g = b->targetGraphic.get()) g->color = on ? kOn : kOff;
    }
    if (engine::ui::Text* t = fpscap.value.get()) t->text = fpsCapText(s.fpsCap);
    if (engine::ui::Text* t = msaa.value.get()) t->text = msaaText(s.msaa);
    if (engine::ui::Text* t = language.value.get()) t->text = languageText(s.language);
    if (engine::ui::Text* t = palette.value.get()) t->text = paletteText(s.palette);
    if (engine::ui::Text* t = textSize.value.get()) t->text = std::to_string(s.uiScale) + "%";
}

// The sliders, toggles and choices are not listed here, so they are not filled through these
// fields. They have to be set before Start, which attaches listeners only to the handles it finds.
void DesktopSettingsView::reflect(engine::Fields& f) {
    f.add("reset", reset).add("back", back).add("keys", keys).add("keyscanvas", keysCanvas);
    f.add("text", text).add("textback", textBack).add("textpage", textPage);
    f.add("more", more).add("moreback", moreBack).add("morepage", morePage);
}
