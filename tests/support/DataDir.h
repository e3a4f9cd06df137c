#pragma once
// A save folder of the test's own, so no test ever reads or writes a player's real
// one: named after the process and the running test (parallel ctest runs never share
// a folder), emptied, and set as the data folder: the current engine's, or with none
// running the process's, which the engines made after it take.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Storage.h"

namespace testsupport {

// `prefix` says whose folder it is ("crush-menus"); returns the folder.
inline std::filesystem::path freshDataDir(std::string_view prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised tests carry slashes
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    engine::Storage::setDataDir(dir);
    return dir;
}

}  // namespace testsupport
