#include "platform/core/FieldSnapshot.h"

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace engine {

void reflectComponent(Component& c, Reflector& r) {
    bool enabled = c.enabled();
    r.self = &c;
    r.field("enabled", enabled);
    if (enabled != c.enabled()) c.setEnabled(enabled);
    c.reflect(r);
}

namespace {

class Recorder final : public Reflector {
public:
    explicit Recorder(std::vector<FieldSnapshot::Value>& out) : out_(out) {}
    void visitBool(std::string_view, bool& v) override { out_.emplace_back(v); }
    void visitInt(std::string_view, std::int64_t& v) override { out_.emplace_back(v); }
    void visitFloat(std::string_view, double& v) override { out_.emplace_back(v); }
    void visitText(std::string_view, std::string& v) override { out_.emplace_back(v); }
    void visitVector(std::string_view, float* c, int n) override {
        glm::vec4 v(0.0f);
        for (int i = 0; i < n; ++i)
            v[i] = c[i];
        out_.emplace_back(v);
    }
    void visitQuat(std::string_view, glm::quat& q) override { out_.emplace_back(q); }
    void visitRef(std::string_view, RefBase& ref, const RefType&) override {
        out_.emplace_back(FieldSnapshot::RefValue{ref.object()});
    }
    void visitList(std::string_view, ListAccess& list) override {
        out_.emplace_back(FieldSnapshot::ListSize{list.size()});
        for (std::size_t i = 0; i < list.size(); ++i)
            list.element(*this, i);
    }
    void visitStruct(std::string_view, StructAccess& s) override { s.fields(*this); }

private:
    std::vector<FieldSnapshot::Value>& out_;
};

// Plays recorded values into a component's fields; a player that owns the values moves them
// out instead of copying them.
template <class Values> class Player final : public Reflector {
public:
    Player(Values& in, const std::function<Object*(Object*)>& remap) : in_(in), remap_(remap) {}
    void visitBool(std::string_view, bool& v) override { take(v); }
    void visitInt(std::string_view, std::int64_t& v) override { take(v); }
    void visitFloat(std::string_view, double& v) override { take(v); }
    void visitText(std::string_view, std::string& v) override { take(v); }
    void visitVector(std::string_view, float* c, int n) override {
        glm::vec4 v(0.0f);
        if (take(v))
            for (int i = 0; i < n; ++i)
                c[i] = v[i];
    }
    void visitQuat(std::string_view, glm::quat& q) override { take(q); }
    void visitRef(std::string_view, RefBase& ref, const RefType& type) override {
        FieldSnapshot::RefValue v{nullptr};
        if (!take(v)) return;
        Object* target = remap_ ? remap_(v.object) : v.object;
        ref.rebindUnchecked(type.accepts(target) ? target : nullptr);
    }
    void visitList(std::string_view, ListAccess& list) override {
        FieldSnapshot::ListSize size{0};
        if (!take(size)) return;
        list.resize(size.size);
        for (std::size_t i = 0; i < size.size; ++i)
            list.element(*this, i);
    }
    void visitStruct(std::string_view, StructAccess& s) override { s.fields(*this); }

private:
    template <class T> bool take(T& out) {
        if (next_ >= in_.size()) return false;
        if (auto* v = std::get_if<T>(&in_[next_])) {
            if constexpr (std::is_const_v<Values>)
                out = *v;
            else
                out = std::move(*v);
            ++next_;
            return true;
        }
        ++next_;
        return false;
    }
    Values& in_;
    const std::function<Object*(Object*)>& remap_;
    std::size_t next_ = 0;
};

} // namespace

FieldSnapshot FieldSnapshot::of(Component& c) {
    FieldSnapshot s;
    Recorder r(s.values_);
    reflectComponent(c, r);
    return s;
}

void FieldSnapshot::applyTo(Component& c, const std::function<Object*(Object*)>& remap) const {
    Player<const std::vector<Value>> p(values_, remap);
    reflectComponent(c, p);
}

void FieldSnapshot::copy(Component& from, Component& to, const std::function<Object*(Object*)>& remap) {
    values_.clear();
    Recorder r(values_);
    reflectComponent(from, r);
    Player<std::vector<Value>> p(values_, remap);
    reflectComponent(to, p);
}

} // namespace engine
