/*
 * Edits one line of UTF-8 text while the field has focus. Focus comes from selection, a click or a
 * call; Update then feeds typed characters and editing keys through insert and erase, which end in
 * applyText, where the text is cut to the limit, shown and announced. The caret and the anchor are
 * byte offsets into the text, and the selection is what lies between them. Since listeners may
 * change the text at each announcement, the editing methods first pull both offsets back onto
 * character boundaries. Losing focus by any route runs deactivateInputField, which raises
 * onEndEdit.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool held(KeyCode a, KeyCode b) {
    return Input::getKey(a) || Input::getKey(b);
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

void InputField::reflect(Reflector& r) {
    Selectable::reflect(r);
    r.field("text", text);
    r.ref("textComponent", textComponent);
    r.ref("placeholder", placeholder);
    r.field("characterLimit", characterLimit);
    r.field("selectionColor", selectionColor);
    r.field("readOnly", readOnly);
    r.field("onFocusSelectAll", onFocusSelectAll);
    r.field("contentType", contentType);
    r.field("onValueChanged", onValueChanged.persistentCalls);
    r.field("onEndEdit", onEndEdit.persistentCalls);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UiSystem::of(engine()).watch(*this, *this);
    showText();
}

void InputField::OnDisable() {
    // Ends the edit first, so onEndEdit is raised before the field is unwatched and the base class
    // shuts down.
    deactivateInputField();
    UiSystem::of(engine()).unwatch(*this);
    Selectable::OnDisable();
}

std::size_t InputField::layoutStamp() const {
    return ui::detail::stamp(text);
}

// Copies the text to the display and shows the placeholder only while the text is empty. `shown_`
// remembers what was displayed, for layoutFieldsNoticed to compare.
void InputField::showText() {
    if (TextGraphic* t = textComponent.get()) t->setText(text);
    if (Graphic* p = placeholder.get()) p->setEnabled(text.empty());
    shown_ = text;
}

// Catches a text that was written to the field directly, past applyText: the display follows, but
// onValueChanged is not raised.
void InputField::layoutFieldsNoticed() {
    if (text != shown_) showText();
}

// The common end of setText and the editing methods. A limit of zero or less means none, and the
// limit counts characters, not bytes.
void InputField::applyText(std::string value, bool notify) {
    if (characterLimit > 0 && utf8::length(value) > static_cast<std::size_t>(characterLimit))
        value.resize(utf8::offsetOf(value, static_cast<std::size_t>(characterLimit)));
    // Compared after the cut: with a limit of 3 and the text "abc", setting "abcd" changes nothing
    // and raises no event.
    if (value == text) return;
    text = std::move(value);
    // The offsets are repaired and the display updated before listeners run, so they find a
    // consistent field.
    keepCaretInText();
    showText();
    markLayoutForRebuild(node());
    if (notify) onValueChanged.invoke(text);
}

void InputField::setText(std::string value) {
    applyText(std::move(value), true);
}
void InputField::setTextWithoutNotify(std::string value) {
    applyText(std::move(value), false);
}

void InputField::activateInputField() {
    if (focused_ || !isActiveAndEnabled() || !isInteractable()) return;
    // Set before the selection below, because selecting this node leads to OnSelect, which calls
    // this method again and must return at the guard.
    focused_ = true;
    // What Escape restores.
    original_ = text;
    caret_ = text.size();
    anchor_ = onFocusSelectAll ? 0 : caret_;
    EventSystem* es = EventSystem::current();
    // Skipped while the event system is in the middle of a selection, so that no second one starts
    // inside it.
    if (es && es->currentSelectedGameObject() != &node() && !es->alreadySelecting())
        es->setSelectedGameObject(&node());
}

void InputField::deactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that ends the edit again returns at the guard and
    // onEndEdit is raised once.
    focused_ = false;
    keepCaretInText();
    anchor_ = caret_;
    scroll_ = 0.0f;
    onEndEdit.invoke(text);
}

// Returns false when the field is read-only or cannot take focus. True means only that the edit
// ran: if no character is allowed by the content type, the old text stays. The value goes in as
// one piece, so onValueChanged is raised at most once by it.
bool InputField::typeAndEndEdit(std::string value) {
    if (readOnly) return false;
    activateInputField();
    if (!focused_) return false;
    // Typed over the whole text, so the content type and the limit hold as for a player.
    selectAll();
    if (value.empty())
        eraseSelection();
    else
        insert(value);
    deactivateInputField();
    return true;
}

void InputField::OnPointerDown(PointerEventData& data) {
    // The press that focuses the field selects as focusing does; a press on a field already
    // being edited places the caret.
    focusedBeforePress_ = focused_;
    Selectable::OnPointerDown(data);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::Left) return;
    // Both are needed: the field was being edited before the press and still is. Otherwise the
    // click only focuses, and the selection made by activateInputField stays.
    const bool placing = focusedBeforePress_ && focused_;
    focusedBeforePress_ = false;
    activateInputField();
    if (placing) placeCaretAt(data.position, data.pressEventCamera());
}

void InputField::OnSelect(BaseEventData& data) {
    Selectable::OnSelect(data);
    activateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
    deactivateInputField();
    Selectable::OnDeselect(data);
}

// --- caret and selection --------------------------------------------------------------------

void InputField::keepCaretInText() {
    caret_ = utf8::floor(text, caret_);
    anchor_ = utf8::floor(text, anchor_);
}

int InputField::caretPosition() const {
    // Converts the byte offset to a character count: in "éa", where "é" takes two bytes, the end
    // is byte 3 but position 2.
    return static_cast<int>(utf8::length(std::string_view(text).substr(0, utf8::floor(text, caret_))));
}
int InputField::selectionAnchorPosition() const {
    return static_cast<int>(utf8::length(std::string_view(text).substr(0, utf8::floor(text, anchor_))));
}

// Takes character positions and stores byte offsets; negative positions count as 0.
void InputField::setSelection(int anchor, int caret) {
    anchor_ = utf8::offsetOf(text, static_cast<std::size_t>(std::max(0, anchor)));
    caret_ = utf8::offsetOf(text, static_cast<std::size_t>(std::max(0, caret)));
    keepCaretInView();
}
void InputField::setCaretPosition(int characters) {
    setSelection(characters, characters);
}
void InputField::selectAll() {
    anchor_ = 0;
    caret_ = text.size();
    keepCaretInView();
}

std::string InputField::selectedText() const {
    // The anchor may lie on either side of the caret, so the two are put in order first.
    const std::size_t a = utf8::floor(text, std::min(anchor_, caret_));
    const std::size_t b = utf8::floor(text, std::max(anchor_, caret_));
    return text->substr(a, b - a);
}

// The width of the text before a byte offset, at the text component's font size. The caret, the
// scroll and the click placement all measure with it, so they agree with each other.
float InputField::offsetOf(std::size_t byte) const {
    const TextGraphic* t = textComponent.get();
    if (!t) return 0.0f;
    return TextMetrics::width(std::string_view(text).substr(0, utf8::floor(text, byte)), t->fontSizeValue());
}
float InputField::caretOffset() const {
    return offsetOf(caret_);
}
float InputField::anchorOffset() const {
    return offsetOf(anchor_);
}

float InputField::caretWidth() const {
    const TextGraphic* t = textComponent.get();
    // A font size of 28 gives a caret 2 wide; sizes up to 14 give 1.
    return t ? std::max(1.0f, t->fontSizeValue() / 14.0f) : 1.0f;
}

// Fits the stored scroll to the present text and caret without storing the result; keepCaretInView
// does that. An unfocused field, or a text that fits its box, does not scroll.
float InputField::scrollOffset() const {
    const TextGraphic* t = textComponent.get();
    if (!focused_ || !t) return 0.0f;
    const float box = localRect(t->node()).width;
    const float past = offsetOf(text.size()) + caretWidth() - box;
    if (!(past > 0.0f)) return 0.0f;
    // The caret stays between the box's left edge and a caret's width before its right one, and
    // the text's end never leaves room after it in the box.
    const float caret = caretOffset();
    // With a box of 100, a text of 150 and a caret 1 wide, `past` is 51. A caret at 120 allows
    // scrolls from 120 + 1 - 100 = 21 to 51, so a stored 0 becomes 21 and a stored 60 becomes 51.
    const float highest = std::min(caret, past);
    const float lowest = std::min(std::max(0.0f, caret + caretWidth() - box), highest);
    return std::clamp(scroll_, lowest, highest);
}

float InputField::lineStart() const {
    const TextGraphic* t = textComponent.get();
    if (!t) return 0.0f;
    const Rect r = localRect(t->node());
    const float width = offsetOf(text.size());
    // A text too wide for its box ignores the alignment and starts at the left edge, less the
    // scroll. While focused, the caret's width counts as part of the text.
    if (width + (focused_ ? caretWidth() : 0.0f) > r.width) return r.x - scrollOffset();
    const int column = static_cast<int>(t->alignment) % 3;
    // A text 40 wide in a box 100 wide at x = -50 starts at -50 for column 0, at -20 for column 1
    // and at 10 for column 2.
    return column == 0 ? r.x : column == 1 ? r.x + (r.width - width) * 0.5f : r.x + r.width - width;
}

void InputField::keepCaretInView() {
    scroll_ = scrollOffset();
}

void InputField::placeCaretAt(glm::vec2 screen, const Camera* camera) {
    const TextGraphic* t = textComponent.get();
    glm::vec2 local;
    if (!t || !screenPointToLocalPointInRectangle(t->node(), screen, camera, local)) return;
    // Measured from where the line is drawn, so alignment and scroll are already taken out.
    const float x = local.x - lineStart();
    std::size_t best = 0;
    // Starts with the edge before the first character, then tries the edge after each one. With
    // edges at 0, 10 and 20, x = 14 picks 10; a tie keeps the earlier edge.
    float bestDistance = std::abs(x);
    for (std::size_t i = 0; i < text.size();) {
        i = utf8::next(text, i);
        const float d = std::abs(offsetOf(i) - x);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    caret_ = anchor_ = best;
    keepCaretInView();
}

void InputField::moveCaret(std::size_t to, bool extend) {
    caret_ = utf8::floor(text, to);
    // Leaving the anchor behind is what grows or shrinks the selection.
    if (!extend) anchor_ = caret_;
}

// --- editing ----------------------------------------------------------------------------------

std::string InputField::allowed(std::string_view typed, std::size_t at, std::size_t room) const {
    // What the text around the insertion already holds decides where a sign or a point may go.
    const std::string_view before = std::string_view(text).substr(0, std::min(anchor_, caret_));
    const std::string_view after = std::string_view(text).substr(std::max(anchor_, caret_));
    // A minus that will directly follow an insertion at the very start. With the caret at 0 in
    // "-5", another minus and the digit 3 are both refused; with all of "-5" selected the minus is
    // going away and does not count.
    const bool signAfter = !after.empty() && after.front() == '-' && before.empty();
    bool hasSign = (!before.empty() && before.front() == '-') || signAfter;
    bool hasPoint = before.find('.') != std::string_view::npos || after.find('.') != std::string_view::npos;
    std::string out;
    std::size_t count = 0;
    // Only accepted characters use up room: "1a2b3" with room for 2 gives "12" in an integer
    // field.
    for (std::size_t i = 0; i < typed.size() && count < room;) {
        const std::size_t n = utf8::next(typed, i) - i;
        const std::string_view ch = typed.substr(i, n);
        i += n;
        const char c = ch.front();
        // Drops line breaks, tabs and backspaces, whatever the content type.
        if (n == 1 && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)) continue; // not text
        const bool atStart = at + out.size() == 0;
        bool ok = true;
        switch (contentType) {
        case ContentType::Standard:
            break;
        case ContentType::Alphanumeric:
            ok = n == 1 && (isDigit(c) || isAsciiLetter(c));
            break;
        case ContentType::DecimalNumber:
            if (n == 1 && c == '.' && !hasPoint) {
                hasPoint = true;
                break;
            }
            // Apart from its one point, a decimal number follows the integer rules; a second point
            // arrives here and fails the digit test.
            [[fallthrough]];
        case ContentType::IntegerNumber:
            if (n == 1 && c == '-' && atStart && !hasSign) {
                hasSign = true;
                break;
            }
            ok = n == 1 && isDigit(c) && !(atStart && signAfter);
            break;
        }
        if (!ok) continue;
        out.append(ch);
        ++count;
    }
    return out;
}

void InputField::insert(std::string_view typed) {
    keepCaretInText();
    const std::string clean = utf8::valid(typed);
    const std::size_t start = std::min(anchor_, caret_), end = std::max(anchor_, caret_);
    // The characters that stay once the selection is replaced. With a limit of 5 and "bc" selected
    // in "abcd", 2 stay and 3 may go in.
    const std::size_t kept = utf8::length(text) - utf8::length(std::string_view(text).substr(start, end - start));
    // Capping `kept` at the limit stops the unsigned subtraction from wrapping when the text is
    // already too long.
    const std::size_t room = characterLimit > 0 ? static_cast<std::size_t>(characterLimit) - std::min<std::size_t>(kept, characterLimit)
                                                : std::string::npos;
    const std::string in = allowed(clean, start, room);
    if (in.empty()) return; // nothing of it may go in: the selection stays as it was
    std::string value = text->substr(0, start) + in + text->substr(end);
    // Set before applyText, so listeners see the caret behind the inserted text; applyText then
    // checks it against the new text.
    caret_ = anchor_ = start + in.size();
    applyText(std::move(value), true);
}

void InputField::eraseSelection() {
    keepCaretInText();
    const std::size_t start = std::min(anchor_, caret_), end = std::max(anchor_, caret_);
    if (start == end) return;
    caret_ = anchor_ = start;
    applyText(text->substr(0, start) + text->substr(end), true);
}

// Removes the selection if there is one, otherwise the character after the caret (forward) or
// before it.
void InputField::erase(bool forward) {
    keepCaretInText();
    if (hasSelection()) {
        eraseSelection();
        return;
    }
    const std::size_t from = forward ? caret_ : utf8::previous(text, caret_);
    const std::size_t to = forward ? utf8::next(text, caret_) : caret_;
    // Nothing lies on that side of the caret, so no event is raised.
    if (from == to) return;
    caret_ = anchor_ = from;
    applyText(text->substr(0, from) + text->substr(to), true);
}

void InputField::type(std::string_view typed) {
    // Key by key, as they were pressed: each character changes the text once, and backspaces
    // come inside the typed text.
    const std::string clean = utf8::valid(typed);
    for (std::size_t i = 0; i < clean.size();) {
        const std::size_t n = utf8::next(clean, i) - i;
        if (clean[i] == '\b')
            erase(false);
        else
            insert(std::string_view(clean).substr(i, n));
        i += n;
    }
}

void InputField::editKeys() {
    const bool shift = held(KeyCode::LeftShift, KeyCode::RightShift);
    const bool command = held(KeyCode::LeftControl, KeyCode::RightControl) ||
                         held(KeyCode::LeftCommand, KeyCode::RightCommand);
    if (command) {
        Clipboard& clipboard = Input::system().clipboard();
        if (Input::getKeyDown(KeyCode::A)) selectAll();
        // Copying works in a read-only field, and there a cut only copies. The copy must come
        // before the erase, which takes the selection away.
        if ((Input::getKeyDown(KeyCode::C) || Input::getKeyDown(KeyCode::X)) && hasSelection())
            clipboard.setText(selectedText());
        if (!readOnly && Input::getKeyDown(KeyCode::X)) eraseSelection();
        if (!readOnly && Input::getKeyDown(KeyCode::V)) insert(clipboard.text());
    }
    // Read after the shortcuts above, which may have moved both offsets.
    const std::size_t from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    if (Input::getKeyDown(KeyCode::LeftArrow))
        moveCaret(hasSelection() && !shift ? from : utf8::previous(text, caret_), shift);
    if (Input::getKeyDown(KeyCode::RightArrow))
        moveCaret(hasSelection() && !shift ? to : utf8::next(text, caret_), shift);
    if (Input::getKeyDown(KeyCode::Home)) moveCaret(0, shift);
    if (Input::getKeyDown(KeyCode::End)) moveCaret(text.size(), shift);
    if (!readOnly && Input::getKeyDown(KeyCode::Delete)) erase(true);
}

// Order matters: typed text first, then the editing keys, then Escape or Return, so characters
// typed in the same frame are part of what is undone or finished.
void InputField::Update() {
    if (!focused_) return;
    keepCaretInText();
    if (!readOnly) {
        const std::string typed = Input::inputString();
        type(typed);
        // The key counts only when the typed string carries no backspace, so that one press does
        // not erase twice.
        if (typed.find('\b') == std::string::npos && Input::getKeyDown(KeyCode::Backspace)) erase(false);
    }
    editKeys();
    // Focus is checked again because a listener may have ended the edit during the steps above.
    if (focused_ && Input::getKeyDown(KeyCode::Escape)) {
        // Restoring raises onValueChanged if the text had changed, and onEndEdit then receives the
        // restored text.
        setText(original_);
        deactivateInputField();
    } else if (focused_ && (Input::getKeyDown(KeyCode::Return) || Input::getKeyDown(KeyCode::KeypadEnter))) {
        deactivateInputField();
    }
    // Caret moves by key do not scroll on their own; this brings the caret into view once for the
    // frame.
    keepCaretInView();
}

// Measures the field's text alone, not the placeholder; without a text component both preferred
// sizes are 0.
float InputField::preferredWidth() const {
    const TextGraphic* t = textComponent.get();
    return t ? t->preferredWidthOf(text) : 0.0f;
}

float InputField::preferredHeight() const {
    const TextGraphic* t = textComponent.get();
    return t ? t->preferredHeightOf(text) : 0.0f;
}

} // namespace engine
