#include "app/ScriptRunner.h"

#include <cmath>
#include <exception>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/ScriptSyntax.h"
#include "engine/core/Log.h"
#include "engine/core/Records.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"
#include "engine/sdk/SdkKnobs.h"

using engine::Json;

namespace {

using script::fail;
using script::nextTargetWord;
using script::nextWord;
using script::ScriptError;
using script::trim;

// A PATH that names nothing yet: `until` waits for it (a scene may still be loading).
struct MissingPath : ScriptError {};

// The text of `type` and `text`: the rest of the line, or a "quoted" JSON string,
// which keeps spaces and escapes.
std::string typedText(std::string_view rest) {
    const Json j = script::parseLiteral(rest);
    return j.is_string() ? j.get<std::string>() : std::string(rest);
}

// ---- targets ------------------------------------------------------------------------

// A resolved TARGET: how to read it and, when settable, how to write it.
struct Target {
    std::function<Json()> get;
    std::function<bool(const Json&)> set;  // false: the value does not fit
    std::string type;                      // reflection type of a field ("int"), else ""
};

// ---- *Comp/below: a path that goes on under a component's object ---------------------
// "*gameover/back" is the first object named "back" (depth first, hidden ones too) in
// the subtree of the first object carrying `gameover`; further segments ("*Comp/a/b")
// are a child path from there.
engine::GameObject* findBelow(engine::GameObject& root, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    std::function<engine::GameObject*(engine::GameObject&)> search =
        [&](engine::GameObject& o) -> engine::GameObject* {
        for (const auto& child : o.children()) {
            if (child->name() == first) return child.get();
            if (engine::GameObject* deeper = search(*child)) return deeper;
        }
        return nullptr;
    };
    engine::GameObject* found = search(root);
    if (!found || rest.empty()) return found;
    return found->findChild(rest);
}

engine::GameObject* resolvePath(std::string_view path) {
    engine::World& world = engine::world();
    if (!path.empty() && path.front() == '*') {
        const auto slash = path.find('/');
        const std::string_view type =
            path.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
        engine::GameObject* found = nullptr;
        world.forEachObject([&](engine::GameObject& o) {
            if (!found && o.getComponent(type)) found = &o;
        });
        if (!found || slash == std::string_view::npos) return found;
        return findBelow(*found, path.substr(slash + 1));
    }
    return world.find(path, true);
}

engine::GameObject& requirePath(std::string_view path) {
    engine::GameObject* o = resolvePath(path);
    if (!o) throw MissingPath{{fmt::format("no object at path {}", engine::quoteInput(path))}};
    return *o;
}

// Applies a ".x"/".y"/".z" or "[i]" suffix to a target.
Target withSuffix(Target base, std::string_view suffix) {
    if (suffix.empty()) return base;
    std::size_t index = 0;
    if (suffix == ".x" || suffix == ".y" || suffix == ".z" || suffix == ".w") {
        index = static_cast<std::size_t>(suffix[1] == 'w' ? 3 : suffix[1] - 'x');
    } else if (suffix.size() > 2 && suffix.front() == '[' && suffix.back() == ']') {
        index = static_cast<std::size_t>(script::wholeInRange(suffix.substr(1, suffix.size() - 2),
                                                              "an index", 0, script::kMaxIndex));
    } else {
        fail(fmt::format("unknown suffix {}", engine::quoteInput(suffix)));
    }
    Target t;
    t.type = base.type.starts_with("vec") ? "float" : "";
    t.get = [base, index]() -> Json {
        Json whole = base.get();
        if (!whole.is_array() || index >= whole.size()) return nullptr;
        return whole[index];
    };
    if (base.set) {
        t.set = [base, index](const Json& v) {
            Json whole = base.get();
            if (!whole.is_array() || index >= whole.size()) return false;
            whole[index] = v;
            return base.set(whole);
        };
    }
    return t;
}

// Fails the line when the owner of a target's fields is gone. The reflected fields of a
// component point into it, so every read and write asks first; records live for the
// whole process and need no check.
using AliveCheck = std::function<void()>;

Target fieldTarget(
    std::shared_ptr<engine::Fields> fields, std::string_view fieldName, const std::string& where,
    AliveCheck alive = [] {}) {
    const engine::Field* f = fields->find(fieldName);
    if (!f) fail(fmt::format("{} has no field {}", where, engine::quoteInput(fieldName)));
    Target t;
    t.get = [fields, f, alive] {
        alive();
        return f->get();
    };
    if (f->set) {
        t.set = [fields, f, alive](const Json& v) {
            alive();
            return f->set(v);
        };
    }
    t.type = f->type;
    return t;
}

Target objectTarget(engine::GameObject& object, std::string_view member) {
    engine::Handle<engine::GameObject> h(&object);
    auto live = [h]() -> engine::GameObject& {
        if (!h) fail("the object was destroyed");
        return *h.get();
    };
    using engine::FieldCodec;
    using engine::Vec3;
    auto vec3 = [&](auto getter, auto setter) {
        Target t;
        t.type = FieldCodec<Vec3>::kType;
        t.get = [=] { return FieldCodec<Vec3>::get(getter(live().transform())); };
        t.set = [=](const Json& j) {
            Vec3 v;
            if (!FieldCodec<Vec3>::set(v, j)) return false;
            setter(live().transform(), v);
            return true;
        };
        return t;
    };
    if (member == "Object.active") {
        return {[=] { return Json(live().activeSelf()); },
                [=](const Json& j) {
                    if (!j.is_boolean()) return false;
                    live().setActive(j.get<bool>());
                    return true;
                },
                "bool"};
    }
    if (member == "Object.activeInHierarchy")
        return {[=] { return Json(live().activeInHierarchy()); }, {}, "bool"};
    if (member == "Object.name") {
        return {[=] { return Json(live().name()); },
                [=](const Json& j) {
                    if (!j.is_string()) return false;
                    live().setName(j.get<std::string>());
                    return true;
                },
                "string"};
    }
    if (member == "Object.tag") {
        return {[=] { return Json(live().tag()); },
                [=](const Json& j) {
                    if (!j.is_string()) return false;
                    live().setTag(j.get<std::string>());
                    return true;
                },
                "string"};
    }
    using engine::Transform;
    if (member == "Transform.position")
        return vec3([](Transform& t) { return t.position(); },
                    [](Transform& t, Vec3 v) { t.setPosition(v); });
    if (member == "Transform.localPosition")
        return vec3([](Transform& t) { return t.localPosition(); },
                    [](Transform& t, Vec3 v) { t.setLocalPosition(v); });
    if (member == "Transform.eulerAngles")
        return vec3([](Transform& t) { return t.eulerAngles(); },
                    [](Transform& t, Vec3 v) { t.setEulerAngles(v); });
    if (member == "Transform.localEulerAngles")
        return vec3([](Transform& t) { return t.localEulerAngles(); },
                    [](Transform& t, Vec3 v) { t.setLocalEulerAngles(v); });
    if (member == "Transform.localScale")
        return vec3([](Transform& t) { return t.localScale(); },
                    [](Transform& t, Vec3 v) { t.setLocalScale(v); });

    // Component.field
    const auto dot = member.find('.');
    if (dot == std::string_view::npos)
        fail(fmt::format("{} is not Component.field", engine::quoteInput(member)));
    const std::string typeName(member.substr(0, dot));
    const std::string_view fieldName = member.substr(dot + 1);
    engine::Component* c = object.getComponent(typeName);
    if (!c) fail(fmt::format("{} has no component {}", object.path(), typeName));
    engine::Handle<engine::Component> ch(c);
    const AliveCheck alive = [h, ch, typeName] {
        if (!h) fail("the object was destroyed");
        if (!ch) fail(fmt::format("the component {} was destroyed", typeName));
    };
    if (fieldName == "enabled") {
        return {[ch, alive] {
                    alive();
                    return Json(ch->enabled());
                },
                [ch, alive](const Json& j) {
                    alive();
                    if (!j.is_boolean()) return false;
                    ch->setEnabled(j.get<bool>());
                    return true;
                },
                "bool"};
    }
    auto fields = std::make_shared<engine::Fields>();
    c->reflect(*fields);
    return fieldTarget(fields, fieldName, fmt::format("{}:{}", object.path(), typeName), alive);
}

// Splits "name.field[2]" style members into the member and its ".x"/"[i]" suffix.
std::pair<std::string_view, std::string_view> splitSuffix(std::string_view member,
                                                          int dotsInMember) {
    if (!member.empty() && member.back() == ']') {
        const auto open = member.rfind('[');
        if (open != std::string_view::npos) return {member.substr(0, open), member.substr(open)};
    }
    int dots = 0;
    for (char ch : member)
        dots += ch == '.';
    if (dots > dotsInMember) {
        const auto last = member.rfind('.');
        return {member.substr(0, last), member.substr(last)};
    }
    return {member, {}};
}

Target resolveTarget(std::string_view text) {
    if (text.rfind("file:", 0) == 0) {
        const std::string name(text.substr(5));
        if (engine::Storage::pathOf(name).empty())
            fail(fmt::format("{} is not a plain file name", engine::quoteInput(name)));
        return {[name]() -> Json {
                    auto content = engine::Storage::readFile(name);
                    return content ? Json(*content) : Json(nullptr);
                },
                [name](const Json& j) {
                    if (!j.is_string()) return false;
                    return engine::Storage::writeFile(name, j.get<std::string>());
                },
                "string"};
    }
    if (!text.empty() && text.front() == '@') {
        const auto [member, suffix] = splitSuffix(text.substr(1), 1);
        const auto dot = member.find('.');
        if (dot == std::string_view::npos)
            fail(fmt::format("{} is not @Record.field", engine::quoteInput(text)));
        const std::string record(member.substr(0, dot));
        auto fields = std::make_shared<engine::Fields>();
        if (!engine::reflectRecord(record, *fields))
            fail(fmt::format("no record named {}", engine::quoteInput(record)));
        return withSuffix(fieldTarget(fields, member.substr(dot + 1), "@" + record), suffix);
    }
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos)
        fail(fmt::format("{} is not PATH:Component.field", engine::quoteInput(text)));
    engine::GameObject& object = requirePath(text.substr(0, colon));
    const auto [member, suffix] = splitSuffix(text.substr(colon + 1), 1);
    return withSuffix(objectTarget(object, member), suffix);
}

