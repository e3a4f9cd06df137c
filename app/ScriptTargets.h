#pragma once
// The PATHs, TARGETs and VALUEs of script lines, as README.md ("Scripts") describes
// them: what a word names in the running game, how to read and write it, and how two
// values compare. A word that names nothing fails the line with a ScriptError.

#include <functional>
#include <string>
#include <string_view>

#include "app/ScriptSyntax.h"
#include "engine/core/Engine.h"

namespace script {

// A PATH that names nothing yet: `until` waits for it (a scene may still be loading).
struct MissingPath : ScriptError {};

// A resolved TARGET: how to read it and, when settable, how to write it. Targets on
// scene objects hold them by weak handles: a read or write after the object was
// destroyed fails the line.
struct Target {
    std::function<Json()> get;
    std::function<bool(const Json&)> set;  // false: the value does not fit
    std::string type;                      // reflection type of a field ("int"), else ""
};

// The object a PATH names (hidden ones too); fails with MissingPath when there is none.
engine::GameObject& requirePath(std::string_view path);
Target resolveTarget(std::string_view text);
// A VALUE: a JSON literal, or another target's current value.
Json resolveValue(std::string_view text);

// The comparison operators of `expect` and `until`.
bool isOperator(std::string_view op);
bool compare(const Json& seen, std::string_view op, const Json& wanted);

// An object and its subtree as JSON: name, tag, active, world position, components
// with their fields.
Json dumpObject(engine::GameObject& o);

}  // namespace script
