#pragma once
// Base of the game's process-wide single objects, with the derived type as its
// parameter: `class Playerinfo : public Singletion<Playerinfo>`.
//
// The one instance is made with the derived type's defaults the first time
// Instance() is used and lives until the process ends. It is never replaced, so a
// reference taken from Instance() stays good for the whole process. Main thread only.
// The names in this file are the game's own (see CONTRIBUTING.md): keep their spelling.

#include <memory>

template <typename T>
class Singletion {
public:
    // The one object, made on first use.
    static T& Instance() {
        if (!instance) instance = std::make_unique<T>();
        return *instance;
    }

    // Empty until the first Instance() call.
    static inline std::unique_ptr<T> instance;

protected:
    Singletion() = default;
};
