/*
 * Turns knob text into typed settings in an SdkKnobValues. setAssignment cuts the text into name
 * and value and passes them to set, which finds the name in a chain of ifs, parses the value and
 * stores it. The overloads without a knobs argument do the same on the current engine's SdkSystem.
 * An empty result means success and a string is the error text, so a caller testing the result as
 * a bool must read true as failure.
 */
#include "engine/sdk/SdkKnobs.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/sdk/SdkSystem.h"

namespace engine {
namespace {

// Accepts 0 to 3600 with nothing left over: "2.5" gives 2.5, while "2.5s" and empty text give
// nullopt.
std::optional<double> parseSeconds(std::string_view text) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    // from_chars also reads "nan" and "inf". A nan compares false with both bounds, so only the
    // isfinite test keeps it out.
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v) || v < 0 || v > 3600)
        return std::nullopt;
    return v;
}

std::optional<int> parseInt(std::string_view text) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

std::optional<FillKnob> parseFill(std::string_view text) {
    if (text == "fill") return FillKnob{};
    // The message is everything after the five characters of the prefix, later colons included; a
    // bare "fail:" is a failure with an empty message.
    if (text.starts_with("fail:")) return FillKnob{false, std::string(text.substr(5))};
    return std::nullopt;
}

std::string bad(std::string_view name, std::string_view value, std::string_view valid) {
    return fmt::format("sdk knob {}: \"{}\" is not one of: {}", name, value, valid);
}

}  // namespace

const std::vector<SdkKnobs::Help>& SdkKnobs::help() {
    // set takes the names in its unknown-knob message from this table, so a knob added there needs
    // a row here to be listed.
    static const std::vector<Help> h = {
        {"rewarded1", "fill | fail:MESSAGE"},
        {"rewarded2", "fill | fail:MESSAGE"},
        {"interstitial", "fill | fail:MESSAGE"},
        {"banner", "fill | fail:MESSAGE"},
        {"latency", "seconds before a load answers (default 0.5)"},
        {"viewer", "watch | close-early | destroy | click"},
        {"validation", "ok | fail | none"},
        {"mediation-video", "yes | no"},
        {"mediation-load-fail", "off | CODE (an integer)"},
        {"mediation-show-fail", "off | CODE:DESCRIPTION"},
        {"social", "up | down"},
        {"social-hide", "never | SECONDS after start"},
    };
    return h;
}

// Reading works without an SdkSystem and gives the defaults, whereas the setters on the current
// engine go through current(), which asserts.
const SdkKnobValues& SdkKnobs::values() {
    static const SdkKnobValues kDefaults;
    const SdkSystem* sdk = SdkSystem::get();
    return sdk ? sdk->knobs() : kDefaults;
}

std::optional<std::string> SdkKnobs::set(std::string_view name, std::string_view value) {
    return set(SdkSystem::current().knobs(), name, value);
}

std::optional<std::string> SdkKnobs::setAssignment(std::string_view assignment) {
    return setAssignment(SdkSystem::current().knobs(), assignment);
}

std::optional<std::string> SdkKnobs::setAssignment(SdkKnobValues& knobs,
                                                   std::string_view assignment) {
    // Cuts at the first equals sign, so a value may hold more of them: "banner=fail:a=b" sets
    // banner to "fail:a=b".
    const auto eq = assignment.find('=');
    if (eq == std::string_view::npos)
        return fmt::format("sdk knob \"{}\" is not NAME=VALUE", assignment);
    return set(knobs, assignment.substr(0, eq), assignment.substr(eq + 1));
}

std::optional<std::string> SdkKnobs::set(SdkKnobValues& k, std::string_view name,
                                         std::string_view value) {
    // Parses into a temporary and replaces the whole slot only on success, so going back to "fill"
    // also clears an earlier failure message.
    auto fill = [&](FillKnob& slot) -> std::optional<std::string> {
        auto f = parseFill(value);
        if (!f) return bad(name, value, "fill, fail:MESSAGE");
        slot = *f;
        return std::nullopt;
    };
    if (name == "rewarded1") return fill(k.rewarded1);
    if (name == "rewarded2") return fill(k.rewarded2);
    if (name == "interstitial") return fill(k.interstitial);
    if (name == "banner") return fill(k.banner);
    if (name == "latency") {
        auto s = parseSeconds(value);
        if (!s) return bad(name, value, "a number of seconds from 0 to 3600");
        k.latency = static_cast<float>(*s);
        return std::nullopt;
    }
    if (name == "viewer") {
        if (value == "watch")
            k.viewer = Viewer::Watch;
        else if (value == "close-early")
            k.viewer = Viewer::CloseEarly;
        else if (value == "destroy")
            k.viewer = Viewer::Destroy;
        else if (value == "click")
            k.viewer = Viewer::Click;
        else
            return bad(name, value, "watch, close-early, destroy, click");
        // Reached only after a valid value. Even "watch", the default, sets the flag, which makes
        // SdkSystem::beforeUpdate run the simulated viewer in a windowed run.
        k.viewerSet = true;
        return std::nullopt;
    }
    if (name == "validation") {
        if (value == "ok")
            k.validation = Validation::Ok;
        else if (value == "fail")
            k.validation = Validation::Fail;
        else if (value == "none")
            k.validation = Validation::None;
        else
            return bad(name, value, "ok, fail, none");
        return std::nullopt;
    }
    if (name == "mediation-video") {
        if (value != "yes" && value != "no") return bad(name, value, "yes, no");
        k.mediationVideo = value == "yes";
        return std::nullopt;
    }
    if (name == "mediation-load-fail") {
        // "off" empties the optional instead of storing a special number, so 0 and negative codes
        // remain usable as failures.
        if (value == "off") {
            k.mediationLoadFail = std::nullopt;
            return std::nullopt;
        }
        auto code = parseInt(value);
        if (!code) return bad(name, value, "off, an integer code");
        k.mediationLoadFail = *code;
        return std::nullopt;
    }
    if (name == "mediation-show-fail") {
        if (value == "off") {
            k.mediationShowFail = std::nullopt;
            return std::nullopt;
        }
        const auto colon = value.find(':');
        // Without a colon, substr takes the whole text, so "7" parses as a code and it is the npos
        // test below that rejects it. With "7:no ad: retry" the code is 7 and the description "no
        // ad: retry".
        auto code = parseInt(value.substr(0, colon));
        if (colon == std::string_view::npos || !code)
            return bad(name, value, "off, CODE:DESCRIPTION");
        k.mediationShowFail = MediationError{*code, std::string(value.substr(colon + 1))};
        return std::nullopt;
    }
    if (name == "social") {
        if (value != "up" && value != "down") return bad(name, value, "up, down");
        k.socialUp = value == "up";
        return std::nullopt;
    }
    if (name == "social-hide") {
        // Distinct from "0", which stores a hide time of zero seconds.
        if (value == "never") {
            k.socialHide = std::nullopt;
            return std::nullopt;
        }
        auto s = parseSeconds(value);
        if (!s) return bad(name, value, "never, a number of seconds");
        k.socialHide = static_cast<float>(*s);
        return std::nullopt;
    }
    std::string names;
    for (const Help& h : help())
        names += (names.empty() ? "" : ", ") + std::string(h.name);
    return fmt::format("unknown sdk knob \"{}\"; the knobs are: {}", name, names);
}

}  // namespace engine
