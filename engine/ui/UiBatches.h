#pragma once
// Fewer draw commands for the same picture. Each command costs a renderer a draw call
// and a change of texture (a software renderer also a state change in every screen tile
// it touches), and a UI's elements alternate between the sprite, font and plain-colour
// textures in node order. A command may be drawn earlier, in the last earlier command of
// its texture, when nothing it would jump over overlaps it: blending order only matters
// where pixels overlap, so the picture stays exactly the same.

#include "engine/ui/UiDrawList.h"

namespace engine::ui {

// Reorders `list`'s indices and commands so that each texture run is one command where
// the rule above allows; vertices are untouched, and each command's triangles keep
// their own order. Overlap is judged by the commands' bounding boxes (conservative).
void batchDrawList(UiDrawList& list);

}  // namespace engine::ui
