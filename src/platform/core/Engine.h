#pragma once

#include "platform/core/Component.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Time.h"

#include <exception>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct EngineOptions {
    Paths paths = Paths::fromEnvironment();
    // Null: the file store in the user folder.
    std::unique_ptr<SettingsStore> settings;
    // Registered scenes; null: the process-wide registry (seen live, not copied).
    SceneRegistry* scenes = nullptr;
};

// Everything of one running game. One engine is current per thread; the static facades
// (Time, Settings, Debug, Input ...) read the current one.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();
    void makeCurrent();

    // --- the frame loop -------------------------------------------------------------------
    // One frame of `dt` seconds of real time.
    void frame(double dt);
    enum class Phase {
        Idle,
        SceneLoad,
        Start,
        Physics,
        Input,
        Update,
        LateUpdate,
        Render,
        EndOfFrame,
        Destroy
    };
    Phase phase() const { return phase_; }

    // --- scenes ---------------------------------------------------------------------------
    SceneRegistry& sceneRegistry() { return *scenes_; }
    // Takes effect at the start of the next frame. False when no such scene is registered.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    // Replaces the scene at once (the scenario runner's `scene`).
    bool loadSceneNow(std::string_view name);
    Scene& activeScene() { return *active_; }
    const std::string& activeSceneName() const { return active_->name(); }
    Scene& keptScene() { return *kept_; }
    // The node (a root) survives later scene loads.
    void keepOnLoad(Node& node);

    // Told about the rectangle events of this engine's nodes: the user interface layer sets
    // itself here when it first gives a node a rectangle; without it rectangles are plain data.
    void setRectListener(RectListener* listener) { rectListener_ = listener; }
    RectListener* rectListener() const { return rectListener_; }
    // Told when a node that asked for it moves (physics sets itself here).
    void setTransformListener(TransformListener* listener) { transformListener_ = listener; }
    TransformListener* transformListener() const { return transformListener_; }
    // Counts the changes that reach the matrix or the rectangle of a node with a rectangle, so
    // that the interface layer can tell a frame in which none of its nodes moved.
    std::uint64_t rectMoves() const { return rectMoves_; }
    void countRectMove() { ++rectMoves_; }

    // A new node: a root of the active scene, or a child of `parent`.
    Node& createNode(std::string name, Node* parent = nullptr);

    // --- lookups over the active scene and the kept nodes ---------------------------------
    Node* findByName(std::string_view name, bool includeInactive = false) const;
    // "Root/A/B" from a scene root; inactive nodes included.
    Node* findByPath(std::string_view path) const;
    Node* findWithTag(std::string_view tag) const;
    std::vector<Node*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    // Every node depth first, scene roots in order; `fn` returns false to stop.
    template <class Fn> void forEachNode(Fn fn, bool includeInactive = true) const;

    // --- copies and destruction -----------------------------------------------------------
    // A deep copy named "<name>(Clone)"; references into the copied tree point at the copies.
    // Under `parent` it keeps the original's local transform; without, its world transform.
    Node& instantiate(const Node& original, Node* parent = nullptr);
    // With a pose the copy stands at that world position and rotation from its creation on.
    Node& instantiate(const Node& original, const glm::vec3& position, const glm::quat& rotation,
                      Node* parent = nullptr);
    // At the end of this frame (or `delay` seconds later).
    void destroy(Object* object, float delay = 0.0f);
    // At once: disable and destroy callbacks run now.
    void destroyImmediate(Object* object);

    // --- the engine's parts ---------------------------------------------------------------
    TimeState& time() { return time_; }
    SettingsStore& settings() { return *settings_; }
    Log& log() { return log_; }
    const Paths& paths() const { return paths_; }
    ResourceStore& resources() { return *resources_; }
    RandomSource& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }

    template <class M> M& module();
    template <class M> M* findModule() const;

    // The scene order changed (nodes or components added, moved or removed).
    void hierarchyChanged() {
        orderDirty_ = true;
        ++hierarchyVersion_;
    }
    // Bumped by every such change (not by activation or enabling): a system that keeps lists
    // of components between frames rebuilds them when it moved.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    Scene& stagingScene() { return *staging_; }
    Scene& assetScene() { return *assets_; }

    // One level of a walk that calls into the scene (waking, enabling, disabling a tree): it
    // keeps the lists it walks on the engine's shared stack and gives the room back when done.
    // While any walk is under way nothing destroyed is freed, so the raw pointers on the stack
    // stay readable (as destroyed) whatever the callbacks do.
    struct WalkFrame {
        explicit WalkFrame(Engine& e) : engine(e), stack(e.walkStack_), base(e.walkStack_.size()) {
            ++engine.walkDepth_;
        }
        ~WalkFrame() {
            stack.resize(base);
            --engine.walkDepth_;
        }
        WalkFrame(const WalkFrame&) = delete;
        WalkFrame& operator=(const WalkFrame&) = delete;
        Engine& engine;
        std::vector<Object*>& stack;
        const std::size_t base;
    };

private:
    // The copy, its fields applied, still outside every live scene (no callbacks yet).
    Node& stageCopy(const Node& original);

public:
    // A node's own fields onto a fresh node of a copy (used while copying a tree).
    static void copyNodeFields(const Node& original, Node& copy);

