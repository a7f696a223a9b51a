/*
 * Computes a shape's world-space box from its local box and the node's transform.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Reflection.h"

namespace engine {

void MeshRenderer::reflect(Reflector& r) {
    r.field("mesh", mesh);
    Renderer::reflect(r);
    r.field("castShadows", castShadows);
}

Aabb MeshRenderer::bounds() const {
    const Aabb local = meshData().bounds;
    const glm::mat4& m = node().localToWorld();
    Aabb out;
    // Each bit of i picks min or max on one axis: 5 (binary 101) is max x, min y, max z. Rotation
    // can make any corner the extreme one.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                               (i & 4) ? local.max.z : local.min.z);
        const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
        // Starting from a real corner keeps the default box at the origin out of the result.
        if (i == 0) {
            out.min = out.max = w;
        } else {
            out.min = glm::min(out.min, w);
            out.max = glm::max(out.max, w);
        }
    }
    return out;
}

} // namespace engine
