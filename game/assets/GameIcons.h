#pragma once
// The game's icons, 128 px each, added to the engine's sprite library by name:
//   icon_coin (gold) icon_skull icon_star icon_lock icon_play icon_gear icon_music
//   icon_vibration icon_trophy icon_arrow (points right) icon_chevron (points up)
//   icon_crown icon_plus icon_close icon_check

// Hands every icon to the sprite library; each is drawn when an atlas first takes it.
void registerGameIcons();
