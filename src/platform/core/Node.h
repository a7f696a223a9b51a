#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Engine;
class Scene;

// The rectangle of a user-interface node: anchors and pivot in the parent's rectangle, the
// offset of the pivot from the anchors, and the size beyond the anchors' span. The user
// interface layer gives these their meaning; other nodes have none.
struct RectData {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 pivot{0.5f, 0.5f};
};

// What a node tells the user interface layer about its rectangle, so that the layer keeps the
// local position at the pivot's place in the parent's rectangle and rebuilds the layouts the
// node takes part in. `formerParent` is set for Reparented only.
enum class RectEvent { Changed, LocalPositionSet, Reparented, ActiveChanged };
class RectListener {
public:
    virtual ~RectListener() = default;
    virtual void onRectEvent(Node& node, RectEvent event, Node* formerParent) = 0;
};

// Told when the world transform of a watched node changes (its own move, its parent's, a new
// parent), so that a system keeping a copy of it (physics) takes in only what moved.
class TransformListener {
public:
    virtual ~TransformListener() = default;
    virtual void onTransformChanged(Node& node) = 0;
};

// A scene node: name, tag, layer, an own active flag, a parent and ordered children, a local
// transform, the rectangle data of interface nodes, and its components. Nodes are owned by
// their parent or their scene; nothing is freed by hand.
class Node : public Object {
public:
    ~Node() override;

    Engine& engine() const { return *engine_; }
    Scene* scene() const { return scene_; }

    // --- identity -------------------------------------------------------------------------
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // --- activity -------------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // --- hierarchy ------------------------------------------------------------------------
    Node* parent() const { return parent_; }
    Node* root();
    std::size_t childCount() const { return children_.size(); }
    Node* child(std::size_t index) const;
    const NodeList& children() const { return children_; }
    // A new child at the end of the children.
    Node& addChild(std::string name);
    // Moves this node under `newParent` (null: a root of its scene). With `worldPositionStays`
    // the world position, rotation and scale are kept; otherwise the local ones.
    void setParent(Node* newParent, bool worldPositionStays = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    bool isChildOf(const Node& ancestor) const;
    // "A/B/C" below this node, inactive nodes included; null when absent.
    Node* find(std::string_view path) const;
    // The path from the scene root, "Root/A/B".
    std::string path() const;

    // --- transform ------------------------------------------------------------------------
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& q);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 transformVector(const glm::vec3& v) const;
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void translate(const glm::vec3& delta, bool inWorldSpace = false);
    void rotate(const glm::vec3& eulerDegrees, bool inWorldSpace = false);
    void lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});

    // --- interface rectangle --------------------------------------------------------------
    RectData* rect() { return rect_ ? &*rect_ : nullptr; }
    const RectData* rect() const { return rect_ ? &*rect_ : nullptr; }
    RectData& makeRect();
    // Gives the node this rectangle data (making it an interface node) and announces it once.
    void setRectData(const RectData& data);
    // Bumped whenever the rectangle data or the transform of this node changes.
    std::uint64_t rectVersion() const { return rectVersion_; }
    // Whether the engine's transform listener hears of this node's moves.
    bool transformWatched() const { return transformWatched_; }
    void setTransformWatched(bool watched) { transformWatched_ = watched; }
    void rectChanged();

    // What the interface layer keeps of this node between its passes, never copied with it:
    // which of its components take part in layouts (worked out on first use, forgotten whenever
    // a component comes or goes) and the node's place among the layouts waiting for a rebuild.
    struct LayoutState {
        std::uint64_t kinds = 0;     // 0: not worked out yet
        std::uint64_t markedIn = 0;  // the rebuild count when the node's layout was last marked
        std::uint64_t laidOutIn = 0; // the rebuild that last laid the node out whole
        bool queued = false;         // waiting in the queue of layouts to rebuild
    };
    LayoutState& layoutState() const { return layoutState_; }

    // --- components -----------------------------------------------------------------------
    template <class T, class... Args> T* addComponent(Args&&... args);
    Component* addComponentByName(std::string_view className);

    template <class T> T* getComponent() const;
    // The same, as a reference made from the component found (no cast back to the object).
    template <class T> Ref<T> getComponentRef() const;
    template <class T> std::vector<T*> getComponents() const;
    // On this node or its descendants, depth first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // On this node or its ancestors, nearest first.
    template <class T> T* getComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInParent(bool includeInactive = false) const;

    Component* getComponentByName(std::string_view className) const;
    // Adds a component made elsewhere (by the registry, for copies); `callbacks` says which
    // per-frame callbacks its class overrides.
    Component* attach(std::unique_ptr<Component> component, unsigned callbacks);
    // The live components and children as they are now, as references: a loop that calls into
    // them survives the callbacks destroying or adding components and nodes.
    std::vector<Ref<Component>> componentSnapshot() const;
    std::vector<Ref<Node>> childSnapshot() const;
    std::size_t componentCount() const { return components_.size(); }
    // Room for this many components and children, for a copy that knows how many it makes.
    void reserveComponents(std::size_t n) { components_.reserve(n); }
    void reserveChildren(std::size_t n) { children_.reserve(n); }
    Component* componentAt(std::size_t i) const { return components_[i].get(); }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    Node(Engine& engine, Scene* scene, std::string name);

    void refreshActiveInHierarchy(bool parentActive);
    void markTransformDirty();
    void setSceneRecursive(Scene* scene);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Engine* engine_;
    Scene* scene_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool everActive_ = false;
    Node* parent_ = nullptr;
    NodeList children_;
    ComponentList components_;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable bool worldDirty_ = true;
    bool transformWatched_ = false;

    void tellRect(RectEvent event, Node* formerParent = nullptr);

    // Held in the node itself: most nodes a block is made of are interface nodes.
    std::optional<RectData> rect_;
    std::uint64_t rectVersion_ = 0;
    mutable LayoutState layoutState_;
};

} // namespace engine

#include "platform/core/Component.h"
#include "platform/core/NodeComponents.inl"
