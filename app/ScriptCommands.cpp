/*
 * Turns the arguments of each script command into an Action, a closure that a Session runs. A
 * command works in two halves: the builder checks the words it can judge from the text alone and
 * copies what it needs, then the closure looks up objects in the live scene, feeds input and steps
 * frames. Both halves refuse a line through fail(). One table ties the names, usage and help to
 * the builders, and serves both the lookup by name and the printed help.
 */
#include "app/ScriptCommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <ostream>

#include "app/ScriptSyntax.h"
#include "app/ScriptTargets.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"
#include "engine/sdk/SdkKnobs.h"

namespace script {

namespace {

// Called from inside the actions, so a missing input device fails a line when it runs, not when it
// is built.
engine::Input& needInput() {
    engine::Input* input = engine::Input::get();
    if (!input) fail("this run has no input device");
    return *input;
}

// A point in reference-screen pixels. Off-screen points are allowed (a drag may leave
// the screen), within reason.
engine::Vec2 parsePoint(std::string_view& args) {
    constexpr double kFar = 100000;
    // Each nextWord call takes its word off the front of `args`, so the order of these two calls
    // is what makes the first word X.
    const std::string_view xs = nextWord(args), ys = nextWord(args);
    if (xs.empty() || ys.empty()) fail("a point needs two numbers: X Y");
    const double x = realInRange(xs, "X", -kFar, kFar);
    const double y = realInRange(ys, "Y", -kFar, kFar);
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

// The text of `type` and `text`: the rest of the line, or a "quoted" JSON string,
// which keeps spaces and escapes.
std::string typedText(std::string_view rest) {
    // A quoted `"a b"` parses as a JSON string and gives its contents. A text such as 42 or true
    // is no JSON string and is typed exactly as written.
    const Json j = parseLiteral(rest);
    return j.is_string() ? j.get<std::string>() : std::string(rest);
}

// The operator word of `expect` and `until`.
std::string_view nextOperator(std::string_view& args) {
    const std::string_view op = nextWord(args);
    if (!isOperator(op)) fail(fmt::format("unknown operator {}", engine::quoteInput(op)));
    return op;
}

// The result of stepFrames is dropped because nothing follows the step that would have to be
// skipped.
Action advance(std::int64_t frames) {
    return [frames](Session& s) { s.stepFrames(frames); };
}

// ---- the commands, in the order of their help ------------------------------------

Action scene(std::string_view args) {
    if (args.empty()) fail("scene needs a name");
    return [name = std::string(args)](Session& s) {
        // The name is looked up when the line runs, so an unknown scene does not stop the line
        // from being built.
        if (!engine::SceneRegistry::findScene(name))
            fail(fmt::format("no scene named {}", engine::quoteInput(name)));
        engine::loadSceneHeard(s.engine(), name);
    };
}

Action frames(std::string_view args) {
    return advance(wholeInRange(nextWord(args), "frames", 0, kMaxFrames));
}

Action seconds(std::string_view args) {
    // The highest value, 35791394 s, is 2147483640 frames at 60 a second, just inside the
    // 2147483647 that `frames` accepts.
    return advance(framesOfSeconds(realInRange(nextWord(args), "seconds", 0, kMaxSeconds)));
}

// Waits by comparing, stepping one frame and comparing again. The target word, operator and limit
// are checked while building; the target and the value are resolved in the loop.
Action until(std::string_view args) {
    std::string targetText = nextTargetWord(args);
    // Copied, because the view points into the caller's text and the closure is run after this
    // function has returned.
    const std::string op(nextOperator(args));
    double maxSeconds = 30.0;
    // The last ` max ` splits the line: with `"a max b" max 5` the value is `"a max b"` and the
    // wait 5 s. A value that contains ` max ` therefore needs a limit of its own after it. The 5
    // added below is the length of ` max `.
    const auto maxAt = args.rfind(" max ");
    std::string_view valueText = args;
    if (maxAt != std::string_view::npos) {
        maxSeconds = realInRange(trim(args.substr(maxAt + 5)), "max", 0, kMaxSeconds);
        valueText = args.substr(0, maxAt);
    }
    return [targetText = std::move(targetText), op, valueText = std::string(valueText),
            maxSeconds](Session& s) {
        const std::int64_t limit = framesOfSeconds(maxSeconds);
        // A target whose PATH names nothing yet (a scene still loading) does not hold
        // yet: it is looked up again every frame until it names something. Once found,
        // it is held by weak handles, so its object being destroyed fails the line.
        std::optional<Target> target;
        // The comparison comes before the step, so a condition that already holds costs no frame,
        // and `max 0` compares once without stepping. With `max 5` there are up to 300 steps and
        // 301 comparisons, the last one after the final step.
        for (std::int64_t i = 0;; ++i) {
            std::optional<std::string> missing;
            Json seen;
            Json wanted;
            bool holds = false;
            // The value is resolved anew each round as well, and a MissingPath from either side
            // counts as not holding yet. Other errors pass through and fail the line at once.
            try {
                if (!target) target = resolveTarget(targetText);
                seen = target->get();
                wanted = resolveValue(valueText);
                holds = compare(seen, op, wanted);
            } catch (const MissingPath& e) {
                missing = e.message;
            }
            if (holds) break;
            if (i >= limit) {
                // Reported apart from a failed comparison, since `seen` or `wanted` may hold
                // nothing when a path was missing.
                if (missing) fail(fmt::format("until failed after {} s: {}", maxSeconds, *missing));
                fail(fmt::format("until failed after {} s: {} is {}, wanted {} {}", maxSeconds,
                                 targetText, dumpJson(seen), op, dumpJson(wanted)));
            }
            // A step that returns false ends the wait without failing the line.
            if (!s.stepFrames(1)) return;
        }
    };
}

Action seed(std::string_view args) {
    // The number is read while building, so a bad seed is refused before the action runs.
    return [value = seedNumber(nextWord(args))](Session& s) { s.engine().setSeed(value); };
}

Action clock(std::string_view args) {
    const std::string_view text = nextWord(args);
    const auto date = engine::Clock::parse(text);
    if (!date)
        fail(fmt::format("clock needs a date YYYY-MM-DD that exists, got {}",
                         engine::quoteInput(text)));
    // The clock is set for the whole process, not for this session's engine, which is why the
    // session goes unused.
    return [date = *date](Session&) { engine::Clock::setToday(date); };
}

Action click(std::string_view args) {
    return [path = nextTargetWord(args)](Session& s) {
        engine::GameObject& o = requirePath(path);
        if (!s.ui().screenCenter) fail("this run has no UI to click");
        // The centre is taken once, before the press, and used for the release too: the element
        // may move or be destroyed in the frame between, so `o` is not touched after that step.
        const auto centre = s.ui().screenCenter(o);
        if (!centre) fail(fmt::format("{} is hidden or off screen", path));
        needInput().pointerDown(*centre);
        // One frame sees the button down and the next sees it released; with no frame between,
        // both events would fall into the same one.
        s.stepFrames(1);
        needInput().pointerUp(*centre);
        s.stepFrames(1);
    };
}

Action pointer(std::string_view args) {
    const std::string_view what = nextWord(args);
    if (what == "down") {
        // The point is parsed in the capture, so a bad X or Y is refused while the action is
        // built.
        return [at = parsePoint(args)](Session&) { needInput().pointerDown(at); };
    } else if (what == "move") {
        return [at = parsePoint(args)](Session&) { needInput().pointerMove(at); };
    } else if (what == "up") {
        return [](Session&) { needInput().pointerUp(); };
    }
    // Reached for any other word and for none; fail() does not return, so no Action is needed
    // here.
    fail("pointer needs down X Y, move X Y or up");
}

Action key(std::string_view args) {
    const std::string_view name = nextWord(args);
    const std::string_view state = nextWord(args);
    // The key stays down until a later line sends its `up`; `press` does both.
    if (name.empty() || (state != "down" && state != "up")) fail("key needs NAME down|up");
    return [name = std::string(name), down = state == "down"](Session&) {
        needInput().key(name, down);
    };
}

// A key pressed and let go, as a finger on the keyboard: down for one frame, up for
// the next.
Action press(std::string_view args) {
    const std::string_view name = nextWord(args);
    // Left-over words are refused, so `press Left down`, a mix-up with `key`, fails instead of
    // pressing the key.
    if (name.empty() || !trim(args).empty()) fail("press needs one key NAME");
    return [name = std::string(name)](Session& s) {
        needInput().key(name, true);
        if (!s.stepFrames(1)) return;
        needInput().key(name, false);
        s.stepFrames(1);
    };
}

// What the keyboard types, into whatever field is being edited (none: lost).
Action text(std::string_view args) {
    std::string typed = typedText(args);
    // A bare `text` and a quoted empty string both end up here.
    if (typed.empty()) fail("text needs the TEXT typed");
    return [typed = std::move(typed)](Session& s) {
        needInput().feedText(typed);
        s.stepFrames(1);
    };
}

Action type(std::string_view args) {
    std::string path = nextTargetWord(args);
    return [path = std::move(path), rest = std::string(args)](Session& s) {
        engine::GameObject& o = requirePath(path);
        if (!s.ui().typeInto) fail("this run has no UI to type into");
        // The text is read when the line runs and may be empty, which `text` would refuse: `type
        // PATH` alone passes an empty string to the field.
        const std::string typed = typedText(rest);
        if (!s.ui().typeInto(o, typed)) fail(fmt::format("{} is not an input field", path));
        s.stepFrames(1);
    };
}

Action set(std::string_view args) {
    std::string targetText = nextTargetWord(args);
    return [targetText = std::move(targetText), valueText = std::string(args)](Session&) {
        // The target and value are resolved as the line runs, so they see the scene as the lines
        // before it left it.
        const Target target = resolveTarget(targetText);
        const Json value = resolveValue(valueText);
        // An empty setter marks a target that can be read but not written. A setter that returns
        // false has refused this value, and the hint, when there is one, is added to the message.
        if (!target.set) fail(fmt::format("{} cannot be set", targetText));
        if (!target.set(value)) {
            const std::string hint = fitHint(target.type, value);
            fail(fmt::format("{} does not take {}{}{}", targetText, dumpJson(value),
                             hint.empty() ? "" : ": ", hint));
        }
    };
}

Action get(std::string_view args) {
    return [targetText = nextTargetWord(args)](Session& s) {
        const std::string value = dumpJson(resolveTarget(targetText).get());
        s.out() << printable(targetText) << " = " << value << "\n";
    };
}

// Compares once and steps no frame; `until` is the form that waits.
Action expect(std::string_view args) {
    std::string targetText = nextTargetWord(args);
    const std::string op(nextOperator(args));
    return [targetText = std::move(targetText), op, valueText = std::string(args)](Session&) {
        const Json seen = resolveTarget(targetText).get();
        const Json wanted = resolveValue(valueText);
        if (!compare(seen, op, wanted))
            fail(fmt::format("expect failed: {} is {}, wanted {} {}", targetText, dumpJson(seen),
                             op, dumpJson(wanted)));
    };
}

Action dump(std::string_view args) {
    // Without a PATH the output is an array with one entry a root object; with one it is that
    // single object, not wrapped in an array.
    if (args.empty()) {
        return [](Session& s) {
            Json all = Json::array();
            for (const auto& root : engine::world().roots())
                all.push_back(dumpObject(*root));
            s.out() << dumpJson(all) << "\n";
        };
    }
    return [path = nextTargetWord(args)](Session& s) {
        s.out() << dumpJson(dumpObject(requirePath(path))) << "\n";
    };
}

Action log(std::string_view) {
    return [](Session& s) {
        for (const std::string& line : engine::Log::takeCaptured())
            s.out() << printable(line) << "\n";
    };
}

Action screenshot(std::string_view args) {
    if (args.empty()) fail("screenshot needs a file name");
    // The whole rest of the line is the file name, so it may contain spaces.
    return [file = std::string(args)](Session& s) {
        if (!s.screenshot(file)) fail(fmt::format("could not write the screenshot {}", file));
    };
}

// A knob of the simulated ad services: the value may hold spaces.
Action sdk(std::string_view args) {
    const std::string_view name = nextWord(args);
    return [name = std::string(name), value = std::string(trim(args))](Session&) {
        // The knob's name and value are checked here, as the line runs, and the error's own text
        // becomes the failure.
        if (auto error = engine::SdkKnobs::set(name, value)) fail(*error);
    };
}

// The order here is the order of the printed help, and the first word of an entry is the name that
// findCommand matches exactly. The table lives as long as the program, so the span and pointers
// handed out below stay valid.
const std::array kCommands{
    Command{"scene", "scene NAME",
            "load a scene; returns once its objects are created and shown, before their first "
            "frame, so `set` lines that follow act as scene settings",
            scene},
    Command{"frames", "frames N", "advance N frames (a whole number, 0 to 2147483647)", frames},
    Command{"seconds", "seconds S", "advance S seconds of 1/60 s frames (0 to 35791394)", seconds},
    Command{"until", "until TARGET OP VALUE [max S]",
            "advance frames until the comparison holds; fail after S seconds (default 30, at "
            "most 35791394). A PATH that names nothing yet (a scene still loading) does not "
            "hold yet, so a script can wait across scene switches: `until "
            "*Startview:Object.active == true max 10`",
            until},
    Command{"seed", "seed N", "reseed the random generator (0 to 18446744073709551615, in digits)",
            seed},
    Command{"clock", "clock YYYY-MM-DD",
            "set the local date the game sees (a day that exists: 2026-02-29 is refused)", clock},
    Command{"click", "click PATH",
            "press and release the primary pointer on the centre of a shown UI element (fails "
            "if hidden or off screen)",
            click},
    Command{"pointer", "pointer down X Y, pointer move X Y, pointer up",
            "the primary pointer, in pixels of the 1080 x 1920 reference screen, origin bottom "
            "left",
            pointer},
    Command{"key", "key NAME down|up",
            "a key by its place, named as on a US keyboard (`Left`, `Right`, `Up`, `Down`, `W`, "
            "`A`, `S`, `D`, `Space`, "
            "`Return`, `Escape`, ...)",
            key},
    Command{"press", "press NAME", "press a key and let it go: down for one frame, up for the next",
            press},
    Command{"text", "text TEXT",
            "the keyboard types TEXT (`\"quoted\"` keeps spaces) into the field being edited, if "
            "any, and one frame runs",
            text},
    Command{"type", "type PATH TEXT",
            "type into an input field and end editing (`\"quoted\"` keeps spaces)", type},
    Command{"set", "set TARGET VALUE", "set a value", set},
    Command{"get", "get TARGET", "print `TARGET = JSON`", get},
    Command{"expect", "expect TARGET OP VALUE",
            "OP is one of `== != < <= > >= ~=` (numbers within 1e-4) `contains`", expect},
    Command{"dump", "dump [PATH]",
            "objects as JSON: name, tag, active, world position, components with their fields",
            dump},
    Command{"log", "log", "the engine log lines since the last `log`", log},
    Command{"screenshot", "screenshot FILE.png",
            "windowed runs: draw one more frame and write it as PNG", screenshot},
    Command{"sdk", "sdk NAME VALUE",
            "set a knob of the simulated ad services (the value may contain spaces: `sdk "
            "rewarded1 fail:no fill`)",
            sdk},
};

}  // namespace

std::span<const Command> commands() {
    return kCommands;
}

// The match is exact, case included; an unknown name gives nullptr.
const Command* findCommand(std::string_view name) {
    const auto it = std::ranges::find(kCommands, name, &Command::name);
    return it == kCommands.end() ? nullptr : &*it;
}

std::string commandHelp() {
    // Wrapped to a terminal's 80 columns, the help indented under its usage.
    constexpr std::size_t kWidth = 80;
    const std::string indent(6, ' ');
    std::string text = "Script commands (--script FILE, one a line; see README.md):\n";
    for (const Command& c : kCommands) {
        text += fmt::format("  {}\n", c.usage);
        std::string help(c.help);
        // Backticks go before the wrapping, so they do not count towards a line's width.
        std::erase(help, '`');
        std::string line = indent;
        std::string_view rest = help;
        for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
            // The added 1 is the space before the word: a line of 75 characters takes a word of 4
            // (80) but not one of 5 (81). The first test keeps a word that is too long by itself
            // from leaving an empty line behind; it gets a line of its own and runs over.
            if (line.size() > indent.size() && line.size() + 1 + word.size() > kWidth) {
                text += line + "\n";
                line = indent;
            }
            if (line.size() > indent.size()) line += ' ';
            line += word;
        }
        // The loop writes a line out when the next word does not fit, so the last one is still
        // pending here.
        text += line + "\n";
    }
    return text;
}

}  // namespace script
