#include "platform/ui/Graphic.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void Graphic::Awake() {
    rectData(node());
}

void Graphic::raycastFieldWritten() {
    if (hasNode()) UiSystem::of(engine()).raycastFieldsChanged();
}

// A graphic is drawn, not measured: coming or going, it changes no layout (a text, which is
// measured, marks its own).
void Graphic::OnEnable() {
    UiSystem::of(engine()).structureChanged(node());
}

void Graphic::OnDisable() {
    UiSystem::of(engine()).structureChanged(node());
}

Canvas* Graphic::canvas() const {
    return canvasOf(node());
}

glm::vec4 Graphic::drawColor() const {
    glm::vec4 c = color * tint;
    c.w *= fadeAlpha * groupAlpha(node());
    return c;
}

} // namespace engine
