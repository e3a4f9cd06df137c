#pragma once
// Templates of the destructible buildings: "hp" (the health bar over a rammed
// building, with its fill "value") and "buildeff" (the dust and debris of a collapse).

void registerBuildingTemplates();
