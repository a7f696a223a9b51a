#pragma once

#include "platform/core/Component.h"

namespace engine {
class Dropdown;
}

namespace avicle {

// Widens a drop-down input with its caption, like the text input's resizer.
class ZR_DropdownDynamicResize : public engine::Component {
    ENGINE_COMPONENT(ZR_DropdownDynamicResize)
public:
    engine::Ref<engine::Dropdown> _dropdown;
    float _minWidth = 70.0f;
    float _offset = 35.0f;
    float maxWidth = 0.0f;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Resize();
};

} // namespace avicle
