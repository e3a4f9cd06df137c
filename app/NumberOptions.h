#pragma once
// Number options of the command line, read as the script runner reads its numbers
// (app/ScriptSyntax.h): a value that is not a whole number, or one outside the
// option's range, is a usage error whose message names the range. Nothing is
// wrapped, rounded or held at a limit: "--seed -1" is refused, not played as
// 18446744073709551615.

#include <cstdint>
#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

// A whole number from `lo` to `hi` (digits, or an exact form such as "1e3").
CLI::Option* addWholeOption(CLI::App& cli, const std::string& name, int& target, std::int64_t lo,
                            std::int64_t hi, const std::string& help);
CLI::Option* addWholeOption(CLI::App& cli, const std::string& name, long& target, std::int64_t lo,
                            std::int64_t hi, const std::string& help);
// A random seed: any whole number from 0 to 2^64 - 1, in digits.
CLI::Option* addSeedOption(CLI::App& cli, const std::string& name, std::uint64_t& target,
                           const std::string& help);
