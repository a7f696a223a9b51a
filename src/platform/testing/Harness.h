#pragma once

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine::testing {

struct HarnessOptions {
    double frameTime = 1.0 / 60.0;
    // Registered scenes; null: the process-wide registry.
    SceneRegistry* scenes = nullptr;
    // A file store in the temporary folder instead of a memory store.
    bool fileSettings = false;
};

// A fresh engine for one test: memory settings store, a temporary user folder (removed
// afterwards), a fixed frame time, frame stepping, input injection and the captured log.
class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    InputSystem& input() { return engine_->module<InputSystem>(); }
    const std::filesystem::path& userDir() const { return dir_; }

    void setFrameTime(double dt) { frameTime_ = dt; }
    double frameTime() const { return frameTime_; }
    void frame() { engine_->frame(frameTime_); }
    void frames(int n);
    // Whole frames until `s` seconds of frame time have passed.
    void seconds(double s);

    // Replaces the scene now; its first frame runs with the next step.
    bool loadScene(std::string_view name) { return engine_->loadSceneNow(name); }
    Node& root(std::string name) { return engine_->createNode(std::move(name)); }
    Node* find(std::string_view path) const { return engine_->findByPath(path); }

    void keyDown(KeyCode k) { input().injectKey(k, true); }
    void keyUp(KeyCode k) { input().injectKey(k, false); }
    void pointerDown(int button, glm::vec2 at);
    void pointerMove(glm::vec2 at) { input().injectPointerPosition(at); }
    void pointerUp(int button, glm::vec2 at);

    bool logged(std::string_view text) const { return engine_->log().contains(text); }
    const std::vector<LogLine>& logLines() const { return engine_->log().lines(); }
    int errorCount() const;

private:
    std::filesystem::path dir_;
    double frameTime_;
    std::unique_ptr<Engine> engine_;
};

} // namespace engine::testing
