#include "engine/core/SdlLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Opened {
    void* handle = nullptr;
    std::string failure;
};

Opened g_library;
std::once_flag g_tried;
std::atomic<bool> g_open{false};
std::atomic<bool> g_failed{false};

// Opened once, on the first SDL call, and kept to the end of the process: SDL's own
// threads (the sound device's) and the destructors that close SDL's devices at exit
// still need it.
const Opened& library() {
    std::call_once(g_tried, [] {
        // Lazy binding: of SDL's own hundreds of imports only what runs is resolved.
        g_library.handle = ::dlopen(SdlLibrary::fileName(), RTLD_LAZY | RTLD_LOCAL);
        if (g_library.handle) {
            g_open.store(true, std::memory_order_release);
            return;
        }
        const char* why = ::dlerror();
        g_library.failure = why ? why : "unknown error";
        g_failed.store(true, std::memory_order_release);
        logWarning("sdl",
                   "cannot load the SDL library {} ({}): no window, sound or gamepad; install "
                   "the libsdl2-2.0-0 package",
                   SdlLibrary::fileName(), g_library.failure);
    });
    return g_library;
}

}  // namespace

const char* SdlLibrary::fileName() {
    static const char* const name = [] {
        const char* given = std::getenv("CRUSH_DERBY_SDL_LIBRARY");
        return given && given[0] ? given : "libSDL2-2.0.so.0";
    }();
    return name;
}

void* SdlLibrary::function(const char* name) {
    const Opened& opened = library();
    if (!opened.handle) return nullptr;
    ::dlerror();
    void* address = ::dlsym(opened.handle, name);
    if (!address) {
        const char* why = ::dlerror();
        logWarning("sdl", "the SDL library {} has no {} ({}); that call fails", fileName(), name,
                   why ? why : "not found");
    }
    return address;
}

bool SdlLibrary::isOpen() {
    if (g_open.load(std::memory_order_acquire)) return true;
    // A program that links SDL itself (a test that drives SDL directly) has had it since
    // it started; asking the loader does not open it.
    static const bool linked = ::dlopen(fileName(), RTLD_LAZY | RTLD_NOLOAD) != nullptr;
    return linked;
}

const char* SdlLibrary::failure() {
    return g_failed.load(std::memory_order_acquire) ? g_library.failure.c_str() : "";
}

}  // namespace engine
