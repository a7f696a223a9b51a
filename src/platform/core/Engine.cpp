/*
 * Drives a running game one frame at a time and owns its scenes, modules, settings and clock. A
 * frame passes through fixed phases, from a pending scene load and the starts through physics,
 * Update and LateUpdate to drawing and the deferred destroys. Hierarchy changes only set a flag;
 * the per-frame call lists are rebuilt from the scenes before their next use. Destroyed objects
 * leave the hierarchy but stay in a graveyard until it is flushed, so loops holding plain pointers
 * can still read them. Copies are put together in a staging scene and filled before they enter the
 * game.
 */
#include "platform/core/Engine.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldSnapshot.h"
#include "platform/core/Reflection.h"

#include <algorithm>
#include <exception>
#include <functional>

namespace engine {

namespace {
// One per thread, so engines on different threads do not see each other through the static
// facades.
thread_local Engine* currentEngine = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 16;
} // namespace

Engine::Engine(EngineOptions options)
    : paths_(std::move(options.paths)), scenes_(options.scenes ? options.scenes : &SceneRegistry::global()) {
    // Engines on one thread nest: the one that was current is remembered here so that the
    // destructor can put it back. This engine becomes current before its parts are built.
    previous_ = currentEngine;
    currentEngine = this;
    settings_ =
        options.settings ? std::move(options.settings) : SettingsStore::open(paths_.settingsFile(), log_);
    resources_ = std::make_unique<ResourceStore>(*this);
    active_ = std::make_unique<Scene>(*this, "", -1, true);
    kept_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1, true);
    // Staging and templates are not live, so nodes can stand there without being woken. The active
    // scene starts out empty and live, so nodes can be made before any scene is loaded.
    staging_ = std::make_unique<Scene>(*this, "(staging)", -1, false);
    assets_ = std::make_unique<Scene>(*this, "(templates)", -1, false);
}

Engine::~Engine() {
    // Callbacks run by the teardown reach the engine through the static facades, so this engine
    // has to be the current one until the end, even if another was current before.
    Engine* saved = currentEngine;
    currentEngine = this;
    routines_.stopEverything();
    // Closing the game unloads its scene: what is kept when a scene goes is kept now, while the
    // scene is still whole.
    forEachModule([this](EngineModule& m) { m.onSceneUnloading(*active_); });
    // Scenes go first, while the modules their components talk to still exist.
    for (Scene* s : {active_.get(), kept_.get()})
        while (!s->roots_.empty())
            destroyNodeNow(*s->roots_.back());
    active_.reset();
    kept_.reset();
    staging_.reset();
    assets_.reset();
    startQueue_.clear(); // nothing starts any more
    flushGraveyard();
    resources_.reset();
    modules_.clear();
    settings_->flush();
    currentEngine = saved == this ? previous_ : saved;
}

Engine* Engine::current() {
    return currentEngine;
}
void Engine::makeCurrent() {
    currentEngine = this;
}

// --- modules ---------------------------------------------------------------------------------

namespace detail {
// The counter is shared by the whole process, and moduleTypeSlot draws from it once per module
// type, so a type has the same slot in every engine.
std::size_t nextModuleTypeSlot() {
    static std::size_t next = 0;
    return next++;
}
} // namespace detail

void Engine::addModule(std::size_t slot, std::unique_ptr<EngineModule> module) {
    // Slots are numbered across all engines, so this one may have gaps: if the first module it
    // makes has slot 4, the list grows to five places and the first four stay null. findModule
    // returns that null as it is.
    if (modules_.size() <= slot) modules_.resize(slot + 1);
    EngineModule* raw = module.get();
    modules_[slot] = std::move(module);
    moduleOrder_.push_back(raw);
    // Hooks run by ascending order(); the stable sort leaves modules of equal order in the
    // sequence they were made.
    std::stable_sort(moduleOrder_.begin(), moduleOrder_.end(),
                     [](EngineModule* a, EngineModule* b) { return a->order() < b->order(); });
}

