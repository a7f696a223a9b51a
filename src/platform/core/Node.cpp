#include "platform/core/Node.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/math/Euler.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Node::Node(Engine& engine, Scene* scene, std::string name) : engine_(&engine), scene_(scene) {
    name_ = std::move(name);
}

Node::~Node() = default;

// --- activity ------------------------------------------------------------------------------

void Node::setActive(bool active) {
    if (activeSelf_ == active || isDestroyed()) return;
    activeSelf_ = active;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->isLive());
    refreshActiveInHierarchy(parentActive);
    if (rect_) tellRect(RectEvent::ActiveChanged);
}

void Node::refreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !isDestroyed();
    if (now == activeInHierarchy_) return;
    // The callbacks may destroy, add or re-enable components and children: the walk is over the
    // lists as they were (the components before their callbacks, the children after them), and
    // whatever was added wakes on its own when it is attached. The lists are copied onto the
    // engine's walk stack, which the nested walks share, so that waking a tree allocates nothing;
    // what a callback destroys stays in memory until the walk is over, and reads as destroyed.
    Engine::WalkFrame frame(*engine_);
    std::vector<Object*>& stack = frame.stack;
    const std::size_t first = stack.size();
    for (const auto& c : components_)
        if (!c->isDestroyed()) stack.push_back(c.get());
    const std::size_t last = stack.size();
    if (now) {
        activeInHierarchy_ = true;
        everActive_ = true;
        for (std::size_t i = first; i < last; ++i) {
            auto* c = static_cast<Component*>(stack[i]);
            if (c->isDestroyed() || c->node_ != this) continue;
            // A class that leaves a callback as it is (empty) is not called for it.
            if (!c->awoken_) {
                c->awoken_ = true;
                if (!(c->callbacks_ & kLeavesAwake)) {
                    engine_->safely(*c, "Awake", [c] { c->Awake(); });
                    if (!activeInHierarchy_) return; // Awake deactivated the node
                }
            }
            if (c->enabled_ && !c->enabledCalled_ && !c->isDestroyed()) {
                c->enabledCalled_ = true;
                if (!(c->callbacks_ & kLeavesOnEnable)) engine_->safely(*c, "OnEnable", [c] { c->OnEnable(); });
                engine_->queueStart(*c);
                if (!activeInHierarchy_) return;
            }
        }
    } else {
        for (std::size_t i = first; i < last; ++i) {
            auto* c = static_cast<Component*>(stack[i]);
            if (c->isDestroyed() || c->node_ != this) continue;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                if (!(c->callbacks_ & kLeavesOnDisable))
                    engine_->safely(*c, "OnDisable", [c] { c->OnDisable(); });
            }
            c->stopAllRoutines();
        }
        activeInHierarchy_ = false;
    }
    // The children as they are now, each told while this node still is what it told them.
    const std::size_t firstChild = stack.size();
    for (const auto& n : children_)
        if (!n->isDestroyed()) stack.push_back(n.get());
    const std::size_t lastChild = stack.size();
    for (std::size_t i = firstChild; i < lastChild; ++i)
        if (auto* child = static_cast<Node*>(stack[i]);
            !child->isDestroyed() && child->parent_ == this && activeInHierarchy_ == now)
            child->refreshActiveInHierarchy(now);
}

std::vector<Ref<Component>> Node::componentSnapshot() const {
    std::vector<Ref<Component>> out;
    out.reserve(components_.size());
    for (const auto& c : components_)
        if (!c->isDestroyed()) out.emplace_back(c.get());
    return out;
}

std::vector<Ref<Node>> Node::childSnapshot() const {
    std::vector<Ref<Node>> out;
    out.reserve(children_.size());
    for (const auto& c : children_)
        if (!c->isDestroyed()) out.emplace_back(c.get());
    return out;
}

// --- hierarchy -----------------------------------------------------------------------------

Node* Node::root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

Node* Node::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Node& Node::addChild(std::string name) {
    return engine_->createNode(std::move(name), this);
}

