/*
 * Loads a drop-down with the name of each listed key code and turns its selected text back into a
 * key. Only the text carries the choice, so names must survive the round trip through keyCodeName
 * and keyCodeFromName.
 */
#include "EngineCore/ZR_KeyDropdown.h"

#include "EngineCore/ZR_BlockSectionHeader_Dropdown.h"
#include "platform/ui/Dropdown.h"

#include <string>
#include <vector>

namespace avicle {

using namespace engine;

void fillKeyDropdown(Dropdown& d) {
    std::vector<std::string> names;
    for (KeyCode c : allKeyCodes())
        names.push_back(keyCodeName(c));
    d.clearOptions();
    d.addOptions(names);
    for (std::size_t i = 0; i < d.options.size(); ++i)
        if (d.options[i].text == "A") d.setValueWithoutNotify(static_cast<int>(i));
    d.refreshShownValue();
    refreshDropdownInput(d);
}

KeyCode parseKeyDropdown(const Dropdown* d) {
    if (!d) return KeyCode::A;
    return keyCodeFromName(d->selectedText()).value_or(KeyCode::A);
}

} // namespace avicle