// --- the frame loop --------------------------------------------------------------------------

void Engine::frame(double dt) {
    makeCurrent();
    // Written as a negated test so that NaN is turned into zero along with negative values.
    if (!(dt >= 0.0)) dt = 0.0;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    // Only the scaled clock is capped. With a maximum of 0.1 and a scale of 2, a frame of 0.5 s
    // advances time by 0.2, while unscaledTime still gains the full 0.5.
    time_.deltaTime = std::min(dt, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // What the frame writes to the settings lands together at its end.
    settings_->beginGroup();

    // 1. a scene load asked for earlier
    phase_ = Phase::SceneLoad;
    runSceneLoad();

    // 2. Start for the components that have not started
    phase_ = Phase::Start;
    runStarts();

    // 3. physics steps at the fixed rate
    phase_ = Phase::Physics;
    physicsAccumulator_ += time_.deltaTime;
    const double frameDelta = time_.deltaTime;
    int steps = 0;
    // The small tolerance lets a step run that rounding left a hair short of due. The test for a
    // positive step length keeps a zero step from looping for ever.
    while (physicsAccumulator_ + 1e-9 >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0.0) {
        physicsAccumulator_ -= time_.fixedDeltaTime;
        // The step's time is already taken off above, so going on without running it discards it.
        // With 0.5 s piled up and steps of 0.02, 25 are due: 16 run, 9 are dropped, and the
        // accumulator still ends below one step.
        if (steps++ >= kMaxPhysicsStepsPerFrame) continue; // drop what a stall piled up
        runFixedStep();
    }
    // The fixed steps put their own length into deltaTime; Update and everything after it need the
    // frame's value back.
    time_.deltaTime = frameDelta;

    // 4. this frame's input
    phase_ = Phase::Input;
    forEachModule([](EngineModule& m) { m.onInputAdvance(); });

    // 5. Update, routines, tweens
    phase_ = Phase::Update;
    if (orderDirty_) rebuildOrder();
    {
        // The loop walks a copy and tests each component just before its call, because an earlier
        // callback may have disabled or destroyed it. The started_ test also holds back components
        // made since the starts pass: they wait for the next one.
        const std::vector<Component*> list = updateList_;
        for (Component* c : list)
            if (c->started_ && c->enabled_ && !c->isDestroyed() && c->node_->activeInHierarchy_)
                safely(*c, "Update", [c] { c->Update(); });
    }
    routines_.resumeAfterUpdate(time_);
    forEachModule([](EngineModule& m) { m.onUpdate(); });

    // 6. LateUpdate, then layout and sizing
    phase_ = Phase::LateUpdate;
    if (orderDirty_) rebuildOrder();
    {
        const std::vector<Component*> list = lateList_;
        for (Component* c : list)
            if (c->started_ && c->enabled_ && !c->isDestroyed() && c->node_->activeInHierarchy_)
                safely(*c, "LateUpdate", [c] { c->LateUpdate(); });
    }
    forEachModule([](EngineModule& m) { m.onLateUpdate(); });

    // 7. drawing, then the end of the frame
    phase_ = Phase::Render;
    forEachModule([](EngineModule& m) { m.onRender(); });
    phase_ = Phase::EndOfFrame;
    routines_.resumeEndOfFrame(time_);
    forEachModule([](EngineModule& m) { m.onEndOfFrame(); });

    // 8. deferred destroys
    phase_ = Phase::Destroy;
    // Destroys come last, so an object destroyed without delay during Update is still there for
    // LateUpdate and drawing. Their callbacks run before the graveyard is flushed, which then
    // frees the memory.
    runDeferredDestroys();
    flushGraveyard();
    settings_->flush();
    phase_ = Phase::Idle;
}

void Engine::runFixedStep() {
    time_.inFixedStep = true;
    // Code that reads deltaTime inside FixedUpdate gets the step's length. frame restores its own
    // value after the last step.
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    if (orderDirty_) rebuildOrder();
    const std::vector<Component*> list = fixedList_;
    for (Component* c : list)
        if (c->started_ && c->enabled_ && !c->isDestroyed() && c->node_->activeInHierarchy_)
            safely(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
    forEachModule([](EngineModule& m) { m.onFixedStep(); });
    time_.inFixedStep = false;
}

void Engine::runStarts() {
    // By execution order, then in the order the components were made. Starts may add
    // components: those start in this same pass, in a round of their own. The queue holds plain
    // pointers: what is destroyed meanwhile stays in memory until the graveyard is flushed, which
    // first takes it off the queue.
    std::vector<Component*> round = std::move(startRound_);
    const auto before = [](const StartDue& a, const StartDue& b) {
        return a.order != b.order ? a.order < b.order : a.id < b.id;
    };
    while (!startQueue_.empty()) {
        round.clear();
        // The swap leaves an empty queue behind. A component queued by a Start in this round lands
        // there and is picked up by the next turn of the outer loop.
        round.swap(startQueue_);
        // Each component's place is read once; a round queued in creation order, as a copy's
        // is, needs no sorting at all. Ids are unique, so any sort keeps the same order.
        bool sorted = true;
        // The check compares neighbours only. For (order 0, id 7), (0, 9), (-5, 11) the third does
        // not come after the second, so the round goes through the sort and id 11 starts first.
        StartDue last{};
        bool any = false;
        for (Component* c : round) {
            if (c->isDestroyed()) continue;
            const StartDue d{c->executionOrder(), c->id(), 0};
            if (any && !before(last, d)) {
                sorted = false;
                break;
            }
            last = d;
            any = true;
        }
        if (sorted) {
            for (Component* c : round)
                startOne(*c);
            continue;
        }
        // The sort works on small records instead of the components; at leads back to the
        // component's place in the round. A component destroyed by an earlier Start is caught in
        // startOne.
        startDue_.clear();
        for (std::size_t i = 0; i < round.size(); ++i)
            if (Component* c = round[i]; !c->isDestroyed())
                startDue_.push_back({c->executionOrder(), c->id(), i});
        std::sort(startDue_.begin(), startDue_.end(), before);
        for (const StartDue& d : startDue_)
            startOne(*round[d.at]);
    }
    round.clear();
    // Hands the buffer back with its capacity for the next pass.
    startRound_ = std::move(round);
}

void Engine::startOne(Component& c) {
    if (c.isDestroyed()) return;
    // Cleared before the tests below: queueStart refuses a component whose flag is still set, so
    // one that is disabled now could otherwise never be queued again.
    c.startQueued_ = false;
    if (c.started_ || !c.isActiveAndEnabled()) return; // queued again when enabled
    // Set before the call, so a Start that throws is logged and not tried again, and enabling the
    // component from within its own Start does not queue it a second time.
    c.started_ = true;
    safely(c, "Start", [&c] { c.Start(); });
}

// Walks both live scenes depth first and sorts what it finds by execution order; the stable sort
// keeps scene order among equals. Inactive and disabled components are listed too, since
// activation does not mark the order dirty; the loops that call them test for it.
void Engine::rebuildOrder() {
    updateList_.clear();
    fixedList_.clear();
    lateList_.clear();
    std::vector<Component*> all;
    std::vector<Node*> stack;
    for (Scene* scene : {active_.get(), kept_.get()}) {
        // Pushed in reverse because the stack hands out the last one first: for children A and B,
        // B is pushed, then A, and A's whole subtree is visited before B.
        for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it)
            stack.push_back(it->get());
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            for (const auto& c : n->components_)
                if ((c->callbacks_ & kPerFrameCallbacks) && !c->isDestroyed()) all.push_back(c.get());
            for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
                stack.push_back(it->get());
        }
    }
    std::stable_sort(all.begin(), all.end(),
                     [](Component* a, Component* b) { return a->executionOrder() < b->executionOrder(); });
    for (Component* c : all) {
        if (c->callbacks_ & kCallsUpdate) updateList_.push_back(c);
        if (c->callbacks_ & kCallsFixedUpdate) fixedList_.push_back(c);
        if (c->callbacks_ & kCallsLateUpdate) lateList_.push_back(c);
    }
    orderDirty_ = false;
}

