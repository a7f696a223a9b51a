#pragma once

#include "platform/core/Engine.h"

#include <string>
#include <vector>

namespace core_test {

// Every lifecycle moment the recorders saw, in order.
inline std::vector<std::string> journal;

// Writes every lifecycle moment it sees into the journal as "<node>.<moment>", or
// "<node>.<label>.<moment>" when it has a label (several on one node).
class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder)
public:
    std::string label;
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void note(const char* what) { journal.push_back(node().name() + (label.empty() ? "" : "." + label) + "." + what); }
};

} // namespace core_test