// A VALUE: a JSON literal, or another target's current value.
Json resolveValue(std::string_view text) {
    text = trim(text);
    if (text.empty()) fail("a value is missing");
    Json j = script::parseLiteral(text);
    if (!j.is_discarded()) return j;
    std::string_view rest = text;
    return resolveTarget(nextTargetWord(rest)).get();
}

bool nearlyEqual(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) <= 1e-4;
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!nearlyEqual(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

bool compare(const Json& seen, std::string_view op, const Json& wanted) {
    if (op == "==") return seen == wanted;
    if (op == "!=") return seen != wanted;
    if (op == "~=") return nearlyEqual(seen, wanted);
    if (op == "contains") {
        if (seen.is_string() && wanted.is_string())
            return seen.get<std::string>().find(wanted.get<std::string>()) != std::string::npos;
        if (seen.is_array()) {
            for (const Json& e : seen)
                if (e == wanted) return true;
        }
        return false;
    }
    if (!seen.is_number() || !wanted.is_number()) return false;
    const double a = seen.get<double>(), b = wanted.get<double>();
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return false;
}

bool isOperator(std::string_view op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=" ||
           op == "~=" || op == "contains";
}

Json dumpObject(engine::GameObject& o) {
    Json j;
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["active"] = o.activeSelf();
    j["position"] = engine::FieldCodec<engine::Vec3>::get(o.transform().position());
    Json components = Json::array();
    for (const auto& c : o.components()) {
        Json cj;
        cj["type"] = std::string(c->typeName());
        cj["enabled"] = c->enabled();
        engine::Fields fields;
        c->reflect(fields);
        Json fj = Json::object();
        for (const engine::Field& f : fields.list())
            fj[f.name] = f.get();
        cj["fields"] = fj;
        components.push_back(cj);
    }
    j["components"] = components;
    Json children = Json::array();
    for (const auto& child : o.children())
        children.push_back(dumpObject(*child));
    if (!children.empty()) j["children"] = children;
    return j;
}

}  // namespace

