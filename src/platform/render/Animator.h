#pragma once

#include "platform/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorParameter {
    std::string name;
    bool value = false;

    void reflect(Reflector& r);
};

// Named animation states with one current state, and bool parameters. The first state is the
// one it starts in. Its clock runs only while it is enabled and its node is active, which is
// how a disabled animator holds its pose.
class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    std::vector<std::string> states;
    std::vector<AnimatorParameter> parameters;
    float speed = 1.0f;

    void reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;

    // Enters the named state from its beginning. A state the animator does not have is reported
    // in the log and the current state stays.
    void play(std::string_view state);
    const std::string& currentState() const { return current_; }
    bool isInState(std::string_view state) const { return current_ == state; }
    bool hasState(std::string_view state) const;
    // Seconds spent in the current state while running.
    float stateTime() const { return stateTime_; }

    // Parameters the animator does not declare are reported in the log and ignored (reading one
    // gives false).
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

private:
    AnimatorParameter* findParameter(std::string_view name);

    std::string current_;
    float stateTime_ = 0.0f;
};

} // namespace engine
