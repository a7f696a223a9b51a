#pragma once

#include "platform/core/ObjectPool.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Node;

// The nodes of one loaded scene. Its roots are owned here; a scene that is not live (being built,
// or holding templates) runs no callbacks.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex, bool live);
    ~Scene();

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLive() const { return live_; }

    // A new root node (at the end of the roots).
    Node& createNode(std::string name);
    const NodeList& roots() const { return roots_; }
    std::size_t rootCount() const { return roots_.size(); }

private:
    friend class Engine;
    friend class Node;
    Engine* engine_;
    std::string name_;
    int buildIndex_;
    bool live_;
    NodeList roots_;
};

// Scene names and build indices mapped to the functions that build them.
class SceneRegistry {
public:
    using Builder = std::function<void(Scene&)>;
    struct Entry {
        std::string name;
        int buildIndex;
        Builder build;
    };

    static SceneRegistry& global();

    // buildIndex -1: the next free index.
    void add(std::string name, Builder builder, int buildIndex = -1);
    const Entry* find(std::string_view name) const;
    const Entry* find(int buildIndex) const;
    // Sorted by build index.
    std::vector<const Entry*> entries() const;

private:
    std::map<std::string, Entry, std::less<>> byName_;
};

} // namespace engine
