#pragma once

namespace engine {

class Engine;
class Scene;

// A subsystem that lives inside the engine (physics, input, layout, tweens, audio ...) and takes
// part in the frame loop at fixed places. Modules are created on first use and run their hooks
// in ascending `order()`.
class EngineModule {
public:
    explicit EngineModule(Engine& engine) : engine_(engine) {}
    virtual ~EngineModule() = default;
    virtual int order() const { return 0; }

    // After every component's FixedUpdate, once per physics step.
    virtual void onFixedStep() {}
    // Before the per-frame updates: this frame's input becomes visible.
    virtual void onInputAdvance() {}
    // After Update and the routines of the frame.
    virtual void onUpdate() {}
    // After LateUpdate: layout and sizing.
    virtual void onLateUpdate() {}
    // The window draws here; headless runs skip it.
    virtual void onRender() {}
    virtual void onEndOfFrame() {}
    // Before the scene's nodes go: when another scene is loaded, and when the engine closes.
    virtual void onSceneUnloading(Scene&) {}
    virtual void onSceneLoaded(Scene&) {}

protected:
    Engine& engine_;
};

} // namespace engine
