#include "platform/core/FieldSnapshot.h"

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

#include <bit>
#include <cstring>

namespace engine {

void reflectComponent(Component& c, Reflector& r) {
    bool enabled = c.enabled();
    r.self = &c;
    r.field("enabled", enabled);
    if (enabled != c.enabled()) c.setEnabled(enabled);
    c.reflect(r);
}

std::size_t CopyMap::slotOf(const Object* o) const {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(o) * 0x9E3779B97F4A7C15ull) >> shift_);
}

void CopyMap::clear() {
    for (std::size_t i : used_)
        table_[i] = Entry{};
    used_.clear();
}

void CopyMap::grow() {
    std::vector<Entry> old;
    old.swap(table_);
    const std::size_t size = old.empty() ? 64 : old.size() * 2;
    table_.assign(size, Entry{});
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
    used_.clear();
    for (const Entry& e : old)
        if (e.original) add(e.original, e.copy);
}

void CopyMap::add(const Object* original, Object* copy) {
    if ((used_.size() + 1) * 2 > table_.size()) grow();
    const std::size_t mask = table_.size() - 1;
    std::size_t i = slotOf(original);
    while (table_[i].original && table_[i].original != original)
        i = (i + 1) & mask;
    if (!table_[i].original) used_.push_back(i);
    table_[i] = Entry{original, copy};
}

Object* CopyMap::operator()(Object* o) const {
    if (!o || table_.empty()) return o;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = slotOf(o);; i = (i + 1) & mask) {
        if (table_[i].original == o) return table_[i].copy;
        if (!table_[i].original) return o;
    }
}

using Slot = FieldSnapshot::Slot;
using Kind = FieldSnapshot::Kind;

class SnapshotRecorder final : public Reflector {
public:
    explicit SnapshotRecorder(FieldSnapshot& s) : s_(s) {}
    void visitBool(std::string_view, bool& v) override { push(Kind::Bool).b = v; }
    void visitInt(std::string_view, std::int64_t& v) override { push(Kind::Int).i = v; }
    void visitFloat(std::string_view, double& v) override { push(Kind::Float).d = v; }
    void visitText(std::string_view, std::string& v) override {
        // A text kept from an earlier copy is overwritten in its own room.
        if (s_.textCount_ == s_.texts_.size())
            s_.texts_.push_back(v);
        else
            s_.texts_[s_.textCount_] = v;
        push(Kind::Text).n = s_.textCount_++;
    }
    void visitVector(std::string_view, float* c, int n) override {
        Slot& slot = push(Kind::Vector);
        for (int i = 0; i < 4; ++i)
            slot.f[i] = i < n ? c[i] : 0.0f;
    }
    void visitQuat(std::string_view, glm::quat& q) override {
        static_assert(sizeof(q) == sizeof(Slot::f));
        std::memcpy(push(Kind::Quat).f, &q, sizeof(q));
    }
    void visitRef(std::string_view, RefBase& ref, const RefType&) override {
        push(Kind::Ref).object = ref.object();
    }
    void visitList(std::string_view, ListAccess& list) override {
        const std::size_t size = list.size();
        push(Kind::List).n = size;
        for (std::size_t i = 0; i < size; ++i)
            list.element(*this, i);
    }
    void visitStruct(std::string_view, StructAccess& s) override { s.fields(*this); }

private:
    Slot& push(Kind kind) {
        Slot& slot = s_.slots_.emplace_back();
        slot.kind = kind;
        return slot;
    }
    FieldSnapshot& s_;
};

// Plays recorded values into a component's fields, one slot per field visited; a slot of
// another kind than the field (a class whose list of fields depends on its values) leaves the
// field as it is.
class SnapshotPlayer final : public Reflector {
public:
    SnapshotPlayer(const FieldSnapshot& s, const CopyMap* remap) : s_(s), remap_(remap) {}
    void visitBool(std::string_view, bool& v) override {
        if (const Slot* slot = take(Kind::Bool)) v = slot->b;
    }
    void visitInt(std::string_view, std::int64_t& v) override {
        if (const Slot* slot = take(Kind::Int)) v = slot->i;
    }
    void visitFloat(std::string_view, double& v) override {
        if (const Slot* slot = take(Kind::Float)) v = slot->d;
    }
    void visitText(std::string_view, std::string& v) override {
        if (const Slot* slot = take(Kind::Text)) v = s_.texts_[slot->n];
    }
    void visitVector(std::string_view, float* c, int n) override {
        if (const Slot* slot = take(Kind::Vector))
            for (int i = 0; i < n; ++i)
                c[i] = slot->f[i];
    }
    void visitQuat(std::string_view, glm::quat& q) override {
        if (const Slot* slot = take(Kind::Quat)) std::memcpy(&q, slot->f, sizeof(q));
    }
    void visitRef(std::string_view, RefBase& ref, const RefType& type) override {
        const Slot* slot = take(Kind::Ref);
        if (!slot) return;
        Object* target = remap_ ? (*remap_)(slot->object) : slot->object;
        ref.rebindUnchecked(type.accepts(target) ? target : nullptr);
    }
    void visitList(std::string_view, ListAccess& list) override {
        const Slot* slot = take(Kind::List);
        if (!slot) return;
        const std::size_t size = slot->n;
        list.resize(size);
        for (std::size_t i = 0; i < size; ++i)
            list.element(*this, i);
    }
    void visitStruct(std::string_view, StructAccess& s) override { s.fields(*this); }

private:
    const Slot* take(Kind kind) {
        if (next_ >= s_.slots_.size()) return nullptr;
        const Slot& slot = s_.slots_[next_++];
        return slot.kind == kind ? &slot : nullptr;
    }
    const FieldSnapshot& s_;
    const CopyMap* remap_;
    std::size_t next_ = 0;
};

FieldSnapshot FieldSnapshot::of(Component& c) {
    FieldSnapshot s;
    SnapshotRecorder r(s);
    reflectComponent(c, r);
    return s;
}

void FieldSnapshot::applyTo(Component& c, const CopyMap* remap) const {
    SnapshotPlayer p(*this, remap);
    reflectComponent(c, p);
}

void FieldSnapshot::copy(Component& from, Component& to, const CopyMap* remap) {
    clear();
    SnapshotRecorder r(*this);
    reflectComponent(from, r);
    SnapshotPlayer p(*this, remap);
    reflectComponent(to, p);
}

} // namespace engine
