#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

// A value between `minValue` and `maxValue`, set by code or by pressing and dragging along the
// handle's (or the fill's) parent rectangle. Values are clamped into the range (bounds given
// the wrong way round are read in order), rounded when `wholeNumbers`; a value that is not a
// number is refused with a log line. onValueChanged runs when the value changes, also when a
// change of the range moves it. The fill stretches from the start to the value; the handle
// sits at the value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    ENGINE_COMPONENT(Slider)
public:
    enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<Node> fillRect;
    Ref<Node> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    UiEvent<float> onValueChanged;

    void reflect(Reflector& r) override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float v);
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool v);

private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    int axis() const;
    bool reversed() const;
    void updateVisuals();
    void updateDrag(const PointerEventData& data);
    Node* clickRect() const;

    glm::vec2 offset_{0.0f};
};

} // namespace engine
