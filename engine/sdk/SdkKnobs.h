#pragma once
// The knobs of the simulated ad, analytics and social services: how the ad network
// fills, how long a load takes, what the viewer does with a shown ad, and so on.
// They exist so that every path of the game's ad flows can be driven from the
// command line (--sdk NAME=VALUE), a script line (sdk NAME VALUE) or a test.
//
// | name                | values                          | default |
// |---------------------|---------------------------------|---------|
// | rewarded1           | fill, fail:MESSAGE              | fill    |
// | rewarded2           | fill, fail:MESSAGE              | fill    |
// | interstitial        | fill, fail:MESSAGE              | fill    |
// | banner              | fill, fail:MESSAGE              | fill    |
// | latency             | seconds >= 0 before a load answers | 0.5  |
// | viewer              | watch, close-early, destroy, click | watch |
// | validation          | ok, fail, none                  | ok      |
// | mediation-video     | yes, no                         | yes     |
// | mediation-load-fail | off, or an integer code         | off     |
// | mediation-show-fail | off, or CODE:DESCRIPTION        | off     |
// | social              | up, down                        | up      |
// | social-hide         | never, or seconds >= 0          | never   |
//
// Each engine's services have their own knobs (SdkSystem::knobs()), read when they
// act, so a knob set between two loads changes the second one. The static calls
// below reach the current engine's; the command line fills a set of its own before
// there is an engine and hands it to the SdkSystem.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What an ad network placement does when it is asked to load.
struct FillKnob {
    bool fill = true;
    std::string failMessage;  // the network's error message when it does not fill
};

// What the (simulated) person in front of a shown full-screen ad does.
enum class Viewer {
    Watch,       // watches to the end, then closes
    CloseEarly,  // closes before the reward point
    Destroy,     // the video screen goes away without a close
    Click,       // watches, clicks the ad, then closes
};

enum class Validation { Ok, Fail, None };

struct MediationError {
    int code = 0;
    std::string description;
};

struct SdkKnobValues {
    FillKnob rewarded1, rewarded2, interstitial, banner;
    float latency = 0.5f;
    Viewer viewer = Viewer::Watch;
    // Whether `viewer` was set explicitly. In the window the player is the viewer
    // unless a knob says otherwise.
    bool viewerSet = false;
    Validation validation = Validation::Ok;
    bool mediationVideo = true;
    std::optional<int> mediationLoadFail;
    std::optional<MediationError> mediationShowFail;
    bool socialUp = true;
    std::optional<float> socialHide;  // seconds after the social SDK starts
};

class SdkKnobs {
public:
    // The current engine's knobs (the defaults when it has no SdkSystem).
    static const SdkKnobValues& values();
    // Sets one of `knobs`. On an unknown name or a bad value nothing changes and the
    // returned text says what the valid names or values are.
    [[nodiscard]] static std::optional<std::string> set(SdkKnobValues& knobs, std::string_view name,
                                                        std::string_view value);
    // "NAME=VALUE", as the command line gives it.
    [[nodiscard]] static std::optional<std::string> setAssignment(SdkKnobValues& knobs,
                                                                  std::string_view assignment);
    // The same on the current engine's knobs.
    [[nodiscard]] static std::optional<std::string> set(std::string_view name,
                                                        std::string_view value);
    [[nodiscard]] static std::optional<std::string> setAssignment(std::string_view assignment);

    // The knob names, in table order, and a one-line help text for each.
    struct Help {
        const char* name;
        const char* values;
    };
    static const std::vector<Help>& help();
};

}  // namespace engine
