// write-icon: a build step. Draws the game's icon at one size and writes it as PNG.
//
//   write-icon SIZE FILE.png
//
// Exit status 0 when the file is written, 1 when it cannot be, 2 on a bad command line.

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/assets/DesktopIcon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write-icon SIZE FILE.png\n");
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[1], &end, 10);
    if (*end != '\0' || size < 16 || size > 1024) {
        std::fprintf(stderr, "write-icon: SIZE must be a whole number from 16 to 1024, not '%s'\n",
                     argv[1]);
        return 2;
    }
    const DesktopIcon icon = drawDesktopIcon(static_cast<int>(size));
    if (!stbi_write_png(argv[2], icon.size, icon.size, 4, icon.rgba.data(), icon.size * 4)) {
        std::fprintf(stderr, "write-icon: cannot write '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}