ScriptRunner::ScriptRunner(engine::Engine& engine, StepFn step, std::ostream& out,
                           std::ostream& err)
    : m_engine(engine), m_step(std::move(step)), m_out(out), m_err(err) {}

int ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        m_err << script::printable(path) << ": cannot open the script\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    return runText(text.str(), path);
}

int ScriptRunner::runText(std::string_view text, const std::string& fileName) {
    m_file = fileName;
    m_line = 0;
    engine::Log::takeCaptured();  // `log` shows lines from the script's start on
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        ++m_line;
        // Whatever goes wrong on a line (a bad line, or an error deep in the game or a
        // library) ends the script as that line's failure: nothing escapes the runner.
        std::string failure;
        try {
            runLine(line);
        } catch (const ScriptError& e) {
            failure = e.message;
        } catch (const std::exception& e) {
            failure = fmt::format("unexpected error: {}", e.what());
        } catch (...) {
            failure = "unexpected error";
        }
        if (!failure.empty()) {
            m_out.flush();
            m_err << script::printable(fmt::format("{}:{}: {}", m_file, m_line, failure)) << "\n";
            return 1;
        }
        if (m_windowClosed) return 0;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return 0;
}

bool ScriptRunner::stepFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        ++m_frames;
        if (!m_step()) {
            m_windowClosed = true;
            return false;
        }
    }
    return true;
}

