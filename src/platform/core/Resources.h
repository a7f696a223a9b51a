#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Engine;
class Node;

// Templates (node trees to copy) and other resources by path ("Blocks/ZR_Ins_Wait",
// "Audio/lesson1"). What a path holds is registered once per process; each engine builds a
// resource the first time it is loaded and keeps it.
class ResourceRegistry {
public:
    using TemplateBuilder = std::function<void(Node& root)>;
    using Factory = std::function<std::shared_ptr<void>()>;

    static ResourceRegistry& global();

    void addTemplate(std::string path, TemplateBuilder builder);
    template <class T> void add(std::string path, std::function<std::shared_ptr<T>()> factory) {
        add(std::move(path), typeid(T), [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); });
    }
    void add(std::string path, std::type_index type, Factory factory);

    const TemplateBuilder* findTemplate(std::string_view path) const;
    const Factory* find(std::string_view path, std::type_index type) const;
    // Every template path that starts with `prefix`, sorted.
    std::vector<std::string> templatePaths(std::string_view prefix = "") const;

private:
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::map<std::pair<std::string, std::type_index>, Factory> resources_;
};

class ResourceStore {
public:
    explicit ResourceStore(Engine& engine);

    // What this engine adds to the process-wide registry (which is consulted live).
    ResourceRegistry& registry() { return registry_; }
    // The template's root node, built on first use; null when nothing is registered there.
    Node* loadTemplate(std::string_view path);
    template <class T> std::shared_ptr<T> load(std::string_view path) {
        return std::static_pointer_cast<T>(load(path, typeid(T)));
    }
    std::shared_ptr<void> load(std::string_view path, std::type_index type);

private:
    Engine& engine_;
    ResourceRegistry registry_;
    std::map<std::string, Node*, std::less<>> templates_;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> loaded_;
};

// The game's view of the current engine's resources.
class Resources {
public:
    static Node* loadTemplate(std::string_view path);
    template <class T> static std::shared_ptr<T> load(std::string_view path);
};

} // namespace engine
