#pragma once

#include "platform/core/Component.h"

namespace engine {
class InputField;
}

namespace avicle {

// Widens a text input with its text: at least `_minWidth`, `_offset` more than the text, and no
// more than `maxWidth` when that is positive.
class ZR_InputFieldDynamicResize : public engine::Component {
    ENGINE_COMPONENT(ZR_InputFieldDynamicResize)
public:
    engine::Ref<engine::InputField> _inputField;
    float _minWidth = 70.0f;
    float _offset = 35.0f;
    float maxWidth = 0.0f;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Resize();
};

// width = max(minWidth, offset + content), capped by maxWidth when it is positive.
float dynamicWidth(float content, float minWidth, float offset, float maxWidth);

} // namespace avicle