void ScriptRunner::runLine(std::string_view raw) {
    std::string_view rest = trim(script::stripComment(raw));
    if (rest.empty()) return;
    const std::string_view command = nextWord(rest);
    engine::Input* input = engine::Input::get();
    auto needInput = [&]() -> engine::Input& {
        if (!input) fail("this run has no input device");
        return *input;
    };
    auto parsePoint = [&](std::string_view& r) {
        // Off-screen points are allowed (a drag may leave the screen), within reason.
        constexpr double kFar = 100000;
        const std::string_view xs = nextWord(r), ys = nextWord(r);
        if (xs.empty() || ys.empty()) fail("a point needs two numbers: X Y");
        const double x = script::realInRange(xs, "X", -kFar, kFar);
        const double y = script::realInRange(ys, "Y", -kFar, kFar);
        return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    };

    if (command == "scene") {
        if (rest.empty()) fail("scene needs a name");
        if (!engine::SceneRegistry::findScene(rest))
            fail(fmt::format("no scene named {}", engine::quoteInput(rest)));
        m_engine.loadSceneNow(rest);
    } else if (command == "frames") {
        stepFrames(script::wholeInRange(nextWord(rest), "frames", 0, script::kMaxFrames));
    } else if (command == "seconds") {
        stepFrames(script::framesOfSeconds(
            script::realInRange(nextWord(rest), "seconds", 0, script::kMaxSeconds)));
    } else if (command == "seed") {
        m_engine.setSeed(script::seedNumber(nextWord(rest)));
    } else if (command == "clock") {
        const std::string_view text = nextWord(rest);
        const auto date = engine::Clock::parse(text);
        if (!date)
            fail(fmt::format("clock needs a date YYYY-MM-DD that exists, got {}",
                             engine::quoteInput(text)));
        engine::Clock::setToday(*date);
    } else if (command == "until") {
        const std::string targetText = nextTargetWord(rest);
        const std::string_view op = nextWord(rest);
        if (!isOperator(op)) fail(fmt::format("unknown operator {}", engine::quoteInput(op)));
        double maxSeconds = 30.0;
        const auto maxAt = rest.rfind(" max ");
        std::string_view valueText = rest;
        if (maxAt != std::string_view::npos) {
            maxSeconds =
                script::realInRange(trim(rest.substr(maxAt + 5)), "max", 0, script::kMaxSeconds);
            valueText = rest.substr(0, maxAt);
        }
        const std::int64_t limit = script::framesOfSeconds(maxSeconds);
        // A target whose PATH names nothing yet (a scene still loading) does not hold
        // yet: it is looked up again every frame until it names something. Once found,
        // it is held by weak handles, so its object being destroyed fails the line.
        std::optional<Target> target;
        for (std::int64_t i = 0;; ++i) {
            std::optional<std::string> missing;
            Json seen;
            Json wanted;
            bool holds = false;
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
                if (missing) fail(fmt::format("until failed after {} s: {}", maxSeconds, *missing));
                fail(fmt::format("until failed after {} s: {} is {}, wanted {} {}", maxSeconds,
                                 targetText, script::dumpJson(seen), op, script::dumpJson(wanted)));
            }
            if (!stepFrames(1)) return;
        }
    } else if (command == "click") {
        const std::string path = nextTargetWord(rest);
        engine::GameObject& o = requirePath(path);
        if (!m_ui.screenCenter) fail("this run has no UI to click");
        const auto centre = m_ui.screenCenter(o);
        if (!centre) fail(fmt::format("{} is hidden or off screen", path));
        needInput().pointerDown(*centre);
        stepFrames(1);
        needInput().pointerUp(*centre);
        stepFrames(1);
    } else if (command == "pointer") {
        const std::string_view what = nextWord(rest);
        if (what == "down") {
            needInput().pointerDown(parsePoint(rest));
        } else if (what == "move") {
            needInput().pointerMove(parsePoint(rest));
        } else if (what == "up") {
            needInput().pointerUp();
        } else {
            fail("pointer needs down X Y, move X Y or up");
        }
    } else if (command == "key") {
        const std::string_view name = nextWord(rest);
        const std::string_view state = nextWord(rest);
        if (name.empty() || (state != "down" && state != "up")) fail("key needs NAME down|up");
        needInput().key(name, state == "down");
    } else if (command == "press") {
        // A key pressed and let go, as a finger on the keyboard: down for one frame, up
        // for the next.
        const std::string_view name = nextWord(rest);
        if (name.empty() || !trim(rest).empty()) fail("press needs one key NAME");
        needInput().key(name, true);
        if (!stepFrames(1)) return;
        needInput().key(name, false);
        stepFrames(1);
    } else if (command == "text") {
        // What the keyboard types, into whatever field is being edited (none: lost).
        const std::string text = typedText(rest);
        if (text.empty()) fail("text needs the TEXT typed");
        needInput().feedText(text);
        stepFrames(1);
    } else if (command == "type") {
        const std::string path = nextTargetWord(rest);
        engine::GameObject& o = requirePath(path);
        if (!m_ui.typeInto) fail("this run has no UI to type into");
        const std::string text = typedText(rest);
        if (!m_ui.typeInto(o, text)) fail(fmt::format("{} is not an input field", path));
        stepFrames(1);
    } else if (command == "set") {
        const std::string targetText = nextTargetWord(rest);
        const Target target = resolveTarget(targetText);
        const Json value = resolveValue(rest);
        if (!target.set) fail(fmt::format("{} cannot be set", targetText));
        if (!target.set(value)) {
            const std::string hint = script::fitHint(target.type, value);
            fail(fmt::format("{} does not take {}{}{}", targetText, script::dumpJson(value),
                             hint.empty() ? "" : ": ", hint));
        }
    } else if (command == "get") {
        const std::string targetText = nextTargetWord(rest);
        const std::string value = script::dumpJson(resolveTarget(targetText).get());
        m_out << script::printable(targetText) << " = " << value << "\n";
    } else if (command == "expect") {
        const std::string targetText = nextTargetWord(rest);
        const std::string_view op = nextWord(rest);
        if (!isOperator(op)) fail(fmt::format("unknown operator {}", engine::quoteInput(op)));
        const Json seen = resolveTarget(targetText).get();
        const Json wanted = resolveValue(rest);
        if (!compare(seen, op, wanted))
            fail(fmt::format("expect failed: {} is {}, wanted {} {}", targetText,
                             script::dumpJson(seen), op, script::dumpJson(wanted)));
    } else if (command == "dump") {
        if (rest.empty()) {
            Json all = Json::array();
            for (const auto& root : engine::world().roots())
                all.push_back(dumpObject(*root));
            m_out << script::dumpJson(all) << "\n";
        } else {
            std::string_view r = rest;
            m_out << script::dumpJson(dumpObject(requirePath(nextTargetWord(r)))) << "\n";
        }
    } else if (command == "screenshot") {
        if (rest.empty()) fail("screenshot needs a file name");
        if (!m_screenshot) fail("screenshots need a window; this run is headless");
        ++m_frames;
        if (!m_screenshot(std::string(rest)))
            fail(fmt::format("could not write the screenshot {}", rest));
    } else if (command == "sdk") {
        // A knob of the simulated ad services: sdk NAME VALUE (the value may hold spaces).
        const std::string_view name = nextWord(rest);
        if (auto error = engine::SdkKnobs::set(name, trim(rest))) fail(*error);
    } else if (command == "log") {
        for (const std::string& line : engine::Log::takeCaptured())
            m_out << script::printable(line) << "\n";
    } else {
        fail(fmt::format("unknown command {}", engine::quoteInput(command)));
    }
}