// --- scenes ----------------------------------------------------------------------------------

bool Engine::loadScene(std::string_view name) {
    if (!scenes_->find(name)) {
        log_.write(LogLevel::Error, "Scene '" + std::string(name) +
                                        "' couldn't be loaded because it has not been added to the build");
        return false;
    }
    // There is one slot for a pending load, so a later request in the same frame replaces an
    // earlier one.
    pendingLoad_ = std::string(name);
    return true;
}

bool Engine::loadScene(int buildIndex) {
    if (!scenes_->find(buildIndex)) {
        log_.write(LogLevel::Error, "Scene with build index " + std::to_string(buildIndex) +
                                        " couldn't be loaded because it has not been added to the build");
        return false;
    }
    pendingLoad_ = buildIndex;
    return true;
}

bool Engine::loadSceneNow(std::string_view name) {
    // Inside a frame the running callbacks still stand on the old scene: the load waits for
    // the start of the next frame, like any other.
    if (phase_ != Phase::Idle) return loadScene(name);
    const SceneRegistry::Entry* entry = scenes_->find(name);
    if (!entry) {
        log_.write(LogLevel::Error, "Scene '" + std::string(name) +
                                        "' couldn't be loaded because it has not been added to the build");
        return false;
    }
    // A load done now also cancels one that was still waiting; otherwise the next frame would
    // replace this scene again.
    pendingLoad_.reset();
    replaceScene(*entry);
    return true;
}

