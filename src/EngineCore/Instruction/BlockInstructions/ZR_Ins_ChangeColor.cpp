#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_ChangeColor.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/Renderer.h"

#include <string_view>

namespace avicle {

using namespace engine;

void ZR_Ins_ChangeColor::reflect(Reflector& r) {
    r.field("_value", _value);
}

glm::vec4 ZR_Ins_ChangeColor::colorFor(const std::string& name) {
    const auto hex = [](int r, int g, int b) { return glm::vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); };
    if (name == "Red") return hex(0xFF, 0x00, 0x00);
    if (name == "Orange") return hex(0xFF, 0x7F, 0x00);
    if (name == "Yellow") return hex(0xFF, 0xFF, 0x00);
    if (name == "Green") return hex(0x00, 0xFF, 0x00);
    if (name == "Blue") return hex(0x00, 0x00, 0xFF);
    if (name == "Indigo") return hex(0x2E, 0x2B, 0x5F);
    if (name == "Violet") return hex(0x8B, 0x00, 0xFF);
    // Random keeps the alpha of 255 the game has always given it.
    if (name == "Random") return {Random::value(), Random::value(), Random::value(), 255.0f};
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

namespace {
// The first node of that name below `root`, depth first.
Node* findBelow(Node& root, std::string_view name) {
    for (const auto& child : root.children()) {
        if (child->isDestroyed()) continue;
        if (child->name() == name) return child.get();
        if (Node* found = findBelow(*child, name)) return found;
    }
    return nullptr;
}
} // namespace

std::vector<Renderer*> ZR_Ins_ChangeColor::bodyRenderers(Node& target) {
    // A target that draws itself carries its material. A drone draws its body in a part named
    // "DroneBody" (or "Body"), whatever else it draws; anything else, its first renderer.
    if (Renderer* own = target.getComponent<Renderer>()) return {own};
    for (const char* name : {"DroneBody", "Body"})
        if (Node* body = findBelow(target, name)) {
            std::vector<Renderer*> renderers = body->getComponentsInChildren<Renderer>(true);
            if (!renderers.empty()) return renderers;
        }
    if (Renderer* first = target.getComponentInChildren<Renderer>(true)) return {first};
    return {};
}

void ZR_Ins_ChangeColor::Function() {
    _value = inputText(0);
    if (Node* t = targetNode()) {
        const glm::vec4 colour = colorFor(_value);
        // Each renderer's own copy of its material: two drones of one scene keep their colours.
        for (Renderer* renderer : bodyRenderers(*t))
            if (auto material = renderer->material()) material->setColor("_Color", colour);
    }
    ExecuteNextInstruction();
}

} // namespace avicle
