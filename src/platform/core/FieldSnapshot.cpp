#include "platform/core/FieldSnapshot.h"

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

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
    count_ = 0;
    if (++use_ == 0) { // the numbers went round: every entry is cleared for real
        for (Entry& e : table_)
            e = Entry{};
        use_ = 1;
    }
}

void CopyMap::grow() {
    std::vector<Entry> old;
    old.swap(table_);
    const std::size_t size = old.empty() ? 64 : old.size() * 2;
    table_.assign(size, Entry{});
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
    count_ = 0;
    for (const Entry& e : old)
        if (e.use == use_) add(e.original, e.copy, e.sameClass);
}

void CopyMap::add(const Object* original, Object* copy, bool sameClass) {
    if ((count_ + 1) * 2 > table_.size()) grow();
    const std::size_t mask = table_.size() - 1;
    std::size_t i = slotOf(original);
    while (table_[i].use == use_ && table_[i].original != original)
        i = (i + 1) & mask;
    if (table_[i].use != use_) ++count_;
    table_[i] = Entry{original, copy, use_, sameClass};
}

const CopyMap::Entry* CopyMap::find(const Object* o) const {
    if (!o || table_.empty()) return nullptr;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t i = slotOf(o);; i = (i + 1) & mask) {
        if (table_[i].use != use_) return nullptr;
        if (table_[i].original == o) return &table_[i];
    }
}

Object* CopyMap::operator()(Object* o) const {
    const Entry* e = find(o);
    return e ? e->copy : o;
}

// A reference only ever holds an object of its kind: one that is not copied stays as it is, and
// the copy of one is of its kind when it is of the same class.
Object* CopyMap::remap(Object* o, const RefType& type) const {
    const Entry* e = find(o);
    if (!e) return o;
    if (e->sameClass) return e->copy;
    return type.accepts(e->copy) ? e->copy : nullptr;
}

Object* remapReference(const CopyMap* remap, Object* o, const RefType& type) {
    if (remap) return remap->remap(o, type);
    return type.accepts(o) ? o : nullptr;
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

// --- plans ------------------------------------------------------------------------------------

// Lists the fields of one component as the steps of a plan: each field a copy can take straight
// becomes a step at its place in the object; anything else (a field of another kind, one that
// does not lie in the object, a reflect that says it does more than list) leaves the class
// without a plan.
class CopyPlanner final : public Reflector {
public:
    CopyPlanner(Component& c, std::size_t size) : base_(reinterpret_cast<char*>(&c)) {
        seesAddresses = true;
        self = &c;
        lo_ = static_cast<char*>(dynamic_cast<void*>(&c));
        hi_ = lo_ + size;
    }
    bool planned() const { return ok_; }
    std::vector<FieldPlan::Step>& steps() { return steps_; }

    void visitAddress(void* field, const FieldCopy& how) override {
        using Do = FieldPlan::Step::Do;
        const std::int32_t at = offsetOf(field, how.size);
        if (!ok_) return;
        if (how.how == FieldCopy::How::Bytes && !steps_.empty() && steps_.back().what == Do::Bytes &&
            steps_.back().offset + static_cast<std::int32_t>(steps_.back().size) == at) {
            steps_.back().size += how.size; // the next plain value in line joins the run
            return;
        }
        FieldPlan::Step& s = steps_.emplace_back();
        s.offset = at;
        s.size = how.size;
        switch (how.how) {
        case FieldCopy::How::Bytes:
            s.what = Do::Bytes;
            s.ref = nullptr;
            break;
        case FieldCopy::How::Text:
            s.what = Do::Text;
            s.ref = nullptr;
            break;
        case FieldCopy::How::Ref:
            s.what = Do::Ref;
            s.ref = how.ref;
            break;
        case FieldCopy::How::Call:
            s.what = Do::Call;
            s.call = how.call;
            break;
        }
    }
    void visitWatched(void* watched, void (*written)(void*), const void* repeatKey, const void* owner) override {
        const std::int32_t at = offsetOf(watched, 1);
        if (!ok_) return;
        std::uint32_t once = 0; // 1 + the owner's place, for tellings that count once
        if (repeatKey && owner >= lo_ && owner < hi_) {
            const auto ownerAt = static_cast<std::int32_t>(static_cast<const char*>(owner) - base_);
            for (const auto& [key, place] : toldOnce_)
                if (key == repeatKey && place == ownerAt) return; // told already by this copy
            toldOnce_.emplace_back(repeatKey, ownerAt);
            once = static_cast<std::uint32_t>(ownerAt - (lo_ - base_)) + 1;
        }
        FieldPlan::Step& s = steps_.emplace_back();
        s.what = FieldPlan::Step::Do::Mark;
        s.offset = at;
        s.size = once;
        s.mark = written;
    }
    void copyFieldByField() override { ok_ = false; }

    // A field that reaches a visit by kind is computed, held elsewhere or of a kind the plan
    // cannot take: the class keeps the reflected copy.
    void visitBool(std::string_view, bool&) override { ok_ = false; }
    void visitInt(std::string_view, std::int64_t&) override { ok_ = false; }
    void visitFloat(std::string_view, double&) override { ok_ = false; }
    void visitText(std::string_view, std::string&) override { ok_ = false; }
    void visitVector(std::string_view, float*, int) override { ok_ = false; }
    void visitQuat(std::string_view, glm::quat&) override { ok_ = false; }
    void visitRef(std::string_view, RefBase&, const RefType&) override { ok_ = false; }
    void visitList(std::string_view, ListAccess&) override { ok_ = false; }
    void visitStruct(std::string_view, StructAccess&) override { ok_ = false; }

private:
    std::int32_t offsetOf(void* field, std::size_t size) {
        char* at = static_cast<char*>(field);
        if (at < lo_ || at + size > hi_) ok_ = false;
        return ok_ ? static_cast<std::int32_t>(at - base_) : 0;
    }
    char* base_;
    char* lo_;
    char* hi_;
    bool ok_ = true;
    std::vector<FieldPlan::Step> steps_;
    std::vector<std::pair<const void*, std::int32_t>> toldOnce_;
};

namespace {
std::atomic<bool> plansUsed{true};

bool sameSteps(const std::vector<FieldPlan::Step>& a, const std::vector<FieldPlan::Step>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].what != b[i].what || a[i].offset != b[i].offset || a[i].size != b[i].size ||
            a[i].ref != b[i].ref)
            return false;
    return true;
}


