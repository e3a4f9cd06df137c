#pragma once
// The walkable mesh of the built-in arena, baked when the program is built: the build
// runs crush-navbake, which builds the match scene as a new player's first match does
// and writes the mesh it makes into a generated source. The program hands it to the
// navigation at start-up, so that first match loads it instead of voxelising the city.
//
// The mesh stands for one exact build (the arena's boxes and the mesh settings, by
// their hash): an arena laid out by another seed is built at run time as before.

#include <span>

// The baked bytes, as the data folder's copy of the same build would hold them.
std::span<const unsigned char> bakedArenaMesh();
// Hands the baked mesh to the navigation (Navigation::addBakedMesh). Calling it again
// changes nothing.
void registerBakedArenaMesh();
