#pragma once

#include "platform/core/Component.h"
#include "platform/ui/WatchedField.h"

#include <glm/glm.hpp>

namespace engine {

class Canvas;

// Something drawn on a canvas: it has a colour, may catch the pointer (`raycastTarget`), and
// belongs to the nearest enabled canvas above it. Subclasses that override the lifecycle
// callbacks call these.
class Graphic : public Component {
public:
    // Tells the interface layer that what the pointer hits may have changed.
    void raycastFieldWritten();

    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    WatchedField<bool, Graphic, &Graphic::raycastFieldWritten> raycastTarget{this, true};
    // Drawing-only factors that widgets set: a button's state tint, a checkmark's fade.
    glm::vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};
    float fadeAlpha = 1.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Canvas* canvas() const;
    // The colour as drawn: own colour × tint × fade × the alpha of the canvas groups above.
    glm::vec4 drawColor() const;
    void crossFadeAlpha(float alpha) { fadeAlpha = alpha; }
};

} // namespace engine
