/*
 * Resolves the words of a script that name things in the running game, and reads, writes, compares
 * and dumps what they stand for. A target text becomes a Target: a getter, a setter that is left
 * empty for read-only values, and a type name. resolveTarget chooses between files, records and
 * object members, and withSuffix wraps the result to reach one element. Names are looked up once,
 * but values are fetched anew on each get, so a Target can be kept while frames run. Object
 * targets therefore hold handles and check them before use.
 */
#include "app/ScriptTargets.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Records.h"
#include "engine/core/Storage.h"

namespace script {

namespace {

// ---- *Comp/below: a path that goes on under a component's object ---------------------
// "*gameover/back" is the first object named "back" (depth first, hidden ones too) in
// the subtree of the first object carrying `gameover`; further segments ("*Comp/a/b")
// are a child path from there.
engine::GameObject* findBelow(engine::GameObject& root, std::string_view path) {
    // Only the first segment is searched for at any depth: "back/icon" finds "back" somewhere
    // below root, then takes "icon" as a child path from it.
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // A std::function because the lambda has to call itself by name.
    std::function<engine::GameObject*(engine::GameObject&)> search =
        [&](engine::GameObject& o) -> engine::GameObject* {
        for (const auto& child : o.children()) {
            // A child is tested before its own descendants, and its whole subtree before the next
            // sibling. The root itself is never a match.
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
        // For "*gameover/back" this is "gameover", without the star and the slash.
        const std::string_view type =
            path.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
        engine::GameObject* found = nullptr;
        world.forEachObject([&](engine::GameObject& o) {
            // The visit runs on over the remaining objects, so the !found test is what keeps the
            // first match. Visiting order decides which object wins when several carry the
            // component.
            if (!found && o.getComponent(type)) found = &o;
        });
        if (!found || slash == std::string_view::npos) return found;
        return findBelow(*found, path.substr(slash + 1));
    }
    return world.find(path, true);
}

// Applies a ".x"/".y"/".z" or "[i]" suffix to a target.
Target withSuffix(Target base, std::string_view suffix) {
    if (suffix.empty()) return base;
    std::size_t index = 0;
    if (suffix == ".x" || suffix == ".y" || suffix == ".z" || suffix == ".w") {
        // 'w' comes before 'x' in the character set, so it needs its own case; ".y" gives 'y' -
        // 'x' = 1.
        index = static_cast<std::size_t>(suffix[1] == 'w' ? 3 : suffix[1] - 'x');
    } else if (suffix.size() > 2 && suffix.front() == '[' && suffix.back() == ']') {
        // "[2]" passes "2" on. An empty "[]" is too short for this branch and fails as an unknown
        // suffix.
        index = static_cast<std::size_t>(script::wholeInRange(suffix.substr(1, suffix.size() - 2),
                                                              "an index", 0, script::kMaxIndex));
    } else {
        fail(fmt::format("unknown suffix {}", engine::quoteInput(suffix)));
    }
    Target t;
    // Elements of a vector are floats. For other bases the element type is not known here, and
    // fitHint() adds nothing for an empty type.
    t.type = base.type.starts_with("vec") ? "float" : "";
    t.get = [base, index]() -> Json {
        Json whole = base.get();
        // The size can change between reads, so the index is checked each time. An element that is
        // not there reads as null instead of failing the line.
        if (!whole.is_array() || index >= whole.size()) return nullptr;
        return whole[index];
    };
    // A read-only base gives a read-only element.
    if (base.set) {
        t.set = [base, index](const Json& v) {
            // One element cannot be set alone, so the whole value is read, changed and written
            // back: 5 to position.y turns [1,2,3] into [1,5,3]. An index past the end returns
            // false and never grows the list.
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

// Builds a target on one reflected field. The closures hold the shared_ptr because f points into
// that Fields object, which would otherwise be gone once the caller returns.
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
    // A field without a setter leaves Target::set empty, which marks it as read-only.
    if (f->set) {
        t.set = [fields, f, alive](const Json& v) {
            alive();
            return f->set(v);
        };
    }
    t.type = f->type;
    return t;
}

// Tries the built-in Object and Transform members first and treats anything else as
// Component.field. The returned closures outlive this call, so they capture handles by value and
// never the object reference.
Target objectTarget(engine::GameObject& object, std::string_view member) {
    engine::Handle<engine::GameObject> h(&object);
    // Asked on each read and write, since the object may be destroyed after the target was
    // resolved.
    auto live = [h]() -> engine::GameObject& {
        if (!h) fail("the object was destroyed");
        return *h.get();
    };
    using engine::FieldCodec;
    using engine::Vec3;
    // Makes a target from a getter and setter pair on the transform. The transform is fetched
    // through live() each time and not stored.
    auto vec3 = [&](auto getter, auto setter) {
        Target t;
        t.type = FieldCodec<Vec3>::kType;
        t.get = [=] { return FieldCodec<Vec3>::get(getter(live().transform())); };
        t.set = [=](const Json& j) {
            Vec3 v;
            // Decoded into a local first, so a value that is not a vector leaves the transform
            // untouched.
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
    // The empty braces leave out the setter: this state can be read but not assigned.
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
    // The first dot separates type from field, so "Door.open" gives "Door" and "open".
    if (dot == std::string_view::npos)
        fail(fmt::format("{} is not Component.field", engine::quoteInput(member)));
    const std::string typeName(member.substr(0, dot));
    const std::string_view fieldName = member.substr(dot + 1);
    engine::Component* c = object.getComponent(typeName);
    if (!c) fail(fmt::format("{} has no component {}", object.path(), typeName));
    engine::Handle<engine::Component> ch(c);
    // Two checks, because a component can be destroyed while its object lives on; each case has
    // its own message.
    const AliveCheck alive = [h, ch, typeName] {
        if (!h) fail("the object was destroyed");
        if (!ch) fail(fmt::format("the component {} was destroyed", typeName));
    };
    // Handled ahead of reflection, because it belongs to the component base and not to its fields.
    // A reflected field called "enabled" cannot be reached this way.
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
    // The entries filled in here refer to this component's memory, which is why the target gets
    // the alive check.
    c->reflect(*fields);
    return fieldTarget(fields, fieldName, fmt::format("{}:{}", object.path(), typeName), alive);
}

// Splits "name.field[2]" style members into the member and its ".x"/"[i]" suffix.
std::pair<std::string_view, std::string_view> splitSuffix(std::string_view member,
                                                          int dotsInMember) {
    // An index is cut off first: "Bag.items[2]" gives "Bag.items" and "[2]".
    if (!member.empty() && member.back() == ']') {
        const auto open = member.rfind('[');
        if (open != std::string_view::npos) return {member.substr(0, open), member.substr(open)};
    }
    int dots = 0;
    for (char ch : member)
        dots += ch == '.';
    // Only a dot beyond the expected number starts a suffix. With dotsInMember 1,
    // "Transform.position.y" splits into "Transform.position" and ".y", while "Transform.position"
    // stays whole.
    if (dots > dotsInMember) {
        const auto last = member.rfind('.');
        return {member.substr(0, last), member.substr(last)};
    }
    return {member, {}};
}

bool nearlyEqual(const Json& a, const Json& b) {
    // The tolerance is absolute, whatever the size of the numbers: 1 and 1.00005 match, 1 and
    // 1.001 do not. Arrays apply it element by element at each depth.
    if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) <= 1e-4;
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!nearlyEqual(a[i], b[i])) return false;
        return true;
    }
    // Strings, objects, mixed types and arrays of different length are compared exactly.
    return a == b;
}

}  // namespace

engine::GameObject& requirePath(std::string_view path) {
    engine::GameObject* o = resolvePath(path);
    // Thrown as a type of its own instead of through fail(), so that a catch can tell an absent
    // object from other failures.
    if (!o) throw MissingPath{{fmt::format("no object at path {}", engine::quoteInput(path))}};
    return *o;
}

Target resolveTarget(std::string_view text) {
    // Tested before the colon split below, which would otherwise take "file" as an object path.
    if (text.rfind("file:", 0) == 0) {
        const std::string name(text.substr(5));
        if (engine::Storage::pathOf(name).empty())
            fail(fmt::format("{} is not a plain file name", engine::quoteInput(name)));
        return {[name]() -> Json {
                    // Read from storage on each get, so a later read sees what the game has
                    // written since. A file without content to return reads as null.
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
        // "@Save.best[2]" becomes the member "Save.best" and the suffix "[2]"; the dot then
        // separates record from field.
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
    // The last colon separates path from member, so object names may contain colons themselves.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos)
        fail(fmt::format("{} is not PATH:Component.field", engine::quoteInput(text)));
    // The object is found once, here; later reads follow that same object even if another one
    // takes over its path.
    engine::GameObject& object = requirePath(text.substr(0, colon));
    const auto [member, suffix] = splitSuffix(text.substr(colon + 1), 1);
    return withSuffix(objectTarget(object, member), suffix);
}

Json resolveValue(std::string_view text) {
    text = trim(text);
    if (text.empty()) fail("a value is missing");
    // JSON is tried first, so 5, [1,2] and "text" are literals. In "Main
    // Camera":Transform.position the text after the closing quote makes it invalid JSON, and it is
    // read as a target.
    Json j = script::parseLiteral(text);
    if (!j.is_discarded()) return j;
    std::string_view rest = text;
    return resolveTarget(nextTargetWord(rest)).get();
}

bool compare(const Json& seen, std::string_view op, const Json& wanted) {
    // JSON equality compares numbers by value, so 1 equals 1.0, but the string "1" does not equal
    // the number 1.
    if (op == "==") return seen == wanted;
    if (op == "!=") return seen != wanted;
    if (op == "~=") return nearlyEqual(seen, wanted);
    if (op == "contains") {
        // For strings this is a substring test: "score: 10" contains "10". An array needs one
        // element equal to the wanted value, and other kinds of value contain nothing.
        if (seen.is_string() && wanted.is_string())
            return seen.get<std::string>().find(wanted.get<std::string>()) != std::string::npos;
        if (seen.is_array()) {
            for (const Json& e : seen)
                if (e == wanted) return true;
        }
        return false;
    }
    // Ordering is defined for numbers only; with null, as a missing element gives, each of the
    // four tests below is false.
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
        // The accessors are used up within this pass, while the component is certain to exist, so
        // no alive check is needed.
        engine::Fields fields;
        c->reflect(fields);
        // Started as an object so that a component without fields prints {} and not null.
        Json fj = Json::object();
        for (const engine::Field& f : fields.list())
            fj[f.name] = f.get();
        cj["fields"] = fj;
        components.push_back(cj);
    }
    j["components"] = components;
    Json children = Json::array();
    // Recurses once per level of the object tree, so the dump covers the whole subtree. Objects
    // without children have no "children" key.
    for (const auto& child : o.children())
        children.push_back(dumpObject(*child));
    if (!children.empty()) j["children"] = children;
    return j;
}

}  // namespace script
