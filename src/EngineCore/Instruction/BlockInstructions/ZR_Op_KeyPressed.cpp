#include "EngineCore/Instruction/BlockInstructions/ZR_Op_KeyPressed.h"

#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/I_ZR_BlocksStack.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

using namespace engine;

void ZR_Op_KeyPressed::reflect(Reflector& r) {
    r.ref("_dropdown", _dropdown);
    r.field("_key", _key);
}

namespace {
// Every key name, in the order of the key-code list.
std::vector<std::string> keyNames() {
    std::vector<std::string> names;
    for (KeyCode c : allKeyCodes()) names.push_back(keyCodeName(c));
    return names;
}
} // namespace

Dropdown* ZR_Op_KeyPressed::inputDropdown() {
    const auto* inputs = Section0Inputs();
    if (!inputs || inputs->empty() || !(*inputs)[0] || !(*inputs)[0]->Transform()) return nullptr;
    return (*inputs)[0]->Transform()->getComponent<Dropdown>();
}

void ZR_Op_KeyPressed::OnStart() {
    _dropdown = inputDropdown();
    if (Dropdown* d = _dropdown.get()) {
        d->clearOptions();
        d->addOptions(keyNames());
        const auto& opts = d->options;
        for (std::size_t i = 0; i < opts.size(); ++i)
            if (opts[i].text == "A") d->setValueWithoutNotify(static_cast<int>(i));
        d->refreshShownValue();
        d->onValueChanged.add(this, [this](int) { ParseKey(); });
    }
    ParseKey();
}

void ZR_Op_KeyPressed::ParseKey() {
    const std::string name = _dropdown ? _dropdown->selectedText() : std::string("A");
    _key = keyCodeFromName(name).value_or(KeyCode::A);
}

std::string ZR_Op_KeyPressed::Operation() { return Input::getKey(_key) ? "1" : "0"; }

} // namespace avicle
