#pragma once

#include "platform/core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Every component class by its class name: scenes and scripts add components by name, the
// block builder resolves instruction classes, copies are made through it.
class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::unique_ptr<Component> (*create)();
        bool (*isInstance)(const Component*);
        unsigned callbacks;
        std::size_t size; // of an object of the class
    };

    static ComponentRegistry& global();

    template <class T> void add() {
        add(
            std::string(T::kClassName),
            [] {
                auto made = std::unique_ptr<Component>(new T());
                made->classTable_ = &detail::classTableOf<T>();
                return made;
            },
            [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; },
            detail::callbackBitsOf<T>(), sizeof(T));
    }
    void add(std::string name, std::unique_ptr<Component> (*create)(), bool (*isInstance)(const Component*),
             unsigned callbacks, std::size_t size);

    const Entry* find(std::string_view name) const;
    // The entry of the component's class (by its class name), remembered per class.
    const Entry* entryOf(const Component& c) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

// True when the component is of the named class or derives from it.
bool componentIsA(const Component& c, std::string_view className);

} // namespace engine