// Plans live as long as the program, like the class tables that point at them.
std::vector<std::unique_ptr<FieldPlan>>& allPlans() {
    static auto* plans = new std::vector<std::unique_ptr<FieldPlan>>();
    return *plans;
}
} // namespace

const FieldPlan FieldPlan::kNone;

void FieldPlan::useForCopies(bool on) {
    plansUsed.store(on, std::memory_order_relaxed);
}
bool FieldPlan::usedForCopies() {
    return plansUsed.load(std::memory_order_relaxed);
}

const FieldPlan* FieldPlan::of(Component& original, Component& fresh, std::size_t size) {
    detail::ClassTable& table = original.classTable();
    if (&fresh.classTable() != &table || !usedForCopies()) return nullptr;
    const void* known = table.copyPlan();
    if (!known) {
        static std::mutex mutex;
        std::lock_guard lock(mutex);
        known = table.copyPlan();
        if (!known) {
            // Planned on the original and on a new object: a class whose reflect lists other
            // fields for other values shows it here (what a later original may still hide, its
            // reflect says with copyFieldByField).
            // The new object is looked at only once the original's reflect showed nothing but
            // plain fields: the planner writes nothing, and such a reflect does nothing else.
            CopyPlanner a(original, size), b(fresh, size);
            original.reflect(a);
            if (a.planned()) fresh.reflect(b);
            if (a.planned() && b.planned() && sameSteps(a.steps(), b.steps())) {
                auto plan = std::make_unique<FieldPlan>();
                plan->steps_ = std::move(a.steps());
                plan->steps_.shrink_to_fit();
                known = plan.get();
                allPlans().push_back(std::move(plan));
            } else {
                known = &FieldPlan::kNone;
            }
            table.setCopyPlan(known);
        }
    }
    return known == &FieldPlan::kNone ? nullptr : static_cast<const FieldPlan*>(known);
}

namespace {
inline void copyBytes(char* to, const char* from, std::size_t n) {
    if (n >= 8 && n <= 16) {
        std::uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4 && n < 8) {
        std::uint32_t a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + n - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + n - 4, &b, 4);
    } else {
        std::memcpy(to, from, n);
    }
}
} // namespace

void FieldPlan::copy(const Component& from, Component& to, const CopyMap* remap) const {
    to.setEnabled(from.enabled());
    const char* f = reinterpret_cast<const char*>(&from);
    char* t = reinterpret_cast<char*>(&to);
    for (const Step& s : steps_) {
        switch (s.what) {
        case Step::Do::Bytes:
            copyBytes(t + s.offset, f + s.offset, s.size);
            break;
        case Step::Do::Text:
            *reinterpret_cast<std::string*>(t + s.offset) = *reinterpret_cast<const std::string*>(f + s.offset);
            break;
        case Step::Do::Ref: {
            const auto& source = *reinterpret_cast<const RefBase*>(f + s.offset);
            reinterpret_cast<RefBase*>(t + s.offset)->rebindUnchecked(remapReference(remap, source.object(), *s.ref));
            break;
        }
        case Step::Do::Call:
            s.call(f + s.offset, t + s.offset, remap);
            break;
        case Step::Do::Mark:
            s.mark(t + s.offset);
            break;
        }
    }
}

void copyThroughVisits(void (*visit)(Reflector& r, void* field), const void* from, void* to, const CopyMap* remap) {
    // One snapshot per thread, kept warm; a copy within a copy (a field whose visit copies)
    // takes a fresh one.
    thread_local FieldSnapshot shared;
    thread_local bool busy = false;
    std::optional<FieldSnapshot> own;
    FieldSnapshot& s = busy ? own.emplace() : shared;
    const bool wasBusy = busy;
    busy = true;
    struct Release {
        bool was;
        ~Release() { busy = was; }
    } release{wasBusy};
    s.clear();
    SnapshotRecorder r(s);
    visit(r, const_cast<void*>(from));
    SnapshotPlayer p(s, remap);
    visit(p, to);
}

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
