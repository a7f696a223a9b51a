#pragma once

#include "platform/ui/LayoutElement.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

#include <string>

namespace engine {

class TextGraphic;

// A one-line text field. Pressing it selects and focuses it; while focused it takes the typed
// text of every frame (backspace deletes, the whole text is replaced by the first character
// typed after focusing when `onFocusSelectAll`), Return ends the edit, Escape ends it with the
// text it had when focused. Losing focus (another object selected, the selection cleared, the
// field switched off) ends the edit too; onEndEdit runs once per edit, with the text.
// onValueChanged runs on every change of the text, typed or set. Its text widget shows the text;
// the placeholder shows while the text is empty.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ILayoutElement,
                   public LayoutFieldWatch {
    ENGINE_COMPONENT(InputField)
public:
    std::string text;
    Ref<TextGraphic> textComponent;
    Ref<Graphic> placeholder;
    // Characters at most; 0 for no limit.
    int characterLimit = 0;
    glm::vec4 selectionColor{0.66f, 0.81f, 1.0f, 0.75f};
    bool readOnly = false;
    bool onFocusSelectAll = true;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    void reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

    void setText(std::string value);
    void setTextWithoutNotify(std::string value);
    bool isFocused() const { return focused_; }
    void activateInputField();
    // Ends the edit (once) if the field is focused.
    void deactivateInputField();
    // What a player does: focus, replace the text, end the edit. False (nothing changes) when
    // the field cannot take typing: inactive, not interactable or read-only.
    bool typeAndEndEdit(std::string value);

    // The text's width and height as its text widget would show it.
    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }
    int layoutPriority() const override { return 1; }
    std::size_t layoutStamp() const override;

private:
    void applyText(std::string value, bool notify);
    void type(std::string_view typed);
    void backspace();
    void showText();

    bool focused_ = false;
    bool selectAll_ = false;
    std::string original_;
    std::string shown_;
};

} // namespace engine
