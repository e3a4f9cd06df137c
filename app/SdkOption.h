#pragma once
// The --sdk NAME=VALUE option (repeatable): the knobs of the simulated ad, analytics
// and social services (engine/sdk/SdkKnobs.h), set in `knobs` as the command line is
// read; the engine's SdkSystem starts with them. An unknown name or value is a usage
// error that names the valid ones.

#include <string>
#include <vector>

namespace CLI {
class App;
}
namespace engine {
struct SdkKnobValues;
}

// Each assignment's text also goes to `assignmentsSeen` when given (a replay's header
// keeps them).
void addSdkOption(CLI::App& cli, engine::SdkKnobValues& knobs,
                  std::vector<std::string>* assignmentsSeen = nullptr);
