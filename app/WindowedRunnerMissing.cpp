// Used when the renderer is not part of the build: say so instead of pretending.

#include <iostream>

#include "app/WindowedRunner.h"

int runWindowed(engine::Engine&, const AppOptions&) {
    std::cerr << "crush-derby: this build has no window; run it with --headless\n";
    return 2;
}
