#include "platform/ui/InputField.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {
std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The length in bytes of the UTF-8 sequence that starts with `lead`.
std::size_t sequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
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
    r.field("onValueChanged", onValueChanged.persistentCalls);
    r.field("onEndEdit", onEndEdit.persistentCalls);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UiSystem::of(engine()).watch(*this, *this);
    showText();
}

void InputField::OnDisable() {
    deactivateInputField();
    UiSystem::of(engine()).unwatch(*this);
    Selectable::OnDisable();
}

std::size_t InputField::layoutStamp() const {
    return ui::detail::stamp(text);
}

void InputField::showText() {
    if (TextGraphic* t = textComponent.get()) t->setText(text);
    if (Graphic* p = placeholder.get()) p->setEnabled(text.empty());
    shown_ = text;
}

// Text written directly (by scene code or scripts) is shown here.
void InputField::LateUpdate() {
    if (text != shown_) showText();
}

void InputField::applyText(std::string value, bool notify) {
    if (characterLimit > 0 && utf8Length(value) > static_cast<std::size_t>(characterLimit)) {
        std::size_t bytes = 0, chars = 0;
        while (bytes < value.size() && chars < static_cast<std::size_t>(characterLimit)) {
            bytes += sequenceLength(static_cast<unsigned char>(value[bytes]));
            ++chars;
        }
        value.resize(std::min(bytes, value.size()));
    }
    if (value == text) return;
    text = std::move(value);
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
    focused_ = true;
    original_ = text;
    selectAll_ = onFocusSelectAll && !text.empty();
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() != &node() && !es->alreadySelecting())
        es->setSelectedGameObject(&node());
}

void InputField::deactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    selectAll_ = false;
    onEndEdit.invoke(text);
}

bool InputField::typeAndEndEdit(std::string value) {
    if (readOnly) return false;
    activateInputField();
    if (!focused_) return false;
    setText(std::move(value));
    deactivateInputField();
    return true;
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::Left) return;
    activateInputField();
}

void InputField::OnSelect(BaseEventData& data) {
    Selectable::OnSelect(data);
    activateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
    deactivateInputField();
    Selectable::OnDeselect(data);
}

void InputField::backspace() {
    if (selectAll_) {
        selectAll_ = false;
        setText("");
        return;
    }
    if (text.empty()) return;
    std::size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    setText(text.substr(0, cut));
}

void InputField::type(std::string_view typed) {
    for (std::size_t i = 0; i < typed.size();) {
        const unsigned char lead = static_cast<unsigned char>(typed[i]);
        const std::size_t n = std::min(sequenceLength(lead), typed.size() - i);
        const std::string_view ch = typed.substr(i, n);
        i += n;
        if (lead == '\b') {
            backspace();
            continue;
        }
        // Return arrives as a key; control characters are not text.
        if (lead < 0x20 || lead == 0x7F) continue;
        if (selectAll_) {
            selectAll_ = false;
            if (!text.empty()) setText("");
        }
        if (characterLimit > 0 && utf8Length(text) >= static_cast<std::size_t>(characterLimit)) continue;
        setText(text + std::string(ch));
    }
}

void InputField::Update() {
    if (!focused_) return;
    if (!readOnly) {
        const std::string typed = Input::inputString();
        type(typed);
        if (typed.find('\b') == std::string::npos && Input::getKeyDown(KeyCode::Backspace)) backspace();
    }
    if (!focused_) return;
    if (Input::getKeyDown(KeyCode::Escape)) {
        setText(original_);
        deactivateInputField();
    } else if (Input::getKeyDown(KeyCode::Return) || Input::getKeyDown(KeyCode::KeypadEnter)) {
        deactivateInputField();
    }
}

float InputField::preferredWidth() const {
    const TextGraphic* t = textComponent.get();
    return t ? t->preferredWidthOf(text) : 0.0f;
}

float InputField::preferredHeight() const {
    const TextGraphic* t = textComponent.get();
    return t ? t->preferredHeightOf(text) : 0.0f;
}

} // namespace engine
