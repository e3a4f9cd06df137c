#pragma once
// Registers the game's content with the engine: its sounds, its icons, its scenes and
// templates, and its script hooks. The app and the game tests call it at start-up;
// calling it again changes nothing.

void registerGameContent();