void Engine::runSceneLoad() {
    if (!pendingLoad_) return;
    // The request is taken out and the slot emptied before the scene is replaced. A loadScene
    // called while the new scene wakes then stays pending for the next frame instead of being
    // wiped.
    const auto request = std::move(*pendingLoad_);
    pendingLoad_.reset();
    const SceneRegistry::Entry* entry = std::holds_alternative<std::string>(request)
                                            ? scenes_->find(std::get<std::string>(request))
                                            : scenes_->find(std::get<int>(request));
    if (entry) replaceScene(*entry);
}

void Engine::replaceScene(const SceneRegistry::Entry& entry) {
    const Phase saved = phase_;
    // With the phase away from Idle, a loadSceneNow made by a callback during the swap is put off
    // and does not replace the scene from within.
    phase_ = Phase::SceneLoad;
    forEachModule([this](EngineModule& m) { m.onSceneUnloading(*active_); });
    // Reads the list afresh each time, since destroy callbacks may add or remove roots.
    while (!active_->roots_.empty())
        destroyNodeNow(*active_->roots_.back());
    // Drops the delayed destroys whose targets went with the old scene. Those aimed at kept nodes
    // stay and keep their time.
    deferred_.erase(
        std::remove_if(deferred_.begin(), deferred_.end(), [](const Deferred& d) { return !d.target; }),
        deferred_.end());

    // The new scene is not live while it is built, so nodes made in it are not activated until the
    // whole scene stands. If the build throws a standard exception, what was made so far still
    // goes live.
    active_ = std::make_unique<Scene>(*this, entry.name, entry.buildIndex, false);
    try {
        entry.build(*active_);
    } catch (const std::exception& e) {
        log_.write(LogLevel::Error, "building scene " + entry.name + " failed: " + e.what());
    }
    // The scene goes live: creation and enable callbacks in scene order.
    active_->live_ = true;
    // By index and with the size read each time: callbacks may add roots, which can move the
    // vector's storage, and those roots are visited as well.
    for (std::size_t i = 0; i < active_->roots_.size(); ++i)
        active_->roots_[i]->refreshActiveInHierarchy(true);
    hierarchyChanged();
    forEachModule([this](EngineModule& m) { m.onSceneLoaded(*active_); });
    phase_ = saved;
    flushGraveyard();
}

