#pragma once
// A component that writes every lifecycle call it gets into a shared journal, so a
// test can compare the order against the contract.

#include <string>
#include <vector>

#include "engine/core/Engine.h"

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

inline Journal& journal() {
    static Journal j;
    return j;
}

class Recorder : public engine::Component {
public:
    // The label comes in with the constructor: a component added to a live object is
    // woken inside addComponent, before any field could be set.
    explicit Recorder(std::string label) : label(std::move(label)) {}
    std::string label;
    bool recordFrames = false;  // Update/FixedUpdate/LateUpdate are noisy; opt in

    void Awake() override { journal().add(label + ".Awake"); }
    void OnEnable() override { journal().add(label + ".OnEnable"); }
    void Start() override { journal().add(label + ".Start"); }
    void FixedUpdate() override {
        if (recordFrames) journal().add(label + ".FixedUpdate");
    }
    void Update() override {
        if (recordFrames) journal().add(label + ".Update");
    }
    void LateUpdate() override {
        if (recordFrames) journal().add(label + ".LateUpdate");
    }
    void OnDisable() override { journal().add(label + ".OnDisable"); }
    void OnDestroy() override { journal().add(label + ".OnDestroy"); }
};

// Adds a Recorder labelled `label` to a new object.
inline Recorder* addRecorder(engine::GameObject* o, std::string label) {
    return o->addComponent<Recorder>(std::move(label));
}

constexpr float kFrame = 1.0f / 60.0f;
