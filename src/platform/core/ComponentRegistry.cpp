/*
 * Keeps, under each class name, what the engine needs to create, type-test and copy components of
 * that class. Entries come in through add and are found by name, or from a component through
 * entryOf, which leaves the entry's address in the class's table so that later calls skip the map.
 */
#include "platform/core/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(std::string name, std::unique_ptr<Component> (*create)(),
                            bool (*isInstance)(const Component*), unsigned callbacks, std::size_t size) {
    // The entry takes its copy of the name before the key is moved from it. Adding a name again
    // overwrites the value in place, so the entry's address holds.
    Entry e{name, create, isInstance, callbacks, size};
    entries_[std::move(name)] = std::move(e);
}

const ComponentRegistry::Entry* ComponentRegistry::find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::entryOf(const Component& c) const {
    // Entries are never removed and a class added again keeps its entry: what was found stays
    // right. Only the global registry's answers are remembered with the class.
    const bool remembered = this == &global();
    detail::ClassTable& table = c.classTable();
    if (remembered)
        if (const void* known = table.registryEntry()) return static_cast<const Entry*>(known);
    const Entry* e = find(c.className());
    if (e && remembered) table.setRegistryEntry(e);
    return e;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, e] : entries_)
        out.push_back(name);
    return out;
}

bool componentIsA(const Component& c, std::string_view className) {
    if (c.className() == className) return true;
    // Base classes are found only if registered; an unknown name gives false.
    const ComponentRegistry::Entry* e = ComponentRegistry::global().find(className);
    return e && e->isInstance(&c);
}

} // namespace engine
