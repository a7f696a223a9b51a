#pragma once

#include "platform/core/Ref.h"

#include <string>
#include <vector>

union SDL_Event;

namespace engine {

class Engine;
class Node;
class Window;

// The developer inspector (F1): a Dear ImGui panel with the scene tree and the reflected
// fields of the chosen node's components, edited live. It also shows the scene chooser while
// no scene is loaded.
class Inspector {
public:
    Inspector(Window& window, Engine& engine);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    // True when the inspector takes the event (F1, or typing and clicks inside the panel).
    bool handle(const SDL_Event& e);
    bool open() const { return open_; }
    void setOpen(bool open) { open_ = open; }
    // The node whose details the panel shows (a click in the tree chooses it too).
    void select(Node* node) { selected_ = Ref<Node>(node); }
    Node* selected() const { return selected_.get(); }
    // Builds and draws the panels over the current picture.
    void draw();
    // Offered while the active scene is empty; a choice loads it.
    void setSceneChoices(std::vector<std::string> names) { choices_ = std::move(names); }

private:
    void tree(Node& node);
    void details(Node& node);
    void chooser();

    Window& window_;
    Engine& engine_;
    bool open_ = false;
    Ref<Node> selected_;
    std::vector<std::string> choices_;
};

} // namespace engine
