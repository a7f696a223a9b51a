#pragma once

#include "platform/core/Component.h"
#include "platform/core/EngineModule.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace avicle {

// The managers of the loaded scene, each found once: the first ask for a class walks the scene,
// later asks cost a lookup, a missing manager included. A manager made after that first ask
// announces itself; loading a scene starts afresh.
class ZR_SceneRegistry : public engine::EngineModule {
public:
    explicit ZR_SceneRegistry(engine::Engine& engine) : EngineModule(engine) {}

    // The registry of the current engine; none without one.
    static ZR_SceneRegistry* current();

    // The manager of that class (its own name or a base's), or none.
    engine::Component* find(std::string_view className);
    template <class T> T* find() { return dynamic_cast<T*>(find(T::kClassName)); }
    void add(engine::Component& manager);

    void onSceneUnloading(engine::Scene&) override {
        _entries.clear();
        _last = nullptr;
    }

private:
    struct Entry {
        engine::Ref<engine::Component> component;
        bool searched = false;
        bool found = false;
    };
    // Looked up by the class name as given, without making a string of it.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    Entry& entryFor(std::string_view className);
    std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> _entries;
    // The entry asked for last: every block of a program asks for the same manager in turn, so
    // the name is compared, not hashed. Entries of the map stay where they are until cleared.
    std::pair<const std::string, Entry>* _last = nullptr;
};

} // namespace avicle
