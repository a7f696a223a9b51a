/*
 * Start finds the renderer on its own node and the node tagged MainCamera; each Update then writes
 * that camera's position into the renderer's shared material, and does nothing while either is
 * missing.
 */
#include "racing/LineRendererShader.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/Renderer.h"

namespace avicle {

using namespace engine;

void LineRendererShader::reflect(Reflector& r) {
    r.ref("mainCamera", mainCamera);
    r.ref("render", render);
}

void LineRendererShader::Start() {
    render = getComponent<Renderer>();
    mainCamera = engine().findWithTag("MainCamera");
}

void LineRendererShader::Update() {
    if (!render || !mainCamera) return;
    if (std::shared_ptr<Material> m = render->sharedMaterial())
        m->setVector("_PlayerPosition", glm::vec4(mainCamera->position(), 0.0f));
}

} // namespace avicle
