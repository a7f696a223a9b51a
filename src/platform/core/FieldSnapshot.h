#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Component;
class Object;

// The reflected fields of a component, read in order; applied to another component of the same
// class it makes that one a copy. References can be remapped on the way (copies of a tree point
// at the copied objects).
class FieldSnapshot {
public:
    struct RefValue {
        Object* object;
    };
    struct ListSize {
        std::size_t size;
    };
    using Value =
        std::variant<bool, std::int64_t, double, std::string, glm::vec4, glm::quat, RefValue, ListSize>;

    static FieldSnapshot of(Component& c);
    void applyTo(Component& c, const std::function<Object*(Object*)>& remap) const;
    // Copies the fields of one component to another of the same class through this snapshot,
    // whose storage is reused from one copy to the next.
    void copy(Component& from, Component& to, const std::function<Object*(Object*)>& remap);

private:
    std::vector<Value> values_;
};

// Every component's fields begin with its enabled flag; this visits the flag and then the
// component's own list.
void reflectComponent(Component& c, class Reflector& r);

} // namespace engine
