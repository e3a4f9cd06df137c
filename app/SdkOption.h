#pragma once
// The --sdk NAME=VALUE option (repeatable): the knobs of the simulated ad, analytics
// and social services (engine/sdk/SdkKnobs.h), set in `knobs` as the command line is
// read; the engine's SdkSystem starts with them. An unknown name or value is a usage
// error that names the valid ones.

namespace CLI {
class App;
}
namespace engine {
struct SdkKnobValues;
}

void addSdkOption(CLI::App& cli, engine::SdkKnobValues& knobs);