private:
    friend class Node;
    friend class Component;

    void runSceneLoad();
    void replaceScene(const SceneRegistry::Entry& entry);
    void runStarts();
    void startOne(Component& c);
    void runFixedStep();
    void rebuildOrder();
    void queueStart(Component& c);
    void flushGraveyard();
    void runDeferredDestroys();
    void bury(std::unique_ptr<Object> object);
    void destroyNodeNow(Node& node);
    void destroyComponentNow(Component& c);
    void callDisableAndDestroy(Node& node, bool active);
    template <class Fn> [[gnu::always_inline]] inline void safely(Component& c, const char* what, Fn fn);
    // A hook may make a module (the first use of a kit): the walk is over a copy.
    template <class Fn> void forEachModule(Fn fn) {
        const std::vector<EngineModule*> modules = moduleOrder_;
        for (EngineModule* m : modules)
            fn(*m);
    }
    std::size_t moduleSlot(std::size_t typeSlot);
    void addModule(std::size_t slot, std::unique_ptr<EngineModule> module);

    Paths paths_;
    Log log_;
    std::unique_ptr<SettingsStore> settings_;
    SceneRegistry* scenes_;
    TimeState time_;
    RandomSource random_;
    RoutineScheduler routines_;
    std::unique_ptr<ResourceStore> resources_;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::unique_ptr<Scene> staging_;
    std::unique_ptr<Scene> assets_;
    std::optional<std::variant<std::string, int>> pendingLoad_;

    Phase phase_ = Phase::Idle;
    double physicsAccumulator_ = 0.0;
    bool orderDirty_ = true;
    std::uint64_t hierarchyVersion_ = 1;
    std::vector<Component*> updateList_, fixedList_, lateList_;
    std::vector<Component*> startQueue_;
    // Reused by every pass of the starts, so that a pass allocates nothing once warm.
    struct StartDue {
        int order;
        std::uint64_t id;
        std::size_t at;
    };
    std::vector<Component*> startRound_;
    std::vector<StartDue> startDue_;
    struct Deferred {
        Ref<Object> target;
        double atTime;
    };
    std::vector<Deferred> deferred_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<Object*> walkStack_;
    int walkDepth_ = 0;

    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::vector<EngineModule*> moduleOrder_;
    Engine* previous_ = nullptr;
    RectListener* rectListener_ = nullptr;
    TransformListener* transformListener_ = nullptr;
    std::uint64_t rectMoves_ = 0;
};

// --- free functions the game calls, on the current engine ---------------------------------
void destroy(Object* object, float delay = 0.0f);
void destroyImmediate(Object* object);
Node& instantiate(const Node& original, Node* parent = nullptr);
Node& instantiate(const Node& original, const glm::vec3& position, const glm::quat& rotation,
                  Node* parent = nullptr);

class SceneManager {
public:
    static void loadScene(std::string_view name);
    static void loadScene(int buildIndex);
    static std::string activeSceneName();
    static void keepOnLoad(Node& node);
};

namespace detail {
std::size_t nextModuleTypeSlot();
template <class M> std::size_t moduleTypeSlot() {
    static const std::size_t slot = nextModuleTypeSlot();
    return slot;
}
} // namespace detail

template <class M> M& Engine::module() {
    const std::size_t slot = detail::moduleTypeSlot<M>();
    if (slot < modules_.size() && modules_[slot]) return static_cast<M&>(*modules_[slot]);
    addModule(slot, std::make_unique<M>(*this));
    return static_cast<M&>(*modules_[slot]);
}

template <class M> M* Engine::findModule() const {
    const std::size_t slot = detail::moduleTypeSlot<M>();
    if (slot < modules_.size()) return static_cast<M*>(modules_[slot].get());
    return nullptr;
}

inline void Engine::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

// Runs a component's callback; an error it throws is logged and goes no further. Inlined: the
// walks that wake a tree call it for every component, and the handlers cost nothing until used.
template <class Fn> inline void Engine::safely(Component& c, const char* what, Fn fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log_.write(LogLevel::Error, std::string(c.className()) + "." + what + ": " + e.what());
    } catch (...) {
        log_.write(LogLevel::Error, std::string(c.className()) + "." + what + ": unknown error");
    }
}

template <class T> std::shared_ptr<T> Resources::load(std::string_view path) {
    return Engine::current()->resources().load<T>(path);
}

template <class Fn> void Engine::forEachNode(Fn fn, bool includeInactive) const {
    std::vector<Node*> stack;
    for (const Scene* scene : {active_.get(), kept_.get()}) {
        for (auto it = scene->roots().rbegin(); it != scene->roots().rend(); ++it)
            stack.push_back(it->get());
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (n->isDestroyed()) continue;
            if (!includeInactive && !n->activeInHierarchy()) continue;
            if (!fn(*n)) return;
            const auto& kids = n->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack.push_back(it->get());
        }
    }
}

template <class T> T* Engine::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    forEachNode(
        [&](Node& n) {
            found = n.getComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T> std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    forEachNode(
        [&](Node& n) {
            for (T* t : n.getComponents<T>())
                out.push_back(t);
            return true;
        },
        includeInactive);
    return out;
}

} // namespace engine
