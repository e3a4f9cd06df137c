#pragma once
// The tags, object names and canvas paths that the scene builders give and the
// behaviours look up. Both sides spell them through these constants, so a name
// cannot drift apart between the scene that makes an object and the code that finds
// it. The names themselves are the game's own (see CONTRIBUTING.md): keep their spelling.

namespace tags {
inline constexpr const char* kPlayer = "Player";  // the player's car
inline constexpr const char* kCar = "car";        // every rival car
inline constexpr const char* kZombie = "zombie";
inline constexpr const char* kBuilding = "build";  // a destructible building
inline constexpr const char* kGround = "plane";    // the arena's ground slabs
}  // namespace tags

namespace names {
// The scenes, by the names the scene registry, the scripts and --scene know them by.
inline constexpr const char* kSplashScene = "logo";    // the first scene: the title
inline constexpr const char* kMenuScene = "levelup";   // the main menu and the garage
inline constexpr const char* kMatchScene = "SA_Demo";  // the arena
inline constexpr const char* kPlayerCar = "player";
inline constexpr const char* kPlayerModels = "Carlist";  // the skins under the player's car
inline constexpr const char* kRivals = "Enemyarr";       // parent of the rival cars
inline constexpr const char* kRival = "Enemy";           // each rival car
inline constexpr const char* kRivalModels = "carlist";   // the skins under a rival car
inline constexpr const char* kZombieSpawner = "game";    // CreateZombie and its pool
inline constexpr const char* kCameraRig = "Main Cameraobj";
inline constexpr const char* kCamera = "Main Camera";     // under the rig
inline constexpr const char* kCanvas = "Canvas";          // the match HUD
inline constexpr const char* kSoulCanvas = "soulcanvas";  // the souls of run-over zombies
// Layers and panels under the canvas (paths:: has their full paths).
inline constexpr const char* kPopups = "txt";
inline constexpr const char* kHpList = "hplist";
inline constexpr const char* kWarnings = "warningpar";
inline constexpr const char* kGameOver = "gameover";
inline constexpr const char* kRebornView = "rebornview";
}  // namespace names

namespace paths {
inline constexpr const char* kCamera = "Main Cameraobj/Main Camera";
inline constexpr const char* kPopups = "Canvas/txt";           // popups over the action
inline constexpr const char* kHpList = "Canvas/hplist";        // building health bars
inline constexpr const char* kWarnings = "Canvas/warningpar";  // danger arrows
inline constexpr const char* kGameOver = "Canvas/gameover";
inline constexpr const char* kRebornView = "Canvas/rebornview";
}  // namespace paths
