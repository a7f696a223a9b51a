#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace avicle {

// A map kept in one open-addressed table, never more than half full: adding and finding cost a
// probe or two and allocate nothing but the odd growth of the table, and taking a key out moves
// up the entries that had to step past it, so that no markers of removed keys pile up. `Hash`
// hashes a key; the hash is mixed, so that keys that differ only in their high bits (objects at
// aligned addresses) still spread.
template <class Key, class Value, class Hash> class ZR_OpenTable {
public:
    Value* find(const Key& k) {
        if (_entries.empty()) return nullptr;
        for (std::size_t i = home(k);; i = (i + 1) & mask()) {
            Entry& e = _entries[i];
            if (!e.used) return nullptr;
            if (e.key == k) return &e.value;
        }
    }

    // The value of the key, made as `made` when the key had none (then the flag is set). The
    // pointer holds until the next addition.
    std::pair<Value*, bool> add(const Key& k, const Value& made) {
        if ((_count + 1) * 2 > _entries.size()) grow();
        for (std::size_t i = home(k);; i = (i + 1) & mask()) {
            Entry& e = _entries[i];
            if (!e.used) {
                e = Entry{k, made, true};
                ++_count;
                return {&e.value, true};
            }
            if (e.key == k) return {&e.value, false};
        }
    }

    void erase(const Key& k) {
        if (_entries.empty()) return;
        std::size_t i = home(k);
        while (_entries[i].used && !(_entries[i].key == k))
            i = (i + 1) & mask();
        if (!_entries[i].used) return;
        for (std::size_t j = (i + 1) & mask(); _entries[j].used; j = (j + 1) & mask()) {
            const std::size_t h = home(_entries[j].key);
            // Entry j may fill the hole at i when its home is not between i and j (cyclically).
            if (((j - h) & mask()) >= ((j - i) & mask())) {
                _entries[i] = _entries[j];
                i = j;
            }
        }
        _entries[i].used = false;
        --_count;
    }

    void clear() {
        for (Entry& e : _entries)
            e.used = false;
        _count = 0;
    }

private:
    struct Entry {
        Key key{};
        Value value{};
        bool used = false;
    };
    std::size_t mask() const { return _entries.size() - 1; }
    std::size_t home(const Key& k) const {
        const std::uint64_t h = static_cast<std::uint64_t>(Hash()(k)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 32)) & mask();
    }
    // The keys moved over are all different and the new table has room for them: each goes to
    // the first free place from its home, compared with nothing.
    void grow() {
        std::vector<Entry> old = std::move(_entries);
        _entries.assign(old.empty() ? 16 : old.size() * 2, Entry{});
        for (const Entry& e : old) {
            if (!e.used) continue;
            std::size_t i = home(e.key);
            while (_entries[i].used)
                i = (i + 1) & mask();
            _entries[i] = e;
        }
    }

    std::vector<Entry> _entries;
    std::size_t _count = 0;
};

} // namespace avicle
