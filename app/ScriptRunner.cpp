#include "app/ScriptRunner.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Records.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"
#include "engine/sdk/SdkKnobs.h"

using engine::Json;

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Drops a '#' comment that is not inside a double-quoted string.
std::string_view stripComment(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && quoted) {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Splits off the first word.
std::string_view nextWord(std::string_view& rest) {
    rest = trim(rest);
    std::size_t i = 0;
    while (i < rest.size() && !std::isspace(static_cast<unsigned char>(rest[i]))) ++i;
    std::string_view word = rest.substr(0, i);
    rest = trim(rest.substr(i));
    return word;
}

// Splits off a PATH or TARGET word. A path with spaces is written in double quotes,
// alone or before its member: "Main Cameraobj/Main Camera":Transform.position.
std::string nextTargetWord(std::string_view& rest) {
    rest = trim(rest);
    if (rest.empty() || rest.front() != '"') return std::string(nextWord(rest));
    const auto close = rest.find('"', 1);
    if (close == std::string_view::npos) return std::string(nextWord(rest));
    std::string word(rest.substr(1, close - 1));
    rest.remove_prefix(close + 1);
    std::size_t i = 0;
    while (i < rest.size() && !std::isspace(static_cast<unsigned char>(rest[i]))) ++i;
    word += rest.substr(0, i);
    rest = trim(rest.substr(i));
    return word;
}

struct ScriptError {
    std::string message;
};

[[noreturn]] void fail(std::string message) { throw ScriptError{std::move(message)}; }

// A PATH that names nothing yet: `until` waits for it (a scene may still be loading).
struct MissingPath : ScriptError {};

bool parseNumber(std::string_view text, double& out) {
    const std::string s(text);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

long parseCount(std::string_view text, const char* what) {
    double v = 0;
    if (!parseNumber(text, v) || v < 0 || v != std::floor(v)) fail(fmt::format("{} must be a whole number, got \"{}\"", what, text));
    return static_cast<long>(v);
}

// ---- targets ------------------------------------------------------------------------

// A resolved TARGET: how to read it and, when settable, how to write it.
struct Target {
    std::function<Json()> get;
    std::function<bool(const Json&)> set;  // false: the value does not fit
};

// ---- *Comp/below: a path that goes on under a component's object ---------------------
// "*gameover/back" is the first object named "back" (depth first, hidden ones too) in
// the subtree of the first object carrying `gameover`; further segments ("*Comp/a/b")
// are a child path from there.
engine::GameObject* findBelow(engine::GameObject& root, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    std::function<engine::GameObject*(engine::GameObject&)> search = [&](engine::GameObject& o) -> engine::GameObject* {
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
        const std::string_view type = path.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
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
    if (!o) throw MissingPath{{fmt::format("no object at path \"{}\"", path)}};
    return *o;
}

// Applies a ".x"/".y"/".z" or "[i]" suffix to a target.
Target withSuffix(Target base, std::string_view suffix) {
    if (suffix.empty()) return base;
    std::size_t index = 0;
    if (suffix == ".x" || suffix == ".y" || suffix == ".z" || suffix == ".w") {
        index = static_cast<std::size_t>(suffix[1] == 'w' ? 3 : suffix[1] - 'x');
    } else if (suffix.size() > 2 && suffix.front() == '[' && suffix.back() == ']') {
        index = static_cast<std::size_t>(parseCount(suffix.substr(1, suffix.size() - 2), "an index"));
    } else {
        fail(fmt::format("unknown suffix \"{}\"", suffix));
    }
    Target t;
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

Target fieldTarget(std::shared_ptr<engine::Fields> fields, std::string_view fieldName,
                   const std::string& where) {
    const engine::Field* f = fields->find(fieldName);
    if (!f) fail(fmt::format("{} has no field \"{}\"", where, fieldName));
    Target t;
    t.get = [fields, f] { return f->get(); };
    if (f->set) t.set = [fields, f](const Json& v) { return f->set(v); };
    return t;
}

Target objectTarget(engine::GameObject& object, std::string_view member) {
    engine::Handle<engine::GameObject> h(&object);
    auto live = [h]() -> engine::GameObject& {
        if (!h) throw MissingPath{{"the object was destroyed"}};
        return *h.get();
    };
    using engine::FieldCodec;
    using engine::Vec3;
    auto vec3 = [&](auto getter, auto setter) {
        Target t;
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
                }};
    }
    if (member == "Object.activeInHierarchy") return {[=] { return Json(live().activeInHierarchy()); }, {}};
    if (member == "Object.name") {
        return {[=] { return Json(live().name()); },
                [=](const Json& j) {
                    if (!j.is_string()) return false;
                    live().setName(j.get<std::string>());
                    return true;
                }};
    }
    if (member == "Object.tag") {
        return {[=] { return Json(live().tag()); },
                [=](const Json& j) {
                    if (!j.is_string()) return false;
                    live().setTag(j.get<std::string>());
                    return true;
                }};
    }
    using engine::Transform;
    if (member == "Transform.position")
        return vec3([](Transform& t) { return t.position(); }, [](Transform& t, Vec3 v) { t.setPosition(v); });
    if (member == "Transform.localPosition")
        return vec3([](Transform& t) { return t.localPosition(); },
                    [](Transform& t, Vec3 v) { t.setLocalPosition(v); });
    if (member == "Transform.eulerAngles")
        return vec3([](Transform& t) { return t.eulerAngles(); }, [](Transform& t, Vec3 v) { t.setEulerAngles(v); });
    if (member == "Transform.localEulerAngles")
        return vec3([](Transform& t) { return t.localEulerAngles(); },
                    [](Transform& t, Vec3 v) { t.setLocalEulerAngles(v); });
    if (member == "Transform.localScale")
        return vec3([](Transform& t) { return t.localScale(); }, [](Transform& t, Vec3 v) { t.setLocalScale(v); });

    // Component.field
    const auto dot = member.find('.');
    if (dot == std::string_view::npos) fail(fmt::format("\"{}\" is not Component.field", member));
    const std::string typeName(member.substr(0, dot));
    const std::string_view fieldName = member.substr(dot + 1);
    engine::Component* c = object.getComponent(typeName);
    if (!c) fail(fmt::format("{} has no component {}", object.path(), typeName));
    engine::Handle<engine::Component> ch(c);
    if (fieldName == "enabled") {
        return {[ch] { return ch ? Json(ch->enabled()) : Json(nullptr); },
                [ch](const Json& j) {
                    if (!ch || !j.is_boolean()) return false;
                    ch->setEnabled(j.get<bool>());
                    return true;
                }};
    }
    auto fields = std::make_shared<engine::Fields>();
    c->reflect(*fields);
    return fieldTarget(fields, fieldName, fmt::format("{}:{}", object.path(), typeName));
}

// Splits "name.field[2]" style members into the member and its ".x"/"[i]" suffix.
std::pair<std::string_view, std::string_view> splitSuffix(std::string_view member, int dotsInMember) {
    if (!member.empty() && member.back() == ']') {
        const auto open = member.rfind('[');
        if (open != std::string_view::npos) return {member.substr(0, open), member.substr(open)};
    }
    int dots = 0;
    for (char ch : member) dots += ch == '.';
    if (dots > dotsInMember) {
        const auto last = member.rfind('.');
        return {member.substr(0, last), member.substr(last)};
    }
    return {member, {}};
}

Target resolveTarget(std::string_view text) {
    if (text.rfind("file:", 0) == 0) {
        const std::string name(text.substr(5));
        if (engine::Storage::pathOf(name).empty()) fail(fmt::format("\"{}\" is not a plain file name", name));
        return {[name]() -> Json {
                    auto content = engine::Storage::readFile(name);
                    return content ? Json(*content) : Json(nullptr);
                },
                [name](const Json& j) {
                    if (!j.is_string()) return false;
                    return engine::Storage::writeFile(name, j.get<std::string>());
                }};
    }
    if (!text.empty() && text.front() == '@') {
        const auto [member, suffix] = splitSuffix(text.substr(1), 1);
        const auto dot = member.find('.');
        if (dot == std::string_view::npos) fail(fmt::format("\"{}\" is not @Record.field", text));
        const std::string record(member.substr(0, dot));
        auto fields = std::make_shared<engine::Fields>();
        if (!engine::reflectRecord(record, *fields)) fail(fmt::format("no record named {}", record));
        return withSuffix(fieldTarget(fields, member.substr(dot + 1), "@" + record), suffix);
    }
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) fail(fmt::format("\"{}\" is not PATH:Component.field", text));
    engine::GameObject& object = requirePath(text.substr(0, colon));
    const auto [member, suffix] = splitSuffix(text.substr(colon + 1), 1);
    return withSuffix(objectTarget(object, member), suffix);
}

// A VALUE: a JSON literal, or another target's current value.
Json resolveValue(std::string_view text) {
    text = trim(text);
    if (text.empty()) fail("a value is missing");
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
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
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=" || op == "~=" ||
           op == "contains";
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
        for (const engine::Field& f : fields.list()) fj[f.name] = f.get();
        cj["fields"] = fj;
        components.push_back(cj);
    }
    j["components"] = components;
    Json children = Json::array();
    for (const auto& child : o.children()) children.push_back(dumpObject(*child));
    if (!children.empty()) j["children"] = children;
    return j;
}

}  // namespace

