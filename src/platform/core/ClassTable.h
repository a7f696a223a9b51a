#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine::detail {

// What the engine works out once about a component class instead of once per object.
// Within one most-derived class the offset from an object to any of its bases, interfaces
// included, is fixed: the table remembers the offsets dynamic_cast found, one slot per type
// asked for, so that looking a component up by type costs a load instead of a walk of the class
// hierarchy. It also keeps the class's entry in the component registry and the plan of its
// fields, which copies use.
// Tables live as long as the program and are safe to use from any thread.
class ClassTable {
public:
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MAX; // not asked yet
    static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;    // not a base of this class

    ClassTable() = default;
    ClassTable(const ClassTable&) = delete;
    ClassTable& operator=(const ClassTable&) = delete;
    ~ClassTable();

    std::ptrdiff_t offset(std::size_t slot) const {
        if (slot >= kChunk * kChunks) return kUnknown;
        const Chunk* chunk = chunks_[slot / kChunk].load(std::memory_order_acquire);
        return chunk ? chunk->offsets[slot % kChunk].load(std::memory_order_relaxed) : kUnknown;
    }
    void remember(std::size_t slot, std::ptrdiff_t offset);

    // The registry entry of the class, once a lookup by name found it (opaque here).
    const void* registryEntry() const { return registryEntry_.load(std::memory_order_acquire); }
    void setRegistryEntry(const void* entry) { registryEntry_.store(entry, std::memory_order_release); }
    // How copies of the class take its fields, once worked out (opaque here).
    const void* copyPlan() const { return copyPlan_.load(std::memory_order_acquire); }
    void setCopyPlan(const void* plan) { copyPlan_.store(plan, std::memory_order_release); }

    // The table of the class whose type information this is.
    static ClassTable& of(const std::type_info& type);

private:
    static constexpr std::size_t kChunk = 64, kChunks = 32;
    struct Chunk {
        Chunk();
        std::atomic<std::ptrdiff_t> offsets[kChunk];
    };
    std::atomic<Chunk*> chunks_[kChunks] = {};
    std::atomic<const void*> registryEntry_{nullptr};
    std::atomic<const void*> copyPlan_{nullptr};
};

std::size_t nextCastSlot();
template <class T> std::size_t castSlot() {
    static const std::size_t slot = nextCastSlot();
    return slot;
}

// The table of class T, found once.
template <class T> ClassTable& classTableOf() {
    static ClassTable& table = ClassTable::of(typeid(T));
    return table;
}

// `object` cast to T through the table of its class; null when T is not among its bases.
template <class T, class From> T* cachedCast(From* object, ClassTable& table) {
    const std::size_t slot = castSlot<T>();
    std::ptrdiff_t offset = table.offset(slot);
    if (offset == ClassTable::kUnknown) {
        T* cast = dynamic_cast<T*>(object);
        offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(object) : ClassTable::kNone;
        table.remember(slot, offset);
        return cast;
    }
    return offset == ClassTable::kNone ? nullptr
                                      : reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}

// A cast between any two polymorphic types (an interface to the object behind it, an object to
// an interface) remembered per thread by what decides its result: the dynamic class, where in
// it the source points, and the two types. Each place of the cache holds two casts, the one used
// last kept when a third comes, so that two casts a loop takes in turn never push each other out;
// forgotten entries are simply worked out again.
struct CrossCastEntry {
    const std::type_info* type = nullptr;
    std::ptrdiff_t fromTop = 0;
    std::size_t from = 0, to = 0;
    std::ptrdiff_t offset = 0;
    bool matches(const std::type_info* t, std::ptrdiff_t top, std::size_t f, std::size_t o) const {
        return type == t && fromTop == top && from == f && to == o;
    }
};
struct CrossCastSet {
    CrossCastEntry way[2];
    unsigned recent = 0;
};
CrossCastSet& crossCastSet(const std::type_info* type, std::ptrdiff_t fromTop, std::size_t from, std::size_t to);

template <class To, class From> To* crossCast(From* p) {
    if (!p) return nullptr;
    const std::type_info* type = &typeid(*p);
    const char* at = reinterpret_cast<const char*>(p);
    const std::ptrdiff_t fromTop = at - static_cast<const char*>(dynamic_cast<const void*>(p));
    const std::size_t from = castSlot<std::remove_cv_t<From>>(), to = castSlot<std::remove_cv_t<To>>();
    CrossCastSet& set = crossCastSet(type, fromTop, from, to);
    for (unsigned w = 0; w < 2; ++w) {
        const CrossCastEntry& e = set.way[w];
        if (!e.matches(type, fromTop, from, to)) continue;
        set.recent = w;
        return e.offset == ClassTable::kNone ? nullptr : reinterpret_cast<To*>(const_cast<char*>(at) + e.offset);
    }
    To* cast = dynamic_cast<To*>(p);
    set.recent ^= 1u;
    set.way[set.recent] = {type, fromTop, from, to, cast ? reinterpret_cast<const char*>(cast) - at : ClassTable::kNone};
    return cast;
}

} // namespace engine::detail
