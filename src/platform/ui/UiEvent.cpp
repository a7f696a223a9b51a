/*
 * Runs the calls bound in a scene, looking up target and method name when the event fires, and
 * turns float values into text for them.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldAccess.h"
#include "platform/core/Reflection.h"

#include <charconv>

namespace engine {

void PersistentCall::reflect(Reflector& r) {
    r.ref("target", target);
    r.field("method", method);
    r.field("argument", argument);
}

void PersistentCall::invoke(std::string_view value) const {
    Component* c = target.get();
    if (!c || method.empty()) return;
    std::string error;
    // A written argument wins over the widget's value; a failure is only logged, so later calls
    // still run.
    if (!invokeMethod(*c, method, argument.empty() ? value : std::string_view(argument), error))
        c->engine().log().write(LogLevel::Error, "persistent call on " + c->node().name() + ": " + error);
}

std::string uiEventFloatText(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace engine