void Node::setParent(Node* newParent, bool worldPositionStays) {
    if (newParent && (newParent == this || newParent->isChildOf(*this))) return; // no cycles
    // A root of the kept nodes stays there; any other root goes to the active scene.
    Scene* targetScene =
        newParent ? newParent->scene_ : (scene_ == &engine_->keptScene() ? scene_ : &engine_->activeScene());
    if (newParent == parent_ && targetScene == scene_) return;

    Node* const formerParent = parent_;
    glm::vec3 worldPos{}, worldScale{};
    glm::quat worldRot{};
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }

    // Take this node out of its current list of siblings.
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    from.erase(it);

    parent_ = newParent;
    auto& to = newParent ? newParent->children_ : targetScene->roots_;
    to.push_back(std::move(self));
    if (targetScene != scene_) setSceneRecursive(targetScene);

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        setLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    markTransformDirty();
    engine_->hierarchyChanged();

    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->isLive());
    refreshActiveInHierarchy(parentActive);
    tellRect(RectEvent::Reparented, formerParent);
}

void Node::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->setSceneRecursive(scene);
}

int Node::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int from = siblingIndex();
    if (from < 0) return;
    const int last = static_cast<int>(list.size()) - 1;
    index = std::clamp(index, 0, last);
    if (index == from) return;
    std::unique_ptr<Node> self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(self));
    engine_->hierarchyChanged();
    rectChanged();
}

void Node::setAsLastSibling() {
    setSiblingIndex(1 << 30);
}
void Node::setAsFirstSibling() {
    setSiblingIndex(0);
}

bool Node::isChildOf(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == &ancestor) return true;
    return false;
}

Node* Node::find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const auto& c : n->children_) {
            if (!c->isDestroyed() && c->name() == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        n = next;
    }
    return const_cast<Node*>(n);
}

std::string Node::path() const {
    std::string p = name_;
    for (const Node* n = parent_; n; n = n->parent_)
        p = n->name_ + "/" + p;
    return p;
}

// --- transform -----------------------------------------------------------------------------

void Node::markTransformDirty() {
    ++rectVersion_;
    if (rect_) engine_->countRectMove();
    // A watched node hears of every change. Dirty children are skipped below: a watched one
    // was told when it became dirty, and the listener settles it when it takes the change in.
    if (transformWatched_)
        if (TransformListener* listener = engine_->transformListener()) listener->onTransformChanged(*this);
    // The descendants of a dirty node are dirty: a node's matrix is only ever worked out after
    // its parent's, and a node that joins a parent is marked when it does. So a node that moves
    // again before anyone read it costs nothing more, however many children it has.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (auto& c : children_)
        c->markTransformDirty();
}

void Node::setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    markTransformDirty();
    if (rect_) tellRect(RectEvent::LocalPositionSet);
}

void Node::setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    markTransformDirty();
}

void Node::setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    markTransformDirty();
}

glm::vec3 Node::localEulerAngles() const {
    return math::toEuler(localRotation_);
}
void Node::setLocalEulerAngles(const glm::vec3& degrees) {
    setLocalRotation(math::fromEuler(degrees));
}

const glm::mat4& Node::localToWorld() const {
    if (worldDirty_) {
        // Translation × rotation × scale, written out: the rotation's columns scaled, the
        // position as the last column. Most interface nodes neither turn nor scale, and then
        // only the parent's last column moves.
        const glm::mat4* parent = parent_ ? &parent_->localToWorld() : nullptr;
        const glm::vec4 position(localPosition_, 1.0f);
        if (localRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && localScale_ == glm::vec3(1.0f)) {
            if (parent) {
                // Summed in the order a full matrix product sums, so the result is the same to the bit.
                const glm::mat4& m = *parent;
                localToWorld_ = m;
                localToWorld_[3] = m[0] * position.x + m[1] * position.y + m[2] * position.z + m[3];
            } else {
                localToWorld_ = glm::mat4(1.0f);
                localToWorld_[3] = position;
            }
        } else {
            glm::mat4 local = glm::mat4_cast(localRotation_);
            local[0] *= localScale_.x;
            local[1] *= localScale_.y;
            local[2] *= localScale_.z;
            local[3] = position;
            localToWorld_ = parent ? *parent * local : local;
        }
        worldDirty_ = false;
    }
    return localToWorld_;
}