void Engine::keepOnLoad(Node& node) {
    // Scenes own only their roots, so passing a child keeps the whole tree it belongs to. Nodes
    // that are already kept, or that stand outside the active scene, are left alone.
    Node& root = *node.root();
    if (root.scene_ == kept_.get() || root.scene_ != active_.get()) return;
    auto& roots = active_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == roots.end()) return;
    // Only ownership moves from one list to the other: the node keeps its address, and pointers to
    // it stay good. Each node below must then learn its new scene.
    std::unique_ptr<Node> owned = std::move(*it);
    roots.erase(it);
    kept_->roots_.push_back(std::move(owned));
    root.setSceneRecursive(kept_.get());
    hierarchyChanged();
}

Node& Engine::createNode(std::string name, Node* parent) {
    // A child always joins its parent's scene, so a node made under a template stays among the
    // templates.
    Scene* scene = parent ? parent->scene_ : active_.get();
    auto node = std::unique_ptr<Node>(new Node(*this, scene, std::move(name)));
    Node& n = *node;
    n.parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(node));
    else
        active_->roots_.push_back(std::move(node));
    hierarchyChanged();
    // The node is linked in before it is activated, so callbacks already find it in its place. A
    // root follows its scene: during a build that scene is not live, and activation waits for
    // replaceScene.
    const bool parentActive = parent ? parent->activeInHierarchy_ : scene->isLive();
    n.refreshActiveInHierarchy(parentActive);
    return n;
}

// --- lookups ---------------------------------------------------------------------------------

Node* Engine::findByName(std::string_view name, bool includeInactive) const {
    Node* found = nullptr;
    forEachNode(
        [&](Node& n) {
            if (n.name() == name) found = &n;
            return found == nullptr;
        },
        includeInactive);
    return found;
}

Node* Engine::findByPath(std::string_view path) const {
    // Leading slashes do not count: "/Ship/Deck/Gun" looks for a root "Ship" and asks it for
    // "Deck/Gun".
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const Scene* scene : {active_.get(), kept_.get()})
        for (const auto& root : scene->roots_) {
            if (root->isDestroyed() || root->name() != first) continue;
            // Several roots may share a name; if this one lacks the rest of the path, the search
            // goes on with the next.
            if (Node* n = root->find(rest)) return n;
        }
    return nullptr;
}

// Nodes inactive in the hierarchy are not considered, nor is anything below them. The first match
// depth first wins, the active scene before the kept nodes.
Node* Engine::findWithTag(std::string_view tag) const {
    Node* found = nullptr;
    forEachNode(
        [&](Node& n) {
            if (n.tag() == tag) found = &n;
            return found == nullptr;
        },
        false);
    return found;
}

std::vector<Node*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    forEachNode(
        [&](Node& n) {
            if (n.tag() == tag) out.push_back(&n);
            return true;
        },
        false);
    return out;
}

// --- copies ----------------------------------------------------------------------------------

namespace {
// What one copy works with: every original object beside its copy, and the components to fill
// once the whole tree stands. A thread's copies reuse one plan, so that a copy in steady use
// grows no list of its own; a copy made while another is under way (a constructor that copies)
// gets a fresh one.
struct CopyPlan {
    struct Fill {
        const Component* from;
        Component* to;
        const FieldPlan* fields; // null: through the class's reflect
    };
    CopyMap map;
    std::vector<Fill> components;
    FieldSnapshot snapshot;
    bool inUse = false;
};

} // namespace

// A fresh node, outside every live scene, with no rectangle yet and watched by nobody: setting
// its transform tells nobody, it only counts as three changes.
void Engine::copyNodeFields(const Node& original, Node& copy) {
    if (copy.tag_ != original.tag_) copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.setActive(original.activeSelf_);
    copy.localPosition_ = original.localPosition_;
    // Normalized so that rounding drift in a rotation is not passed on from copy to copy.
    copy.localRotation_ = glm::normalize(original.localRotation_);
    copy.localScale_ = original.localScale_;
    copy.rectVersion_ += 3;
    if (const RectData* r = original.rect()) copy.setRectData(*r);
}

