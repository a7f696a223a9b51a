#pragma once

#include "platform/core/Node.h"

#include <array>
#include <glm/glm.hpp>

namespace engine {

class Camera;

// A rectangle in a node's own space: the lower-left corner and the size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

// The meaning of a node's RectData. A rect node's anchors mark a region of its parent's
// rectangle; its size is that region's span plus `sizeDelta` (never below zero); its pivot sits
// `anchoredPosition` away from the point between the anchors that the pivot picks out. The
// node's local position is kept at that pivot point (z is the node's own), so world transforms,
// corners and re-parenting work as for any node. A rect node under a node without a rectangle
// measures against an empty rectangle at the parent's origin.
//
// Writing the local position (directly or through setPosition) moves the anchored position
// with it; re-parenting keeps the anchored position unless the world position is kept.

// --- reading ------------------------------------------------------------------------------
bool hasRect(const Node& node);
// The node's rectangle data, made on first use.
RectData& rectData(Node& node);
// The rectangle in the node's own space, its pivot at the origin.
Rect localRect(const Node& node);
glm::vec2 rectSize(const Node& node);
glm::vec2 anchoredPosition(const Node& node);
glm::vec2 sizeDelta(const Node& node);
glm::vec2 pivot(const Node& node);
glm::vec2 anchorMin(const Node& node);
glm::vec2 anchorMax(const Node& node);
// Bottom left, top left, top right, bottom right; z 0 in the node's own space.
std::array<glm::vec3, 4> localCorners(const Node& node);
std::array<glm::vec3, 4> worldCorners(const Node& node);
// The world point at the centre of the rectangle.
glm::vec3 worldCenter(const Node& node);

// --- writing ------------------------------------------------------------------------------
void setAnchoredPosition(Node& node, glm::vec2 position);
void setSizeDelta(Node& node, glm::vec2 delta);
void setAnchorMin(Node& node, glm::vec2 anchor);
void setAnchorMax(Node& node, glm::vec2 anchor);
void setAnchors(Node& node, glm::vec2 min, glm::vec2 max);
// The rectangle moves around the new pivot; the anchored position stays.
void setPivot(Node& node, glm::vec2 pivot);
void setRect(Node& node, const RectData& data);
// The size (negative sizes become zero), whatever the anchors' span.
void setSize(Node& node, glm::vec2 size);
void setSizeWithCurrentAnchors(Node& node, RectAxis axis, float size);
// Anchors the node to one edge of its parent, `inset` in from it, `size` long along that axis.
void setInsetAndSizeFromParentEdge(Node& node, RectEdge edge, float inset, float size);
// Puts the local position back at the pivot point (after the parent's rectangle was edited
// behind the layer's back).
void forceUpdateRect(Node& node);

// --- screen conversions -------------------------------------------------------------------
// Without a camera, screen pixels are world x and y (overlay canvases).
glm::vec2 worldToScreenPoint(const Camera* camera, const glm::vec3& world);
// The point of the node's rectangle plane under a screen point, in the node's own space. False
// when the plane is edge-on or behind the camera.
bool screenPointToLocalPointInRectangle(const Node& node, glm::vec2 screen, const Camera* camera,
                                        glm::vec2& local);
bool screenPointToWorldPointInRectangle(const Node& node, glm::vec2 screen, const Camera* camera,
                                        glm::vec3& world);
bool rectangleContainsScreenPoint(const Node& node, glm::vec2 screen, const Camera* camera);

namespace ui {
// Makes the layer the engine's rect listener; every entry point of the layer that gives or
// edits a rectangle calls it, so rect nodes are placed from the first use on.
void attachRectLayout(Engine& engine);
} // namespace ui

} // namespace engine
