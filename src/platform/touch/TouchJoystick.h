#pragma once

#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class JoystickDirection { Up, Down, Left, Right };

// An on-screen joystick: pressing its area and dragging moves the knob within `radius` of the
// centre, and the knob's offset feeds two named axes in −1…1 (not eased). Each of the four
// directions can be switched off on its own: a switched-off direction gives 0 on its axis (and
// the knob does not go that way) while the opposite direction still works. Letting go, or
// hiding the joystick, springs the knob back to the centre. The axes merge with the keyboard's
// and gamepads' in every axis query.
class TouchJoystick : public Component,
                      public IPointerDownHandler,
                      public IInitializePotentialDragHandler,
                      public IDragHandler,
                      public IPointerUpHandler {
    ENGINE_COMPONENT(TouchJoystick)
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    // The moving part, anchored at the joystick's centre; may be absent.
    Ref<Node> knob;
    // In the canvas units of the joystick's rectangle; 0 takes half its smaller side.
    float radius = 0.0f;
    // Offsets shorter than this share of the radius read as 0.
    float deadZone = 0.0f;
    bool up = true;
    bool down = true;
    bool left = true;
    bool right = true;
    // The vertical axis reads negative when pushed up (a stick whose up means climbing on an
    // axis where negative climbs).
    bool invertVertical = false;

    void reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void setDirection(JoystickDirection direction, bool on);
    bool direction(JoystickDirection direction) const;

    // The axes' values now: x horizontal, y vertical.
    glm::vec2 value() const;
    bool isPressed() const { return pointerId_.has_value(); }
    // The value of one named axis, or nothing when this joystick does not feed it.
    std::optional<float> axis(std::string_view name) const;

private:
    float effectiveRadius() const;
    void follow(const PointerEventData& data);
    void release();
    void placeKnob();
    void provide();
    void unprovide();

    glm::vec2 offset_{0.0f};
    std::optional<int> pointerId_;
    int provider_ = 0;
};

} // namespace engine
