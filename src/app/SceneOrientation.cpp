/*
 * Sets the screen orientation once, in Awake, from the landscape flag: landscape-left when true,
 * portrait when false.
 */
#include "app/SceneOrientation.h"

#include "platform/core/Reflection.h"
#include "platform/input/Screen.h"

namespace avicle {

using namespace engine;

void SceneOrientation::reflect(Reflector& r) {
    r.field("landscape", landscape);
}

void SceneOrientation::Awake() {
    Screen::setOrientation(landscape ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
}

} // namespace avicle
