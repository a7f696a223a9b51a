/*
 * Makes the interface components known to the global registry and offers two helpers that act on a
 * node as a user would: one finds where to press it, the other types into its field. Both helpers
 * report failure by returning false.
 */
#include "platform/ui/Ui.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"

namespace engine {

void registerUiComponents() {
    ComponentRegistry& r = ComponentRegistry::global();
    r.add<Canvas>();
    r.add<CanvasScaler>();
    r.add<CanvasGroup>();
    r.add<RectMask2D>();
    r.add<GraphicRaycaster>();
    r.add<PhysicsRaycaster>();
    r.add<EventSystem>();
    r.add<Image>();
    r.add<Text>();
    r.add<RichText>();
    r.add<Outline>();
    r.add<Button>();
    r.add<Toggle>();
    r.add<ToggleGroup>();
    r.add<Slider>();
    r.add<InputField>();
    r.add<Dropdown>();
    r.add<DropdownBlocker>();
    r.add<DropdownItem>();
    r.add<ScrollRect>();
    r.add<HorizontalLayoutGroup>();
    r.add<VerticalLayoutGroup>();
    r.add<LayoutElement>();
    r.add<ContentSizeFitter>();
}

bool screenCentreOf(Node& node, glm::vec2& centre) {
    if (!node.rect()) return false;
    Canvas* canvas = canvasOf(node);
    if (!canvas) return false;
    // Placed first, because the world centre read next depends on where the root canvas stands.
    canvas->rootCanvas()->placeOnScreen();
    const glm::vec3 world = worldCenter(node);
    Camera* cam = canvas->eventCamera();
    // Without a camera, only a world-space canvas is refused; in the other modes the null camera
    // is handed on to worldToScreenPoint.
    if (!cam && canvas->effectiveRenderMode() == Canvas::RenderMode::WorldSpace) return false;
    centre = worldToScreenPoint(cam, world);
    return true;
}

bool typeIntoInputField(Node& node, std::string_view text, std::string& error) {
    InputField* field = node.getComponent<InputField>();
    if (!field) {
        error = "'" + node.name() + "' has no input field";
        return false;
    }
    if (!field->typeAndEndEdit(std::string(text))) {
        error = "the input field on '" + node.name() +
                "' takes no typing (inactive, not interactable or read-only)";
        return false;
    }
    return true;
}

} // namespace engine
