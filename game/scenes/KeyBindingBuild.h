#pragma once
// The key-binding page's template, "keybindings": a full-screen modal card with a row a
// keyboard action ("key_steer_up"...: its name on the left, its key on the right), a hint line, and
// the RESET KEYS and BACK buttons. KeyBindingPage (game/menus) runs it; openKeyBindingPage puts one
// over a canvas.

void registerKeyBindingTemplate();
