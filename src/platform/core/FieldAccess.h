#pragma once

#include "platform/core/Json.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Node;

// Reads and writes a component's reflected fields by name, for scene dumps, scripts, the
// inspector and button bindings. A field path is the field's name, then optionally the name of
// a nested field, a list index, or x / y / z / w / magnitude of a vector: "tuning.gain",
// "offset.y", "elisa.2".

// Every field, "enabled" first, in the order the class lists them. References are the target's
// node path, or null.
Json fieldsToJson(Component& c);
// Null when the component has no such field.
std::optional<Json> readField(Component& c, std::string_view fieldPath);

using PathResolver = std::function<Node*(std::string_view path)>;
// Parses `text` as the field's kind (JSON arrays for vectors; a node path or "null" for a
// reference) and writes it. On failure returns false and says why in `error`.
bool writeField(Component& c, std::string_view fieldPath, std::string_view text, const PathResolver& resolve,
                std::string& error);

// Runs a reflected operation; false (with `error`) when there is none of that name or its
// argument does not fit.
bool invokeMethod(Component& c, std::string_view method, std::string_view arg, std::string& error);
bool invokeMethod(Component& c, std::string_view method, std::string_view arg = {});
std::vector<std::string> methodNames(Component& c);

// The fields of a node itself, as scripts see them: name, tag, layer, active, activeSelf,
// position, localPosition, eulerAngles, localEulerAngles, localScale, siblingIndex, childCount.
std::optional<Json> readNodeField(const Node& n, std::string_view field);
bool writeNodeField(Node& n, std::string_view field, std::string_view text, std::string& error);

// Navigates a JSON value by the rest of a field path (object keys, indices, x/y/z/w, magnitude).
std::optional<Json> navigate(const Json& value, std::string_view rest);

} // namespace engine
