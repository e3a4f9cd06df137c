#pragma once
// The menu scene "levelup": the chosen car turning on a stand, the gold, the driver's
// name and rank at the top, the three upgrade cards and the start button below, and
// the side panels (skins, card draws, achievements, settings) and the loading panel,
// hidden until their buttons open them. Made anew after every match.

// Registers the scene by name.
void registerMenuScene();

struct MenuSettings {
    static constexpr int kRivalSlots = 7;      // one name slot a rival of the match
    static constexpr int kGalleryColumns = 4;  // skin entries a row
};
