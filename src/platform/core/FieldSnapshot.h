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

// The originals of a copied tree beside their copies: a reference to an original reads as its
// copy and any other reference as itself. An open table on the originals' addresses that keeps
// its room from one copy to the next.
class CopyMap {
public:
    void clear();
    void add(const Object* original, Object* copy);
    Object* operator()(Object* o) const;

private:
    struct Entry {
        const Object* original = nullptr;
        Object* copy = nullptr;
    };
    std::size_t slotOf(const Object* o) const;
    void grow();
    std::vector<Entry> table_; // a power of two long, at most half full
    unsigned shift_ = 64;
    std::vector<std::size_t> used_;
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
    void clear() {
        slots_.clear();
        textCount_ = 0;
    }

    std::vector<Slot> slots_;
    // Only the first textCount_ belong to the snapshot; the rest keep their room for later.
    std::vector<std::string> texts_;
    std::size_t textCount_ = 0;
};

// Every component's fields begin with its enabled flag; this visits the flag and then the
// component's own list.
void reflectComponent(Component& c, class Reflector& r);

} // namespace engine