namespace {
// Builds the nodes and components of a copy without filling the components' fields, and records
// each original beside its copy in the plan. Only the root is made in the staging scene and gets
// the "(Clone)" suffix; children keep their names.
Node& copyTree(Engine& engine, const Node& original, Node* parent, CopyPlan& plan) {
    Node& copy = parent ? parent->addChild(original.name())
                        : engine.stagingScene().createNode(original.name() + "(Clone)");
    Engine::copyNodeFields(original, copy);
    plan.map.add(&original, &copy);
    copy.reserveComponents(original.componentCount());
    for (std::size_t i = 0; i < original.componentCount(); ++i) {
        Component* c = original.componentAt(i);
        if (c->isDestroyed()) continue;
        // What the class's table remembers (its registry entry, its plan) is looked up by name
        // and worked out only on the class's first copy.
        detail::ClassTable& table = c->classTable();
        auto* entry = static_cast<const ComponentRegistry::Entry*>(table.registryEntry());
        if (!entry) entry = ComponentRegistry::global().entryOf(*c);
        if (!entry) {
            engine.log().write(LogLevel::Error, "copy: component class " + std::string(c->className()) +
                                                    " is not registered and was left out");
            continue;
        }
        Component* made = copy.attach(entry->create(), entry->callbacks);
        // The entry was found by class name, so the object it creates can be of another class than
        // the original, for instance when a derived class goes by its base's name. A field plan is
        // used only when both share one class table.
        const bool sameClass = &made->classTable() == &table;
        const FieldPlan* fields = nullptr;
        if (sameClass) {
            fields = static_cast<const FieldPlan*>(table.copyPlan());
            if (!fields || !FieldPlan::usedForCopies()) fields = FieldPlan::of(*c, *made, entry->size);
            // kNone is the mark for a class without a usable plan; null sends the component
            // through the snapshot in stageCopy.
            if (fields == &FieldPlan::kNone) fields = nullptr;
        }
        plan.map.add(c, made, sameClass);
        plan.components.push_back({c, made, fields});
    }
    copy.reserveChildren(original.childCount());
    for (const auto& child : original.children())
        if (!child->isDestroyed()) copyTree(engine, *child, &copy, plan);
    return copy;
}

CopyPlan& threadPlan() {
    thread_local CopyPlan plan;
    return plan;
}
} // namespace

Node& Engine::stageCopy(const Node& original) {
    CopyPlan& shared = threadPlan();
    std::optional<CopyPlan> own;
    // The shared plan is taken unless a copy further up the call stack is using it; only then is a
    // separate one made.
    CopyPlan& plan = shared.inUse ? own.emplace() : shared;
    plan.inUse = true;
    // Releases the plan on every way out, including an exception; otherwise the thread's later
    // copies could not use the shared one again.
    struct Release {
        CopyPlan& plan;
        ~Release() { plan.inUse = false; }
    } release{plan};
    plan.map.clear();
    plan.components.clear();
    Node& copy = copyTree(*this, original, nullptr, plan);
    // Fields are filled only now because a reference may point to a node later in the tree: a
    // root's component referring to a child finds the child's copy in the map only once the child
    // has been copied.
    for (const CopyPlan::Fill& f : plan.components) {
        if (f.fields)
            f.fields->copy(*f.from, *f.to, &plan.map);
        else
            plan.snapshot.copy(const_cast<Component&>(*f.from), *f.to, &plan.map);
    }
    return copy;
}

