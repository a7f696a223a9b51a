/*
 * Picks a start node from the first segment of a path, then goes down one child for each later
 * segment, and gives null as soon as a step finds nothing. Nothing is cached, so each call sees
 * the scenes as they are at that moment.
 */
#include "main/PathResolver.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

#include <charconv>

namespace avicle {

using namespace engine;

Component* findComponent(Node& node, std::string_view className) {
    return node.getComponentByName(className);
}

Node* resolveNodePath(Engine& engine, std::string_view path) {
    if (path.empty()) return nullptr;
    std::string_view first = path, rest;
    // The special forms take their first segment whole.
    const auto slash = path.find('/');
    if (slash != std::string_view::npos) {
        first = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    Node* n = nullptr;
    if (first.rfind("tag:", 0) == 0) {
        n = engine.findWithTag(first.substr(4));
    } else if (first.rfind("name:", 0) == 0) {
        n = engine.findByName(first.substr(5), true);
    } else if (first.rfind("type:", 0) == 0) {
        const std::string_view cls = first.substr(5);
        // The callback returns false once it has a match, which ends the walk at the first
        // carrier.
        engine.forEachNode([&](Node& node) {
            if (node.getComponentByName(cls)) n = &node;
            return n == nullptr;
        });
    } else {
        // Roots of the active scene win over kept ones of the same name. Destroyed roots are
        // passed over, inactive ones are not.
        for (Scene* scene : {&engine.activeScene(), &engine.keptScene()})
            for (const auto& root : scene->roots())
                if (!n && !root->isDestroyed() && root->name() == first) n = root.get();
    }
    while (n && !rest.empty()) {
        const auto s = rest.find('/');
        const std::string_view seg = rest.substr(0, s);
        rest = s == std::string_view::npos ? std::string_view{} : rest.substr(s + 1);
        // Doubled and trailing slashes are ignored: "Canvas//Menu/" is "Canvas/Menu".
        if (seg.empty()) continue;
        if (seg.front() == '#') {
            std::size_t index = 0;
            const auto r = std::from_chars(seg.data() + 1, seg.data() + seg.size(), index);
            // The whole segment must be a number: "#2" is child 2, "#2a" gives null and is not
            // tried as a name.
            if (r.ec != std::errc() || r.ptr != seg.data() + seg.size()) return nullptr;
            n = n->child(index);
        } else {
            n = n->find(seg);
        }
    }
    return n;
}

} // namespace avicle
