/*
 * Keeps its node facing the target in each update while canFind is set; Start switches the
 * separate arrow object off if there is one.
 */
#include "ar/ArArrow.h"

#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"

namespace avicle {

using namespace engine;

void ArArrow::reflect(Reflector& r) {
    r.ref("target", target);
    r.field("canFind", canFind);
    r.ref("cam", cam);
    r.ref("arrowObj", arrowObj);
}

void ArArrow::Start() {
    if (arrowObj) arrowObj->setActive(false);
}

void ArArrow::Update() {
    if (canFind && target) node().lookAt(target->position());
}

} // namespace avicle
