#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
class Node;
class Component;
} // namespace engine

namespace avicle {

// Finds a node from a script path: "Canvas/Menu/Start" from a scene root, "tag:NAME" (first
// active node with that tag), "name:NAME" (first node of that name, inactive ones included) or
// "type:COMPONENT" (first node carrying that class); later segments are child names or "#N"
// for child N.
engine::Node* resolveNodePath(engine::Engine& engine, std::string_view path);

// The first component on the node of that class or one derived from it.
engine::Component* findComponent(engine::Node& node, std::string_view className);

} // namespace avicle
