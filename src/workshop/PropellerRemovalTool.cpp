#include "workshop/PropellerRemovalTool.h"

#include "platform/core/Reflection.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Slider.h"

namespace avicle {

using namespace engine;

void PropellerRemovalTool::reflect(Reflector& r) {
    r.ref("slider", slider);
    r.method("OnSliderValueChange", &PropellerRemovalTool::OnSliderValueChange);
}

// The tool's turn is read from the vector part of its rotation, taken as degrees: over the
// slider's range it turns by about 30 degrees.
void PropellerRemovalTool::OnSliderValueChange(float value) {
    const glm::quat q = node().rotation();
    Tween::rotate(node(), glm::vec3(q.x, q.y + 30.0f * value, q.z), 0.01f);
}

} // namespace avicle
