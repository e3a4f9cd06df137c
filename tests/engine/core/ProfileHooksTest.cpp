// The frame profile's hook rows: one timed row for each hook a subsystem overrides,
// named "hook:subsystem", in frame order, each holding only its own subsystem's time;
// a held frame times its heldFrame hooks the same way.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameProfileCsv.h"

using engine::Engine;
using engine::FrameProfile;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Spins for `ms` milliseconds: time a hook spends that only its own row may hold.
void busy(double ms) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
    while (std::chrono::steady_clock::now() < until) {
    }
}

// Starts the frame and steps; slow in its fixed step.
class Stepper : public engine::Subsystem {
public:
    const char* name() const override { return "stepper"; }
    void beginFrame() override {}
    void fixedStep(float) override { busy(3.0); }
};

// Moves things before Update and keeps going behind a held game.
class Mover : public engine::Subsystem {
public:
    const char* name() const override { return "mover"; }
    void beforeUpdate(float) override {}
    void heldFrame(float) override { busy(2.0); }
    void endFrame() override {}
};

// A subclass of Mover that adds a start of frame: it inherits Mover's hooks.
class StartingMover : public Mover {
public:
    const char* name() const override { return "starting"; }
    void beginFrame() override {}
};

// No hooks at all: no rows.
class Idle : public engine::Subsystem {
public:
    const char* name() const override { return "idle"; }
};

std::vector<std::string> rowNames(const FrameProfile& p) {
    std::vector<std::string> out;
    for (const engine::HookTime& h : p.hooks)
        out.push_back(engine::hookRowName(h));
    return out;
}

double ms(const FrameProfile& p, const char* row) {
    const engine::HookTime* h = p.row(row);
    EXPECT_NE(h, nullptr) << row;
    return h ? h->ms : -1.0;
}

TEST(ProfileHooksTest, EachSubsystemHookHasItsOwnNamedRowInFrameOrder) {
    Engine engine;
    engine.addSubsystem(std::make_unique<Stepper>());
    engine.addSubsystem(std::make_unique<Idle>());
    engine.addSubsystem(std::make_unique<Mover>());
    engine.addSubsystem(std::make_unique<StartingMover>());
    const std::vector<std::string> expected = {
        "beginFrame:stepper", "beginFrame:starting",   "fixedStep:stepper",
        "beforeUpdate:mover", "beforeUpdate:starting", "endFrame:mover",
        "endFrame:starting",  "heldFrame:mover",       "heldFrame:starting"};
    EXPECT_EQ(rowNames(engine.profile()), expected) << "the rows are there before a frame";

    engine.runFrame(0.05f);  // two fixed steps
    const FrameProfile& p = engine.profile();
    EXPECT_EQ(rowNames(p), expected);
    EXPECT_EQ(p.fixedSteps, 2);
    // The fixed steps' time is the stepper's, in its own row, and nobody else's.
    EXPECT_GE(ms(p, "fixedStep:stepper"), 6.0);
    EXPECT_LT(ms(p, "beginFrame:stepper"), 3.0);
    EXPECT_LT(ms(p, "beforeUpdate:mover"), 3.0);
    EXPECT_EQ(ms(p, "heldFrame:mover"), 0.0) << "not held: the held rows stay 0";
    EXPECT_EQ(p.row("beginFrame:idle"), nullptr);
    EXPECT_EQ(p.row("fixedStep:mover"), nullptr);
    EXPECT_DOUBLE_EQ(p.subsystemMs("stepper"),
                     ms(p, "beginFrame:stepper") + ms(p, "fixedStep:stepper"));
    EXPECT_EQ(p.subsystemMs("idle"), 0.0);
    // The buckets are the rows' sums by hook.
    EXPECT_NEAR(p.physics, ms(p, "fixedStep:stepper"), 1e-9);
    EXPECT_NEAR(p.navigation, ms(p, "beforeUpdate:mover") + ms(p, "beforeUpdate:starting"), 1e-9);

    // A held frame: only the heldFrame rows take time, each its own subsystem's.
    engine.hold("ad");
    engine.runFrame(kFrame);
    engine.runFrame(kFrame);
    const FrameProfile& held = engine.profile();
    EXPECT_EQ(rowNames(held), expected);
    EXPECT_GE(ms(held, "heldFrame:mover"), 2.0);
    EXPECT_GE(ms(held, "heldFrame:starting"), 2.0);
    EXPECT_EQ(ms(held, "fixedStep:stepper"), 0.0);
    EXPECT_NEAR(held.held, ms(held, "heldFrame:mover") + ms(held, "heldFrame:starting"), 1e-9);
}

TEST(ProfileHooksTest, TheCsvHasAColumnAHookRow) {
    const auto path = std::filesystem::temp_directory_path() / "crush-profile-hooks-test.csv";
    {
        Engine engine;
        engine.addSubsystem(std::make_unique<Stepper>());
        engine.addSubsystem(std::make_unique<Mover>());
        engine::FrameProfileCsv csv(path.string());
        engine.runFrame(0.05f);
        csv.write(1, engine.profile());
    }
    std::ifstream in(path);
    std::string header, row;
    std::getline(in, header);
    std::getline(in, row);
    EXPECT_NE(header.find(",total_ms,"), std::string::npos) << "the phase columns stay";
    EXPECT_TRUE(
        header.ends_with(",beginFrame:stepper_ms,fixedStep:stepper_ms,beforeUpdate:"
                         "mover_ms,endFrame:mover_ms,heldFrame:mover_ms"))
        << header;
    EXPECT_EQ(std::count(row.begin(), row.end(), ','),
              std::count(header.begin(), header.end(), ','));
    std::filesystem::remove(path);
}

}  // namespace
