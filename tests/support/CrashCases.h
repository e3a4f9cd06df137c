#pragma once
// The crashes a test can cause on purpose (engine::crashForTest, --crash-for-test)
// and the signal each must end the process with.

#include <signal.h>

namespace testsupport {

struct CrashCase {
    const char* how;
    int signal;
};
inline constexpr CrashCase kCrashCases[] = {{"segv", SIGSEGV}, {"abort", SIGABRT}, {"fpe", SIGFPE}};

}  // namespace testsupport
