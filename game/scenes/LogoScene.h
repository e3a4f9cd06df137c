#pragma once
// The splash scene "logo", the game's first: the title over the city's colours for 3
// seconds, then the menu. It holds the GameManager that loads the save.

void registerLogoScene();