ScriptRunner::ScriptRunner(engine::Engine& engine, StepFn step, std::ostream& out, std::ostream& err)
    : m_engine(engine), m_step(std::move(step)), m_out(out), m_err(err) {}

int ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        m_err << path << ": cannot open the script\n";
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
        const std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        ++m_line;
        try {
            runLine(line);
        } catch (const ScriptError& e) {
            m_out.flush();
            m_err << m_file << ":" << m_line << ": " << e.message << "\n";
            return 1;
        }
        if (m_windowClosed) return 0;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return 0;
}

bool ScriptRunner::stepFrames(long count) {
    for (long i = 0; i < count; ++i) {
        ++m_frames;
        if (!m_step()) {
            m_windowClosed = true;
            return false;
        }
    }
    return true;
}

void ScriptRunner::runLine(std::string_view raw) {
    std::string_view rest = trim(stripComment(raw));
    if (rest.empty()) return;
    const std::string_view command = nextWord(rest);
    engine::Input* input = engine::Input::get();
    auto needInput = [&]() -> engine::Input& {
        if (!input) fail("this run has no input device");
        return *input;
    };
    auto parsePoint = [&](std::string_view& r) {
        double x = 0, y = 0;
        const std::string_view xs = nextWord(r), ys = nextWord(r);
        if (!parseNumber(xs, x) || !parseNumber(ys, y)) fail("a point needs two numbers: X Y");
        return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    };

    if (command == "scene") {
        if (rest.empty()) fail("scene needs a name");
        if (!engine::SceneRegistry::findScene(rest)) fail(fmt::format("no scene named \"{}\"", rest));
        m_engine.loadSceneNow(rest);
    } else if (command == "frames") {
        stepFrames(parseCount(nextWord(rest), "frames"));
    } else if (command == "seconds") {
        double s = 0;
        if (!parseNumber(nextWord(rest), s) || s < 0) fail("seconds needs a number");
        stepFrames(std::lround(s / kFrameSeconds));
    } else if (command == "seed") {
        m_engine.setSeed(static_cast<std::uint64_t>(parseCount(nextWord(rest), "seed")));
    } else if (command == "clock") {
        const auto date = engine::Clock::parse(nextWord(rest));
        if (!date) fail("clock needs a date YYYY-MM-DD");
        engine::Clock::setToday(*date);
    } else if (command == "until") {
        const std::string targetText = nextTargetWord(rest);
        const std::string_view op = nextWord(rest);
        if (!isOperator(op)) fail(fmt::format("unknown operator \"{}\"", op));
        double maxSeconds = 30.0;
        const auto maxAt = rest.rfind(" max ");
        std::string_view valueText = rest;
        if (maxAt != std::string_view::npos) {
            if (!parseNumber(trim(rest.substr(maxAt + 5)), maxSeconds)) fail("max needs a number of seconds");
            valueText = rest.substr(0, maxAt);
        }
        const long limit = std::lround(maxSeconds / kFrameSeconds);
        // A target whose PATH names nothing yet does not hold yet. It is looked up
        // afresh every frame, so it follows the objects across scene switches.
        for (long i = 0;; ++i) {
            std::optional<std::string> missing;
            Json seen;
            bool holds = false;
            try {
                seen = resolveTarget(targetText).get();
                holds = compare(seen, op, resolveValue(valueText));
            } catch (const MissingPath& e) {
                missing = e.message;
            }
            if (holds) break;
            if (i >= limit) {
                if (missing) fail(fmt::format("until failed after {} s: {}", maxSeconds, *missing));
                fail(fmt::format("until failed after {} s: {} is {}, wanted {} {}", maxSeconds, targetText,
                                 seen.dump(), op, resolveValue(valueText).dump()));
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
    } else if (command == "type") {
        const std::string path = nextTargetWord(rest);
        engine::GameObject& o = requirePath(path);
        if (!m_ui.typeInto) fail("this run has no UI to type into");
        std::string text(rest);
        const Json j = Json::parse(rest.begin(), rest.end(), nullptr, false);
        if (j.is_string()) text = j.get<std::string>();  // "quoted" keeps spaces and escapes
        if (!m_ui.typeInto(o, text)) fail(fmt::format("{} is not an input field", path));
        stepFrames(1);
    } else if (command == "set") {
        const std::string targetText = nextTargetWord(rest);
        const Target target = resolveTarget(targetText);
        const Json value = resolveValue(rest);
        if (!target.set) fail(fmt::format("{} cannot be set", targetText));
        if (!target.set(value)) fail(fmt::format("{} does not take {}", targetText, value.dump()));
    } else if (command == "get") {
        const std::string targetText = nextTargetWord(rest);
        m_out << targetText << " = " << resolveTarget(targetText).get().dump() << "\n";
    } else if (command == "expect") {
        const std::string targetText = nextTargetWord(rest);
        const std::string_view op = nextWord(rest);
        if (!isOperator(op)) fail(fmt::format("unknown operator \"{}\"", op));
        const Json seen = resolveTarget(targetText).get();
        const Json wanted = resolveValue(rest);
        if (!compare(seen, op, wanted))
            fail(fmt::format("expect failed: {} is {}, wanted {} {}", targetText, seen.dump(), op, wanted.dump()));
    } else if (command == "dump") {
        if (rest.empty()) {
            Json all = Json::array();
            for (const auto& root : engine::world().roots()) all.push_back(dumpObject(*root));
            m_out << all.dump() << "\n";
        } else {
            std::string_view r = rest;
            m_out << dumpObject(requirePath(nextTargetWord(r))).dump() << "\n";
        }
    } else if (command == "screenshot") {
        if (rest.empty()) fail("screenshot needs a file name");
        if (!m_screenshot) fail("screenshots need a window; this run is headless");
        ++m_frames;
        if (!m_screenshot(std::string(rest))) fail(fmt::format("could not write the screenshot {}", rest));
    } else if (command == "sdk") {
        // A knob of the simulated ad services: sdk NAME VALUE (the value may hold spaces).
        const std::string_view name = nextWord(rest);
        if (auto error = engine::SdkKnobs::set(name, trim(rest))) fail(*error);
    } else if (command == "log") {
        for (const std::string& line : engine::Log::takeCaptured()) m_out << line << "\n";
    } else {
        fail(fmt::format("unknown command \"{}\"", command));
    }
}
