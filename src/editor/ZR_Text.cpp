/*
 * Puts one interface over the two text widgets. The factories build an adapter, run Init to look
 * up its widgets, and hand back null instead of an adapter that found neither. Reads and writes
 * then go to the plain widget first, else the rich one. An adapter built by hand needs Init before
 * use: until then reads give an empty string or false and writes are dropped.
 */
#include "editor/ZR_Text.h"

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace avicle {

using namespace engine;

void ZR_Text::Init() {
    _textComponent = _transform ? _transform->getComponent<Text>() : nullptr;
    _richText = _transform ? _transform->getComponent<RichText>() : nullptr;
    isNull = !_textComponent && !_richText;
}

std::unique_ptr<ZR_Text> ZR_Text::GetZRText(Node* node) {
    if (!node) return nullptr;
    auto t = std::make_unique<ZR_Text>(node);
    t->Init();
    if (t->isNull) return nullptr;
    return t;
}

std::unique_ptr<ZR_Text> ZR_Text::GetZRTextInChildren(Node* node) {
    if (!node) return nullptr;
    // Inactive nodes count: a list entry just copied from its template is not active yet.
    if (Text* plain = node->getComponentInChildren<Text>(true)) return GetZRText(&plain->node());
    // Reached only when the whole subtree has no plain text, so a rich text on the node itself
    // loses to a plain one deep below it.
    if (RichText* rich = node->getComponentInChildren<RichText>(true)) return GetZRText(&rich->node());
    return nullptr;
}

namespace {
void collect(Node& n, std::vector<std::unique_ptr<ZR_Text>>& out) {
    if (auto t = ZR_Text::GetZRText(&n)) out.push_back(std::move(t));
    // A node goes in before its children; a destroyed child still in the list is skipped with all
    // below it.
    for (const auto& child : n.children())
        if (!child->isDestroyed()) collect(*child, out);
}
} // namespace

std::vector<std::unique_ptr<ZR_Text>> ZR_Text::GetZRTextsInChildren(Node* node) {
    std::vector<std::unique_ptr<ZR_Text>> out;
    if (node) collect(*node, out);
    return out;
}

std::string ZR_Text::text() const {
    if (_textComponent) return _textComponent->text;
    if (_richText) return _richText->text;
    return "";
}

void ZR_Text::setText(const std::string& value) {
    if (_textComponent)
        _textComponent->setText(value);
    else if (_richText)
        _richText->setText(value);
}

bool ZR_Text::raycastTarget() const {
    if (_textComponent) return _textComponent->raycastTarget;
    if (_richText) return _richText->raycastTarget;
    return false;
}

void ZR_Text::setRaycastTarget(bool value) {
    if (_textComponent)
        _textComponent->raycastTarget = value;
    else if (_richText)
        _richText->raycastTarget = value;
}

} // namespace avicle
