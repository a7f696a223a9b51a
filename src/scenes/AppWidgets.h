#pragma once

#include <glm/glm.hpp>
#include <string>

namespace engine {
class Button;
class Component;
class InputField;
class Node;
class Slider;
class Text;
} // namespace engine

namespace avicle {

// The menu's and the augmented-reality scenes' widgets, in one look: rounded panels, bright
// buttons with white captions (ink on the brightest, where white hardly reads), labels, sliders
// and a text field. Cards are opaque: a window opened over the menu hides the buttons under it
// instead of letting them show through.

inline constexpr glm::vec4 kInk{0.12f, 0.16f, 0.25f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kSky{0.16f, 0.55f, 0.93f, 1.0f};
inline constexpr glm::vec4 kLeaf{0.22f, 0.70f, 0.36f, 1.0f};
inline constexpr glm::vec4 kSun{0.98f, 0.67f, 0.13f, 1.0f};
inline constexpr glm::vec4 kBerry{0.85f, 0.27f, 0.42f, 1.0f};
inline constexpr glm::vec4 kSlate{0.35f, 0.40f, 0.52f, 1.0f};
inline constexpr glm::vec4 kCard{0.97f, 0.98f, 1.0f, 1.0f};

// The colour for words on `background`: white, unless white would stand out from it by less
// than 3 to 1 (bright yellow, orange, green), where the ink reads better.
glm::vec4 captionOn(glm::vec4 background);
// `colour` darkened as far as words in it need to read on white (4.5 to 1); dark colours stay.
glm::vec4 readableOnWhite(glm::vec4 colour);

// A rect node filling its parent, less `inset` on every side.
engine::Node& fill(engine::Node& parent, const std::string& name, float inset = 0.0f);
// A coloured rectangle (a sliced "panel" image) anchored at `anchor` of the parent.
engine::Node& card(engine::Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                   glm::vec2 size, glm::vec4 colour);
// A text that fills its parent's rectangle (or `size` at `at` from the parent's `anchor`).
engine::Text& label(engine::Node& parent, const std::string& name, const std::string& text, int fontSize,
                    glm::vec4 colour = kInk, int alignment = 4);
engine::Text& label(engine::Node& parent, const std::string& name, const std::string& text, int fontSize,
                    glm::vec2 anchor, glm::vec2 at, glm::vec2 size, glm::vec4 colour = kInk,
                    int alignment = 4);
// A coloured button with a white caption (in ink on a bright colour), bound to `method` of `target`.
engine::Button& colourButton(engine::Node& parent, const std::string& name, const std::string& caption,
                             glm::vec2 anchor, glm::vec2 at, glm::vec2 size, glm::vec4 colour,
                             engine::Component* target, const std::string& method,
                             const std::string& argument = "", int fontSize = 30);
// A horizontal slider from 0 to 1 with its fill and handle.
engine::Slider& slider(engine::Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                       glm::vec2 size);
// A one-line text field with its placeholder.
engine::InputField& textField(engine::Node& parent, const std::string& name, const std::string& placeholder,
                              glm::vec2 anchor, glm::vec2 at, glm::vec2 size, int fontSize = 26);

} // namespace avicle
