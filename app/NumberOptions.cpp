/*
 * Adds whole-number and seed options to a CLI11 command line. Each option is taken as text and
 * given to the script's number readers in place of CLI11's own conversion, and a refusal comes
 * back as a CLI11 validation error. The callbacks keep a reference to their target, which must
 * outlive the parsing.
 */
#include "app/NumberOptions.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/ScriptSyntax.h"

namespace {

// Runs one of the script's number readers on an option's text; its refusal becomes
// the command line's usage error, worded the same.
template <typename Read>
auto readOption(Read read) {
    try {
        return read();
    } catch (const script::ScriptError& e) {
        throw CLI::ValidationError(e.message);
    }
}

template <typename T>
CLI::Option* addWhole(CLI::App& cli, const std::string& name, T& target, std::int64_t lo,
                      std::int64_t hi, const std::string& help) {
    return cli
        .add_option_function<std::string>(
            name,
            [&target, name, lo, hi](const std::string& text) {
                // The range is checked before the cast, so `lo` and `hi` must themselves fit T. A
                // refused text leaves the target as it was.
                target = static_cast<T>(
                    readOption([&] { return script::wholeInRange(text, name.c_str(), lo, hi); }));
            },
            help)
        ->type_name(fmt::format("{}..{}", lo, hi));
}

}  // namespace

CLI::Option* addWholeOption(CLI::App& cli, const std::string& name, int& target, std::int64_t lo,
                            std::int64_t hi, const std::string& help) {
    return addWhole(cli, name, target, lo, hi, help);
}

CLI::Option* addWholeOption(CLI::App& cli, const std::string& name, long& target, std::int64_t lo,
                            std::int64_t hi, const std::string& help) {
    return addWhole(cli, name, target, lo, hi, help);
}

CLI::Option* addSeedOption(CLI::App& cli, const std::string& name, std::uint64_t& target,
                           const std::string& help) {
    return cli
        .add_option_function<std::string>(
            name,
            [&target, name](const std::string& text) {
                // Seeds need their own reader: the upper half of the 64-bit range does not fit the
                // std::int64_t bounds that addWhole takes.
                target = readOption([&] { return script::seedNumber(text, name.c_str()); });
            },
            help)
        ->type_name("0..18446744073709551615");
}
