#pragma once
// Per-component field reflection: each component lists its fields once, by name,
// with a get and a set through JSON values. The script runner (get/set/dump), the
// developer inspector and scene tooling all use that one list.
//
//     void reflect(Fields& f) override {
//         f.add("speed", speed);
//         f.add("maxdis", maxdis);
//     }

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

using Json = nlohmann::json;

// Floats go out as the shortest decimal that reads back as the same float, so a
// script sees 0.3 rather than 0.30000001192092896, and whole values as integers
// ([1.5,0,3], not [1.5,0.0,3.0]).
Json jsonFloat(float v);

// How one field type converts to and from JSON. Specialise for new types;
// set() returns false when the JSON value does not fit the type.
template <typename T, typename Enable = void>
struct FieldCodec;

struct Field {
    std::string name;
    std::string type;
    std::function<Json()> get;
    std::function<bool(const Json&)> set;  // empty for read-only fields
};

class Fields {
public:
    template <typename T>
    Fields& add(std::string name, T& ref) {
        m_fields.push_back(Field{std::move(name), FieldCodec<T>::kType,
                                 [&ref] { return FieldCodec<T>::get(ref); },
                                 [&ref](const Json& j) { return FieldCodec<T>::set(ref, j); }});
        return *this;
    }

    // A value that is shown but cannot be set (derived state, references).
    Fields& addReadOnly(std::string name, std::string type, std::function<Json()> get) {
        m_fields.push_back(Field{std::move(name), std::move(type), std::move(get), {}});
        return *this;
    }

    // A value with custom get and set (for example one that must notify a backend).
    Fields& addProperty(std::string name, std::string type, std::function<Json()> get,
                        std::function<bool(const Json&)> set) {
        m_fields.push_back(Field{std::move(name), std::move(type), std::move(get), std::move(set)});
        return *this;
    }

    const std::vector<Field>& list() const { return m_fields; }
    const Field* find(std::string_view name) const {
        for (const Field& f : m_fields)
            if (f.name == name) return &f;
        return nullptr;
    }

private:
    std::vector<Field> m_fields;
};

// ---- codecs for the common types -------------------------------------------------

template <>
struct FieldCodec<bool> {
    static constexpr const char* kType = "bool";
    static Json get(const bool& v) { return v; }
    static bool set(bool& v, const Json& j) {
        if (!j.is_boolean()) return false;
        v = j.get<bool>();
        return true;
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kType = "int";
    static Json get(const T& v) { return v; }
    // Only values the type holds exactly: 4294967296 does not become 0 in an int, and
    // 2.5 or 1e30 are refused rather than cut.
    static bool set(T& v, const Json& j) {
        using Limits = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(Limits::max())) return false;
            v = static_cast<T>(u);
            return true;
        }
        if (j.is_number_integer()) {
            const auto i = j.get<std::int64_t>();
            if (i < static_cast<std::int64_t>(Limits::min()) ||
                (i > 0 &&
                 static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Limits::max())))
                return false;
            v = static_cast<T>(i);
            return true;
        }
        if (j.is_number_float()) {
            // Doubles beyond 2^53 are not whole numbers one can trust; smaller ones are
            // checked against the type's range before the cast.
            const double d = j.get<double>();
            if (d != std::floor(d) || std::abs(d) > 9007199254740992.0) return false;
            if (d < static_cast<double>(Limits::min()) || d > static_cast<double>(Limits::max()))
                return false;
            v = static_cast<T>(d);
            return true;
        }
        return false;
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* kType = "float";
    static Json get(const T& v) {
        if constexpr (std::is_same_v<T, float>) return jsonFloat(v);
        return v;
    }
    // A double beyond the float range is refused: the cast would not be defined.
    static bool set(T& v, const Json& j) {
        if (!j.is_number()) return false;
        const double d = j.get<double>();
        if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
        v = static_cast<T>(d);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kType = "string";
    static Json get(const std::string& v) { return v; }
    static bool set(std::string& v, const Json& j) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    }
};

namespace detail {
template <int N>
inline bool setFloats(float* out, const Json& j) {
    if (!j.is_array() || j.size() != N) return false;
    for (int i = 0; i < N; ++i)
        if (!j[i].is_number() || std::abs(j[i].get<double>()) > std::numeric_limits<float>::max())
            return false;
    for (int i = 0; i < N; ++i)
        out[i] = j[i].get<float>();
    return true;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
    static constexpr const char* kType = "vec2";
    static Json get(const Vec2& v) { return Json::array({jsonFloat(v.x), jsonFloat(v.y)}); }
    static bool set(Vec2& v, const Json& j) { return detail::setFloats<2>(&v.x, j); }
};
template <>
struct FieldCodec<Vec3> {
    static constexpr const char* kType = "vec3";
    static Json get(const Vec3& v) {
        return Json::array({jsonFloat(v.x), jsonFloat(v.y), jsonFloat(v.z)});
    }
    static bool set(Vec3& v, const Json& j) { return detail::setFloats<3>(&v.x, j); }
};
template <>
struct FieldCodec<Vec4> {
    static constexpr const char* kType = "vec4";
    static Json get(const Vec4& v) {
        return Json::array({jsonFloat(v.x), jsonFloat(v.y), jsonFloat(v.z), jsonFloat(v.w)});
    }
    static bool set(Vec4& v, const Json& j) { return detail::setFloats<4>(&v.x, j); }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* kType = "list";
    static Json get(const std::vector<T>& v) {
        Json out = Json::array();
        for (const T& e : v)
            out.push_back(FieldCodec<T>::get(e));
        return out;
    }
    static bool set(std::vector<T>& v, const Json& j) {
        if (!j.is_array()) return false;
        std::vector<T> next(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<T>::set(next[i], j[i])) return false;
        v = std::move(next);
        return true;
    }
};

template <typename T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static constexpr const char* kType = "array";
    static Json get(const std::array<T, N>& v) {
        Json out = Json::array();
        for (const T& e : v)
            out.push_back(FieldCodec<T>::get(e));
        return out;
    }
    static bool set(std::array<T, N>& v, const Json& j) {
        if (!j.is_array() || j.size() != N) return false;
        std::array<T, N> next = v;
        for (std::size_t i = 0; i < N; ++i)
            if (!FieldCodec<T>::set(next[i], j[i])) return false;
        v = next;
        return true;
    }
};

}  // namespace engine
