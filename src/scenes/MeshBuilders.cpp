/*
 * Turns a colour into a material and a primitive mesh into a placed child node, so that a scene's
 * model is built with one call for each piece.
 */
#include "scenes/MeshBuilders.h"

#include "platform/core/Node.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace avicle {

using namespace engine;

std::shared_ptr<Material> colourMaterial(const std::string& name, glm::vec4 colour, glm::vec4 emission) {
    auto material = Material::create(name, colour);
    // With the default of all zeros the emission colour is left unset.
    if (emission != glm::vec4(0.0f)) material->setColor("_EmissionColor", emission);
    return material;
}

MeshRenderer& shape(Node& parent, const std::string& name, PrimitiveMesh mesh, glm::vec3 at, glm::vec3 scale,
                    std::shared_ptr<Material> material, glm::vec3 euler) {
    Node& n = parent.addChild(name);
    n.setLocalPosition(at);
    n.setLocalEulerAngles(euler);
    n.setLocalScale(scale);
    auto* renderer = n.addComponent<MeshRenderer>();
    renderer->mesh = mesh;
    // The material is shared, so one can colour many shapes.
    renderer->setSharedMaterial(std::move(material));
    return *renderer;
}

} // namespace avicle
