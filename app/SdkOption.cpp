/*
 * Hands each NAME=VALUE argument to SdkKnobs as CLI11 parses the command line, so names and values
 * are judged there and not here.
 */
#include "app/SdkOption.h"

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "engine/sdk/SdkKnobs.h"

void addSdkOption(CLI::App& cli, engine::SdkKnobValues& knobs,
                  std::vector<std::string>* assignmentsSeen) {
    std::string footer = "Simulated ad services, --sdk NAME=VALUE (repeatable):";
    for (const engine::SdkKnobs::Help& h : engine::SdkKnobs::help())
        footer += "\n  " + std::string(h.name) + ": " + h.values;
    // The callback runs inside cli.parse, after this function has returned, so knobs and
    // assignmentsSeen must outlive the parse.
    cli.add_option_function<std::vector<std::string>>(
           "--sdk",
           [&knobs, assignmentsSeen](const std::vector<std::string>& assignments) {
               for (const std::string& a : assignments) {
                   // The exception leaves through cli.parse, which main turns into exit status 64;
                   // assignments before the bad one stay set.
                   if (auto error = engine::SdkKnobs::setAssignment(knobs, a))
                       throw CLI::ValidationError("--sdk", *error);
                   if (assignmentsSeen) assignmentsSeen->push_back(a);
               }
           },
           "a knob of the simulated ad services (listed below)")
        ->type_name("NAME=VALUE");
    cli.footer(footer);
}
