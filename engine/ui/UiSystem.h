#pragma once
// The retained UI: canvases of rectangles, images, text, buttons and input fields,
// laid out in reference-screen pixels (1080 x 1920, origin bottom left) and drawn
// through a UiDrawList that the renderer consumes without knowing these classes.
//
// In the frame (the UI is added after Input):
//  - beginFrame: lays everything out, then runs the pointer: the topmost raycast
//    target under a press picks the button or input field that handles it; a click
//    (press and release on the same element) raises Button::onClick or focuses an
//    input field; typed text and editing keys go to the focused field. While a press
//    that began on an interactable element is held (and in the frame it ends),
//    Input::pointerOverUi() is true so the game's joystick ignores it.
//  - endFrame: lays out again and rebuilds the draw list, so it shows this frame's state.
//
// The UI owns the sprite atlas and the font atlases (CPU textures). Works the same
// with no window.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

class UiBehaviour;

// Whether a button or input field takes presses now: shown, enabled and interactable.
bool isInteractable(const UiBehaviour* handler);

class Button;
class Canvas;
class Image;
class InputField;
class Text;

class UiSystem : public Subsystem {
public:
    struct Options {
        // Empty: the fonts the system's font configuration gives (FontFinder.h).
        // Otherwise the folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf, no fallbacks.
        std::string fontDirectory;
        // Rebuild the draw list at every frame's end. Headless runs have nothing to draw
        // it with and switch it off; layout and hit testing work the same either way.
        bool drawEachFrame = true;
    };

    // Adds the UI to the engine (after Input) and returns it.
    static UiSystem& install(Engine& engine, Options options);
    static UiSystem& install(Engine& engine) { return install(engine, Options{}); }
    // The current engine's UI, or nullptr.
    static UiSystem* get();

    explicit UiSystem(Options options);
    ~UiSystem() override;

    const char* name() const override { return "ui"; }
    void beginFrame() override;
    void endFrame() override;
    void sceneUnloading() override;

    // What to draw, as of the last endFrame (or rebuildDrawList).
    const UiDrawList& drawList() const { return m_drawList; }
    // Lays out and rebuilds the draw list now (tools, tests, benchmarks).
    void rebuildDrawList();

    // Whether the draw list is built every frame, that is whether anything will draw
    // the atlases (false headless).
    bool drawsEachFrame() const { return m_options.drawEachFrame; }

    // The atlas, holding every picture of the sprite library added so far.
    SpriteAtlas& sprites() {
        m_sprites.takeFromLibrary();
        return m_sprites;
    }
    FontLibrary& fonts() { return m_fonts; }

    // The topmost shown raycast target under a screen point, laid out now; nullptr
    // when the point hits no UI.
    GameObject* raycast(Vec2 screenPoint);

    // ---- focus ---------------------------------------------------------------------
    InputField* focusedField() const;
    // Moves the focus (nullptr: none). The field losing it gets onEndEdit when
    // sendEndEdit is set.
    void setFocus(InputField* field, bool sendEndEdit);

    // ---- keyboard and gamepad focus ring ---------------------------------------------
    // Arrow keys, Tab (Shift+Tab back), the pad's d-pad or left stick move a focus ring
    // between the shown, interactable, navigable buttons and input fields that a press
    // at their centre would reach (so an open modal panel keeps the ring to itself);
    // the "confirm" action's keys (Return, Space or the pad's A unless rebound) press
    // the focused one (a field starts editing); the "back" action's (Escape or the
    // pad's B) press the topmost reachable cancel button. Every such key
    // shows the ring and acts at once, the first one after a mouse move included;
    // only while nothing has the focus does a key just place it (on the biggest
    // element, the screen's main action; Tab on the first in reading order). A click
    // on a navigable element gives it the focus too. The ring is drawn only after a
    // key and goes away at the next pointer move or press. A focused stepper button
    // (Button::stepper) takes Left and Right as steps of its own. Nothing of this runs
    // while a field is edited.
    //
    // Where the focus goes when its element stops being there:
    //  - a panel opens over it: into the panel, and back to it when the panel closes
    //    (by Escape, its close button or the mouse);
    //  - it stops being interactable: it stays (a press does nothing) until a key moves it;
    //  - it is hidden and another element now stands in its place under the same
    //    parent (a price button swapped for a video button): to that one.
    UiBehaviour* keyboardFocus() const { return m_keyFocus.get(); }
    bool focusRingShown() const { return m_ringShown && m_keyFocus; }
    // Whether the ring is on screen now: shown, and its element not covered by a panel
    // opened since (lays the tree out afresh, so it holds headless too).
    bool focusRingDrawn();
    // Pad buttons as key names (the window feeds them through Input::key).
    static constexpr const char* kPadUp = "GamepadUp";
    static constexpr const char* kPadDown = "GamepadDown";
    static constexpr const char* kPadLeft = "GamepadLeft";
    static constexpr const char* kPadRight = "GamepadRight";
    static constexpr const char* kPadA = "GamepadA";
    static constexpr const char* kPadB = "GamepadB";

