/*
 * Moves a content node under a view in answer to drags, the wheel and direct setting of a
 * normalized position. The handlers compute a wanted anchored position, correct it by
 * calculateOffset and write it to the content; LateUpdate then springs it back, lets it coast and
 * reports movement. The bounds of view and content are cached in the view's own space, so
 * updateBounds has to run before calculateOffset is asked.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// How far content pulled past an edge by `overStretching` shows: less and less the further.
float rubberDelta(float overStretching, float viewSize) {
    // Written as a negation so that a size that is not a number returns here too, along with zero.
    if (!(viewSize > 0.0f)) return 0.0f;
    // Approaches the view's size without reaching it: in a view of 100, a pull of 50 shows about
    // 21.6 and a pull of 100 about 35.5. The sign follows the pull.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}
} // namespace

void ScrollRect::reflect(Reflector& r) {
    r.ref("content", content);
    r.field("horizontal", horizontal);
    r.field("vertical", vertical);
    r.field("movementType", movementType);
    r.field("elasticity", elasticity);
    r.field("inertia", inertia);
    r.field("decelerationRate", decelerationRate);
    r.field("scrollSensitivity", scrollSensitivity);
    r.ref("viewport", viewport);
}

// Makes sure the node has rectangle data, since it is the view itself when no viewport is set.
void ScrollRect::Awake() {
    rectData(node());
}

// Ends a drag and any coasting, so the content does not go on moving when the component is enabled
// again.
void ScrollRect::OnDisable() {
    dragging_ = false;
    scrolling_ = false;
    velocity_ = glm::vec2(0.0f);
}

Node* ScrollRect::viewRect() const {
    Node* v = viewport.get();
    return v ? v : &node();
}

void ScrollRect::updateBounds() {
    Node* view = viewRect();
    const Rect vr = localRect(*view);
    viewMin_ = vr.min();
    viewMax_ = vr.max();
    Node* c = content.get();
    if (!c) {
        contentMin_ = contentMax_ = glm::vec2(0.0f);
        return;
    }
    // Starting from opposite infinities, the first corner sets both limits. All four are needed
    // because the content may be rotated or scaled against the view.
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& w : worldCorners(*c)) {
        const glm::vec3 p = view->inverseTransformPoint(w);
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    const glm::vec2 viewSize = viewMax_ - viewMin_;
    glm::vec2 size = hi - lo;
    glm::vec2 center = (lo + hi) * 0.5f;
    const glm::vec2 pv = pivot(*c);
    for (int a = 0; a < 2; ++a) {
        const float excess = viewSize[a] - size[a];
        if (excess > 0.0f) {
            // Pivot 1 keeps the upper edge: content from 20 to 80 in a view of 100 has an excess
            // of 40, so the centre moves from 50 to 30 and the bounds become -20 to 80.
            center[a] -= excess * (pv[a] - 0.5f);
            size[a] = viewSize[a];
        }
    }
    contentMin_ = center - size * 0.5f;
    contentMax_ = center + size * 0.5f;
}

// Gives the correction that closes a gap between content and view after a move by `delta`. With a
// view of 0 to 100 and content of 10 to 210 it is -10. Since updateBounds makes the content at
// least as large as the view, a gap cannot open on both sides at once; gaps up to 0.001 are
// ignored.
glm::vec2 ScrollRect::calculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        const float lo = contentMin_[a] + delta[a], hi = contentMax_[a] + delta[a];
        const float minOffset = viewMin_[a] - lo, maxOffset = viewMax_[a] - hi;
        if (minOffset < -0.001f)
            offset[a] = minOffset;
        else if (maxOffset > 0.001f)
            offset[a] = maxOffset;
    }
    return offset;
}

// An axis that is switched off keeps its current value, whatever the caller asks for. The bounds
// are refreshed after the write, so the next calculateOffset sees the new place.
void ScrollRect::setContentAnchoredPosition(glm::vec2 p) {
    Node* c = content.get();
    if (!c) return;
    const glm::vec2 now = anchoredPosition(*c);
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p == now) return;
    setAnchoredPosition(*c, p);
    updateBounds();
}

void ScrollRect::LateUpdate() {
    Node* c = content.get();
    if (!c) return;
    // Layouts or other code may have moved or resized either node since the last update.
    updateBounds();
    const float dt = static_cast<float>(engine().time().unscaledDeltaTime);
    const glm::vec2 offset = calculateOffset(glm::vec2(0.0f));
    if (dt > 0.0f && !dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = anchoredPosition(*c);
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
                float speed = velocity_[a];
                const float smooth = scrolling_ ? elasticity * 3.0f : elasticity;
                // The spring's target is the position with the gap closed. `speed` carries the
                // velocity in and out, so a fling past the edge runs on smoothly before it
                // returns.
                position[a] = math::smoothDamp(position[a], position[a] + offset[a], speed, smooth,
                                               math::kInfinity, dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity_[a] = speed;
            } else if (inertia) {
                // Raising the rate to the power of dt makes the slowing independent of the frame
                // rate: at a rate of 0.25, one second leaves a quarter of the speed, and so do two
                // steps of half a second, each halving it.
                velocity_[a] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        // The step is not applied yet, so its distance from the current position is passed as the
        // delta.
        if (movementType == MovementType::Clamped)
            position += calculateOffset(position - anchoredPosition(*c));
        setContentAnchoredPosition(position);
    }
    const glm::vec2 now = anchoredPosition(*c);
    if (dragging_ && inertia && dt > 0.0f && hasPrevious_) {
        const glm::vec2 fresh = (now - previous_) / dt;
        // Blends the drag's speed into the velocity that will carry the content after release. A
        // frame of 0.02 s counts for a fifth; one of 0.1 s or longer replaces the old value.
        velocity_ = velocity_ + (fresh - velocity_) * std::min(dt * 10.0f, 1.0f);
    }
    // Compares with the last frame, so moves made by other code are reported as well; the first
    // update has nothing to compare with and stays silent.
    if (hasPrevious_ && now != previous_) onValueChanged.invoke(normalizedPosition());
    previous_ = now;
    hasPrevious_ = true;
    // Wheel input counts until the next update has used it for the slower spring.
    scrolling_ = false;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != PointerEventData::Left) return;
    // A press stops coasting content even if no drag follows.
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != PointerEventData::Left || !isActiveAndEnabled() || !content) return;
    updateBounds();
    pointerStart_ = glm::vec2(0.0f);
    // Measured from the press, so the content stays under the finger from the first pixel.
    screenPointToLocalPointInRectangle(*viewRect(), data.pressPosition, data.pressEventCamera(),
                                       pointerStart_);
    contentStart_ = anchoredPosition(*content);
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || data.button != PointerEventData::Left || !isActiveAndEnabled() || !content) return;
    glm::vec2 local;
    if (!screenPointToLocalPointInRectangle(*viewRect(), data.position, data.pressEventCamera(), local))
        return;
    updateBounds();
    // Computed from the start of the drag rather than added up per event, so errors do not
    // accumulate.
    glm::vec2 position = contentStart_ + (local - pointerStart_);
    const glm::vec2 offset = calculateOffset(position - anchoredPosition(*content));
    position += offset;
    if (movementType == MovementType::Elastic) {
        const glm::vec2 viewSize = viewMax_ - viewMin_;
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.0f) position[a] -= rubberDelta(offset[a], viewSize[a]);
    }
    setContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != PointerEventData::Left) return;
    // The velocity is kept, so LateUpdate takes over with coasting or the spring.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content || dragging_) return;
    updateBounds();
    glm::vec2 delta = data.scrollDelta;
    // A wheel turned up shows what is above: the content moves down.
    delta.y *= -1.0f;
    if (vertical && !horizontal) {
        // On a single scrolling axis the larger of the two wheel components drives it, so a
        // sideways wheel can scroll a vertical list.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    glm::vec2 position = anchoredPosition(*content) + delta * scrollSensitivity;
    // Only the clamped type is held at the edge here; elastic content may overshoot and is drawn
    // back by LateUpdate.
    if (movementType == MovementType::Clamped)
        position += calculateOffset(position - anchoredPosition(*content));
    setContentAnchoredPosition(position);
    scrolling_ = true;
}

// 0 shows the lower or left end, 1 the upper or right one. With a view of 0 to 100 and content of
// -50 to 250 it is 50 / 200 = 0.25. Content that fits has no range to divide by, so it gives 0 or
// 1.
glm::vec2 ScrollRect::normalizedPosition() {
    updateBounds();
    glm::vec2 out(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float contentSize = contentMax_[a] - contentMin_[a], viewSize = viewMax_[a] - viewMin_[a];
        if (contentSize <= viewSize + 1e-4f)
            out[a] = viewMin_[a] > contentMin_[a] ? 1.0f : 0.0f;
        else
            out[a] = (viewMin_[a] - contentMin_[a]) / (contentSize - viewSize);
    }
    return out;
}

void ScrollRect::setNormalizedPosition(glm::vec2 p) {
    setNormalizedAxis(p.x, 0);
    setNormalizedAxis(p.y, 1);
}

void ScrollRect::setNormalizedAxis(float value, int axis) {
    Node* c = content.get();
    if (!c || !std::isfinite(value)) return;
    updateBounds();
    const float hidden = (contentMax_[axis] - contentMin_[axis]) - (viewMax_[axis] - viewMin_[axis]);
    // The inverse of normalizedPosition: with 200 hidden and a view starting at 0, a value of 0.25
    // wants the content to start at -50. Values outside 0 to 1 are not clamped.
    const float wantedMin = viewMin_[axis] - value * hidden;
    glm::vec2 pos = anchoredPosition(*c);
    const float moved = pos[axis] + wantedMin - contentMin_[axis];
    if (std::abs(moved - pos[axis]) <= 0.01f) return;
    pos[axis] = moved;
    setAnchoredPosition(*c, pos);
    // Otherwise leftover inertia would carry the content away from the place just set.
    velocity_[axis] = 0.0f;
    updateBounds();
}

} // namespace engine
