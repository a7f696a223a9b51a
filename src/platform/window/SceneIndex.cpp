/*
 * Sorts the scene's components into one list per kind, so that drawing and smoothing need not
 * search the nodes. refresh() rebuilds all the lists together when the engine's hierarchy version
 * differs from the one last seen. The lists hold plain pointers and own nothing, so call refresh()
 * before reading them.
 */
#include "platform/window/SceneIndex.h"

#include "platform/core/Engine.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace engine {

namespace {

template <class T> bool take(Component* c, std::vector<T*>& into) {
    if (auto* t = dynamic_cast<T*>(c)) {
        into.push_back(t);
        return true;
    }
    return false;
}

} // namespace

void SceneIndex::refresh() {
    if (seen_ == engine_.hierarchyVersion()) return;
    seen_ = engine_.hierarchyVersion();
    ++version_;
    cameras_.clear();
    lights_.clear();
    meshes_.clear();
    lines_.clear();
    particles_.clear();
    canvases_.clear();
    bodies_.clear();
    engine_.forEachNode(
        [&](Node& n) {
            // The chain of take() calls stops at the first kind that matches, so a component lands
            // in one list at most.
            for (std::size_t i = 0; i < n.componentCount(); ++i) {
                Component* c = n.componentAt(i);
                if (c->isDestroyed()) continue;
                (void)(take(c, cameras_) || take(c, lights_) || take(c, meshes_) || take(c, lines_) ||
                       take(c, particles_) || take(c, canvases_) || take(c, bodies_));
            }
            return true;
        },
        true);
}

// Filters at call time, since switching a camera on or off causes no new walk. It does not refresh
// the index itself.
std::vector<Camera*> SceneIndex::drawingCameras() const {
    std::vector<Camera*> out;
    for (Camera* c : cameras_)
        if (c->enabled() && c->node().activeInHierarchy()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

} // namespace engine
