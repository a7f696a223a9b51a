#pragma once

#include "platform/ui/LayoutElement.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

#include <string>

namespace engine {

class TextGraphic;

// A one-line text field. Pressing it selects and focuses it; focusing selects the whole text when
// `onFocusSelectAll`, else puts the caret at the end. While focused it takes the typed text of
// every frame at the caret, replacing the selection; left/right move the caret a character,
// home/end to the ends (with shift they stretch the selection), backspace and delete remove the
// selection or the character before / after the caret, Ctrl+A selects all, Ctrl+C / Ctrl+X /
// Ctrl+V copy, cut and paste through the input's clipboard. Return ends the edit, Escape ends it
// with the text it had when focused. Losing focus (another object selected, the selection
// cleared, the field switched off) ends the edit too; onEndEdit runs once per edit, with the
// text. onValueChanged runs on every change of the text, typed or set. The content type and the
// character limit hold back what is typed or pasted; no edit splits a UTF-8 character. Its text
// widget shows the text; the placeholder shows while the text is empty. A click on the field
// while it is being edited puts the caret where it was clicked.
// A text wider than its widget's box scrolls sideways while it is edited, just far enough to keep
// the caret in the box (typing at the end shows the end, Home shows the start again); once the
// edit ends it shows from its start, whatever the widget's alignment.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ILayoutElement,
                   public LayoutFieldWatch {
    ENGINE_COMPONENT(InputField)
public:
    // What may be typed: any text, a whole number, or a number with a decimal point (both with
    // an optional leading minus), or letters and digits only.
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    LayoutField<std::string> text{this};
    Ref<TextGraphic> textComponent;
    Ref<Graphic> placeholder;
    // Characters at most; 0 for no limit.
    int characterLimit = 0;
    glm::vec4 selectionColor{0.66f, 0.81f, 1.0f, 0.75f};
    bool readOnly = false;
    bool onFocusSelectAll = true;
    ContentType contentType = ContentType::Standard;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    void reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

    void setText(std::string value);
    void setTextWithoutNotify(std::string value);
    bool isFocused() const { return focused_; }
    void activateInputField();
    // Ends the edit (once) if the field is focused.
    void deactivateInputField();
    // What a player does: focus, type over the whole text, end the edit. False (nothing
    // changes) when the field cannot take typing: inactive, not interactable or read-only.
    bool typeAndEndEdit(std::string value);

    // The caret and the two ends of the selection, in characters from the start; the selection
    // is empty when anchor and caret meet.
    int caretPosition() const;
    int selectionAnchorPosition() const;
    void setCaretPosition(int characters);
    void setSelection(int anchor, int caret);
    void selectAll();
    std::string selectedText() const;
    bool hasSelection() const { return anchor_ != caret_; }
    // How far from the start of the shown line the caret and the anchor stand, in the text
    // widget's units: where the window draws the caret and the selection.
    float caretOffset() const;
    float anchorOffset() const;
    // How far the shown line is moved left while a text wider than the box is edited; 0 for a
    // text that fits and once the edit ends.
    float scrollOffset() const;
    // Where the shown line starts in the text widget's rectangle, in its units: as the widget
    // aligns a text that fits, else the box's left edge less the scroll.
    float lineStart() const;
    // The drawn caret's width: a text fits when it leaves room for the caret after it.
    float caretWidth() const;

    // The text's width and height as its text widget would show it.
    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }
    int layoutPriority() const override { return 1; }
    std::size_t layoutStamp() const override;
    // Text written directly (by scene code or scripts) is shown here, at the end of the frame's
    // updates.
    void layoutFieldsNoticed() override;

private:
    void applyText(std::string value, bool notify);
    void type(std::string_view typed);
    void editKeys();
    // Puts `typed` at the caret in place of the selection, as much of it as the content type
    // and the character limit let in.
    void insert(std::string_view typed);
    void eraseSelection();
    void erase(bool forward);
    void moveCaret(std::size_t to, bool extend);
    std::string allowed(std::string_view typed, std::size_t at, std::size_t room) const;
    // Text written directly into `text` may leave the caret past the end or inside a character.
    void keepCaretInText();
    // A click on a field being edited puts the caret at the character boundary nearest to it.
    void placeCaretAt(glm::vec2 screen, const Camera* camera);
    float offsetOf(std::size_t byte) const;
    // Keeps the scroll that shows the caret, so that moving the caret within the shown part
    // leaves the text where it is.
    void keepCaretInView();
    void showText();

    bool focused_ = false;
    bool focusedBeforePress_ = false;
    std::size_t caret_ = 0;  // byte offsets, on character boundaries
    std::size_t anchor_ = 0;
    float scroll_ = 0.0f;
    std::string original_;
    std::string shown_;
};

} // namespace engine
