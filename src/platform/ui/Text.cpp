/*
 * Connects text widgets to the layout system: enabling, disabling or changing the text marks the
 * layout for a rebuild, which can then ask for preferred sizes. Those come from TextMetrics
 * through a one-entry cache each for width and height, keyed by the inputs that affect the result.
 */
#include "platform/ui/Text.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/UiSystem.h"

namespace engine {

// The layout holding the text measures it: it follows when the text comes or goes.
void TextGraphic::OnEnable() {
    Graphic::OnEnable();
    UiSystem::of(engine()).watch(*this, *this);
    markLayoutForRebuild(node());
}

void TextGraphic::OnDisable() {
    UiSystem::of(engine()).unwatch(*this);
    Graphic::OnDisable();
    markLayoutForRebuild(node());
}

// Setting the same text again returns early and costs no rebuild.
void TextGraphic::setText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    markLayoutForRebuild(node());
}

float TextGraphic::preferredWidthOf(std::string_view s) const {
    const float size = fontSizeValue();
    const bool rich = parsesRichText();
    if (width_.fontSize != size || width_.rich != rich || width_.text != s) {
        // Line spacing and wrap width stay 0 here because an unwrapped width depends on neither.
        width_ = {std::string(s), size, 0.0f, 0.0f, rich, TextMetrics::width(s, size, rich)};
    }
    return width_.value;
}

float TextGraphic::preferredHeightOf(std::string_view s) const {
    const float size = fontSizeValue(), spacing = lineSpacingValue();
    // 0 means no wrapping. The rectangle's width is part of the cache key, so a resized wrapping
    // widget is measured again.
    const float wrapAt = wraps() ? rectSize(node()).x : 0.0f;
    const bool rich = parsesRichText();
    if (height_.fontSize != size || height_.lineSpacing != spacing || height_.wrapAt != wrapAt ||
        height_.rich != rich || height_.text != s) {
        height_ = {std::string(s), size, spacing,
                   wrapAt,         rich, TextMetrics::measure(s, size, spacing, wrapAt, rich).height};
    }
    return height_.value;
}

// Combines the widget's own fields that the preferred sizes depend on; colour and alignment are
// left out because they don't change a size.
std::size_t TextGraphic::layoutStamp() const {
    return ui::detail::stamp(text, fontSizeValue(), lineSpacingValue(), wraps(), parsesRichText());
}

void Text::reflect(Reflector& r) {
    r.field("text", text);
    r.field("fontSize", fontSize);
    r.field("color", color);
    r.field("alignment", alignment);
    r.field("raycastTarget", raycastTarget);
    r.field("lineSpacing", lineSpacing);
    r.field("supportRichText", supportRichText);
    r.field("horizontalOverflow", horizontalOverflow);
}

void RichText::reflect(Reflector& r) {
    r.field("text", text);
    r.field("fontSize", fontSize);
    r.field("color", color);
    r.field("alignment", alignment);
    r.field("raycastTarget", raycastTarget);
    r.field("richText", richText);
    r.field("enableWordWrapping", enableWordWrapping);
    r.field("lineSpacing", lineSpacing);
}

} // namespace engine
