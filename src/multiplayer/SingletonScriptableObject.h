#pragma once

#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Log.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace avicle {

// A settings asset: a plain object loaded by resource path and kept for as long as the game
// runs. Loaded assets can be looked up by their kind.
class ScriptableObject {
public:
    virtual ~ScriptableObject() = default;
};

// The settings assets this game has loaded, and the cached instance of each singleton kind.
class LoadedAssets : public engine::EngineModule {
public:
    explicit LoadedAssets(engine::Engine& engine) : EngineModule(engine) {}

    // Loads the asset registered at `path` once and keeps it; null when nothing is registered.
    template <class T> T* load(std::string_view path);
    template <class T> std::vector<T*> findAll() const;

    std::map<std::type_index, ScriptableObject*> cache;

private:
    std::map<std::string, std::shared_ptr<ScriptableObject>, std::less<>> assets_;
};

// The base of settings assets of which the game holds exactly one: `Instance` finds it among the
// loaded assets and caches it; none or several are logged as errors and give nothing (nothing is
// cached then, so the next call looks again).
template <class T> class SingletonScriptableObject : public ScriptableObject {
public:
    static T* Instance();
};

// --- implementation --------------------------------------------------------------------------

template <class T> T* LoadedAssets::load(std::string_view path) {
    if (auto it = assets_.find(path); it != assets_.end()) return dynamic_cast<T*>(it->second.get());
    std::shared_ptr<T> asset = engine_.resources().load<T>(path);
    if (!asset) return nullptr;
    assets_.emplace(std::string(path), asset);
    return asset.get();
}

template <class T> std::vector<T*> LoadedAssets::findAll() const {
    std::vector<T*> out;
    for (const auto& [path, asset] : assets_)
        if (auto* t = dynamic_cast<T*>(asset.get())) out.push_back(t);
    return out;
}

template <class T> T* SingletonScriptableObject<T>::Instance() {
    engine::Engine* e = engine::Engine::current();
    if (!e) return nullptr;
    // The cache is the running game's: every engine loads its own assets.
    LoadedAssets& assets = e->module<LoadedAssets>();
    if (auto it = assets.cache.find(typeid(T)); it != assets.cache.end()) return static_cast<T*>(it->second);
    const std::vector<T*> results = assets.findAll<T>();
    if (results.empty()) {
        engine::Debug::logError("SingletonScriptableObject -> Instance -> results lenght is 0 for type " +
                                std::string(T::kTypeName) + ".");
        return nullptr;
    }
    if (results.size() > 1) {
        engine::Debug::logError("SingletonScriptableObject -> Instance -> results lenght is greter than 1 for type " +
                                std::string(T::kTypeName) + ".");
        return nullptr;
    }
    assets.cache[typeid(T)] = results.front();
    return results.front();
}

} // namespace avicle
