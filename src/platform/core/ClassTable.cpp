/*
 * Stores cast offsets per class, hands out one table per type and picks the per-thread cache set
 * for cross casts. nextCastSlot numbers slots across the whole program, so a slot means the same
 * type in every table. Chunks are allocated on first write and stay until their table dies, so
 * readers need no lock.
 */
#include "platform/core/ClassTable.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine::detail {

ClassTable::Chunk::Chunk() {
    for (auto& o : offsets)
        o.store(kUnknown, std::memory_order_relaxed);
}

ClassTable::~ClassTable() {
    for (auto& c : chunks_)
        delete c.load();
}

void ClassTable::remember(std::size_t slot, std::ptrdiff_t offset) {
    if (slot >= kChunk * kChunks) return; // beyond the table: dynamic_cast every time
    std::atomic<Chunk*>& place = chunks_[slot / kChunk];
    Chunk* chunk = place.load(std::memory_order_acquire);
    if (!chunk) {
        auto made = std::make_unique<Chunk>();
        // If another thread installed a chunk first, the failed exchange puts that one in `chunk`,
        // and the spare is freed with `made`.
        if (place.compare_exchange_strong(chunk, made.get(), std::memory_order_acq_rel))
            chunk = made.release();
    }
    chunk->offsets[slot % kChunk].store(offset, std::memory_order_relaxed);
}

ClassTable& ClassTable::of(const std::type_info& type) {
    static std::mutex mutex;
    // Not deleted at exit, so references handed out stay valid while other statics are destroyed.
    static auto* tables = new std::unordered_map<std::type_index, std::unique_ptr<ClassTable>>();
    std::lock_guard lock(mutex);
    auto& table = (*tables)[std::type_index(type)];
    if (!table) table = std::make_unique<ClassTable>();
    return *table;
}

CrossCastSet& crossCastSet(const std::type_info* type, std::ptrdiff_t fromTop, std::size_t from, std::size_t to) {
    constexpr unsigned kSetBits = 8;
    thread_local CrossCastSet cache[1u << kSetBits];
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(type);
    h ^= static_cast<std::uint64_t>(fromTop) * 0x9E3779B1u;
    h ^= (from * 0x85EBCA77u) ^ (to * 0xC2B2AE3Du);
    // The top 8 bits of the product give an index from 0 to 255.
    return cache[(h * 0x9E3779B97F4A7C15ull) >> (64 - kSetBits)];
}

std::size_t nextCastSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

} // namespace engine::detail
