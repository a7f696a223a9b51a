/*
 * Runs an engine's physics on Bullet. PhysicsWorld is a thin module; its Impl holds Bullet's
 * world, an entry for each collider and body, and the pairs that touched. A step syncs changed
 * nodes in, turns gathered forces into velocities, lets Bullet solve, sweeps fast bodies, writes
 * poses back, compares touching pairs with the last step's, moves particles and calls the
 * components last. Changed colliders wait in a list until the next sync. Rays walk Bullet's trees
 * but are tested against the engine's own WorldShape.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace engine {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::toBt;
using detail::toGlm;

namespace {

// Collision groups: what meets what.
constexpr int kGroupDynamic = 1 << 0;
constexpr int kGroupStatic = 1 << 1;
constexpr int kGroupKinematic = 1 << 2;
constexpr int kGroupTrigger = 1 << 3;
constexpr int kGroupAll = kGroupDynamic | kGroupStatic | kGroupKinematic | kGroupTrigger;

// Tells a body's Bullet object from a collider's own and from the static compounds.
constexpr int kTagCollider = 1;
constexpr int kTagBody = 2;
constexpr int kTagStatic = 3;

// Bodies closer than this count as touching, so that a body resting on a floor stays in contact.
constexpr float kContactOffset = 0.01f;
// Rays without a maximum still need an end for the broadphase.
constexpr float kFarthestRay = 1e6f;
// A swept body grazing a surface, or sinking into it by less than this in one step, is not
// stopped by it: the contact solver deals with that.
constexpr float kSweepAllowedPenetration = 0.04f;
// A body stopped by a sweep is left this far into what it hit, so that the next step finds the
// contact (just touching is lost to rounding) and the solver takes its speed along the normal.
constexpr float kSweepContactDepth = 0.01f;
// The boxes of static colliders in their compound's tree are this much larger than the shapes,
// as the broadphase's boxes are, so that rays and sweeps grazing a surface are not lost to
// rounding. Contacts are unaffected: Bullet tests the shapes' own boxes before the shapes.
constexpr float kStaticBoxSlack = 0.02f;

// The user index tells what the user pointer is: a BodyEntry, a StaticSet or, for other objects, a
// ColliderEntry. A wrong tag would make the cast read the wrong type. colliderOf and
// RayCollector::process tell objects apart in the same way, so a new kind of object needs a case
// in all three.
BodyEntry* ownerOf(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
    case kTagBody:
        return static_cast<BodyEntry*>(o->getUserPointer());
    case kTagStatic:
        return nullptr;
    default:
        return static_cast<ColliderEntry*>(o->getUserPointer())->body;
    }
}

// The static colliders of a world as the children of one compound shape: Bullet's per-object
// work sees a single object however many there are, and the compound's own tree finds the few
// children near a body. Children are added and moved without touching the others; a removal
// moves the last child into the gap. Its box only grows (shrinking it walks every child).
//
// Children added since the last step wait outside the tree and go in together, in a shuffled
// order, before the tree is next used: a scene's colliders come in rows, and a tree grown one
// neighbour at a time from rows gets hundreds of levels deep (a shuffled one stays near the
// logarithm of its size).
class StaticCompound : public btCompoundShape {
public:
    // The argument asks Bullet for the dynamic tree that settle, move and remove work on.
    StaticCompound() : btCompoundShape(true) {}

    // Fills the child in by hand, since Bullet's addChildShape would put it into the tree at once.
    // The index returned is also the collider's place in StaticSet::children, which attach extends
    // in step.
    int add(btCollisionShape* shape, const btTransform& t) {
        const int index = m_children.size();
        btCompoundShapeChild child;
        child.m_transform = t;
        child.m_childShape = shape;
        child.m_childShapeType = shape->getShapeType();
        child.m_childMargin = shape->getMargin();
        // Null marks a child that still waits for its place in the tree.
        child.m_node = nullptr;
        grow(boxOf(*shape, t));
        m_children.push_back(child);
        waiting_.push_back(index);
        // No new revision: the children before keep their places, so what Bullet keeps for the
        // pairs of children it is already testing stays right.
        return index;
    }

    void move(int index, const btTransform& t) {
        btCompoundShapeChild& child = m_children[index];
        child.m_transform = t;
        btDbvtVolume box = boxOf(*child.m_childShape, t);
        grow(box);
        // A waiting child has no leaf to update; settle will work out its box from the transform
        // stored above.
        if (child.m_node) m_dynamicAabbTree->update(child.m_node, box);
    }

    // Settles first for two reasons: the waiting list holds indices that the swap below would make
    // wrong, and both the removed child and the moved one need a leaf.
    void remove(int index) {
        settle();
        ++m_updateRevision; // the last child changes place: what Bullet kept for it is stale
        m_dynamicAabbTree->remove(m_children[index].m_node);
        const int last = m_children.size() - 1;
        // With ten children, removing number 2 puts number 9 in its place. That child's leaf must
        // then say 2, since rays and contacts find the collider by this number. detach makes the
        // same move in StaticSet::children.
        m_children.swap(index, last);
        m_children[index].m_node->dataAsInt = index;
        m_children.pop_back();
        // Turned inside out, the box takes on exactly the bounds of the next child that is added.
        if (m_children.size() == 0) {
            m_localAabbMin.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
            m_localAabbMax.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
        }
    }

    // Puts the waiting children into the tree.
    void settle() {
        if (waiting_.empty()) return;
        // A fixed shuffle: the same scene gives the same tree, and so the same results.
        std::uint32_t seed = 0x9e3779b9u;
        // Goes from the last place down and swaps each with one at or before it, so no index is
        // lost or doubled. The low bits of a generator of this kind repeat after a short period,
        // hence the shift by 8.
        for (std::size_t i = waiting_.size(); i > 1; --i) {
            seed = seed * 1664525u + 1013904223u;
            std::swap(waiting_[i - 1], waiting_[(seed >> 8) % i]);
        }
        btDbvt& tree = *m_dynamicAabbTree;
        for (int index : waiting_) {
            btCompoundShapeChild& child = m_children[index];
            // The index travels in the leaf's pointer field, which shares its storage with
            // dataAsInt. The box is taken now, so moves made while the child waited are in it.
            child.m_node = tree.insert(boxOf(*child.m_childShape, child.m_transform),
                                       reinterpret_cast<void*>(static_cast<std::intptr_t>(index)));
        }
        waiting_.clear();
    }

private:
    static btDbvtVolume boxOf(const btCollisionShape& shape, const btTransform& t) {
        btVector3 lo, hi;
        shape.getAabb(t, lo, hi);
        const btVector3 slack(kStaticBoxSlack, kStaticBoxSlack, kStaticBoxSlack);
        return btDbvtVolume::FromMM(lo - slack, hi + slack);
    }
    void grow(const btDbvtVolume& box) {
        m_localAabbMin.setMin(box.Mins());
        m_localAabbMax.setMax(box.Maxs());
    }

    std::vector<int> waiting_; // child indices
};

} // namespace

namespace detail {
// One of a world's static compounds (solid colliders, triggers) with the collider of each child.
struct StaticSet {
    // The object points at this shape, and child number i of the shape belongs to children[i].
    // Adding and removing must change both lists alike, or contacts and rays would name the wrong
    // collider.
    StaticCompound shape;
    btCollisionObject object;
    std::vector<ColliderEntry*> children; // in the compound's child order
    bool boxChanged = false;              // the broadphase has yet to see its new box
};
} // namespace detail

namespace {
using detail::StaticSet;

// Pairs whose groups do not meet, and the colliders of one body among themselves, are never tested.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Each side's mask must accept the other's group. Static solids and kinematic bodies both
        // accept just dynamic bodies and triggers, so a kinematic body and a static floor are not
        // paired.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const BodyEntry* oa = ownerOf(static_cast<btCollisionObject*>(a->m_clientObject));
        const BodyEntry* ob = ownerOf(static_cast<btCollisionObject*>(b->m_clientObject));
        // Null means no body at all, not a shared one: without the first test a static trigger and
        // the static solids would count as parts of one body and not meet.
        return oa == nullptr || oa != ob;
    }
};

btTransform toTransform(const glm::vec3& p, const glm::quat& q) {
    return btTransform(toBt(q), toBt(p));
}

// Expects a valid shape: the sizes go to Bullet as they are.
std::unique_ptr<btCollisionShape> makeShape(const WorldShape& s) {
    switch (s.kind) {
    case ColliderShape::Box: {
        auto box = std::make_unique<btBoxShape>(toBt(s.halfExtents));
        const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
        // Bullet counts a box's margin as part of its size, so it has to stay well below the
        // thinnest half extent. A half extent of 0.08 gives a margin of 0.02; one of 0.5 gives the
        // cap, 0.04.
        box->setMargin(std::min(0.04f, smallest * 0.25f));
        return box;
    }
    case ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(s.radius);
    case ColliderShape::Capsule:
        // With no segment between the ends the capsule is a plain sphere.
        if (s.halfSegment <= 0.0f) return std::make_unique<btSphereShape>(s.radius);
        // Bullet's capsule height runs between the centres of the two ends and leaves the ends
        // out, so it is twice the half segment and not the collider's full height.
        if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, s.halfSegment * 2.0f);
        if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, s.halfSegment * 2.0f);
        return std::make_unique<btCapsuleShape>(s.radius, s.halfSegment * 2.0f);
    }
    return nullptr;
}

// Runs a physics callback; what it throws is logged and goes no further.
template <class Fn> void guarded(Engine& engine, Component& c, const char* what, Fn fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        engine.log().write(LogLevel::Error, std::string(c.className()) + "." + what + ": " + e.what());
    } catch (...) {
        engine.log().write(LogLevel::Error, std::string(c.className()) + "." + what + ": unknown error");
    }
}

// Half the width of a shape measured along the unit direction `d`.
float halfWidthAlong(const WorldShape& s, const glm::vec3& d) {
    const glm::mat3 axes = glm::mat3_cast(s.rotation);
    switch (s.kind) {
    case ColliderShape::Box:
        // Sums what the three half axes contribute along `d`. An unrotated box of half extents (1,
        // 2, 3) measures 1 along x, and about 2.12 along the diagonal (0.707, 0.707, 0).
        return std::abs(glm::dot(d, axes[0])) * s.halfExtents.x +
               std::abs(glm::dot(d, axes[1])) * s.halfExtents.y +
               std::abs(glm::dot(d, axes[2])) * s.halfExtents.z;
    case ColliderShape::Sphere:
        return s.radius;
    case ColliderShape::Capsule:
        // Radius 0.5 and half segment 1 give 1.5 along the capsule and 0.5 across it.
        return s.radius + s.halfSegment * std::abs(glm::dot(d, axes[s.axis]));
    }
    return 0.0f;
}

// Zeroes the components whose axes are frozen. `xBit` is the flag of the x axis; the flags of y
// and z must be the next two bits up. It serves for positions and rotations alike.
glm::vec3 clampVector(const glm::vec3& v, int constraints, int xBit) {
    glm::vec3 out = v;
    for (int i = 0; i < 3; ++i)
        if (constraints & (xBit << i)) out[i] = 0.0f;
    return out;
}

} // namespace

// --- the world's state -------------------------------------------------------------------

struct PhysicsWorld::Impl {
    enum class Kind {
        CollisionEnter,
        CollisionStay,
        CollisionExit,
        TriggerEnter,
        TriggerStay,
        TriggerExit,
        Particle
    };

    // The normal points out of B towards A. collectContacts keeps this true when it swaps the two
    // sides, and deliverCollision turns it round for B's report.
    struct Contact {
        glm::vec3 pointOnA, pointOnB, normalOnB;
        float distance;
    };
    // One touching pair of colliders, A the one with the lower id.
    struct Pair {
        // The ids are held as plain numbers, so that sorting and matching pairs between two steps
        // does not depend on the colliders still being there.
        std::uint64_t idA = 0, idB = 0;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        bool trigger = false;
        // Speeds from before the solver ran; an exit report passes on those of the last step in
        // which the pair touched.
        glm::vec3 velocityA{0.0f}, velocityB{0.0f};
        std::vector<Contact> contacts;
        bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    };
    // For Kind::Particle the pair carries just the collider that was hit, as `a`, and its body;
    // the emitter is set for that kind alone.
    struct Event {
        Kind kind;
        Pair pair;
        Ref<Node> emitter;
    };

    explicit Impl(Engine& e)
        : engine(e), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(btVector3(0, 0, 0)); // gravity is applied with the other forces, per body
        // Bullet then refreshes the boxes of awake objects only. Code here that moves an object
        // calls updateSingleAabb itself, so that sweeps and rays find it at its new place before
        // the next step.
        world.setForceUpdateAllAabbs(false);
        // Overlaps are undone by moving bodies apart, never by giving them speed: a body that
        // hits a wall stops at it instead of bouncing off.
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
        // This callback takes the place of Bullet's own test of groups and masks, which is why
        // PairFilter has to make that test as well.
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Static solids meet bodies and triggers; static triggers meet everything, and stay
        // awake so that they see static solids too.
        for (StaticSet* set : {&staticSolids, &staticTriggers}) {
            btCollisionObject& o = set->object;
            o.setCollisionShape(&set->shape);
            o.setUserPointer(set);
            o.setUserIndex(kTagStatic);
        }
        staticSolids.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // A sleeping object is left out when Bullet refreshes boxes during a step, so
        // settleStatics hands this one's box over when it has changed.
        staticSolids.object.forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&staticSolids.object, kGroupStatic, kGroupDynamic | kGroupTrigger);
        staticTriggers.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
        staticTriggers.object.forceActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(&staticTriggers.object, kGroupTrigger, kGroupAll);
    }

    // The collision objects must leave Bullet's world while they and the world still exist; the
    // members are destroyed after this body has run. Clearing entry_ and registered_ leaves
    // components that outlive the world in the state of never having been added, so their later
    // removal does nothing.
    ~Impl() {
        for (auto& c : colliders) {
            if (c->object) world.removeCollisionObject(c->object.get());
            c->collider->entry_ = nullptr;
        }
        world.removeCollisionObject(&staticSolids.object);
        world.removeCollisionObject(&staticTriggers.object);
        for (auto& b : bodies) {
            world.removeRigidBody(b->body.get());
            b->rb->entry_ = nullptr;
        }
        for (ParticleSystem* ps : particleSystems)
            ps->registered_ = false;
    }

    Engine& engine;
    // The order of these members matters: the world is built from pointers to the four before it,
    // and since members are destroyed in reverse order, it goes before they do.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;

    StaticSet staticSolids, staticTriggers;
    std::vector<std::unique_ptr<ColliderEntry>> colliders; // in no order
    // Colliders to take in again at the next step; removed ones leave a null.
    std::vector<ColliderEntry*> dirty;
    // Kept between rays, so that walking a static compound's tree allocates nothing.
    btAlignedObjectArray<const btDbvtNode*> rayStack;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<Pair> pairs;         // touching after the last step, sorted
    std::vector<Event> pendingExits; // pairs ended by a collider leaving the world
    std::vector<Event> events;

    // --- membership --------------------------------------------------------------------
    BodyEntry* findOwner(const Collider& c) const {
        // The nearest body wins, starting at the collider's own node. A Rigidbody without an entry
        // is not in the world and is passed over, so the search goes on further up.
        for (const Node* n = &c.node(); n; n = n->parent())
            for (std::size_t i = 0; i < n->componentCount(); ++i)
                if (auto* rb = dynamic_cast<Rigidbody*>(n->componentAt(i)); rb && rb->entry_)
                    return rb->entry_;
        return nullptr;
    }

    void rebuildCompound(BodyEntry& b) {
        btCompoundShape& cs = *b.compound;
        // Child i of the compound must be solids[i], because contacts name a child by its number
        // and colliderOf looks it up there. Filling the compound again from the list keeps the two
        // in the same order.
        while (cs.getNumChildShapes() > 0)
            cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
        for (ColliderEntry* c : b.solids)
            cs.addChildShape(toTransform(c->localPosition, c->localRotation), c->btShape.get());
        // The inertia depends on the children, so it is worked out after they are in.
        updateMass(b);
        world.updateSingleAabb(b.body.get());
    }

    // Stores the collider's place as seen from the body: a body at (10, 0, 0) without rotation and
    // a collider centre at (12, 0, 0) give (2, 0, 0). It measures from Bullet's pose of the body,
    // not from the node, so the body has to be synced first. The conjugate serves as the inverse
    // because the rotation has unit length.
    void placeOnBody(ColliderEntry& c) {
        const BodyEntry& b = *c.body;
        const btTransform& t = b.body->getWorldTransform();
        const glm::vec3 bp = toGlm(t.getOrigin());
        const glm::quat bq = toGlm(t.getRotation());
        const glm::quat inv = glm::conjugate(bq);
        c.localPosition = inv * (c.shape.center - bp);
        c.localRotation = glm::normalize(inv * c.shape.rotation);
    }

    // Expects an entry that is in none of Bullet's structures and whose shape has just been read.
    // It goes to one of three places: a static compound, the body's compound, or an object of its
    // own for a body's trigger.
    void attach(ColliderEntry& c, BodyEntry* owner) {
        c.body = owner;
        c.trigger = c.collider->isTrigger();
        // Nothing goes into Bullet for a bad size. Once the size is usable, refresh sees `valid`
        // differ and attaches the collider again.
        if (!c.shape.valid) return;
        c.btShape = makeShape(c.shape);
        if (!owner) {
            StaticSet& set = c.trigger ? staticTriggers : staticSolids;
            c.statics = &set;
            // The compound and `children` grow together, so the index returned is also the place
            // the next line fills.
            c.staticIndex = set.shape.add(c.btShape.get(), toTransform(c.shape.center, c.shape.rotation));
            set.children.push_back(&c);
            set.boxChanged = true;
            return;
        }
        placeOnBody(c);
        if (!c.trigger) {
            // Has to come before the rebuild, which reads this list.
            owner->solids.push_back(&c);
            rebuildCompound(*owner);
            return;
        }
        // A body's trigger is a compound of one child, as every shape that can meet the static
        // compounds is: Bullet then pairs their children through both trees.
        c.holder = std::make_unique<btCompoundShape>(true);
        c.holder->addChildShape(btTransform::getIdentity(), c.btShape.get());
        c.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c.object;
        o.setCollisionShape(c.holder.get());
        o.setWorldTransform(toTransform(c.shape.center, c.shape.rotation));
        o.setUserPointer(&c);
        o.setUserIndex(kTagCollider);
        // No contact response makes it report overlaps without pushing. Kinematic means that it is
        // placed by hand, which placeColliders does. It is kept awake because Bullet skips a pair
        // when both of its objects sleep.
        o.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(&o, kGroupTrigger, kGroupAll);
        owner->triggers.push_back(&c);
    }

    // Takes the collider out of whichever place attach gave it. The order matters: Bullet must let
    // go of the object before its compound is freed, and the shape goes last because the compounds
    // point to it until then.
    void detach(ColliderEntry& c) {
        if (c.object) {
            world.removeCollisionObject(c.object.get());
            c.object.reset();
            c.holder.reset();
        }
        if (StaticSet* set = c.statics) {
            const int index = c.staticIndex;
            set->shape.remove(index);
            // Mirrors the swap inside StaticCompound::remove: the last collider moves into the gap
            // and learns its new index. If the removed one is itself the last, it is written onto
            // its own place and then dropped, and its index is reset below.
            ColliderEntry* last = set->children.back();
            set->children[index] = last;
            last->staticIndex = index;
            set->children.pop_back();
            c.statics = nullptr;
            c.staticIndex = -1;
        }
        if (BodyEntry* b = c.body) {
            auto& solids = b->solids;
            if (auto it = std::find(solids.begin(), solids.end(), &c); it != solids.end()) {
                solids.erase(it);
                rebuildCompound(*b);
            }
            auto& triggers = b->triggers;
            triggers.erase(std::remove(triggers.begin(), triggers.end(), &c), triggers.end());
        }
        c.body = nullptr;
        c.btShape.reset();
    }

    // However often a collider changes between two steps, it waits once. Its index in the list
    // lets removeCollider blank the place without a search.
    void queue(ColliderEntry& c) {
        if (c.queued) return;
        c.queued = true;
        c.dirtyIndex = dirty.size();
        dirty.push_back(&c);
    }

    // Takes the collider's node and fields in again; `force` rebuilds it even when its shape
    // and owner are the same.
    void refresh(ColliderEntry& c, bool force) {
        BodyEntry* owner = findOwner(*c.collider);
        const WorldShape shape = c.collider->worldShape();
        // A collider that merely moved keeps its Bullet shape and its place in the compound, which
        // is far cheaper than a rebuild. A new owner, trigger flag or measurement calls for detach
        // and attach.
        const bool rebuild =
            force || owner != c.body || c.trigger != c.collider->isTrigger() || !shape.sameShape(c.shape);
        // After the comparison, which needs the old shape, and before attach, which builds from
        // the new one.
        c.shape = shape;
        if (rebuild) {
            detach(c);
            attach(c, owner);
            return;
        }
        // Reached when the shape was invalid before as well, so Bullet holds nothing to move.
        if (!shape.valid) return;
        if (StaticSet* set = c.statics) {
            set->shape.move(c.staticIndex, toTransform(shape.center, shape.rotation));
            set->boxChanged = true;
        } else if (c.body) {
            const glm::vec3 oldPosition = c.localPosition;
            const glm::quat oldRotation = c.localRotation;
            placeOnBody(c);
            if (c.object) return; // a trigger: placed with its body at every step
            // When the place on the body comes out the same, as when body and collider moved
            // together, the compound is left alone.
            if (oldPosition != c.localPosition || oldRotation != c.localRotation) {
                auto it = std::find(c.body->solids.begin(), c.body->solids.end(), &c);
                const int index = static_cast<int>(it - c.body->solids.begin());
                // The last argument has Bullet work out the compound's own box again; the body's
                // box in the broadphase follows from it.
                c.body->compound->updateChildTransform(index, toTransform(c.localPosition, c.localRotation),
                                                       true);
                world.updateSingleAabb(c.body->body.get());
            }
        }
    }

    void refreshSubtree(const Node& root) {
        // Run once a new body can be found as an owner: colliders at or below its node that were
        // static, or on a body further up, move over to it, while those under a nearer body stay
        // there.
        for (Collider* c : root.getComponentsInChildren<Collider>(true))
            if (c->entry_) refresh(*c->entry_, true);
    }

    // --- bodies ------------------------------------------------------------------------
    void updateMass(BodyEntry& b) {
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            // Bullet gives a zero mass no response to pushes, so contacts cannot move a kinematic
            // body.
            body.setMassProps(0, btVector3(0, 0, 0));
        } else {
            const float m = b.rb->effectiveMass();
            btVector3 inertia(0, 0, 0);
            if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(m, inertia);
            const bool usable = std::isfinite(float(inertia.x())) && std::isfinite(float(inertia.y())) &&
                                std::isfinite(float(inertia.z())) && inertia.x() > 0 && inertia.y() > 0 &&
                                inertia.z() > 0;
            // Without colliders a body turns like a unit cube.
            if (!usable) inertia = btVector3(m / 6.0f, m / 6.0f, m / 6.0f);
            body.setMassProps(m, inertia);
            // Remembered so that applySettings notices when the mass changes.
            b.massUsed = m;
        }
        // Brings the inverse inertia in world axes up to date; applyForces turns torques with it.
        body.updateInertiaTensor();
    }

    void addToWorld(BodyEntry& b) {
        btRigidBody& body = *b.body;
        // Sets flags, mass and activation before the body is added, because Bullet reads them as
        // it takes the body in.
        b.kinematic = b.rb->isKinematic;
        if (b.kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        updateMass(b);
        // Bodies are kept from falling asleep: Bullet does not move a sleeping body, and setting
        // its velocity, as applyForces does, would not wake it.
        body.forceActivationState(DISABLE_DEACTIVATION);
        if (b.kinematic)
            world.addRigidBody(&body, kGroupKinematic, kGroupDynamic | kGroupTrigger);
        else
            world.addRigidBody(&body, kGroupDynamic, kGroupAll);
        // Gravity and drag are already in the velocity that applyForces sets; a share from Bullet
        // would count them twice.
        body.setGravity(btVector3(0, 0, 0));
        body.setDamping(0, 0);
    }

    void applySettings(BodyEntry& b) {
        Rigidbody& rb = *b.rb;
        // Group and mask are given when a body is added, so a switch between kinematic and dynamic
        // has to take it out and put it in again. addToWorld then sets the mass too, which is why
        // the mass is looked at only in the other case.
        if (rb.isKinematic != b.kinematic) {
            world.removeRigidBody(b.body.get());
            addToWorld(b);
        } else if (!b.kinematic && rb.effectiveMass() != b.massUsed) {
            updateMass(b);
        }
        // constraintsUsed starts at -1, so a new body with no constraints (0) still gets its
        // factors set.
        if (rb.constraints != b.constraintsUsed) {
            b.constraintsUsed = rb.constraints;
            const int k = rb.constraints;
            using namespace RigidbodyConstraints;
            // A factor of 0 keeps the solver's pushes off a frozen axis. The velocity set by
            // applyForces does not pass through it and is clamped there separately.
            b.body->setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1,
                                              k & FreezePositionZ ? 0 : 1));
            b.body->setAngularFactor(btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1,
                                               k & FreezeRotationZ ? 0 : 1));
        }
    }

    void syncBody(BodyEntry& b) {
        const Node& n = b.rb->node();
        // writeBack stores the version left by its own writes, so a body does not read its own
        // result back; a different version means that something else has moved the node.
        if (n.rectVersion() == b.nodeVersion) return;
        const glm::vec3 p = n.position();
        const glm::quat q = n.rotation();
        b.nodeVersion = n.rectVersion();
        const btTransform t = toTransform(p, q);
        b.body->setWorldTransform(t);
        // A kinematic body moved through its node keeps where it was, from which Bullet takes the
        // speed it pushes with; teleported, it pushes with none.
        if (!b.kinematic || b.teleported) b.body->setInterpolationWorldTransform(t);
        b.teleported = false;
        // The inertia in world axes turns with the body, and applyForces uses it next.
        b.body->updateInertiaTensor();
        world.updateSingleAabb(b.body.get());
    }

    // The body's colliders as the body now stands, for queries and the triggers it carries.
    void placeColliders(BodyEntry& b) {
        const btTransform& t = b.body->getWorldTransform();
        const glm::vec3 p = toGlm(t.getOrigin());
        const glm::quat q = toGlm(t.getRotation());
        for (ColliderEntry* c : b.solids) {
            // The reverse of placeOnBody: a body at (10, 0, 0) and a local place of (2, 0, 0) give
            // a centre at (12, 0, 0).
            c->shape.center = p + q * c->localPosition;
            c->shape.rotation = q * c->localRotation;
        }
        for (ColliderEntry* c : b.triggers) {
            c->shape.center = p + q * c->localPosition;
            c->shape.rotation = q * c->localRotation;
            c->object->setWorldTransform(toTransform(c->shape.center, c->shape.rotation));
            world.updateSingleAabb(c->object.get());
        }
    }

    // The static compounds' new children into their trees, and their boxes into the broadphase.
    void settleStatics() {
        for (StaticSet* set : {&staticSolids, &staticTriggers}) {
            set->shape.settle();
            if (set->boxChanged) world.updateSingleAabb(&set->object);
            set->boxChanged = false;
        }
    }

    // Bodies come before colliders, because a collider's place on its body is measured from the
    // body's pose. The last loop then puts the colliders of all bodies where their bodies now
    // stand, whether or not they were queued.
    void sync() {
        settleStatics();
        for (auto& b : bodies) {
            applySettings(*b);
            syncBody(*b);
        }
        // The list is emptied before the work starts, so a collider that gets queued during it
        // waits for the next sync.
        const std::vector<ColliderEntry*> changed = std::move(dirty);
        dirty.clear();
        for (ColliderEntry* c : changed) {
            if (!c) continue;
            c->queued = false;
            refresh(*c, false);
        }
        for (auto& b : bodies)
            placeColliders(*b);
    }

    // --- one step ----------------------------------------------------------------------
    void applyForces(BodyEntry& b, const glm::vec3& gravity, float dt) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        const btTransform& t = body.getWorldTransform();
        // The pose before the solver runs: the sweep starts here, frozen axes go back to it, and
        // so does a body whose result is not finite.
        b.prePosition = toGlm(t.getOrigin());
        b.preRotation = toGlm(t.getRotation());
        if (b.kinematic) {
            // A kinematic body moves by pose writes; its speed is what those writes amount to.
            const glm::vec3 v = (b.prePosition - b.stepEndPosition) / dt;
            // A node moved by 0.1 since the last step ended, with dt 0.02, gives a speed of 5. The
            // position is set by the node either way; the speed is for what the body pushes and
            // for reports.
            body.setLinearVelocity(toBt(v));
            body.setAngularVelocity(btVector3(0, 0, 0));
            rb.velocity_ = v;
            b.preVelocity = v;
        } else {
            const float m = rb.effectiveMass();
            glm::vec3 v = rb.velocity_;
            glm::vec3 acceleration = rb.force_ / m + rb.acceleration_;
            if (rb.useGravity) acceleration += gravity;
            // Force and acceleration act over dt, impulse and velocity change at once; force and
            // impulse are divided by the mass. With mass 2 and dt 0.02 a force of 10 adds 0.1 and
            // an impulse of 10 adds 5.
            v += acceleration * dt + rb.impulse_ / m + rb.velocityChange_;
            // A drag of 1 at dt 0.02 keeps 98% of the speed. Without the lower bound a drag above
            // 1/dt would turn the motion round.
            v *= std::max(0.0f, 1.0f - rb.drag * dt);

            glm::vec3 w = rb.angularVelocity_;
            const btMatrix3x3& invInertia = body.getInvInertiaTensorWorld();
            // Torque and angular impulse go through the inverse inertia; angular acceleration and
            // velocity change act on the spin directly.
            w += toGlm(invInertia * toBt(rb.torque_ * dt + rb.angularImpulse_)) +
                 rb.angularAcceleration_ * dt + rb.angularVelocityChange_;
            w *= std::max(0.0f, 1.0f - rb.angularDrag * dt);

            // Comes after the forces, so that none of them can move the body along a frozen axis.
            v = clampVector(v, rb.constraints, RigidbodyConstraints::FreezePositionX);
            w = clampVector(w, rb.constraints, RigidbodyConstraints::FreezeRotationX);
            // Caught before Bullet sees it, since one NaN would spread through the contacts to
            // other bodies.
            if (!detail::finite(v) || !detail::finite(w)) {
                reportNonFinite(b);
                v = w = glm::vec3(0.0f);
            }
            body.setLinearVelocity(toBt(v));
            body.setAngularVelocity(toBt(w));
            b.preVelocity = v;
        }
        // Cleared for kinematic bodies as well, so that forces gathered meanwhile do not strike
        // when the body becomes dynamic.
        rb.force_ = rb.acceleration_ = rb.impulse_ = rb.velocityChange_ = glm::vec3(0.0f);
        rb.torque_ = rb.angularAcceleration_ = rb.angularImpulse_ = rb.angularVelocityChange_ =
            glm::vec3(0.0f);
    }

    void reportNonFinite(BodyEntry& b) {
        // The flag is not cleared again, so a body is reported once for as long as its entry
        // lives.
        if (b.reportedNonFinite) return;
        b.reportedNonFinite = true;
        engine.log().write(LogLevel::Error,
                           "Rigidbody on '" + b.rb->node().name() +
                               "': its motion became non-finite; it was stopped where it was");
    }

    void writeBack(BodyEntry& b) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        // A kinematic body takes its pose from the node, so there is nothing to write back but the
        // end position below.
        if (!b.kinematic) {
            btTransform t = body.getWorldTransform();
            glm::vec3 p = toGlm(t.getOrigin());
            glm::quat q = toGlm(t.getRotation());
            glm::vec3 v = toGlm(body.getLinearVelocity());
            glm::vec3 w = toGlm(body.getAngularVelocity());
            const int k = rb.constraints;
            // Frozen axes stay exactly where they were, whatever rounding the solver did.
            for (int i = 0; i < 3; ++i)
                if (k & (RigidbodyConstraints::FreezePositionX << i)) p[i] = b.prePosition[i];
            // The rotation can be put back as a whole only when its three axes are all frozen;
            // with one or two frozen, just the angular velocity is clamped.
            if ((k & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation)
                q = b.preRotation;
            v = clampVector(v, k, RigidbodyConstraints::FreezePositionX);
            w = clampVector(w, k, RigidbodyConstraints::FreezeRotationX);
            // Falls back on the pose from before the step and drops the speed, so that the bad
            // numbers reach neither the node nor the next step.
            if (!detail::finite(p) || !detail::finite(q) || !detail::finite(v) || !detail::finite(w)) {
                reportNonFinite(b);
                p = b.prePosition;
                q = b.preRotation;
                v = w = glm::vec3(0.0f);
            }
            q = glm::normalize(q);
            const btTransform fixed = toTransform(p, q);
            // Bullet gets the corrected values too, so the next step starts from what the node
            // shows and not from the solver's raw result.
            body.setWorldTransform(fixed);
            body.setInterpolationWorldTransform(fixed);
            body.setLinearVelocity(toBt(v));
            body.setAngularVelocity(toBt(w));
            rb.velocity_ = v;
            rb.angularVelocity_ = w;
            world.updateSingleAabb(&body);
            // A body that rests leaves its node alone, so the node gets a new version only after
            // real movement.
            if (p != b.prePosition || q != b.preRotation) {
                Node& n = rb.node();
                n.setPosition(p);
                n.setRotation(q);
                // Reading the pose settles the node, so that later moves of its parents show.
                (void)n.position();
                // syncBody compares with this version and so does not mistake the move for one
                // from outside.
                b.nodeVersion = n.rectVersion();
            }
        }
        // For a kinematic body, the next step measures its speed from here.
        b.stepEndPosition = toGlm(body.getWorldTransform().getOrigin());
    }

    // --- fast bodies -------------------------------------------------------------------
    // A body that went farther in one step than half its thinnest collider measured along the
    // way may have jumped over a thin wall or gate. Its colliders are swept from where the step
    // began to where it ended: it stops at the first solid it would have gone into, and the
    // triggers it crossed before that report it as if it had touched them in this step.
    struct SweptTouch {
        // The fast body's own collider, followed by the trigger that it passed through.
        ColliderEntry* solid;
        ColliderEntry* trigger;
    };
    std::vector<SweptTouch> swept; // taken into the pairs of this step

    // Collects what the solids of one body meet on their way. The same collector serves all of
    // them in turn, so m_closestHitFraction carries the nearest stop from one solid to the next,
    // and the whole body ends up stopped at the first hit of any part.
    struct SweepCollector : btCollisionWorld::ConvexResultCallback {
        const Impl& impl;
        const BodyEntry* self;
        btVector3 motion;
        ColliderEntry* sweeping = nullptr;
        struct Crossed {
            ColliderEntry* solid;
            ColliderEntry* trigger;
            float fraction;
        };
        std::vector<Crossed> crossed;

        SweepCollector(const Impl& i, const BodyEntry& b, const btVector3& m) : impl(i), self(&b), motion(m) {
            // The sweep takes the body's own group and mask, so it meets what the body itself
            // would collide with.
            const btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
            m_collisionFilterGroup = proxy->m_collisionFilterGroup;
            m_collisionFilterMask = proxy->m_collisionFilterMask;
        }

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // Otherwise the body would be stopped by its own solids or report its own triggers.
            return ConvexResultCallback::needsCollision(proxy) &&
                   ownerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != self;
        }

        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // For a compound Bullet puts the number of the child into m_triangleIndex. colliderOf
            // turns it into the collider.
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderEntry* hit = impl.colliderOf(r.m_hitCollisionObject, child);
            if (!hit) return 1.0f;
            // A trigger is noted but does not stop the sweep: the closest fraction stays as it is,
            // so solids behind the trigger are still found.
            if (hit->trigger) {
                crossed.push_back({sweeping, hit, float(r.m_hitFraction)});
                return 1.0f;
            }
            const btVector3 normal =
                normalInWorldSpace
                    ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // The product is how deep the motion would go into the surface. Falling 0.5 straight
            // onto a floor gives -0.5 and stops the body; sliding along it while sinking 0.01
            // gives -0.01 and does not.
            if (normal.dot(motion) >= -kSweepAllowedPenetration) return 1.0f;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    };

    void sweep(BodyEntry& b) {
        if (b.kinematic || b.solids.empty()) return;
        btRigidBody& body = *b.body;
        const btTransform end = body.getWorldTransform();
        const glm::vec3 motion = toGlm(end.getOrigin()) - b.prePosition;
        const float distance = glm::length(motion);
        // Written as a negation so that a NaN distance returns here as well.
        if (!(distance > 0.0f) || !std::isfinite(distance)) return;
        float thinnest = math::kInfinity;
        // The shapes still stand as they did before the step, since placeColliders runs after the
        // sweep; the width is thus the one at the start of the way.
        for (const ColliderEntry* c : b.solids)
            thinnest = std::min(thinnest, halfWidthAlong(c->shape, motion / distance));
        // A ball of radius 0.5 that moved 0.4 is left to ordinary contacts; one that moved 2 is
        // swept.
        if (distance <= thinnest) return;

        const btTransform start = toTransform(b.prePosition, b.preRotation);
        SweepCollector hits(*this, b, toBt(motion));
        for (ColliderEntry* c : b.solids) {
            const btTransform local = toTransform(c->localPosition, c->localRotation);
            hits.sweeping = c;
            // The cast holds because makeShape builds just boxes, spheres and capsules, which are
            // convex shapes in Bullet. The collider's place on the body is applied at both ends of
            // the way.
            world.convexSweepTest(static_cast<const btConvexShape*>(c->btShape.get()), start * local,
                                  end * local, hits);
        }
        const float stop = float(hits.m_closestHitFraction);
        // Filtered after all the sweeps, as a trigger may be noted before a nearer solid is found.
        // One beyond the stop was not reached.
        for (const auto& c : hits.crossed)
            if (c.fraction <= stop) swept.push_back({c.solid, c.trigger});
        if (stop < 1.0f) {
            // The depth is a length and is made a fraction of the way. For a way of 2 with a hit
            // at 0.5 it adds 0.005, so the body stops after 1.01.
            const float f = std::min(1.0f, stop + kSweepContactDepth / distance);
            // The rotation is taken at the same fraction, so the body does not keep a turn it
            // would have made after the hit.
            const btTransform t =
                toTransform(b.prePosition + motion * f,
                            glm::normalize(glm::slerp(b.preRotation, toGlm(end.getRotation()), f)));
            body.setWorldTransform(t);
            body.setInterpolationWorldTransform(t);
            world.updateSingleAabb(&body);
        }
    }

    // --- contacts ----------------------------------------------------------------------
    ColliderEntry* colliderOf(const btCollisionObject* o, int childIndex) const {
        switch (o->getUserIndex()) {
        case kTagBody: {
            const BodyEntry* b = static_cast<const BodyEntry*>(o->getUserPointer());
            if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size()))
                return b->solids[childIndex];
            // With a single solid the answer is clear even without a child number; with more, the
            // contact cannot be assigned and is skipped by the callers.
            return b->solids.size() == 1 ? b->solids[0] : nullptr;
        }
        case kTagStatic: {
            const StaticSet* set = static_cast<const StaticSet*>(o->getUserPointer());
            if (childIndex >= 0 && childIndex < static_cast<int>(set->children.size()))
                return set->children[childIndex];
            return nullptr;
        }
        default:
            return static_cast<ColliderEntry*>(o->getUserPointer());
        }
    }

    static glm::vec3 velocityOf(const ColliderEntry& c) {
        // The speed from before the solver, which may already have taken out the part that drove
        // the two together. Static colliders have none.
        return c.body ? c.body->preVelocity : glm::vec3(0.0f);
    }

    // Gathers Bullet's contact points into one pair for each two colliders, adds the triggers that
    // swept bodies crossed, and compares the result with the last step's pairs to fill the event
    // list. Callbacks run later, in dispatch.
    void collectContacts() {
        std::vector<Pair> now;
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderEntry* ca = colliderOf(m->getBody0(), pt.m_index0);
                ColliderEntry* cb = colliderOf(m->getBody1(), pt.m_index1);
                // A contact without a known collider on both sides cannot be reported.
                if (!ca || !cb || ca == cb) continue;
                const bool trigger = ca->trigger || cb->trigger;
                const float distance = float(pt.getDistance());
                // A trigger counts once the shapes really meet, while two solids count as touching
                // up to a gap of 0.01.
                if (distance > (trigger ? 0.0f : kContactOffset)) continue;
                Contact contact{toGlm(pt.getPositionWorldOnA()), toGlm(pt.getPositionWorldOnB()),
                                toGlm(pt.m_normalWorldOnB), distance};
                // Bullet may hand the same two colliders over in either order. Ordering them by id
                // gives a pair one identity across steps; the points swap with it, and the normal
                // turns so that it still leaves B.
                if (ca->collider->id() > cb->collider->id()) {
                    std::swap(ca, cb);
                    std::swap(contact.pointOnA, contact.pointOnB);
                    contact.normalOnB = -contact.normalOnB;
                }
                // Two colliders often touch at several points, and with several manifolds these
                // need not come one after another; they go into the same pair.
                auto it = std::find_if(now.begin(), now.end(), [&](const Pair& p) {
                    return p.idA == ca->collider->id() && p.idB == cb->collider->id();
                });
                if (it == now.end()) {
                    Pair p;
                    p.idA = ca->collider->id();
                    p.idB = cb->collider->id();
                    p.a = ca->collider;
                    p.b = cb->collider;
                    p.bodyA = ca->body ? ca->body->rb : nullptr;
                    p.bodyB = cb->body ? cb->body->rb : nullptr;
                    p.trigger = trigger;
                    p.velocityA = velocityOf(*ca);
                    p.velocityB = velocityOf(*cb);
                    now.push_back(std::move(p));
                    it = now.end() - 1;
                }
                if (!trigger) it->contacts.push_back(contact);
            }
        }
        // Gates a fast body went through within the step: touched now, left by the next step.
        for (const SweptTouch& t : swept) {
            ColliderEntry* ca = t.solid;
            ColliderEntry* cb = t.trigger;
            if (ca->collider->id() > cb->collider->id()) std::swap(ca, cb);
            Pair p;
            p.idA = ca->collider->id();
            p.idB = cb->collider->id();
            const auto same = [&](const Pair& q) { return q.idA == p.idA && q.idB == p.idB; };
            // Bullet has found this overlap already, so the pair is in the list.
            if (std::any_of(now.begin(), now.end(), same)) continue;
            // Touched in the last step too but no longer at the end of this one: the comparison
            // below then reports the exit, and adding the pair would turn that into a stay. The
            // search needs `pairs` sorted and compares ids alone.
            if (std::binary_search(pairs.begin(), pairs.end(), p)) continue;
            p.a = ca->collider;
            p.b = cb->collider;
            p.bodyA = ca->body ? ca->body->rb : nullptr;
            p.bodyB = cb->body ? cb->body->rb : nullptr;
            p.trigger = true;
            p.velocityA = velocityOf(*ca);
            p.velocityB = velocityOf(*cb);
            now.push_back(std::move(p));
        }
        swept.clear();
        // The comparison below walks both lists side by side, which works only when they are in
        // the same order.
        std::sort(now.begin(), now.end());

        // Exits of colliders that left since the last step come before this step's own events.
        // clear() makes sure that the list moved from is empty.
        events = std::move(pendingExits);
        pendingExits.clear();
        std::size_t i = 0, j = 0;
        while (i < pairs.size() || j < now.size()) {
            // The smaller of the two front pairs decides. With 1-2 and 1-3 before and 1-3 and 1-4
            // now, 1-2 exits, 1-3 stays and 1-4 enters. An exit carries the old pair with its last
            // contacts, the other two the new one.
            if (j == now.size() || (i < pairs.size() && pairs[i] < now[j])) {
                events.push_back({pairs[i].trigger ? Kind::TriggerExit : Kind::CollisionExit, pairs[i], {}});
                ++i;
            } else if (i == pairs.size() || now[j] < pairs[i]) {
                events.push_back({now[j].trigger ? Kind::TriggerEnter : Kind::CollisionEnter, now[j], {}});
                ++j;
            } else {
                events.push_back({now[j].trigger ? Kind::TriggerStay : Kind::CollisionStay, now[j], {}});
                ++i;
                ++j;
            }
        }
        pairs = std::move(now);
    }

    void forgetPairsOf(const Collider& c) {
        // Moves the collider's pairs out as exit events, so that the other side hears of it with
        // the next step's reports rather than in the middle of the removal. The partition is
        // stable because `pairs` must stay sorted.
        const std::uint64_t id = c.id();
        auto keep = std::stable_partition(pairs.begin(), pairs.end(),
                                          [id](const Pair& p) { return p.idA != id && p.idB != id; });
        for (auto it = keep; it != pairs.end(); ++it)
            pendingExits.push_back(
                {it->trigger ? Kind::TriggerExit : Kind::CollisionExit, std::move(*it), {}});
        pairs.erase(keep, pairs.end());
    }

    // --- particles ---------------------------------------------------------------------
    void stepParticles(const glm::vec3& gravity, float dt) {
        const std::vector<ParticleSystem*> systems = particleSystems;
        for (ParticleSystem* ps : systems) {
            auto& list = ps->particles_;
            const float lifetime = ps->startLifetime;
            // Survivors are copied down over the dead ones in the same pass: if the second of four
            // dies, the third and fourth move to places 1 and 2 and the list shrinks to three.
            std::size_t kept = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                ParticleSystem::Particle p = list[i];
                // The speed changes before the move, so gravity already counts in the first step.
                p.velocity += gravity * ps->gravityModifier * dt;
                const glm::vec3 travel = p.velocity * dt;
                const float length = glm::length(travel);
                if (ps->collision && length > 0.0f) {
                    RaycastHit hit;
                    // The ray covers just this step's way, so a collider further on does not end
                    // the particle yet.
                    if (nearest(p.position, travel / length, length, ps->collidesWith, QueryTriggers::Ignore,
                                hit)) {
                        // The particle ends here, because `continue` skips the copy, and the
                        // callback waits for dispatch: it could change the very particle list that
                        // is being walked.
                        Event e{Kind::Particle, {}, &ps->node()};
                        e.pair.a = hit.collider;
                        e.pair.bodyA = hit.rigidbody;
                        events.push_back(std::move(e));
                        continue;
                    }
                }
                p.position += travel;
                p.age += dt;
                // Negated, so that a lifetime of NaN ends the particle instead of keeping it for
                // good.
                if (!(p.age < lifetime)) continue;
                list[kept++] = p;
            }
            list.resize(kept);
            if (ps->playing_) {
                // A negative or non-finite rate emits nothing.
                const float rate = std::isfinite(ps->emissionRate) ? std::max(0.0f, ps->emissionRate) : 0.0f;
                // A rate of 10 at dt 0.02 adds 0.2 a step, so about one particle in five steps;
                // the fraction is carried over.
                ps->emissionDebt_ += rate * dt;
                const int n = static_cast<int>(std::floor(ps->emissionDebt_));
                // Taken off whether or not emit finds room, so particles held back by the maximum
                // do not pile up and burst out later.
                ps->emissionDebt_ -= static_cast<float>(n);
                ps->emit(n);
            }
        }
    }

    // --- callbacks ---------------------------------------------------------------------
    template <class Fn> void deliver(Collider& self, Rigidbody* selfBody, Fn call) {
        // The collider's node hears first, then the body's node if it is another one; when they
        // are the same, its components are called once. Refs are used because a callback may
        // destroy either node.
        Ref<Node> receivers[2] = {&self.node(), nullptr};
        if (selfBody && &selfBody->node() != &self.node()) receivers[1] = &selfBody->node();
        for (Ref<Node>& r : receivers) {
            // Physics reports reach disabled components too: they decide for themselves. A
            // callback may destroy or add components: the list is taken first.
            if (!r || !r->activeInHierarchy()) continue;
            for (const Ref<Component>& c : r->componentSnapshot())
                if (c && r && r->activeInHierarchy()) call(*c);
        }
    }

    void deliverCollision(Kind kind, const Pair& p, bool sideA) {
        Collider* self = sideA ? p.a.get() : p.b.get();
        const Ref<Collider>& otherRef = sideA ? p.b : p.a;
        Collider* other = otherRef.get();
        // When either collider is gone by now, neither side gets a report.
        if (!self || !other) return;
        Rigidbody* selfBody = sideA ? p.bodyA.get() : p.bodyB.get();
        Rigidbody* otherBody = sideA ? p.bodyB.get() : p.bodyA.get();
        Collision col;
        col.collider = other;
        col.rigidbody = otherBody;
        col.node = otherBody ? &otherBody->node() : &other->node();
        // Each side sees the other's speed relative to its own, so the two reports carry opposite
        // vectors.
        col.relativeVelocity = sideA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
        // Each side is given the point on the other's surface and the normal that comes towards
        // itself.
        for (const Contact& c : p.contacts)
            col.contacts.push_back({sideA ? c.pointOnB : c.pointOnA, sideA ? c.normalOnB : -c.normalOnB, self,
                                    other, c.distance});
        deliver(*self, selfBody, [&](Component& c) {
            // Looked at again before every call, since the component called before this one may
            // have destroyed the other collider that `col` points to.
            if (!otherRef) return;
            switch (kind) {
            case Kind::CollisionEnter:
                guarded(engine, c, "OnCollisionEnter", [&] { c.OnCollisionEnter(col); });
                break;
            case Kind::CollisionStay:
                guarded(engine, c, "OnCollisionStay", [&] { c.OnCollisionStay(col); });
                break;
            default:
                guarded(engine, c, "OnCollisionExit", [&] { c.OnCollisionExit(col); });
                break;
            }
        });
    }

    void deliverTrigger(Kind kind, const Pair& p, bool sideA) {
        Collider* self = sideA ? p.a.get() : p.b.get();
        Ref<Collider> other = sideA ? p.b : p.a;
        if (!self || !other) return;
        deliver(*self, sideA ? p.bodyA.get() : p.bodyB.get(), [&](Component& c) {
            // An earlier callback may have destroyed the other collider, and the calls below
            // dereference it.
            if (!other) return;
            switch (kind) {
            case Kind::TriggerEnter:
                guarded(engine, c, "OnTriggerEnter", [&] { c.OnTriggerEnter(*other); });
                break;
            case Kind::TriggerStay:
                guarded(engine, c, "OnTriggerStay", [&] { c.OnTriggerStay(*other); });
                break;
            default:
                guarded(engine, c, "OnTriggerExit", [&] { c.OnTriggerExit(*other); });
                break;
            }
        });
    }

    void dispatch() {
        // The events are taken out first, so that nothing a callback sets off can change the list
        // while it is walked.
        const std::vector<Event> list = std::move(events);
        events.clear();
        for (const Event& e : list) {
            switch (e.kind) {
            case Kind::CollisionEnter:
            case Kind::CollisionStay:
            case Kind::CollisionExit:
                // A is the collider with the lower id, so the order of the two reports does not
                // depend on how Bullet ordered the contact.
                deliverCollision(e.kind, e.pair, true);
                deliverCollision(e.kind, e.pair, false);
                break;
            case Kind::TriggerEnter:
            case Kind::TriggerStay:
            case Kind::TriggerExit:
                deliverTrigger(e.kind, e.pair, true);
                deliverTrigger(e.kind, e.pair, false);
                break;
            case Kind::Particle:
                // A callback earlier in the list may have destroyed the collider. Just the side
                // that was hit is told; the emitter gets no report of its own.
                if (!e.pair.a) break;
                deliver(*e.pair.a, e.pair.bodyA.get(), [&](Component& c) {
                    if (Node* emitter = e.emitter.get())
                        guarded(engine, c, "OnParticleCollision", [&] { c.OnParticleCollision(*emitter); });
                });
                break;
            }
        }
    }

    // --- queries -----------------------------------------------------------------------
    struct RayCollector : btBroadphaseRayCallback {
        // `direction` has unit length, so distances along the ray are world lengths.
        glm::vec3 origin, direction;
        float maxDistance;
        int layerMask;
        bool triggers;
        bool all;
        std::vector<RaycastHit> hits;

        RayCollector(const glm::vec3& o, const glm::vec3& d, float maxD, int mask, bool withTriggers,
                     bool everything)
            : origin(o), direction(d), maxDistance(maxD), layerMask(mask), triggers(withTriggers),
              all(everything) {
            for (int k = 0; k < 3; ++k) {
                // A direction of zero along an axis gets a very large number rather than infinity,
                // because infinity times a zero offset would be NaN in the box tests. The sign
                // tells Bullet's walk which side of a box the ray meets first.
                m_rayDirectionInverse[k] = d[k] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0f / d[k]);
                m_signs[k] = m_rayDirectionInverse[k] < 0.0 ? 1u : 0u;
            }
            m_lambda_max = maxD * 1.0001f + 1e-3f;
        }

        void test(const ColliderEntry& c) {
            if (c.trigger && !triggers) return;
            const int layer = c.collider->node().layer();
            // A layer outside 0 to 31 has no bit in the mask and is let through.
            if (layer >= 0 && layer < 32 && !(layerMask & (1 << layer))) return;
            // A surface right at the maximum counts, whatever the rounding of the ray's arithmetic.
            const float limit =
                (all || hits.empty() ? maxDistance : hits.front().distance) * 1.000001f + 1e-6f;
            float distance;
            glm::vec3 normal;
            if (!detail::rayShape(c.shape, origin, direction, limit, distance, normal)) return;
            RaycastHit h;
            h.point = origin + direction * distance;
            h.normal = normal;
            h.distance = distance;
            h.collider = c.collider;
            h.node = &c.collider->node();
            h.rigidbody = c.body ? c.body->rb : nullptr;
            // When looking for the nearest, the list holds one hit at most. Of two at the same
            // distance the lower id wins, so the answer does not depend on the order in which the
            // trees are walked.
            if (all || hits.empty())
                hits.push_back(h);
            else if (distance < hits.front().distance ||
                     (distance == hits.front().distance && c.collider->id() < hits.front().collider->id()))
                hits.front() = h;
        }

        // Where the ray enters a box, or infinity when it misses it.
        float entry(const btVector3& lo, const btVector3& hi) const {
            // Cuts the ray by the box's pair of sides on each axis and keeps the stretch common to
            // all three. A box from 2 to 4 on x, met head on from 0, gives 2; starting at 0 makes
            // a ray from inside the box enter at 0.
            float tNear = 0.0f, tFar = math::kInfinity;
            for (int k = 0; k < 3; ++k) {
                const float inv = float(m_rayDirectionInverse[k]);
                float t1 = (float(lo[k]) - origin[k]) * inv, t2 = (float(hi[k]) - origin[k]) * inv;
                if (t1 > t2) std::swap(t1, t2);
                tNear = std::max(tNear, t1);
                tFar = std::min(tFar, t2);
            }
            return tNear <= tFar ? tNear : math::kInfinity;
        }

        // A box that starts beyond the nearest hit so far cannot hold a nearer one.
        bool beyondNearest(const btVector3& lo, const btVector3& hi) const {
            // When every hit is wanted no box can be skipped this way.
            return !all && !hits.empty() && entry(lo, hi) > hits.front().distance;
        }

        // The stretch of the ray the broadphase is walking.
        btVector3 from, to;
        // Borrowed from Impl; cast must set it before a ray meets a static compound.
        btAlignedObjectArray<const btDbvtNode*>* stack = nullptr;

        // The children of a static compound along the ray, through the compound's tree.
        struct StaticLeaves : btDbvt::ICollide {
            RayCollector& ray;
            const StaticSet& set;
            StaticLeaves(RayCollector& r, const StaticSet& s) : ray(r), set(s) {}
            void Process(const btDbvtNode* leaf) override {
                if (ray.beyondNearest(leaf->volume.Mins(), leaf->volume.Maxs())) return;
                // The leaf holds the child's number, which is also its place in the set's
                // `children`.
                ray.test(*set.children[leaf->dataAsInt]);
            }
        };

        // Called for each object whose broadphase box the ray meets. It returns true even after a
        // hit, as boxes do not come strictly by distance and a nearer collider may follow.
        bool process(const btBroadphaseProxy* proxy) override {
            if (beyondNearest(proxy->m_aabbMin, proxy->m_aabbMax)) return true;
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            switch (o->getUserIndex()) {
            case kTagBody:
                // These are the solids alone; a body's triggers are objects of their own and come
                // through the default case.
                for (const ColliderEntry* c : static_cast<const BodyEntry*>(o->getUserPointer())->solids)
                    test(*c);
                break;
            case kTagStatic: {
                const StaticSet& set = *static_cast<const StaticSet*>(o->getUserPointer());
                const btDbvt& tree = *set.shape.getDynamicAabbTree();
                // A compound without children has no root to start from.
                if (tree.m_root) {
                    StaticLeaves leaves(*this, set);
                    const btVector3 none(0, 0, 0);
                    // The two zero vectors stand for the size of a swept box: this is a bare ray.
                    // The tree is walked along the current stretch only.
                    tree.rayTestInternal(tree.m_root, from, to, m_rayDirectionInverse, m_signs, m_lambda_max,
                                         none, none, *stack, leaves);
                }
                break;
            }
            default:
                test(*static_cast<const ColliderEntry*>(o->getUserPointer()));
                break;
            }
            return true;
        }
    };

    std::vector<RaycastHit> cast(const glm::vec3& origin, const glm::vec3& dirIn, float maxDistance,
                                 int layerMask, QueryTriggers triggers, bool all) {
        // Nothing can be hit along a direction shorter than about 1e-10, which could not be
        // normalised well. A maximum of infinity passes and is cut below.
        if (!detail::finite(origin) || !detail::finite(dirIn) || glm::dot(dirIn, dirIn) < 1e-20f ||
            std::isnan(maxDistance) || maxDistance < 0.0f)
            return {};
        // Colliders added since the last step must be in the tree for the ray to find them.
        settleStatics();
        const glm::vec3 dir = glm::normalize(dirIn);
        const float reach = std::min(maxDistance, kFarthestRay);
        RayCollector collector(origin, dir, reach, layerMask, triggers == QueryTriggers::Collide, all);
        collector.stack = &rayStack;
        // The broadphase ray runs a little long so that a surface exactly at the end is not missed.
        const float length = collector.m_lambda_max;
        if (all) {
            collector.from = toBt(origin);
            collector.to = toBt(origin + dir * length);
            broadphase.rayTest(collector.from, collector.to, collector);
        } else {
            // The nearest hit is looked for in stretches of growing length, so that a long ray
            // that hits something close by does not walk the whole tree along its length.
            float from = 0.0f, to = std::min(length, 8.0f);
            for (;;) {
                // Bullet's walk measures from the start of the stretch, while `test` still
                // measures from the origin of the ray; distances in the hits therefore need no
                // correction.
                collector.m_lambda_max = to - from;
                collector.from = toBt(origin + dir * from);
                collector.to = toBt(origin + dir * to);
                broadphase.rayTest(collector.from, collector.to, collector);
                // A large box can be met in this stretch although its surface is hit beyond the
                // end. Such a hit is not yet final, since something nearer may wait in the next
                // stretch, so the search goes on until the hit lies within the part covered.
                if ((!collector.hits.empty() && collector.hits.front().distance <= to) || to >= length) break;
                from = to;
                to = std::min(length, to * 4.0f);
            }
        }
        // Matters for the list of all hits; the nearest search leaves one hit at most.
        std::stable_sort(collector.hits.begin(), collector.hits.end(),
                         [](const RaycastHit& a, const RaycastHit& b) {
                             return a.distance != b.distance ? a.distance < b.distance
                                                             : a.collider->id() < b.collider->id();
                         });
        return std::move(collector.hits);
    }

    bool nearest(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int layerMask,
                 QueryTriggers triggers, RaycastHit& hit) {
        std::vector<RaycastHit> hits = cast(origin, dir, maxDistance, layerMask, triggers, false);
        if (hits.empty()) return false;
        hit = hits.front();
        return true;
    }
};

// --- the module --------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineModule(engine), impl_(std::make_unique<Impl>(engine)) {
    engine.setTransformListener(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Another listener may have taken this one's place in the meantime and must not be removed.
    if (engine_.transformListener() == this) engine_.setTransformListener(nullptr);
}

void PhysicsWorld::onTransformChanged(Node& node) {
    // Just queues the node's colliders, so many moves between two steps cost one refresh. Bodies
    // are not told here: syncBody compares node versions.
    for (std::size_t i = 0; i < node.componentCount(); ++i)
        if (auto* c = dynamic_cast<Collider*>(node.componentAt(i)); c && c->entry_) impl_->queue(*c->entry_);
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (c.entry_) impl_->queue(*c.entry_);
}

void PhysicsWorld::onFixedStep() {
    step(static_cast<float>(engine_.time().fixedDeltaTime));
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    // The gravity set before stays in force.
    if (!detail::finite(g)) {
        engine_.log().write(LogLevel::Error, "Physics.setGravity: the value is not finite; ignored");
        return;
    }
    gravity_ = g;
}

void PhysicsWorld::syncTransforms() {
    impl_->sync();
}

void PhysicsWorld::step(float dt) {
    // A step of zero, negative or non-finite length does nothing; applyForces divides by dt.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    Impl& w = *impl_;
    w.sync();
    for (auto& b : w.bodies)
        w.applyForces(*b, gravity_, dt);
    // With no substeps allowed Bullet makes one step of exactly dt and does no interpolation of
    // its own.
    w.world.stepSimulation(dt, 0, dt);
    // The sweep may pull a body back, so it runs before the pose goes to the node, and the
    // colliders are placed last, from the pose that writeBack settled on.
    for (auto& b : w.bodies) {
        w.sweep(*b);
        w.writeBack(*b);
        w.placeColliders(*b);
    }
    // Comes after the sweeps, whose trigger crossings it takes in, and before the particles: it
    // replaces the event list, so hits added earlier would be lost.
    w.collectContacts();
    w.stepParticles(gravity_, dt);
    // Last, because callbacks may add or remove bodies and colliders, which would upset the loops
    // above.
    w.dispatch();
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggers triggers) {
    return impl_->nearest(ray.origin, ray.direction, maxDistance, layerMask, triggers, hit);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 QueryTriggers triggers) {
    return impl_->cast(ray.origin, ray.direction, maxDistance, layerMask, triggers, true);
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.entry_) return;
    Impl& w = *impl_;
    // The entry lives on the heap, so the pointers to it held by the collider and by the lists
    // stay good when the vector grows.
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &c;
    entry->node = &c.node();
    entry->ref = &c;
    entry->slot = w.colliders.size();
    c.entry_ = entry.get();
    w.colliders.push_back(std::move(entry));
    c.node().setTransformWatched(true);
    // Taken in at once and not queued, so that rays find it before the next step.
    w.refresh(*c.entry_, true);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (!c.entry_) return;
    Impl& w = *impl_;
    ColliderEntry& e = *c.entry_;
    w.detach(e);
    w.forgetPairsOf(c);
    // Blanked and not erased, since erasing would shift the places that other entries remember.
    if (e.queued) w.dirty[e.dirtyIndex] = nullptr;
    // Comes before the count below, or this collider would count itself and keep the node watched.
    c.entry_ = nullptr;
    // The node stops telling the world of its moves once none of its colliders is in it.
    Node& n = c.node();
    bool watched = false;
    for (std::size_t i = 0; i < n.componentCount() && !watched; ++i)
        if (auto* other = dynamic_cast<Collider*>(n.componentAt(i))) watched = other->entry_ != nullptr;
    n.setTransformWatched(watched);
    // The last entry takes the place of this one.
    const std::size_t slot = e.slot;
    // With five entries, removing slot 1 moves the entry of slot 4 there and tells it so. The slot
    // was copied first because the move frees `e`.
    if (slot + 1 != w.colliders.size()) {
        w.colliders[slot] = std::move(w.colliders.back());
        w.colliders[slot]->slot = slot;
    }
    w.colliders.pop_back();
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.entry_) return;
    Impl& w = *impl_;
    auto entry = std::make_unique<BodyEntry>();
    BodyEntry& b = *entry;
    b.rb = &rb;
    b.ref = &rb;
    // With its own tree, so that Bullet pairs its children with the static compounds' through
    // both trees.
    b.compound = std::make_unique<btCompoundShape>(true);
    // The mass of 1 is a placeholder that updateMass replaces in addToWorld. There is no motion
    // state, as poses are read and written directly.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kTagBody);
    const Node& n = rb.node();
    const btTransform t = toTransform(n.position(), n.rotation());
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.nodeVersion = n.rectVersion();
    // Otherwise a kinematic body's first speed would be measured from the world's origin.
    b.stepEndPosition = n.position();
    // Must be set before refreshSubtree, since findOwner accepts only bodies with an entry.
    rb.entry_ = &b;
    w.addToWorld(b);
    w.applySettings(b);
    w.bodies.push_back(std::move(entry));
    w.refreshSubtree(n);
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    if (!rb.entry_) return;
    Impl& w = *impl_;
    BodyEntry* b = rb.entry_;
    // A copy, because detach takes colliders out of the lists that this one was made from.
    std::vector<ColliderEntry*> carried = b->solids;
    carried.insert(carried.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderEntry* c : carried)
        w.detach(*c);
    w.world.removeRigidBody(b->body.get());
    // Cleared before the refresh at the end, so that findOwner passes this body over and looks
    // further up.
    rb.entry_ = nullptr;
    auto it = std::find_if(w.bodies.begin(), w.bodies.end(), [&](const auto& e) { return e.get() == b; });
    // The entry owns Bullet's body, which therefore had to leave the world first.
    if (it != w.bodies.end()) w.bodies.erase(it);
    // What the body carried stays in the world: static, or on a body further up.
    for (ColliderEntry* c : carried)
        w.refresh(*c, true);
}

void PhysicsWorld::addParticleSystem(ParticleSystem& ps) {
    if (ps.registered_) return;
    ps.registered_ = true;
    impl_->particleSystems.push_back(&ps);
}

void PhysicsWorld::removeParticleSystem(ParticleSystem& ps) {
    if (!ps.registered_) return;
    ps.registered_ = false;
    auto& list = impl_->particleSystems;
    list.erase(std::remove(list.begin(), list.end(), &ps), list.end());
}

std::size_t PhysicsWorld::colliderCount() const {
    return impl_->colliders.size();
}
std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

} // namespace engine
