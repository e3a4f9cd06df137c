#pragma once
// Templates of the match, registered by name: "baozha" (a car explodes), "levelup"
// (the golden burst round a car that levels up) and "leveluptxt" (the "LEVEL UP!"
// popup). Each one cleans up after itself or is removed by whoever made it.

void registerMatchTemplates();
