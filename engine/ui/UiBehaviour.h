#pragma once
// The common base of the retained UI's components, so one pass over an object's
// components sorts them by kind without a cast per type.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine::ui {

enum class UiKind : std::uint8_t { Rect, Canvas, Image, Text, Button, InputField };

class UiBehaviour : public Component {
public:
    virtual UiKind uiKind() const = 0;
};

// Adds an enum field that scripts read as its name and set by name or number.
template <typename E, std::size_t N>
void addEnumField(Fields& fields, std::string name, E& value, const char* const (&names)[N]) {
    fields.addProperty(
        std::move(name), "enum",
        [&value, &names]() -> Json {
            const auto i = static_cast<std::size_t>(value);
            return i < N ? Json(names[i]) : Json(static_cast<int>(i));
        },
        [&value, &names](const Json& j) {
            if (j.is_number_integer()) {
                const int i = j.get<int>();
                if (i < 0 || i >= static_cast<int>(N)) return false;
                value = static_cast<E>(i);
                return true;
            }
            if (!j.is_string()) return false;
            for (std::size_t i = 0; i < N; ++i)
                if (j.get<std::string>() == names[i]) {
                    value = static_cast<E>(i);
                    return true;
                }
            return false;
        });
}

}  // namespace engine::ui
