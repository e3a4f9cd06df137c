// The table of script commands: the runner dispatches from it, --help prints it, and
// README.md's table of script commands must say what it says, row for row.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptCommands.h"

namespace {

// The rows of the table under README.md's "## Scripts" heading.
std::vector<std::string> readmeRows() {
    std::ifstream in(CRUSH_README);
    std::vector<std::string> rows;
    bool inSection = false, inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) inSection = line == "## Scripts";
        if (!inSection) continue;
        if (line == "| command | meaning |") {
            inTable = true;
        } else if (inTable && line.starts_with("|---")) {
            continue;
        } else if (inTable && line.starts_with("|")) {
            rows.push_back(line);
        } else if (inTable) {
            break;
        }
    }
    return rows;
}

// A command as a README row: each form of its usage as code, '|' escaped.
std::string rowOf(const script::Command& c) {
    std::string forms;
    std::string_view usage = c.usage;
    for (;;) {
        const auto comma = usage.find(", ");
        std::string form(usage.substr(0, comma));
        for (std::size_t at = form.find('|'); at != std::string::npos; at = form.find('|', at + 2))
            form.replace(at, 1, "\\|");
        forms += (forms.empty() ? "`" : ", `") + form + "`";
        if (comma == std::string_view::npos) break;
        usage.remove_prefix(comma + 2);
    }
    return "| " + forms + " | " + std::string(c.help) + " |";
}

}  // namespace

TEST(ScriptCommandsTest, TheReadmeTableListsEveryCommandWithItsHelp) {
    std::vector<std::string> expected;
    for (const script::Command& c : script::commands())
        expected.push_back(rowOf(c));
    const std::vector<std::string> rows = readmeRows();
    ASSERT_FALSE(rows.empty()) << "no table of script commands in " << CRUSH_README;
    EXPECT_EQ(rows, expected);
}

TEST(ScriptCommandsTest, EveryCommandIsFoundByItsNameAndHelpedByItsUsage) {
    std::set<std::string_view> names;
    const std::string help = script::commandHelp();
    for (const script::Command& c : script::commands()) {
        EXPECT_TRUE(names.insert(c.name).second) << "two commands called " << c.name;
        EXPECT_EQ(script::findCommand(c.name), &c);
        // Every form of the usage starts with the command's own name.
        std::string_view usage = c.usage;
        for (auto at = usage.find(", ");; at = usage.find(", ")) {
            EXPECT_TRUE(usage.starts_with(std::string(c.name) + ' ') || usage == c.name) << c.usage;
            if (at == std::string_view::npos) break;
            usage.remove_prefix(at + 2);
        }
        EXPECT_NE(help.find("  " + std::string(c.usage) + "\n"), std::string::npos) << c.name;
        EXPECT_FALSE(c.help.empty()) << c.name;
    }
    EXPECT_EQ(script::findCommand("jump"), nullptr);
    EXPECT_EQ(script::findCommand(""), nullptr);
    // The help fits a terminal of 80 columns.
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
}
