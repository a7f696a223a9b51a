#pragma once

#include "platform/ui/ComponentCast.h"
#include "platform/ui/EventData.h"

#include <exception>
#include <vector>

namespace engine {

// What components implement (next to Component) to hear the pointer. The event system sends
// each event to the front-most hit under the pointer, or to the nearest node above it that has
// a handler for it; every enabled handler on that node hears it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
// Press and release on the same target without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
// On the press, to the thing that would be dragged (it may turn the drag threshold off).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& data) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& data) = 0;
};

namespace events {

// The nearest node at or above `start` with an enabled component implementing H.
template <class H> Node* handlerNode(Node* start);

// Calls `fn(handler)` for every enabled H on the node; an error one throws is logged and goes
// no further. True when the node had one.
template <class H, class Fn> bool execute(Node* node, Fn fn);

// `execute` on the nearest node at or above `start` that handles H; that node, or null.
template <class H, class Fn> Node* executeHierarchy(Node* start, Fn fn);

void logHandlerError(Node& node, const char* what);

} // namespace events

// --- templates ----------------------------------------------------------------------------

namespace events {

template <class H> bool hasHandler(const Node& node) {
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        Component* c = node.componentAt(i);
        if (!c->isDestroyed() && c->enabled() && ui::componentAs<H>(c)) return true;
    }
    return false;
}

template <class H> Node* handlerNode(Node* start) {
    for (Node* n = start; n; n = n->parent())
        if (!n->isDestroyed() && n->activeInHierarchy() && hasHandler<H>(*n)) return n;
    return nullptr;
}

template <class H, class Fn> bool execute(Node* node, Fn fn) {
    if (!node || node->isDestroyed() || !node->activeInHierarchy()) return false;
    // Handlers may add or destroy components; the list is taken first.
    std::vector<Ref<Component>> found;
    for (std::size_t i = 0; i < node->componentCount(); ++i) {
        Component* c = node->componentAt(i);
        if (!c->isDestroyed() && c->enabled() && ui::componentAs<H>(c)) found.emplace_back(c);
    }
    for (const Ref<Component>& ref : found) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            fn(*ui::componentAs<H>(c));
        } catch (const std::exception& e) {
            logHandlerError(*node, e.what());
        } catch (...) {
            logHandlerError(*node, "unknown error");
        }
    }
    return !found.empty();
}

template <class H, class Fn> Node* executeHierarchy(Node* start, Fn fn) {
    Node* target = handlerNode<H>(start);
    if (target) execute<H>(target, fn);
    return target;
}

} // namespace events

} // namespace engine
