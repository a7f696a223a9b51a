#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

#include <string>
#include <vector>

namespace engine {

class Image;
class TextGraphic;

// A list of options of which one is chosen (`value`, the option's index). The caption shows the
// chosen option's text (and image); it follows the value whenever it changes. Values outside
// the list are clamped into it; with no options the value is 0 and the caption empty. A click
// opens the list over the canvas: a click on an option chooses it, a click anywhere else
// closes it.
class Dropdown : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Dropdown)
public:
    struct OptionData {
        std::string text;
        std::string image;
        void reflect(Reflector& r);
    };

    Ref<TextGraphic> captionText;
    Ref<Image> captionImage;
    std::vector<OptionData> options;
    int value = 0;
    UiEvent<int> onValueChanged;

    void reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerClick(PointerEventData& data) override;

    void setValue(int v);
    void setValueWithoutNotify(int v);
    // The chosen option's text; "" without options.
    std::string selectedText() const;
    void refreshShownValue();
    void clearOptions();
    void addOptions(const std::vector<std::string>& texts);
    void addOptionData(const std::vector<OptionData>& list);

    void show();
    void hide();
    bool isExpanded() const { return static_cast<bool>(list_); }
    // The open list's node (its items are its children, in option order); null when closed.
    Node* listNode() const { return list_.get(); }
    // Chosen from the open list.
    void chooseItem(int index);

private:
    void set(int v, bool notify);
    int clamped(int v) const;

    Ref<Node> list_;
    Ref<Node> blocker_;
    std::string shownText_;
    std::string shownImage_;
    bool shownOnce_ = false;
};

// Parts of an open drop-down list: the full-canvas blocker behind it and each option's item.
class DropdownBlocker : public Component, public IPointerClickHandler {
    ENGINE_COMPONENT(DropdownBlocker)
public:
    Ref<Dropdown> owner;
    void reflect(Reflector& r) override;
    void OnPointerClick(PointerEventData& data) override;
};

class DropdownItem : public Component, public IPointerClickHandler {
    ENGINE_COMPONENT(DropdownItem)
public:
    Ref<Dropdown> owner;
    int index = 0;
    void reflect(Reflector& r) override;
    void OnPointerClick(PointerEventData& data) override;
};

} // namespace engine
