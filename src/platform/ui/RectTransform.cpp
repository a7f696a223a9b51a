/*
 * Keeps the local position of rect nodes in step with their anchors, pivot and anchored position,
 * and converts between rectangles, world and screen. The setters go through editRect, which checks
 * the new data, notes what changed and calls the node's rectChanged; the listener then places the
 * node and its children and marks layouts. A local position written from elsewhere travels the
 * other way and is turned back into an anchored position. Two thread-local counters tell the
 * layer's own writes from those of others, so the two directions do not feed each other.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Local position writes made by the layer itself, which must not move the anchored position.
thread_local int placing = 0;
// Rectangle edits made by the layer's setters: data changes, not changes of the hierarchy.
thread_local int ownEdit = 0;
// What the layer's edit under way changed, for the layouts it concerns.
struct EditedParts {
    // Compared with the node of the event, so that a change on another node during the edit is not
    // described by these flags.
    const Node* node = nullptr;
    bool placed = true; // anchors, pivot or anchored position
    bool anchorsOrPivot = true;
    bool width = true;
    bool height = true;
};
// Meaningful only while ownEdit is above zero; editRect saves and restores it, so an edit started
// inside another leaves the outer description intact.
thread_local EditedParts edited;

bool finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A missing parent or one without a rectangle gives an empty rectangle at the origin, so anchors
// then have no effect and the anchored position is the local position.
Rect parentRectOf(const Node& node) {
    const Node* parent = node.parent();
    return parent && parent->rect() ? localRect(*parent) : Rect{};
}

// The point between the anchors that the pivot picks out, in the parent's space `p`.
glm::vec2 anchorReference(const Rect& p, const RectData& r) {
    // With a parent from -50 to 50, anchors 0.25 and 0.75 give -25 and 25; a pivot of 0.5 picks 0,
    // a pivot of 1 picks 25.
    const glm::vec2 lo = p.min() + r.anchorMin * p.size();
    const glm::vec2 hi = p.min() + r.anchorMax * p.size();
    return lo + (hi - lo) * r.pivot;
}
glm::vec2 anchorReference(const Node& node, const RectData& r) {
    return anchorReference(parentRectOf(node), r);
}

// True if the anchors differ on at least one axis, which is when the size depends on the parent's
// size.
bool stretched(const RectData& r) {
    return r.anchorMin.x != r.anchorMax.x || r.anchorMin.y != r.anchorMax.y;
}

// Puts the node's local position at its pivot's place in its parent's rectangle `parent`.
void placeIn(Node& node, const RectData& r, const Rect& parent) {
    const glm::vec2 at = anchorReference(parent, r) + r.anchoredPosition;
    const glm::vec3& lp = node.localPosition();
    // An unchanged position is not written again, which spares the node a position event.
    if (lp.x == at.x && lp.y == at.y) return;
    // Without the counter, onRectEvent would take this write for a move from outside and recompute
    // the anchored position from it.
    ++placing;
    node.setLocalPosition({at.x, at.y, lp.z});
    --placing;
}

void place(Node& node) {
    if (const RectData* r = node.rect()) placeIn(node, *r, parentRectOf(node));
}

// The children measure against this node's rectangle; those stretched over it change size
// with it, and so do their own children.
void placeChildren(Node& node) {
    if (node.children().empty()) return;
    // One rectangle for all of them: placing a child moves neither it nor the node.
    const Rect here = node.rect() ? localRect(node) : Rect{};
    for (const auto& child : node.children()) {
        Node& c = *child;
        const RectData* r = c.rect();
        if (!r || c.isDestroyed()) continue;
        placeIn(c, *r, here);
        // A child with point anchors keeps its size, so the nodes below it, which are placed in
        // its own space, need no visit. The walk goes deeper only through stretched children.
        if (stretched(*r)) {
            placeChildren(c);
            markLayoutIfController(c);
        }
    }
}

// The inverse of placeIn: with the anchor reference at 10, a local x of 25 gives an anchored x of
// 15. The node must have a rectangle, which onRectEvent checks first.
void takeAnchoredPosition(Node& node) {
    RectData* r = node.rect();
    const glm::vec3& lp = node.localPosition();
    r->anchoredPosition = glm::vec2(lp.x, lp.y) - anchorReference(node, *r);
}

void structureChanged(Node& node) {
    if (UiSystem* ui = node.engine().findModule<UiSystem>()) ui->structureChanged(node);
}

// Keeps every rect node placed: the same listener serves every engine, it holds no state.
struct RectLayout final : RectListener {
    void onRectEvent(Node& node, RectEvent event, Node* formerParent) override;
};

// Dispatches on what happened to the node. Position events only update data, while changes of the
// rectangle or the parent place the node and its subtree again before layouts are marked.
void RectLayout::onRectEvent(Node& node, RectEvent event, Node* formerParent) {
    switch (event) {
    case RectEvent::LocalPositionSet:
        if (!placing && node.rect()) takeAnchoredPosition(node);
        break;
    case RectEvent::Changed:
        // A setter's edit changes numbers alone, so the UI system hears of a changed structure
        // just for events raised outside editRect.
        if (!ownEdit) structureChanged(node);
        if (node.rect()) {
            place(node);
            placeChildren(node);
            // For the node being edited the exact parts are known, so the layouts can be told
            // precisely; otherwise the whole node is marked for a rebuild.
            if (ownEdit && edited.node == &node)
                markLayoutForRectChange(node, edited.placed, edited.anchorsOrPivot, edited.width, edited.height);
            else
                markLayoutForRebuild(node);
        }
        break;
    case RectEvent::Reparented:
        // Told even when the node has no rectangle itself.
        if (UiSystem* ui = node.engine().findModule<UiSystem>()) ui->nodeMoved(node, formerParent);
        if (node.rect()) {
            place(node);
            placeChildren(node);
            markLayoutForRebuild(node);
        }
        // The group that lost the child has to lay out the rest again, unless it is itself being
        // destroyed.
        if (formerParent && !formerParent->isDestroyed() && formerParent->rect())
            markLayoutForRebuild(*formerParent);
        break;
    case RectEvent::ActiveChanged:
        markLayoutForRebuild(node);
        break;
    }
}

// Applies an edit to the rectangle data and announces it once, if anything changed.
template <class Fn> void editRect(Node& node, Fn fn) {
    // The listener has to be in place before rectChanged below, or the edit would change the data
    // without moving the node.
    ui::attachRectLayout(node.engine());
    RectData& r = rectData(node);
    // The copy serves twice: to undo a rejected edit and to see whether the edit changed anything.
    const RectData before = r;
    fn(r);
    if (!finite(r.anchorMin) || !finite(r.anchorMax) || !finite(r.anchoredPosition) || !finite(r.sizeDelta) ||
        !finite(r.pivot)) {
        // One bad component rejects the whole edit, so the good values set along with it are
        // dropped too.
        r = before;
        node.engine().log().write(LogLevel::Warning,
                                  "RectTransform: ignored a value that is not a number on " + node.name());
        return;
    }
    if (before.anchorMin == r.anchorMin && before.anchorMax == r.anchorMax &&
        before.anchoredPosition == r.anchoredPosition && before.sizeDelta == r.sizeDelta &&
        before.pivot == r.pivot)
        return;
    // The parent's size is the same before and after; it only counts for stretched anchors.
    const glm::vec2 span = stretched(before) || stretched(r) ? parentRectOf(node).size() : glm::vec2(0.0f);
    const auto sizeOf = [&](const RectData& d) {
        // The same formula as rectSize, applied to the data before and after: with a parent 200
        // wide, anchors 0 to 1 and a delta of -20, the width is 180.
        return glm::max((d.anchorMax - d.anchorMin) * span + d.sizeDelta, glm::vec2(0.0f));
    };
    // Comparing sizes as well as deltas catches an anchor edit that alters the width while the
    // delta stays the same.
    const glm::vec2 was = sizeOf(before), now = sizeOf(r);
    const EditedParts outer = edited;
    const bool anchorsOrPivot =
        before.anchorMin != r.anchorMin || before.anchorMax != r.anchorMax || before.pivot != r.pivot;
    // Groups that leave their children's sizes alone read the size delta itself.
    edited = {&node, anchorsOrPivot || before.anchoredPosition != r.anchoredPosition, anchorsOrPivot,
              was.x != now.x || before.sizeDelta.x != r.sizeDelta.x, was.y != now.y || before.sizeDelta.y != r.sizeDelta.y};
    // onRectEvent reads both the counter and `edited`, so they are set before rectChanged and put
    // back after it.
    ++ownEdit;
    node.rectChanged();
    --ownEdit;
    edited = outer;
}

glm::vec2 parentSize(const Node& node) {
    return parentRectOf(node).size();
}

} // namespace

namespace ui {
// One static listener is shared by the engines; once it is attached, a further call is just a
// pointer comparison.
void attachRectLayout(Engine& engine) {
    static RectLayout layout;
    if (engine.rectListener() != &layout) engine.setRectListener(&layout);
}
} // namespace ui

// --- reading --------------------------------------------------------------------------------

bool hasRect(const Node& node) {
    return node.rect() != nullptr;
}

// Writes made straight through the returned reference skip editRect: they are neither checked nor
// announced, and the node stays where it was until forceUpdateRect or another event places it.
RectData& rectData(Node& node) {
    ui::attachRectLayout(node.engine());
    return node.makeRect();
}

// For stretched anchors this climbs the tree: parentSize asks for the parent's localRect, which
// calls rectSize again, until it meets a node with point anchors or one without a rectangle. A
// negative result is cut to zero on each axis.
glm::vec2 rectSize(const Node& node) {
    const RectData* r = node.rect();
    if (!r) return {0.0f, 0.0f};
    const glm::vec2 span = r->anchorMax - r->anchorMin;
    // Only stretched nodes depend on their parent's size.
    const glm::vec2 size =
        span.x != 0.0f || span.y != 0.0f ? span * parentSize(node) + r->sizeDelta : r->sizeDelta;
    return glm::max(size, glm::vec2(0.0f));
}

Rect localRect(const Node& node) {
    const RectData* r = node.rect();
    if (!r) return {};
    const glm::vec2 size = rectSize(node);
    // The pivot is the origin of the node's space: a width of 100 with a pivot of 0.25 runs from
    // -25 to 75.
    const glm::vec2 min = -r->pivot * size;
    return {min.x, min.y, size.x, size.y};
}

glm::vec2 anchoredPosition(const Node& node) {
    return node.rect() ? node.rect()->anchoredPosition : glm::vec2(0.0f);
}
glm::vec2 sizeDelta(const Node& node) {
    return node.rect() ? node.rect()->sizeDelta : glm::vec2(0.0f);
}
// Without a rectangle the pivot and both anchors read as the middle, 0.5, while position and size
// read as zero. Reading does not create the data.
glm::vec2 pivot(const Node& node) {
    return node.rect() ? node.rect()->pivot : glm::vec2(0.5f);
}
glm::vec2 anchorMin(const Node& node) {
    return node.rect() ? node.rect()->anchorMin : glm::vec2(0.5f);
}
glm::vec2 anchorMax(const Node& node) {
    return node.rect() ? node.rect()->anchorMax : glm::vec2(0.5f);
}

std::array<glm::vec3, 4> localCorners(const Node& node) {
    const Rect r = localRect(node);
    return {glm::vec3(r.x, r.y, 0.0f), glm::vec3(r.x, r.y + r.height, 0.0f),
            glm::vec3(r.x + r.width, r.y + r.height, 0.0f), glm::vec3(r.x + r.width, r.y, 0.0f)};
}

// The corners are multiplied with w 1, so the node's translation counts as well as its rotation
// and scale.
std::array<glm::vec3, 4> worldCorners(const Node& node) {
    std::array<glm::vec3, 4> c = localCorners(node);
    const glm::mat4& m = node.localToWorld();
    for (glm::vec3& p : c)
        p = glm::vec3(m * glm::vec4(p, 1.0f));
    return c;
}

glm::vec3 worldCenter(const Node& node) {
    const glm::vec2 c = localRect(node).center();
    return node.transformPoint({c.x, c.y, 0.0f});
}

// --- writing --------------------------------------------------------------------------------

void setAnchoredPosition(Node& node, glm::vec2 position) {
    editRect(node, [&](RectData& r) { r.anchoredPosition = position; });
}

void setSizeDelta(Node& node, glm::vec2 delta) {
    editRect(node, [&](RectData& r) { r.sizeDelta = delta; });
}

void setAnchorMin(Node& node, glm::vec2 anchor) {
    editRect(node, [&](RectData& r) { r.anchorMin = anchor; });
}

void setAnchorMax(Node& node, glm::vec2 anchor) {
    editRect(node, [&](RectData& r) { r.anchorMax = anchor; });
}

// Both anchors change within one edit, so children and layouts never see the new minimum paired
// with the old maximum.
void setAnchors(Node& node, glm::vec2 min, glm::vec2 max) {
    editRect(node, [&](RectData& r) {
        r.anchorMin = min;
        r.anchorMax = max;
    });
}

void setPivot(Node& node, glm::vec2 p) {
    editRect(node, [&](RectData& r) { r.pivot = p; });
}

void setRect(Node& node, const RectData& data) {
    editRect(node, [&](RectData& r) { r = data; });
}

void setSize(Node& node, glm::vec2 size) {
    // Unstretched, the size is the size delta whatever the parent's size; a block's passes mostly
    // set the size it already has.
    if (const RectData* now = node.rect(); now && now->anchorMin == now->anchorMax) {
        const glm::vec2 delta = glm::max(size, glm::vec2(0.0f));
        // Leaves before editRect, so a repeated size costs neither a copy nor an event.
        if (now->sizeDelta == delta) return;
        editRect(node, [&](RectData& r) { r.sizeDelta = delta; });
        return;
    }
    // Reached for stretched nodes and for nodes that have no rectangle yet; editRect makes the
    // data for the latter.
    const glm::vec2 span = parentSize(node);
    editRect(node, [&](RectData& r) {
        // Solves rectSize's formula for the delta: to be 150 wide in a parent of 200 with anchors
        // 0 to 1, the delta is 150 - 200 = -50.
        r.sizeDelta = glm::max(size, glm::vec2(0.0f)) - (r.anchorMax - r.anchorMin) * span;
    });
}

// Does the same as setSize for a single axis and leaves the other one's delta alone. The enum's
// values 0 and 1 serve directly as vector indices.
void setSizeWithCurrentAnchors(Node& node, RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    const float span = parentSize(node)[i];
    editRect(node, [&](RectData& r) {
        r.sizeDelta[i] = std::max(size, 0.0f) - (r.anchorMax[i] - r.anchorMin[i]) * span;
    });
}

void setInsetAndSizeFromParentEdge(Node& node, RectEdge edge, float inset, float size) {
    const int i = edge == RectEdge::Left || edge == RectEdge::Right ? 0 : 1;
    // Right and top lie at anchor 1, left and bottom at anchor 0.
    const bool far = edge == RectEdge::Right || edge == RectEdge::Top;
    size = std::max(size, 0.0f);
    editRect(node, [&](RectData& r) {
        const float anchor = far ? 1.0f : 0.0f;
        r.anchorMin[i] = anchor;
        r.anchorMax[i] = anchor;
        r.sizeDelta[i] = size;
        // The position is that of the pivot, not of the edge. For an inset of 10, a size of 100
        // and a pivot of 0.5 it is 60 from the left edge, or -60 from the right one; in a parent
        // 400 wide the latter spans 290 to 390.
        r.anchoredPosition[i] = far ? -inset - size * (1.0f - r.pivot[i]) : inset + size * r.pivot[i];
    });
}

// A node without a rectangle is left as it is; none is made for it here.
void forceUpdateRect(Node& node) {
    ui::attachRectLayout(node.engine());
    if (!node.rect()) return;
    place(node);
    placeChildren(node);
}

// --- screen conversions ---------------------------------------------------------------------

glm::vec2 worldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    if (!camera) return {world.x, world.y};
    const glm::vec3 s = camera->worldToScreenPoint(world);
    return {s.x, s.y};
}

// Intersects the pointer's ray with the plane through the node's origin spanned by its x and y
// axes. The plane is endless, so a hit may lie outside the rectangle; `world` is written only on
// success.
bool screenPointToWorldPointInRectangle(const Node& node, glm::vec2 screen, const Camera* camera,
                                        glm::vec3& world) {
    glm::vec3 origin, dir;
    if (camera) {
        const Ray ray = camera->screenPointToRay(screen);
        origin = ray.origin;
        dir = ray.direction;
    } else {
        // With no camera the ray starts at the screen point on z 0 and runs along z, so a tilted
        // rectangle still gets the right depth.
        origin = {screen.x, screen.y, 0.0f};
        dir = {0.0f, 0.0f, 1.0f};
    }
    const glm::mat4& m = node.localToWorld();
    const glm::vec3 o(m[3]);
    const glm::vec3 n = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
    const float denom = glm::dot(dir, n);
    // The normal is not of unit length. Its length cancels out in the division below, but a zero
    // scale on x or y makes it zero and ends here as well.
    if (std::abs(denom) < 1e-12f) return false;
    // For a plane at z 5 facing along z and a ray from z 0 with direction z 1, this gives 5.
    const float t = glm::dot(o - origin, n) / denom;
    // An overlay canvas is flat at the screen: the pointer meets it on either side.
    if (camera && t < 0.0f) return false;
    world = origin + dir * t;
    return true;
}

bool screenPointToLocalPointInRectangle(const Node& node, glm::vec2 screen, const Camera* camera,
                                        glm::vec2& local) {
    glm::vec3 world;
    if (!screenPointToWorldPointInRectangle(node, screen, camera, world)) return false;
    const glm::vec3 p = node.inverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool rectangleContainsScreenPoint(const Node& node, glm::vec2 screen, const Camera* camera) {
    glm::vec2 local;
    // `local` has no value until the conversion succeeds, so the conversion must stay on the left
    // of the &&. Points exactly on the border count as inside.
    return screenPointToLocalPointInRectangle(node, screen, camera, local) && localRect(node).contains(local);
}

} // namespace engine
