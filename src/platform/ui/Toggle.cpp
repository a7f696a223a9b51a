/*
 * Flips switches and keeps the switches of a group exclusive. Clicks and setters funnel into
 * Toggle::set, which settles the state with the group, updates the graphic and then runs the
 * event. setGroup registers a toggle only while it is active and enabled; joined_ records the
 * group whose list it is in, while group is the one wanted, and LateUpdate reconciles the two.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/Reflection.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace engine {

void Toggle::reflect(Reflector& r) {
    Selectable::reflect(r);
    r.field("isOn", isOn);
    r.ref("graphic", graphic);
    r.ref("group", group);
    r.field("onValueChanged", onValueChanged.persistentCalls);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    setGroup(group.get());
    showGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = joined_.get()) g->unregisterToggle(*this);
    // group is left as it is, so OnEnable can join the same group again.
    joined_ = nullptr;
    Selectable::OnDisable();
}

// Fields written directly (by scene code or scripts) take effect here, without events.
void Toggle::LateUpdate() {
    if (group.get() != joined_.get()) setGroup(group.get());
    showGraphic();
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::Left || !isActiveAndEnabled() || !isInteractable()) return;
    setIsOn(!isOn);
}

void Toggle::setIsOn(bool value) {
    set(value, true);
}
void Toggle::setIsOnWithoutNotify(bool value) {
    set(value, false);
}

void Toggle::set(bool value, bool notify) {
    const bool before = isOn;
    // The state is written before the group is told: with A on and B turned on, A's set(false)
    // asks anyTogglesOn, finds B and stays off. Otherwise A would switch itself back on.
    isOn = value;
    ToggleGroup* g = group.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // Turning off the last one on in a group without allowSwitchOff ends here with isOn true
        // again, so before equals isOn and no event runs.
        if (isOn || (!g->anyTogglesOn() && !g->allowSwitchOff)) {
            isOn = true;
            g->notifyToggleOn(*this, notify);
        }
    }
    showGraphic();
    if (notify && before != isOn) onValueChanged.invoke(isOn);
}

void Toggle::setGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = joined_.get(); old && old != newGroup) old->unregisterToggle(*this);
    joined_ = nullptr;
    group = newGroup;
    if (newGroup && isActiveAndEnabled()) {
        newGroup->registerToggle(*this);
        joined_ = newGroup;
        if (isOn) newGroup->notifyToggleOn(*this);
    }
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->crossFadeAlpha(isOn ? 1.0f : 0.0f);
}

// --- the group ------------------------------------------------------------------------------

void ToggleGroup::reflect(Reflector& r) {
    r.field("allowSwitchOff", allowSwitchOff);
}

void ToggleGroup::OnEnable() {
    ensureValidState();
}

void ToggleGroup::registerToggle(Toggle& toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    for (const Ref<Toggle>& t : toggles_)
        if (t.get() == &toggle) return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::unregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

// A snapshot of the live toggles: set may run listeners that register or unregister toggles, and
// the callers' loops must not walk toggles_ while it changes.
std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (Toggle* p = t.get()) out.push_back(p);
    return out;
}

void ToggleGroup::notifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* t : toggles())
        if (t != &toggle && t->isOn) t->set(false, notify);
}

void ToggleGroup::setAllTogglesOff(bool notify) {
    const bool saved = allowSwitchOff;
    // Lifted for the loop, since set would otherwise turn the last toggle back on.
    allowSwitchOff = true;
    for (Toggle* t : toggles())
        t->set(false, notify);
    allowSwitchOff = saved;
}

bool ToggleGroup::anyTogglesOn() const {
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn) out.push_back(t);
    return out;
}

void ToggleGroup::ensureValidState() {
    const std::vector<Toggle*> all = toggles();
    if (!allowSwitchOff && !anyTogglesOn() && !all.empty()) {
        // Written directly, so the toggle chosen by default comes on without an event.
        all.front()->isOn = true;
        all.front()->showGraphic();
        notifyToggleOn(*all.front());
    }
    const std::vector<Toggle*> on = activeToggles();
    // The first one on in registration order stays; later ones go off with their events.
    for (std::size_t i = 1; i < on.size(); ++i)
        on[i]->set(false, true);
}

} // namespace engine