glm::mat4 Node::worldToLocal() const {
    return glm::inverse(localToWorld());
}

glm::vec3 Node::position() const {
    // A root's world position is its local one; no matrix needed (programs move roots a lot).
    if (!parent_) return localPosition_;
    return glm::vec3(localToWorld()[3]);
}

glm::quat Node::rotation() const {
    glm::quat q = localRotation_;
    for (const Node* n = parent_; n; n = n->parent_)
        q = n->localRotation_ * q;
    return q;
}

glm::vec3 Node::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Node* n = parent_; n; n = n->parent_)
        s *= n->localScale_;
    return s;
}

void Node::setPosition(const glm::vec3& p) {
    setLocalPosition(parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)) : p);
}

void Node::setRotation(const glm::quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Node::eulerAngles() const {
    return math::toEuler(rotation());
}
void Node::setEulerAngles(const glm::vec3& degrees) {
    setRotation(math::fromEuler(degrees));
}

void Node::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Node::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}
glm::vec3 Node::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}
glm::vec3 Node::transformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Node::inverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}
glm::vec3 Node::transformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorld() * glm::vec4(v, 0.0f));
}
glm::vec3 Node::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Node::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Node::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Node::translate(const glm::vec3& delta, bool inWorldSpace) {
    setPosition(position() + (inWorldSpace ? delta : transformDirection(delta)));
}

void Node::rotate(const glm::vec3& eulerDegrees, bool inWorldSpace) {
    const glm::quat q = math::fromEuler(eulerDegrees);
    if (inWorldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

void Node::lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPoint - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(math::lookRotation(dir, worldUp));
}

// --- interface rectangle -------------------------------------------------------------------

RectData& Node::makeRect() {
    if (!rect_) {
        rect_.emplace();
        rectChanged();
    }
    return *rect_;
}

void Node::setRectData(const RectData& data) {
    rect_ = data;
    rectChanged();
}

void Node::rectChanged() {
    ++rectVersion_;
    markTransformDirty();
    tellRect(RectEvent::Changed);
}

void Node::tellRect(RectEvent event, Node* formerParent) {
    if (RectListener* listener = engine_->rectListener()) listener->onRectEvent(*this, event, formerParent);
}

// --- components ----------------------------------------------------------------------------

Component* Node::attach(std::unique_ptr<Component> component, unsigned callbacks) {
    Component* c = component.get();
    c->node_ = this;
    c->callbacks_ = callbacks;
    components_.push_back(std::move(component));
    layoutState_.kinds = 0;
    engine_->hierarchyChanged();
    if (activeInHierarchy_) {
        c->awoken_ = true;
        if (!(callbacks & kLeavesAwake)) engine_->safely(*c, "Awake", [c] { c->Awake(); });
        if (c->enabled_ && activeInHierarchy_ && !c->isDestroyed()) {
            c->enabledCalled_ = true;
            if (!(callbacks & kLeavesOnEnable)) engine_->safely(*c, "OnEnable", [c] { c->OnEnable(); });
            engine_->queueStart(*c);
        }
    }
    return c;
}

Component* Node::addComponentByName(std::string_view className) {
    const ComponentRegistry::Entry* entry = ComponentRegistry::global().find(className);
    if (!entry) {
        engine_->log().write(LogLevel::Error, "no component class named " + std::string(className));
        return nullptr;
    }
    return attach(entry->create(), entry->callbacks);
}

Component* Node::getComponentByName(std::string_view className) const {
    for (const auto& c : components_)
        if (!c->isDestroyed() && componentIsA(*c, className)) return c.get();
    return nullptr;
}

} // namespace engine
