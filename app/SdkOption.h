#pragma once
// The --sdk NAME=VALUE option (repeatable): the knobs of the simulated ad, analytics
// and social services (engine/sdk/SdkKnobs.h), applied as the command line is read.
// An unknown name or value is a usage error that names the valid ones.

namespace CLI {
class App;
}

void addSdkOption(CLI::App& cli);