    // ---- canvases (Canvas registers itself while shown) -----------------------------
    void registerCanvas(Canvas* canvas);
    void unregisterCanvas(Canvas* canvas);

    struct Stats {
        int elements = 0;  // drawn graphics
        int glyphs = 0;
        int vertices = 0;
        int commands = 0;
    };
    const Stats& stats() const { return m_stats; }

private:
    struct Node {
        GameObject* object = nullptr;
        UiFrame frame;    // where it is (hit testing, conversions)
        Mat4 draw{1.0f};  // where it is drawn (pressed buttons shrink)
        Image* image = nullptr;
        Text* text = nullptr;
        Button* button = nullptr;
        InputField* input = nullptr;
    };
    struct Hit {
        GameObject* object = nullptr;    // the raycast target
        UiBehaviour* handler = nullptr;  // its button or input field, if any
    };

    void layoutPass();
    void visit(GameObject& object, const UiFrame& parent, const Mat4* correction);
    Hit hitAt(Vec2 screenPoint) const;
    // Whether a press at the centre of `n` would reach its button or input field (it
    // is interactable and no panel lies over it): what the keys may focus.
    bool reachable(const Node& n) const;
    // Whether a press at the centre of `n` would land on it, interactable or not.
    bool uncovered(const Node& n) const;
    const Node* nodeOf(const UiBehaviour* handler) const;
    // `laidOut`: the nodes are this frame's (see beginFrame); otherwise they may name
    // elements destroyed since the last layout.
    void handlePointer(Input& input, bool laidOut);
    void handleTyping(Input& input);
    // The focus ring (UiSystem_focus.cpp).
    bool navigationKeyWentDown(const Input& input) const;
    void handleNavigation(Input& input);
    std::vector<const Node*> focusCandidates(bool navigableOnly) const;
    void moveFocus(Vec2 direction);
    void tabFocus(bool back);
    void setKeyFocus(const Node* n);
    // Brings the focus up to date with the tree laid out now (see the rules above).
    void resolveFocus();
    void noteClickFocus(UiBehaviour* clicked);
    void drawFocusRing(UiDrawList& list);
    void buildDrawList();  // UiSystem_draw.cpp

    Options m_options;
    SpriteAtlas m_sprites;
    FontLibrary m_fonts;
    UiDrawList m_drawList;
    Stats m_stats;
    std::vector<Canvas*> m_canvases;  // registered while shown, unregistered when hidden
    std::vector<Node> m_nodes;        // draw order, rebuilt by every layout pass
    Handle<UiBehaviour> m_press;      // the element a held press began on
    bool m_pressOnUi = false;
    Handle<InputField> m_focused;
    double m_focusTime = 0.0;
    Handle<UiBehaviour> m_keyFocus;       // the element under the focus ring
    Vec2 m_keyFocusAt{-1.0f};             // its centre when last seen on screen
    Handle<GameObject> m_keyFocusParent;  // its parent then (what a replacement shares)
    // Elements that had the focus when a panel opened over them, latest last.
    std::vector<Handle<UiBehaviour>> m_focusReturn;
    bool m_ringShown = false;
    Vec2 m_ringPointer{-1.0f};  // where the pointer was when the ring appeared
    bool m_stickArmed = true;   // the stick moves the ring once per push
};

}  // namespace engine::ui
