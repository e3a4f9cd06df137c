#pragma once
// The desktop settings page (DesktopSettingsView) as a modal panel, shared by the menu
// (opened from its SETTINGS panel) and the match (opened from the pause panel).

#include <functional>

#include "engine/core/Scenes.h"
#include "engine/ui/Button.h"

// Opens the key-binding page over a canvas (the page goes when the player leaves it).
// While one is set, the desktop page has a KEYS button that opens it; without one it
// has none.
using KeysPageOpener = std::function<void(engine::GameObject& canvas)>;
void setKeysPageOpener(KeysPageOpener open);

// The page on `canvas`, hidden; `opener` (may be null) shows it. Add it after the
// panel that holds the opener, so that it covers that panel.
engine::GameObject* addDesktopSettings(engine::SceneBuilder& b, engine::GameObject* canvas,
                                       engine::ui::Button* opener);
