#pragma once

#include "platform/core/EngineModule.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Canvas;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;

// What the window draws and smooths, gathered in scene order by one walk over the scene and the
// kept nodes (inactive ones included) and kept until the hierarchy changes. A frame then looks
// at the few components it draws instead of asking every node of a long program for each kind
// in turn. Activity and enabled flags change without a new walk: readers check them.
class SceneIndex final : public EngineModule {
public:
    explicit SceneIndex(Engine& engine) : EngineModule(engine) {}

    // Walks the scene again when its hierarchy changed since the last look.
    void refresh();
    // Bumped by every new walk.
    std::uint64_t version() const { return version_; }

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<MeshRenderer*>& meshes() const { return meshes_; }
    const std::vector<LineRenderer*>& lines() const { return lines_; }
    const std::vector<ParticleSystem*>& particles() const { return particles_; }
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const std::vector<Rigidbody*>& bodies() const { return bodies_; }

    // The enabled cameras on active nodes, lowest depth first (scene order among equals).
    std::vector<Camera*> drawingCameras() const;

private:
    std::uint64_t seen_ = 0, version_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<LineRenderer*> lines_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Canvas*> canvases_;
    std::vector<Rigidbody*> bodies_;
};

} // namespace engine
