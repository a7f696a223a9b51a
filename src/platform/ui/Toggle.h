#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

#include <vector>

namespace engine {

class ToggleGroup;

// An on/off switch. A click flips it; its graphic (the checkmark) shows only while it is on.
// In a group, turning one on turns the others off, and unless the group allows it the last one
// on cannot be turned off. onValueChanged runs on every change of `isOn`.
class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Toggle)
public:
    bool isOn = true;
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

    void reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerClick(PointerEventData& data) override;

    void setIsOn(bool value);
    void setIsOnWithoutNotify(bool value);
    void setGroup(ToggleGroup* newGroup);

private:
    friend class ToggleGroup;
    void set(bool value, bool notify);
    void showGraphic();
    Ref<ToggleGroup> joined_;
};

// Keeps at most one of its toggles on (exactly one unless `allowSwitchOff`).
class ToggleGroup : public Component {
    ENGINE_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;

    void reflect(Reflector& r) override;
    void OnEnable() override;

    void registerToggle(Toggle& toggle);
    void unregisterToggle(Toggle& toggle);
    // Turns every other toggle of the group off.
    void notifyToggleOn(Toggle& toggle, bool notify = true);
    void setAllTogglesOff(bool notify = true);
    bool anyTogglesOn() const;
    std::vector<Toggle*> activeToggles() const;
    std::vector<Toggle*> toggles() const;

private:
    void ensureValidState();
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine
