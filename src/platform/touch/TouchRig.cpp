/*
 * Assembles joystick and button nodes from a rectangle, an image and a touch component, and
 * returns the component so that the caller can adjust it further.
 */
#include "platform/touch/TouchRig.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {

TouchJoystick& addTouchJoystick(Node& parent, std::string name, glm::vec2 position, float size,
                                std::string horizontalAxis, std::string verticalAxis, glm::vec2 anchor) {
    Node& base = parent.addChild(std::move(name));
    setRect(base, RectData{anchor, anchor, position, {size, size}, {0.5f, 0.5f}});
    base.addComponent<Image>()->sprite = "JoystickBase";
    Node& knob = base.addChild("Knob");
    // Centred on the base, because placeKnob() sets offsets from that centre. A size of 200 gives
    // a knob 100 across.
    setRect(knob,
            RectData{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {size * 0.5f, size * 0.5f}, {0.5f, 0.5f}});
    auto* knobImage = knob.addComponent<Image>();
    knobImage->sprite = "JoystickKnob";
    // The knob takes no presses, so they reach the base, which carries the TouchJoystick.
    knobImage->raycastTarget = false;
    auto* stick = base.addComponent<TouchJoystick>();
    stick->horizontalAxis = std::move(horizontalAxis);
    stick->verticalAxis = std::move(verticalAxis);
    stick->knob = &knob;
    return *stick;
}

TouchButton& addTouchButton(Node& parent, std::string name, glm::vec2 position, glm::vec2 size, KeyCode key,
                            glm::vec2 anchor) {
    Node& n = parent.addChild(std::move(name));
    // One anchor for both corners keeps the button's size independent of its parent's.
    setRect(n, RectData{anchor, anchor, position, size, {0.5f, 0.5f}});
    n.addComponent<Image>()->sprite = "TouchButton";
    auto* button = n.addComponent<TouchButton>();
    button->key = key;
    return *button;
}

} // namespace engine
