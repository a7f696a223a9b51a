#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Object;
struct RefType;

// The originals of a copied tree beside their copies: a reference to an original reads as its
// copy and any other reference as itself. An open table on the originals' addresses that keeps
// its room from one copy to the next; an entry belongs to the copy whose number it carries, so
// that clearing the table is counting one copy further.
class CopyMap {
public:
    void clear();
    // `sameClass`: the copy is of the original's class (a component whose class the registry
    // knows by a base's name is not), so that a reference to the original may take the copy
    // without asking its kind.
    void add(const Object* original, Object* copy, bool sameClass = true);
    Object* operator()(Object* o) const;
    // What a reference of `type` to `o` points at in the copy (see remapReference).
    Object* remap(Object* o, const RefType& type) const;

private:
    struct Entry {
        const Object* original = nullptr;
        Object* copy = nullptr;
        std::uint32_t use = 0; // the copy it belongs to
        bool sameClass = true;
    };
    const Entry* find(const Object* o) const;
    std::size_t slotOf(const Object* o) const;
    void grow();
    std::vector<Entry> table_; // a power of two long, at most half full
    unsigned shift_ = 64;
    std::uint32_t use_ = 1;
    std::size_t count_ = 0;
};

// The reflected fields of a component, read in order; applied to another component of the same
// class it makes that one a copy. References can be remapped on the way (copies of a tree point
// at the copied objects). Values sit in a flat list of plain slots and texts in a list of their
// own, both kept from one copy to the next, so that a copy in steady use allocates only what
// the copied component itself must own.
class FieldSnapshot {
public:
    static FieldSnapshot of(Component& c);
    void applyTo(Component& c, const CopyMap* remap = nullptr) const;
    // Copies the fields of one component to another of the same class through this snapshot.
    void copy(Component& from, Component& to, const CopyMap* remap = nullptr);

    enum class Kind : std::uint8_t { Bool, Int, Float, Text, Vector, Quat, Ref, List };
    struct Slot {
        Kind kind;
        union {
            bool b;
            std::int64_t i;
            double d;
            float f[4]; // a vector's components (unused ones 0), or a rotation as it lies in memory
            Object* object;
            std::size_t n; // a list's size, or the index of a text
        };
    };

private:
    friend class SnapshotRecorder;
    friend class SnapshotPlayer;
    friend void copyThroughVisits(void (*)(class Reflector&, void*), const void*, void*, const CopyMap*);
    void clear() {
        slots_.clear();
        textCount_ = 0;
    }

    std::vector<Slot> slots_;
    // Only the first textCount_ belong to the snapshot; the rest keep their room for later.
    std::vector<std::string> texts_;
    std::size_t textCount_ = 0;
};

// The fields of one component class as places in the object and ways to copy them, worked out
// once from the class's reflect: a copy is then one straight pass over the places (plain values
// by their bytes, texts assigned, references remapped, lists assigned), with what a write through
// reflection tells a watcher still told, in the same order. A class whose fields are not all
// plain members listed the same way every time (computed, held elsewhere, listed only for some
// values, with effects on writing) has no plan: its copies play its reflect field by field.
class FieldPlan {
public:
    // The plan of the class of `original` and `fresh` (a new object of that class, `size` bytes
    // long), worked out on the first copy of the class; null when the two are of different
    // classes or the class has no plan.
    static const FieldPlan* of(Component& original, Component& fresh, std::size_t size);
    // What a class table holds once the class was looked at: a plan, or this for none.
    static const FieldPlan kNone;
    // Makes `to` a copy of `from`, both of the plan's class.
    void copy(const Component& from, Component& to, const CopyMap* remap) const;
    // Off, every copy plays the reflected fields instead: the reference the plans are held to.
    static void useForCopies(bool on);
    static bool usedForCopies();

    struct Step {
        enum class Do : std::uint8_t { Bytes, Text, Ref, Call, Mark } what;
        std::int32_t offset; // from the component's address
        std::uint32_t size;
        union {
            const RefType* ref;
            void (*call)(const void* from, void* to, const CopyMap* remap);
            void (*mark)(void* watched);
        };
    };
    const std::vector<Step>& steps() const { return steps_; }

private:
    friend class CopyPlanner;
    std::vector<Step> steps_;
};

// Every component's fields begin with its enabled flag; this visits the flag and then the
// component's own list.
void reflectComponent(Component& c, class Reflector& r);

} // namespace engine
