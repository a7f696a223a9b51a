#include "main/UiScenarioHooks.h"

#include "main/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/math/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace avicle {

using namespace engine;

void installUiScenarioHooks() {
    ScenarioHooks& hooks = defaultScenarioHooks();
    hooks.screenCentre = [](Node& node, glm::vec2& centre) {
        if (!hasRect(node)) return false;
        Canvas* canvas = canvasOf(node);
        if (!canvas) return false;
        const Canvas* root = canvas->rootCanvas();
        // Overlay canvases are in screen pixels; the others are seen through their camera.
        const Camera* camera = root->effectiveRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay
                                   ? nullptr
                                   : (root->worldCamera ? root->worldCamera.get() : Camera::main());
        centre = worldToScreenPoint(camera, worldCenter(node));
        return true;
    };
    hooks.typeText = [](Node& node, std::string_view text, std::string& error) {
        InputField* field = node.getComponent<InputField>();
        if (!field) {
            error = "'" + node.path() + "' has no input field";
            return false;
        }
        if (!field->typeAndEndEdit(std::string(text))) {
            error = "the input field at '" + node.path() + "' takes no typing (inactive, read-only or not interactable)";
            return false;
        }
        return true;
    };
}

} // namespace avicle
