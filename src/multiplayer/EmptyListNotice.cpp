/*
 * Looks through the list each frame and switches the notice to match, so the code that adds or
 * removes rows need not know about it.
 */
#include "multiplayer/EmptyListNotice.h"

#include "platform/core/Node.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void EmptyListNotice::reflect(Reflector& r) {
    Component::reflect(r);
    r.ref("list", list);
    r.ref("notice", notice);
}

void EmptyListNotice::LateUpdate() {
    if (!list || !notice) return;
    bool empty = true;
    for (const auto& row : list->children())
        if (row->activeSelf() && !row->isDestroyPending()) {
            // One visible row settles it. Hidden rows and rows already marked for destruction do
            // not count, though they are still among the children.
            empty = false;
            break;
        }
    if (notice->activeSelf() != empty) notice->setActive(empty);
}

} // namespace avicle
