/*
 * Builds a line from the anchors found under each child of this object. Start only finds the line
 * renderer and collects the anchors; the points are computed when DrawQuadraticCurve is called.
 * The three anchor lists share an index: entry i of each gives the start, bend and end of curve i.
 * To refresh them, call InitalizeLists before FindChildrenAndWaypointAnchors, then draw.
 */
#include "racing/WaypointRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/LineRenderer.h"

namespace avicle {

using namespace engine;

void WaypointRenderer::reflect(Reflector& r) {
    r.field("amountOfFullPaths", amountOfFullPaths);
    r.field("pointsInAPath", pointsInAPath);
    r.field("startingPoints", startingPoints);
    r.field("middlePoints", middlePoints);
    r.field("endingPoints", endingPoints);
    r.ref("lineRenderer", lineRenderer);
    r.field("positions", positions);
    r.method("DrawQuadraticCurve", &WaypointRenderer::DrawQuadraticCurve);
}

void WaypointRenderer::Start() {
    FindLineRenderer();
    InitalizeLists();
    FindChildrenAndWaypointAnchors();
}

void WaypointRenderer::FindLineRenderer() {
    lineRenderer = getComponent<LineRenderer>();
    if (!lineRenderer) lineRenderer = node().addComponent<LineRenderer>();
}

void WaypointRenderer::InitalizeLists() {
    // The search appends to these lists, so without clearing them a repeated search would add the
    // same anchors again.
    startingPoints.clear();
    middlePoints.clear();
    endingPoints.clear();
}

void WaypointRenderer::FindChildrenAndWaypointAnchors() {
    for (const auto& waypoint : node().children()) {
        for (const auto& anchor : waypoint->children()) {
            if (anchor->name() == "p0") startingPoints.emplace_back(anchor.get());
            else if (anchor->name() == "pm0") middlePoints.emplace_back(anchor.get());
            else if (anchor->name() == "p1") endingPoints.emplace_back(anchor.get());
        }
    }
    // With a single start there is nothing to join, so that gate keeps its own "p0" and nothing is
    // hidden.
    if (startingPoints.size() < 2) return;
    // Each curve starts where the one before it ends.
    for (std::size_t i = 0; i + 1 < startingPoints.size() && i < endingPoints.size(); ++i)
        startingPoints[i + 1] = endingPoints[i];
    RemoveUnecessaryChildren();
}

void WaypointRenderer::RemoveUnecessaryChildren() {
    // Starts at 1 because the first gate's "p0" still begins the whole line; the later ones have
    // been replaced by the previous gate's end.
    for (std::size_t i = 1; i < node().childCount(); ++i)
        for (const auto& anchor : node().child(i)->children())
            if (anchor->name() == "p0") anchor->setActive(false);
}

void WaypointRenderer::DrawQuadraticCurve() {
    amountOfFullPaths = static_cast<int>(startingPoints.size());
    // A negative setting counts as zero, which leaves the list empty and skips the division by
    // perPath below.
    const int perPath = std::max(0, pointsInAPath);
    positions.assign(static_cast<std::size_t>(amountOfFullPaths * perPath), glm::vec3(0.0f));
    if (lineRenderer) lineRenderer->setPositionCount(static_cast<int>(positions.size()));
    // A gate missing one of its anchors gives no curve; the others still draw.
    const std::size_t complete = std::min({startingPoints.size(), middlePoints.size(), endingPoints.size()});
    for (std::size_t i = 0; i < complete; ++i) {
        const Node* a = startingPoints[i];
        const Node* b = middlePoints[i];
        const Node* c = endingPoints[i];
        if (!a || !b || !c) continue;
        for (int j = 0; j < perPath; ++j) {
            // Samples sit in the middle of equal steps: 5 points give t = 0.1, 0.3, 0.5, 0.7 and
            // 0.9. Neighbouring curves therefore don't both add a point at the anchor they share.
            // Point 3 of curve 2 lands at index 2 * 5 + 3 = 13.
            const float t = (static_cast<float>(j) + 0.5f) / static_cast<float>(perPath);
            positions[i * static_cast<std::size_t>(perPath) + static_cast<std::size_t>(j)] =
                CalculateQuadraticBezierPoint(t, a->position(), b->position(), c->position());
        }
    }
    if (lineRenderer) lineRenderer->setPositions(positions);
}

glm::vec3 WaypointRenderer::CalculateQuadraticBezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1,
                                                          const glm::vec3& p2) {
    // The three weights sum to 1: at t = 0.5 they are 0.25, 0.5 and 0.25, so the curve is pulled
    // towards p1 without reaching it, unless the points line up that way.
    const float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

} // namespace avicle
