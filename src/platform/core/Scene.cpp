/*
 * Creates the root nodes of a scene and keeps the scenes that can be built, by name and by index.
 * Adding a known name replaces its entry; lookups give a pointer to the stored entry, or null.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex, bool live)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex), live_(live) {}

Scene::~Scene() = default;

Node& Scene::createNode(std::string name) {
    auto node = std::unique_ptr<Node>(new Node(*engine_, this, std::move(name)));
    Node& n = *node;
    roots_.push_back(std::move(node));
    engine_->hierarchyChanged();
    n.refreshActiveInHierarchy(live_);
    return n;
}

SceneRegistry& SceneRegistry::global() {
    static SceneRegistry registry;
    return registry;
}

void SceneRegistry::add(std::string name, Builder builder, int buildIndex) {
    // Takes one past the highest index in use, not the first gap: with 0 and 4 taken it gives 5.
    // The entry of the same name is left out, so adding it again does not push its index up.
    if (buildIndex < 0) {
        buildIndex = 0;
        for (const auto& [n, e] : byName_)
            if (n != name) buildIndex = std::max(buildIndex, e.buildIndex + 1);
    }
    Entry e{name, buildIndex, std::move(builder)};
    byName_[std::move(name)] = std::move(e);
}

const SceneRegistry::Entry* SceneRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

const SceneRegistry::Entry* SceneRegistry::find(int buildIndex) const {
    // Explicit indices may repeat; the entry whose name sorts first is then found.
    for (const auto& [n, e] : byName_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

std::vector<const SceneRegistry::Entry*> SceneRegistry::entries() const {
    std::vector<const Entry*> out;
    for (const auto& [n, e] : byName_)
        out.push_back(&e);
    std::stable_sort(out.begin(), out.end(), [](const Entry* a, const Entry* b) {
        return a->buildIndex != b->buildIndex ? a->buildIndex < b->buildIndex : a->name < b->name;
    });
    return out;
}

} // namespace engine