Node& Engine::instantiate(const Node& original, Node* parent) {
    Node& copy = stageCopy(original);
    if (parent) {
        copy.setParent(parent, false);
    } else {
        // The copy will have no parent, so the original's world values become its local ones. An
        // original at x 1 under a plain parent at x 10 gives a copy at x 11.
        copy.setLocalPosition(original.position());
        copy.setLocalRotation(original.rotation());
        copy.setLocalScale(original.lossyScale());
        copy.setParent(nullptr, false);
    }
    return copy;
}

// The pose is the copy's before it enters the scene, so its creation callbacks already see
// where it stands (a drone keeps the heading it is placed with).
Node& Engine::instantiate(const Node& original, const glm::vec3& position, const glm::quat& rotation,
                          Node* parent) {
    Node& copy = stageCopy(original);
    if (parent) {
        // Turns the world pose into the parent's space, which setParent then leaves as it is:
        // under an unrotated, unscaled parent at x 10, a wanted x of 12 becomes a local 2. The
        // local scale stays the original's.
        copy.setLocalPosition(parent->inverseTransformPoint(position));
        copy.setLocalRotation(glm::normalize(glm::inverse(parent->rotation()) * rotation));
        copy.setParent(parent, false);
    } else {
        copy.setLocalPosition(position);
        copy.setLocalRotation(rotation);
        copy.setLocalScale(original.lossyScale());
        copy.setParent(nullptr, false);
    }
    return copy;
}

// --- destruction -----------------------------------------------------------------------------

void Engine::destroy(Object* object, float delay) {
    if (!object || object->isDestroyed()) return;
    // Only a destroy without delay marks the object as going. The negated test counts NaN as no
    // delay, and std::max below turns it into zero as well.
    if (!(delay > 0.0f)) object->destroyPending_ = true;
    deferred_.push_back({Ref<Object>(object), time_.time + std::max(0.0f, delay)});
}

// Due entries are moved to a list of their own before anything is destroyed, since destroy
// callbacks may call destroy and grow deferred_. What they add waits for the next frame's pass.
void Engine::runDeferredDestroys() {
    std::vector<Deferred> due;
    for (auto it = deferred_.begin(); it != deferred_.end();) {
        if (!it->target) {
            it = deferred_.erase(it);
        } else if (it->atTime <= time_.time + 1e-9) {
            due.push_back(*it);
            it = deferred_.erase(it);
        } else {
            ++it;
        }
    }
    // The reference is looked up again for each entry, because an earlier destroy in this batch
    // may have taken the object with it.
    for (const Deferred& d : due)
        if (Object* o = d.target.get()) destroyImmediate(o);
}

void Engine::destroyImmediate(Object* object) {
    if (!object || object->isDestroyed()) return;
    if (auto* node = dynamic_cast<Node*>(object))
        destroyNodeNow(*node);
    else if (auto* c = dynamic_cast<Component*>(object))
        destroyComponentNow(*c);
}

