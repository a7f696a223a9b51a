#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiTypes.h"

#include <string>
#include <string_view>

namespace engine {

// What the two text widgets share: the text, its alignment in the rectangle, and preferred
// sizes from TextMetrics (the preferred width is the widest line unwrapped; the preferred height
// counts the lines as wrapped at the rectangle's current width when the widget wraps).
class TextGraphic : public Graphic, public ILayoutElement, public LayoutFieldWatch {
public:
    LayoutField<std::string> text{this};
    TextAnchor alignment = TextAnchor::UpperLeft;

    void OnEnable() override;
    void OnDisable() override;

    // Sets the text and rebuilds the layout it feeds.
    void setText(std::string value);

    virtual float fontSizeValue() const = 0;
    virtual float lineSpacingValue() const = 0;
    virtual bool wraps() const = 0;
    virtual bool parsesRichText() const = 0;

    float preferredWidthOf(std::string_view s) const;
    float preferredHeightOf(std::string_view s) const;

    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override { return preferredWidthOf(text); }
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override { return preferredHeightOf(text); }
    std::size_t layoutStamp() const override;

private:
    // Layouts ask for the same sizes many times per rebuild; the last answer is kept.
    struct Measured {
        std::string text;
        float fontSize = -1.0f, lineSpacing = 0.0f, wrapAt = 0.0f;
        bool rich = false;
        float value = 0.0f;
    };
    mutable Measured width_, height_;
};

// The plain text widget.
class Text : public TextGraphic {
    ENGINE_COMPONENT(Text)
public:
    enum class HorizontalWrapMode : int { Wrap = 0, Overflow = 1 };

    LayoutField<int> fontSize{this, 14};
    LayoutField<float> lineSpacing{this, 1.0f};
    LayoutField<bool> supportRichText{this, true};
    LayoutField<HorizontalWrapMode> horizontalOverflow{this, HorizontalWrapMode::Wrap};

    Text() { color = glm::vec4(0.196f, 0.196f, 0.196f, 1.0f); }
    void reflect(Reflector& r) override;

    float fontSizeValue() const override { return static_cast<float>(fontSize); }
    float lineSpacingValue() const override { return lineSpacing; }
    bool wraps() const override { return horizontalOverflow.get() == HorizontalWrapMode::Wrap; }
    bool parsesRichText() const override { return supportRichText; }
};

} // namespace engine
