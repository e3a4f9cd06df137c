#pragma once
// The commands of the script language, one entry a command: its name, how it reads
// its arguments, what it does, and its line of help. The runner dispatches from this
// table, `crush-derby --help` prints it, and a test holds README.md's table of script
// commands to it.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace script {

// UI services the commands need; set by the app when the UI module exists.
struct UiHooks {
    // Centre of a shown UI element in reference-screen pixels (origin bottom left), or
    // nothing when it is hidden, not a UI element, or off screen.
    std::function<std::optional<engine::Vec2>(engine::GameObject&)> screenCenter;
    // Types UTF-8 text into an input field and ends editing; false if not a field.
    std::function<bool(engine::GameObject&, std::string_view)> typeInto;
};

// The run a command acts on (the script runner).
class Session {
public:
    virtual engine::Engine& engine() = 0;
    // Where get, dump and log print.
    virtual std::ostream& out() = 0;
    virtual const UiHooks& ui() const = 0;
    // Runs `count` frames of 1/60 s; false when the window closed on the way (the
    // script ends there).
    virtual bool stepFrames(std::int64_t count) = 0;
    // Draws one more frame and writes it to a PNG; fails the line in a headless run.
    virtual bool screenshot(const std::string& file) = 0;

protected:
    ~Session() = default;
};

// What a line does once its arguments have been read.
using Action = std::function<void(Session&)>;

struct Command {
    std::string_view name;
    // How a line of this command is written (README's left column): "until TARGET OP
    // VALUE [max S]"; forms of one command are separated by ", ".
    std::string_view usage;
    // What it does (README's right column, Markdown).
    std::string_view help;
    // Reads the arguments (the rest of the line after the name) and returns the
    // action; fails the line with a ScriptError when they are malformed or out of range.
    // Whatever needs the running game (a PATH, a VALUE) is looked up by the action.
    std::function<Action(std::string_view args)> parse;
};

// Every command, in the order the help lists them.
std::span<const Command> commands();
// The command called `name`, or nothing.
const Command* findCommand(std::string_view name);
// The table as plain text for a terminal: one "usage  help" entry a command.
std::string commandHelp();

}  // namespace script
