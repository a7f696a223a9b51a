/*
 * Fills the drop-down in a palette picture and resizes the picture to match. The block template
 * decides the kind: sounds are filled in when Refill runs, while variable pictures also refill on
 * every added or removed variable during the time they are enabled. Refill finds the drop-down,
 * fills it, fits the header and then has the panel lay itself out again.
 */
#include "editor/ZR_UI_SelectionBlockChoices.h"

#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_PlaySound.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_VariableInstruction.h"
#include "EngineCore/ZR_AudioManager.h"
#include "EngineCore/ZR_BlockSectionHeader_Dropdown.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_VariableDropdown.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "editor/ZR_UI_SelectionBlock.h"
#include "editor/ZR_UI_SelectionPanel.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace avicle {

using namespace engine;

void ZR_UI_SelectionBlockChoices::reflect(Reflector& r) {
    Component::reflect(r);
    r.method("Refill", &ZR_UI_SelectionBlockChoices::Refill);
}

void ZR_UI_SelectionBlockChoices::OnEnable() {
    // The _listening flag keeps the subscription single and lets OnDisable undo it without asking
    // for the kind again.
    if (kind() != Kind::Variable || _listening) return;
    ZR_MainEventsManager::Instance().StartListening(ZREventTypes::OnAnyVariableAddedOrRemoved, this,
                                                    &ZR_UI_SelectionBlockChoices::Refill);
    _listening = true;
    // Variables made while its category was hidden show once it is shown again.
    if (_started) Refill();
}

void ZR_UI_SelectionBlockChoices::Start() {
    _started = true;
    Refill();
}

void ZR_UI_SelectionBlockChoices::OnDisable() {
    if (!_listening) return;
    ZR_MainEventsManager::Instance().StopListening(ZREventTypes::OnAnyVariableAddedOrRemoved, this,
                                                   &ZR_UI_SelectionBlockChoices::Refill);
    _listening = false;
}

void ZR_UI_SelectionBlockChoices::Refill() {
    Dropdown* d = dropdown();
    if (!d) return;
    switch (kind()) {
    case Kind::None:
        return;
    case Kind::Sound: {
        std::vector<std::string> names;
        if (ZR_AudioManager* audio = ZR_AudioManager::instance())
            for (const auto& clip : audio->audiosArray)
                names.push_back(clip ? clip->name() : std::string());
        d->clearOptions();
        d->addOptions(names);
        d->setValueWithoutNotify(0);
        d->refreshShownValue();
        refreshDropdownInput(*d);
        break;
    }
    case Kind::Variable:
        if (ZR_VariablesManager* vars = ZR_VariablesManager::Instance()) fillVariableDropdown(*d, *vars, "");
        break;
    }
    // Both child accesses are valid here, because dropdown() returns null unless the first section
    // and its header exist.
    fitHeader(*node().child(0)->child(0));
    // The layout update follows the fitting, so the panel works with the picture's new size.
    if (node().parent())
        if (auto* panel = node().parent()->getComponent<ZR_UI_SelectionPanel>()) panel->UpdateLayout();
}

// The template's components are tested, not the picture's own. Without a ZR_UI_SelectionBlock or a
// template the kind is None, and Refill leaves the drop-down as it is.
ZR_UI_SelectionBlockChoices::Kind ZR_UI_SelectionBlockChoices::kind() const {
    auto* item = getComponent<ZR_UI_SelectionBlock>();
    Node* tpl = item ? item->blockTemplate.get() : nullptr;
    if (!tpl) return Kind::None;
    if (tpl->getComponent<ZR_Ins_PlaySound>()) return Kind::Sound;
    if (tpl->getComponent<ZR_VariableInstruction>()) return Kind::Variable;
    return Kind::None;
}

Dropdown* ZR_UI_SelectionBlockChoices::dropdown() const {
    if (node().childCount() == 0 || node().child(0)->childCount() == 0) return nullptr;
    return node().child(0)->child(0)->getComponentInChildren<Dropdown>(true);
}

void ZR_UI_SelectionBlockChoices::fitHeader(Node& header) {
    // Active items count with 15 units before, between and after them: widths 60 and 80 give 15 +
    // 60 + 15 + 80 + 15 = 185. The result never falls below 150.
    float width = 15.0f;
    for (const auto& item : header.children())
        if (item->activeSelf() && hasRect(*item)) width += rectSize(*item).x + 15.0f;
    width = std::max(width, 150.0f);
    const float grow = width - rectSize(header).x;
    if (grow == 0.0f) return;
    setSize(header, {width, rectSize(header).y});
    // Section and picture change by the same difference instead of taking the header's width, so
    // any extra width they have is kept. From 150 to 185 each gains 35; a narrower header makes
    // the difference negative and shrinks them.
    for (Node* n : {header.parent(), &node()})
        if (n && hasRect(*n)) setSize(*n, {rectSize(*n).x + grow, rectSize(*n).y});
}

} // namespace avicle
