#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine {

// Draws one of the built-in shapes with its materials.
class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    bool castShadows = true;

    void reflect(Reflector& r) override;

    const Mesh& meshData() const { return primitiveMesh(mesh); }
    // The box around the shape as its node stands now, in world space.
    Aabb bounds() const;
};

} // namespace engine
