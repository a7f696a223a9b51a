#include "scenes/UiBuilders.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace avicle {

using namespace engine;

Node& overlayCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    bool hasEvents = false;
    for (const auto& r : scene.roots())
        if (r->getComponent<EventSystem>()) hasEvents = true;
    if (!hasEvents) scene.createNode("EventSystem").addComponent<EventSystem>();
    Node& canvas = scene.createNode(name);
    rectData(canvas);
    auto* c = canvas.addComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    scaleToScreen(canvas);
    canvas.addComponent<GraphicRaycaster>();
    return canvas;
}

CanvasScaler& scaleToScreen(Node& canvas) {
    // Laid out for a 1280 by 720 screen and scaled to the one there is, so that a smaller or
    // larger screen shows the same layout, never widgets run into each other.
    auto* scaler = canvas.addComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    return *scaler;
}

Node& panel(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
            const std::string& sprite) {
    Node& n = parent.addChild(name);
    rectData(n);
    setAnchors(n, anchor, anchor);
    setPivot(n, anchor);
    setSize(n, size);
    setAnchoredPosition(n, at);
    if (!sprite.empty()) {
        // Sliced keeps a sprite's rounded corners round at any size (sprites without borders stretch).
        auto* image = n.addComponent<Image>();
        image->sprite = sprite;
        image->type = Image::Type::Sliced;
    }
    return n;
}

Button& button(Node& parent, const std::string& name, const std::string& caption, glm::vec2 anchor,
               glm::vec2 at, glm::vec2 size, Component* target, const std::string& method,
               const std::string& argument) {
    Node& n = panel(parent, name, anchor, at, size, "button");
    auto* b = n.addComponent<Button>();
    // The button's picture shows its state: lighter under the pointer, darker while pressed,
    // greyed out while it cannot be pressed.
    b->targetGraphic = n.getComponent<Image>();
    if (target) b->onClick.addPersistent(target, method, argument);
    Node& label = n.addChild("Text");
    rectData(label);
    setAnchors(label, {0, 0}, {1, 1});
    setSizeDelta(label, {0, 0});
    auto* t = label.addComponent<Text>();
    t->text = caption;
    t->fontSize = 24;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return *b;
}

} // namespace avicle
