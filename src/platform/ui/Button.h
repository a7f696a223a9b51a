#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

// A push button: a left click while it is interactable runs onClick (the scene's bound
// operations, then the listeners added in code). Specialisations may override the pointer
// down and up handlers; they call Button's first.
class Button : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Button)
public:
    UiEvent<> onClick;

    void reflect(Reflector& r) override;
    void OnPointerClick(PointerEventData& data) override;
    // What a click does, for code and scripts.
    void press();
};

} // namespace engine
