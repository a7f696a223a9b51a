/*
 * Answers requests for a scene manager by class name from a per-class entry, and walks the nodes
 * only when that entry cannot answer. Managers that announce themselves through add() fill the
 * entry directly, which also overrides an earlier failed search.
 */
#include "EngineCore/ZR_SceneRegistry.h"

#include "platform/core/Engine.h"

namespace avicle {

using namespace engine;

ZR_SceneRegistry* ZR_SceneRegistry::current() {
    Engine* e = Engine::current();
    return e ? &e->module<ZR_SceneRegistry>() : nullptr;
}

ZR_SceneRegistry::Entry& ZR_SceneRegistry::entryFor(std::string_view className) {
    if (_last && _last->first == className) return _last->second;
    auto it = _entries.find(className);
    if (it == _entries.end()) it = _entries.try_emplace(std::string(className)).first;
    _last = &*it;
    return it->second;
}

Component* ZR_SceneRegistry::find(std::string_view className) {
    Entry& entry = entryFor(className);
    if (entry.component) return entry.component.get();
    // None found before: none still. One found before and gone since is looked for once more.
    if (entry.searched && !entry.found) return nullptr;
    Component* found = nullptr;
    engine_.forEachNode([&](Node& n) {
        found = n.getComponentByName(className);
        return found == nullptr;
    });
    // After a miss, searched is true and found false, so the next ask returns at once; after a
    // hit, both are true, and losing the component allows a new walk.
    entry.searched = true;
    entry.found = found != nullptr;
    entry.component = found;
    return found;
}

void ZR_SceneRegistry::add(Component& manager) {
    Entry& entry = entryFor(manager.className());
    entry.component = &manager;
    entry.searched = entry.found = true;
}

} // namespace avicle
