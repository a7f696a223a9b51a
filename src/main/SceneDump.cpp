/*
 * Turns a live node tree into JSON, depth first. dumpScene hands each root to dumpNode, which
 * writes the node's own values and components, then calls itself for the children. Destroyed nodes
 * and components are skipped, and a destroyed node takes its whole subtree with it.
 */
#include "main/SceneDump.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldAccess.h"

namespace avicle {

using namespace engine;

Json dumpNode(Node& n) {
    Json::Object o;
    o.emplace_back("name", n.name());
    // Tag and layer are written only when they differ from "Untagged" and 0, so a missing key
    // means that default.
    if (n.tag() != "Untagged") o.emplace_back("tag", n.tag());
    if (n.layer() != 0) o.emplace_back("layer", n.layer());
    o.emplace_back("active", n.activeSelf());
    // Each name must be one that readNodeField can resolve, because the result is dereferenced
    // directly.
    for (const char* f : {"localPosition", "localEulerAngles", "localScale"})
        o.emplace_back(f, *readNodeField(n, f));
    Json::Array comps;
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component* c = n.componentAt(i);
        if (c->isDestroyed()) continue;
        Json::Object co;
        co.emplace_back("class", std::string(c->className()));
        co.emplace_back("fields", fieldsToJson(*c));
        comps.emplace_back(std::move(co));
    }
    if (!comps.empty()) o.emplace_back("components", std::move(comps));
    Json::Array kids;
    for (const auto& child : n.children())
        if (!child->isDestroyed()) kids.push_back(dumpNode(*child));
    if (!kids.empty()) o.emplace_back("children", std::move(kids));
    return Json(std::move(o));
}

Json dumpScene(Scene& scene) {
    Json::Array roots;
    for (const auto& r : scene.roots())
        if (!r->isDestroyed()) roots.push_back(dumpNode(*r));
    Json::Object o;
    o.emplace_back("scene", scene.name());
    o.emplace_back("buildIndex", scene.buildIndex());
    // Written even when empty, unlike the components and children of a node.
    o.emplace_back("roots", std::move(roots));
    return Json(std::move(o));
}

} // namespace avicle
