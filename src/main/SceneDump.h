#pragma once

#include "platform/core/Json.h"

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace avicle {

// A node tree with its components and their fields, as JSON.
engine::Json dumpNode(engine::Node& node);
engine::Json dumpScene(engine::Scene& scene);

} // namespace avicle
