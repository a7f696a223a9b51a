/*
 * Passes the button's press and release on to the gun as isPressed; the firing and its pace are
 * left to ArGun::Update.
 */
#include "ar/ArGunShootBtn.h"

#include "ar/ArGun.h"
#include "platform/core/Engine.h"

namespace avicle {

using namespace engine;

void ArGunShootBtn::OnPointerDown(PointerEventData&) {
    if (ArGun* gun = engine().findObjectOfType<ArGun>()) gun->isPressed = true;
}

void ArGunShootBtn::OnPointerUp(PointerEventData&) {
    if (ArGun* gun = engine().findObjectOfType<ArGun>()) gun->isPressed = false;
}

} // namespace avicle
