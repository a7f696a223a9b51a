/*
 * Paints the buttons from the stored "controllerMode": OnEnable repaints each time, while Update
 * repaints only when the stored number differs from the one last painted.
 */
#include "app/ChosenLayout.h"

#include "platform/core/Reflection.h"
#include "platform/core/SettingsStore.h"
#include "platform/ui/Image.h"

namespace avicle {

using namespace engine;

void ChosenLayout::reflect(Reflector& r) {
    Component::reflect(r);
    r.field("buttons", buttons);
    r.field("chosenColour", chosenColour);
    r.field("otherColour", otherColour);
}

void ChosenLayout::OnEnable() {
    show(Settings::getInt("controllerMode", 1));
}

void ChosenLayout::Update() {
    if (const int layout = Settings::getInt("controllerMode", 1); layout != _shown) show(layout);
}

void ChosenLayout::show(int layout) {
    _shown = layout;
    // Layouts count from 1, the vector from 0: layout 3 picks buttons[2], and a number without a
    // button leaves all in otherColour.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->color = static_cast<int>(i) + 1 == layout ? chosenColour : otherColour;
}

} // namespace avicle