void Engine::callDisableAndDestroy(Node& node, bool active) {
    // Goes over a snapshot of references, as callbacks may add, remove or destroy components
    // meanwhile; a reference to one that is gone gives null.
    for (const Ref<Component>& ref : node.componentSnapshot()) {
        Component* c = ref.get();
        if (!c) continue;
        if (active && c->enabledCalled_) {
            // Cleared before the call, so that OnDisable runs once even if the callback leads back
            // here.
            c->enabledCalled_ = false;
            safely(*c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
    for (const Ref<Node>& ref : node.childSnapshot())
        if (Node* child = ref.get(); child && child->parent_ == &node)
            callDisableAndDestroy(*child, active && child->activeInHierarchy_);
}

namespace {
void collectSubtree(Node& n, std::vector<Node*>& out) {
    out.push_back(&n);
    for (const auto& c : n.children())
        collectSubtree(*c, out);
}
} // namespace

// Works in passes over the whole subtree: mark everything as going, run OnDisable, run OnDestroy,
// and only then mark it destroyed. During the callbacks the components can therefore still reach
// each other.
void Engine::destroyNodeNow(Node& node) {
    if (node.isDestroyed()) return;
    std::vector<Node*> subtree;
    collectSubtree(node, subtree);
    for (Node* n : subtree)
        n->destroyPending_ = true;

    callDisableAndDestroy(node, node.activeInHierarchy_);
    for (Node* n : subtree)
        for (const Ref<Component>& ref : n->componentSnapshot()) {
            Component* c = ref.get();
            if (!c) continue;
            routines_.stopAll(*c);
            // A component that never awoke gets no OnDestroy.
            if (c->awoken_) safely(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    for (Node* n : subtree) {
        n->activeInHierarchy_ = false;
        for (auto& c : n->components_) {
            // Stopped a second time because OnDestroy may have started new routines.
            routines_.stopAll(*c);
            c->markDestroyed();
        }
        n->markDestroyed();
    }
    // Out of the hierarchy; the memory goes at the end of the frame. Scenes are torn down from
    // their last node, so the search starts there.
    auto& list = node.parent_ ? node.parent_->children_ : node.scene_->roots_;
    auto it = std::find_if(list.rbegin(), list.rend(), [&](const auto& p) { return p.get() == &node; });
    if (it != list.rend()) {
        std::unique_ptr<Node> owned = std::move(*it);
        // Converts the reverse iterator to the forward one for the same element: in a list of
        // three, the last is rbegin(), whose base() is the end, and one step further gives index
        // 2.
        list.erase(std::next(it).base());
        if (node.parent_) node.parent_->rectChanged();
        bury(std::move(owned));
    }
    hierarchyChanged();
}

// The same order as for a node, for one component: OnDisable if it was enabled, OnDestroy if it
// awoke, then out of its node's list and into the graveyard.
void Engine::destroyComponentNow(Component& c) {
    if (c.isDestroyed()) return;
    c.destroyPending_ = true;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        safely(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    routines_.stopAll(c);
    if (c.awoken_) safely(c, "OnDestroy", [&c] { c.OnDestroy(); });
    routines_.stopAll(c);
    c.markDestroyed();
    Node& n = *c.node_;
    auto it = std::find_if(n.components_.begin(), n.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != n.components_.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        n.components_.erase(it);
        n.layoutState_.kinds = 0;
        bury(std::move(owned));
    }
    hierarchyChanged();
}

void Engine::bury(std::unique_ptr<Object> object) {
    graveyard_.push_back(std::move(object));
}

void Engine::flushGraveyard() {
    // A walk still under way holds plain pointers to what it visits: the dead wait for the end
    // of the frame.
    if (walkDepth_ > 0) return;
    // Nothing on the start queue may outlive its memory.
    if (!graveyard_.empty() && !startQueue_.empty())
        startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                         [](Component* c) { return c->isDestroyed(); }),
                          startQueue_.end());
    while (!graveyard_.empty()) {
        std::vector<std::unique_ptr<Object>> dead;
        // Swapped out before freeing, so that an object buried by a destructor goes into a fresh
        // list; the loop runs until none are left.
        dead.swap(graveyard_);
        dead.clear();
    }
}

// --- facades ---------------------------------------------------------------------------------

void destroy(Object* object, float delay) {
    // This and the functions below need a current engine on the calling thread.
    Engine::current()->destroy(object, delay);
}
void destroyImmediate(Object* object) {
    Engine::current()->destroyImmediate(object);
}
Node& instantiate(const Node& original, Node* parent) {
    return Engine::current()->instantiate(original, parent);
}
Node& instantiate(const Node& original, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
    return Engine::current()->instantiate(original, position, rotation, parent);
}

void SceneManager::loadScene(std::string_view name) {
    // The result is dropped here; an unknown scene shows only in the log.
    Engine::current()->loadScene(name);
}
void SceneManager::loadScene(int buildIndex) {
    Engine::current()->loadScene(buildIndex);
}
std::string SceneManager::activeSceneName() {
    return Engine::current()->activeSceneName();
}
void SceneManager::keepOnLoad(Node& node) {
    Engine::current()->keepOnLoad(node);
}

} // namespace engine
