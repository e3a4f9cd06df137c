#pragma once
// Private to engine/render: what the window does for the leak checker of a sanitizer
// build (nothing in any other build).

namespace engine::detail {

// Under the leak checker, every shared library loaded so far stays mapped until the
// process ends. Closing the window unloads the GL driver (and LLVM, which it brought
// in); the check at exit would then find the driver's blocks with nothing left in
// memory pointing at them and no module to name them by, so no suppression could
// match them. Kept mapped, they stay reachable from the driver's own globals, and
// anything the driver does lose is named by its module (tests/lsan.supp). Call it
// before the window's context goes.
void keepLibrariesForLeakCheck();

}  // namespace engine::detail
