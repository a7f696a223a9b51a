/*
 * Finds the function registered for a path, runs it once and keeps the result for one engine. A
 * store asks its own registry first and the process-wide one second, so an engine's entry hides a
 * global one at the same path. A path found in neither gives null and is not remembered, so a
 * later registration still takes effect.
 */
#include "platform/core/Resources.h"

#include "platform/core/Engine.h"

namespace engine {

ResourceRegistry& ResourceRegistry::global() {
    static ResourceRegistry registry;
    return registry;
}

void ResourceRegistry::addTemplate(std::string path, TemplateBuilder builder) {
    templates_[std::move(path)] = std::move(builder);
}

void ResourceRegistry::add(std::string path, std::type_index type, Factory factory) {
    resources_[{std::move(path), type}] = std::move(factory);
}

const ResourceRegistry::TemplateBuilder* ResourceRegistry::findTemplate(std::string_view path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : &it->second;
}

const ResourceRegistry::Factory* ResourceRegistry::find(std::string_view path, std::type_index type) const {
    auto it = resources_.find({std::string(path), type});
    return it == resources_.end() ? nullptr : &it->second;
}

std::vector<std::string> ResourceRegistry::templatePaths(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& [path, b] : templates_)
        if (path.compare(0, prefix.size(), prefix) == 0) out.push_back(path);
    return out;
}

ResourceStore::ResourceStore(Engine& engine) : engine_(engine) {}

Node* ResourceStore::loadTemplate(std::string_view path) {
    if (auto it = templates_.find(path); it != templates_.end()) {
        // A cached root that has since been destroyed does not count: the template is built again
        // and replaces it.
        if (Node* n = it->second; n && !n->isDestroyed()) return n;
    }
    const ResourceRegistry::TemplateBuilder* builder = registry_.findTemplate(path);
    if (!builder) builder = ResourceRegistry::global().findTemplate(path);
    if (!builder) return nullptr;
    // The root is named after the last path segment: "Blocks/ZR_Ins_Wait" gives "ZR_Ins_Wait", and
    // a path without a slash is used whole.
    const auto slash = path.rfind('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    Node& root = engine_.assetScene().createNode(std::move(name));
    (*builder)(root);
    templates_[std::string(path)] = &root;
    return &root;
}

std::shared_ptr<void> ResourceStore::load(std::string_view path, std::type_index type) {
    auto key = std::make_pair(std::string(path), type);
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    const ResourceRegistry::Factory* factory = registry_.find(path, type);
    if (!factory) factory = ResourceRegistry::global().find(path, type);
    if (!factory) return nullptr;
    std::shared_ptr<void> made = (*factory)();
    // A null result is kept too, so a factory that gives null is not called again for this path
    // and type.
    loaded_[key] = made;
    return made;
}

Node* Resources::loadTemplate(std::string_view path) {
    return Engine::current()->resources().loadTemplate(path);
}

} // namespace engine
