#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_ChangeColor.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/Renderer.h"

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

void ZR_Ins_ChangeColor::Function() {
    _value = inputText(0);
    if (Node* t = targetNode()) {
        if (Renderer* renderer = t->getComponent<Renderer>()) {
            if (auto material = renderer->material()) material->setColor("_Color", colorFor(_value));
        }
    }
    ExecuteNextInstruction();
}

} // namespace avicle
