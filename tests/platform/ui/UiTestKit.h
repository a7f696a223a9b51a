/*
 * Builds small UI scenes for tests and reports what the pointer meets in them. The builders make a
 * canvas, boxes placed on it and an event system; the hit helpers cast a point through the event
 * system and turn the results into node names; Recorder logs the pointer events its node hears.
 * The canvas builder also registers the UI component types, so call it before the other builders.
 */
#pragma once

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace uitest {

using namespace engine;

// The tolerance applies to each axis alone, not to the distance. A failure is reported at these
// lines, so a caller that loops needs its own trace.
inline void expectNear(glm::vec2 a, glm::vec2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

inline void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A screen-space overlay canvas with its graphic raycaster.
inline Node& overlayCanvas(engine::testing::Harness& h, const std::string& name = "Canvas",
                           int sortingOrder = 0) {
    registerUiComponents();
    Node& n = h.root(name);
    auto* c = n.addComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    n.addComponent<GraphicRaycaster>();
    return n;
}

// A rect child anchored at the parent's lower-left corner, centred `center` units from it.
inline Node& box(Node& parent, const std::string& name, glm::vec2 center, glm::vec2 size) {
    Node& n = parent.addChild(name);
    // Equal anchors make the size absolute, and the middle pivot makes the position that of the
    // centre. A centre of (300, 100) with size (200, 20) covers x 200 to 400 and y 90 to 110.
    setRect(n, RectData{{0, 0}, {0, 0}, center, size, {0.5f, 0.5f}});
    return n;
}

// A box with an image that catches the pointer.
inline Node& imageBox(Node& parent, const std::string& name, glm::vec2 center, glm::vec2 size) {
    Node& n = box(parent, name, center, size);
    n.addComponent<Image>();
    return n;
}

inline EventSystem& eventSystem(engine::testing::Harness& h) {
    return *h.root("EventSystem").addComponent<EventSystem>();
}

// The names of the hits at a screen point, front-most first.
inline std::vector<std::string> hitsAt(engine::testing::Harness& h, glm::vec2 at) {
    EventSystem* es = EventSystem::current();
    // Without a current event system one is created, and it stays in the harness after the call.
    EventSystem& system = es ? *es : eventSystem(h);
    PointerEventData data(&system);
    data.position = at;
    std::vector<RaycastResult> results;
    // The names keep the order in which raycastAll leaves its results.
    system.raycastAll(data, results);
    std::vector<std::string> names;
    for (const RaycastResult& r : results)
        names.push_back(r.node->name());
    return names;
}

inline std::string frontAt(engine::testing::Harness& h, glm::vec2 at) {
    const std::vector<std::string> names = hitsAt(h, at);
    // The placeholder keeps front() off an empty vector, where it is undefined, and reads well in
    // a failed comparison.
    return names.empty() ? std::string("(nothing)") : names.front();
}

// Writes down every pointer event it hears, as "Kind@Node".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    ENGINE_COMPONENT(Recorder)
public:
    // Borrowed from the test, which must keep the vector alive while events can arrive. Several
    // recorders may share one log to show the order across nodes.
    std::vector<std::string>* log = nullptr;
    // Gets one entry per event, even when there is no log.
    std::vector<int> buttons;
    void OnPointerDown(PointerEventData& d) override { note("Down", d); }
    void OnPointerUp(PointerEventData& d) override { note("Up", d); }
    void OnPointerClick(PointerEventData& d) override { note("Click", d); }
    void OnBeginDrag(PointerEventData& d) override { note("BeginDrag", d); }
    void OnDrag(PointerEventData& d) override { note("Drag", d); }
    void OnEndDrag(PointerEventData& d) override { note("EndDrag", d); }

private:
    void note(const char* what, const PointerEventData& d) {
        buttons.push_back(d.button);
        // The name is that of the recorder's own node, not of the node under the pointer.
        if (log) log->push_back(std::string(what) + "@" + node().name());
    }
};

} // namespace uitest
