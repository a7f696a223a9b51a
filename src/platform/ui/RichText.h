#pragma once

#include "platform/ui/Text.h"

namespace engine {

// The rich-text kit's text widget: tags for bold, colour, size and the like, measured with the
// same metrics as plain text (tags take no room).
class RichText : public TextGraphic {
    ENGINE_COMPONENT(RichText)
public:
    LayoutField<float> fontSize{this, 36.0f};
    LayoutField<bool> richText{this, true};
    LayoutField<bool> enableWordWrapping{this, true};
    LayoutField<float> lineSpacing{this, 1.0f};

    void reflect(Reflector& r) override;

    float fontSizeValue() const override { return fontSize; }
    float lineSpacingValue() const override { return lineSpacing; }
    bool wraps() const override { return enableWordWrapping; }
    bool parsesRichText() const override { return richText; }
};

} // namespace engine
