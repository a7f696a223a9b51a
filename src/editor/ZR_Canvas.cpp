/*
 * Finds the canvas on its own node at the first request and keeps it, and loads scenes by name for
 * buttons bound through reflection.
 */
#include "editor/ZR_Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Canvas.h"

namespace avicle {

using namespace engine;

void ZR_Canvas::reflect(Reflector& r) {
    r.method("SceneSwitch", &ZR_Canvas::SceneSwitch);
}

Canvas* ZR_Canvas::Canvas() {
    if (!_canvas) _canvas = getComponent<engine::Canvas>();
    return _canvas.get();
}

void ZR_Canvas::SceneSwitch(std::string sceneName) {
    SceneManager::loadScene(sceneName);
}

} // namespace avicle
