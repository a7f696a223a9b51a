/*
 * Puts one shared material on the renderers of a drone's listed parts, given either directly or by
 * its registered path.
 */
#include "racing/DroneColorChange.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/Renderer.h"

namespace avicle {

using namespace engine;

void DroneColorChange::reflect(Reflector& r) {
    r.field("PartsLlist", PartsLlist);
    // The reflected name "ChangeColor" runs the version that takes a path.
    r.method("ChangeColor", &DroneColorChange::ChangeColorTo);
}

void DroneColorChange::ChangeColor(const std::shared_ptr<Material>& material) {
    // A null material, as from an unknown path, leaves the drone's colours as they are.
    if (!material) return;
    for (const Ref<Node>& part : PartsLlist)
        if (part)
            if (auto* renderer = part->getComponent<Renderer>()) renderer->setMaterial(material);
}

void DroneColorChange::ChangeColorTo(std::string materialPath) {
    ChangeColor(droneMaterial(materialPath));
}

std::shared_ptr<Material> droneMaterial(const std::string& path) {
    return Material::load(path);
}

} // namespace avicle
