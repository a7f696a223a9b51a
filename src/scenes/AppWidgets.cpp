/*
 * Builds interface widgets from a few small helpers: fill and card make the rectangles, textOn
 * puts words on them, and buttons, sliders and text fields are assembled from those pieces. The
 * builders add nodes under the parent they are given and return a reference into that tree, so a
 * caller can go on adjusting the result without owning it. The colour functions measure contrast
 * against white, and colourButton uses captionOn to pick its caption's colour. In slider and
 * textField the visible parts are made first and then handed to the component that drives them.
 */
#include "scenes/AppWidgets.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/UiBuilders.h"

#include <cmath>

namespace avicle {

using namespace engine;

namespace {
// Relative luminance of a colour given in sRGB.
float luminance(glm::vec4 c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.x) + 0.7152f * linear(c.y) + 0.0722f * linear(c.z);
}
} // namespace

glm::vec4 captionOn(glm::vec4 background) {
    // The WCAG contrast ratio of white on the background. The switch comes at a luminance of 0.30:
    // kSun has about 0.49 and gives 1.9, so ink; kSky has about 0.25 and gives 3.5, so white.
    const float whiteContrast = 1.05f / (luminance(background) + 0.05f);
    return whiteContrast < 3.0f ? kInk : kWhite;
}

glm::vec4 readableOnWhite(glm::vec4 colour) {
    glm::vec4 c = colour;
    // Scaling the three channels together keeps the hue, and alpha is left alone. White starts at
    // 1 to 1 and passes 4.5 after 10 steps, at about 0.43 per channel; the cap of 20 only bounds
    // the loop.
    for (int step = 0; step < 20 && 1.05f / (luminance(c) + 0.05f) < 4.5f; ++step)
        c = glm::vec4(glm::vec3(c) * 0.92f, c.w);
    return c;
}

Node& fill(Node& parent, const std::string& name, float inset) {
    Node& n = parent.addChild(name);
    rectData(n);
    setAnchors(n, {0, 0}, {1, 1});
    // With the anchors in the parent's corners, the size delta is the difference from the parent's
    // size: an inset of 10 in a 200 by 100 parent gives 180 by 80.
    setSizeDelta(n, {-2 * inset, -2 * inset});
    setAnchoredPosition(n, {0, 0});
    return n;
}

Node& card(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size,
           glm::vec4 colour) {
    Node& n = panel(parent, name, anchor, at, size, "panel");
    Image* image = n.getComponent<Image>();
    image->type = Image::Type::Sliced;
    image->color = colour;
    return n;
}

namespace {
Text& textOn(Node& n, const std::string& text, int fontSize, glm::vec4 colour, int alignment) {
    auto* t = n.addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = colour;
    t->alignment = static_cast<TextAnchor>(alignment);
    // Words must not catch the pointer, or they would cover the button or field they stand on.
    t->raycastTarget = false;
    return *t;
}
} // namespace

Text& label(Node& parent, const std::string& name, const std::string& text, int fontSize, glm::vec4 colour,
            int alignment) {
    return textOn(fill(parent, name), text, fontSize, colour, alignment);
}

Text& label(Node& parent, const std::string& name, const std::string& text, int fontSize, glm::vec2 anchor,
            glm::vec2 at, glm::vec2 size, glm::vec4 colour, int alignment) {
    return textOn(panel(parent, name, anchor, at, size, ""), text, fontSize, colour, alignment);
}

Button& colourButton(Node& parent, const std::string& name, const std::string& caption, glm::vec2 anchor,
                     glm::vec2 at, glm::vec2 size, glm::vec4 colour, Component* target,
                     const std::string& method, const std::string& argument, int fontSize) {
    Button& b = button(parent, name, caption, anchor, at, size, target, method, argument);
    Image* image = b.node().getComponent<Image>();
    image->type = Image::Type::Sliced;
    image->color = colour;
    if (Node* text = b.node().find("Text")) {
        Text* t = text->getComponent<Text>();
        t->color = captionOn(colour);
        t->fontSize = fontSize;
    }
    return b;
}

Slider& slider(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
    Node& n = card(parent, name, anchor, at, size, {0.80f, 0.85f, 0.93f, 1.0f});
    Node& fillArea = fill(n, "Fill Area");
    Node& bar = fillArea.addChild("Fill");
    // Tied to the left edge over the full height, with no width of its own: the slider widens it
    // through fillRect.
    setRect(bar, RectData{{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
    auto* barImage = bar.addComponent<Image>();
    barImage->sprite = "panel";
    barImage->type = Image::Type::Sliced;
    barImage->color = kSky;
    barImage->raycastTarget = false;
    Node& area = fill(n, "Handle Slide Area");
    Node& handle = panel(area, "Handle", {0, 0.5f}, {0, 0}, {size.y * 1.6f, size.y * 1.6f}, "knob");
    setPivot(handle, {0.5f, 0.5f});
    // The slider stretches its handle over the bar's height: the knob stands out by as much
    // above and below it as it is wide, so it stays round instead of an upright oval.
    setAnchors(handle, {0, 0}, {0, 1});
    // The anchors stretch the height, so this delta is added to the bar's: for a bar 20 high, 20 +
    // 12 = 32, the same as the width.
    setSizeDelta(handle, {size.y * 1.6f, size.y * 0.6f});
    handle.getComponent<Image>()->color = kWhite;
    auto* s = n.addComponent<Slider>();
    s->fillRect = &bar;
    s->handleRect = &handle;
    return *s;
}

InputField& textField(Node& parent, const std::string& name, const std::string& placeholder, glm::vec2 anchor,
                      glm::vec2 at, glm::vec2 size, int fontSize) {
    Node& n = card(parent, name, anchor, at, size, kWhite);
    // One line, cut off at the field's inner edge: a long text never spills out of the box.
    Node& area = fill(n, "Text Area");
    setSizeDelta(area, {-30, 0});
    area.addComponent<RectMask2D>();
    Text& hint = label(area, "Placeholder", placeholder, fontSize, {0.55f, 0.58f, 0.65f, 1.0f}, 3);
    Text& text = label(area, "Text", "", fontSize, kInk, 3);
    for (Text* t : {&hint, &text})
        t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    // What is typed shows as typed: a name like "<Ann>" is not a tag to hide.
    text.supportRichText = false;
    auto* field = n.addComponent<InputField>();
    field->textComponent = &text;
    field->placeholder = &hint;
    field->characterLimit = 16;
    return *field;
}

} // namespace avicle
