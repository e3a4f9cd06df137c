#include "engine/render/LeakCheck.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CRUSH_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CRUSH_LEAK_CHECKED 1
#endif
#endif

namespace engine::detail {

void keepLibrariesForLeakCheck() {
#ifdef CRUSH_LEAK_CHECKED
    // The names first: dlopen must not be called while the loader's list is walked.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    // A second reference to each library that is already loaded (NOLOAD), marked never
    // to be unloaded; the handles are never closed, on purpose.
    for (const std::string& name : names)
        (void)dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace engine::detail
