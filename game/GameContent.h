#pragma once
// Registers the game's scenes, templates and script hooks with the engine. The app
// and the game tests call it once at start-up.

void registerGameContent();
