#pragma once

#include "platform/core/EnumValues.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Node;
class Reflector;

// How reflection reads and writes a reference of some Ref<T>.
struct RefType {
    const char* typeName;
    bool (*accepts)(Object* object);
    // The object of the right kind on a node: the node itself, or its first component of T.
    Object* (*fromNode)(Node* node);
};

// A list field seen element by element.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    virtual void element(Reflector& r, std::size_t i) = 0;
};

// A nested structure field that lists its own fields.
class StructAccess {
public:
    virtual ~StructAccess() = default;
    virtual void fields(Reflector& r) = 0;
};

// A button-bound operation: no argument or one of bool, int, float or text.
struct MethodInfo {
    enum class Arg { None, Bool, Int, Float, Text } arg = Arg::None;
    std::function<void(std::string_view)> invoke;
};

// Parses a method argument the way scripts and button bindings write it.
bool parseBoolArg(std::string_view text);
long long parseIntArg(std::string_view text);
double parseFloatArg(std::string_view text);

// Visits the fields of a component (or of a nested structure). Every field is seen as one of a
// few kinds; visitors may change the value, which is written back into the field.
class Reflector {
public:
    virtual ~Reflector() = default;

    virtual void visitBool(std::string_view name, bool& v) = 0;
    virtual void visitInt(std::string_view name, std::int64_t& v) = 0;
    // An enum field, to visitors that set `wantsEnumValues`: a number that must be one of
    // `values`. Other visitors see it as an int.
    virtual void visitEnum(std::string_view name, std::int64_t& v, const EnumValues& values) {
        (void)values;
        visitInt(name, v);
    }
    virtual void visitFloat(std::string_view name, double& v) = 0;
    virtual void visitText(std::string_view name, std::string& v) = 0;
    virtual void visitVector(std::string_view name, float* components, int count) = 0;
    virtual void visitQuat(std::string_view name, glm::quat& q) = 0;
    virtual void visitRef(std::string_view name, RefBase& ref, const RefType& type) = 0;
    virtual void visitList(std::string_view name, ListAccess& list) = 0;
    virtual void visitStruct(std::string_view name, StructAccess& s) = 0;
    virtual bool wantsMethods() const { return false; }
    virtual void visitMethod(std::string_view, const MethodInfo&) {}

    template <class T> void field(std::string_view name, T& value);
    template <class T> void ref(std::string_view name, Ref<T>& value) { field(name, value); }
    template <class C, class R> void method(std::string_view name, R (C::*fn)());
    template <class C, class R, class A> void method(std::string_view name, R (C::*fn)(A));

    // The component whose fields are visited, for operations bound to it.
    class Component* self = nullptr;
    // Enum fields come to visitEnum with their values (tools that offer or check them).
    bool wantsEnumValues = false;
};

// A visitor that looks at some kinds of field only: every kind it does not override passes by
// untouched.
class PassingReflector : public Reflector {
public:
    void visitBool(std::string_view, bool&) override {}
    void visitInt(std::string_view, std::int64_t&) override {}
    void visitFloat(std::string_view, double&) override {}
    void visitText(std::string_view, std::string&) override {}
    void visitVector(std::string_view, float*, int) override {}
    void visitQuat(std::string_view, glm::quat&) override {}
    void visitRef(std::string_view, RefBase&, const RefType&) override {}
    void visitList(std::string_view, ListAccess&) override {}
    void visitStruct(std::string_view, StructAccess&) override {}
};

namespace detail {

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T>
concept HasReflect = requires(T& t, Reflector& r) {
    t.reflect(r);
};

template <class T> const RefType& refTypeOf();

template <class T> class VectorAccess final : public ListAccess {
public:
    explicit VectorAccess(std::vector<T>& v) : v_(v) {}
    std::size_t size() const override { return v_.size(); }
    void resize(std::size_t n) override { v_.resize(n); }
    void element(Reflector& r, std::size_t i) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = v_[i];
            r.field("", b);
            v_[i] = b;
        } else {
            r.field("", v_[i]);
        }
    }

private:
    std::vector<T>& v_;
};

template <class T> class StructOf final : public StructAccess {
public:
    explicit StructOf(T& t) : t_(t) {}
    void fields(Reflector& r) override { t_.reflect(r); }

private:
    T& t_;
};

} // namespace detail

template <class T> void Reflector::field(std::string_view name, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        visitBool(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        const std::int64_t was = static_cast<std::int64_t>(value);
        std::int64_t v = was;
        if (wantsEnumValues)
            visitEnum(name, v, enumValues<T>());
        else
            visitInt(name, v);
        // A number that names no value of the enum is never stored.
        if (v != was && enumValues<T>().contains(v)) value = static_cast<T>(v);
    } else if constexpr (std::is_integral_v<T>) {
        std::int64_t v = static_cast<std::int64_t>(value);
        visitInt(name, v);
        value = static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = static_cast<double>(value);
        visitFloat(name, v);
        value = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        visitText(name, value);
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        visitVector(name, &value.x, 2);
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        visitVector(name, &value.x, 3);
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        visitVector(name, &value.x, 4);
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        visitQuat(name, value);
    } else if constexpr (detail::IsRef<T>::value) {
        visitRef(name, value, detail::refTypeOf<typename detail::IsRef<T>::Target>());
    } else if constexpr (detail::IsVector<T>::value) {
        detail::VectorAccess<typename detail::IsVector<T>::Element> access(value);
        visitList(name, access);
    } else if constexpr (detail::HasReflect<T>) {
        detail::StructOf<T> access(value);
        visitStruct(name, access);
    } else if constexpr (requires { value.reflectedValue(); }) {
        // A field that tells its owner when written hands out its value, counting it as written.
        field(name, value.reflectedValue());
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be reflected");
    }
}

namespace detail {
template <class A> MethodInfo::Arg argKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return MethodInfo::Arg::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return MethodInfo::Arg::Int;
    else if constexpr (std::is_floating_point_v<D>)
        return MethodInfo::Arg::Float;
    else
        return MethodInfo::Arg::Text;
}
template <class A> std::decay_t<A> parseArg(std::string_view text) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return parseBoolArg(text);
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return static_cast<D>(parseIntArg(text));
    else if constexpr (std::is_floating_point_v<D>)
        return static_cast<D>(parseFloatArg(text));
    else
        return D(std::string(text));
}
} // namespace detail

template <class C, class R> void Reflector::method(std::string_view name, R (C::*fn)()) {
    if (!wantsMethods()) return;
    C* target = dynamic_cast<C*>(self);
    if (!target) return;
    visitMethod(name, MethodInfo{MethodInfo::Arg::None, [target, fn](std::string_view) { (target->*fn)(); }});
}

template <class C, class R, class A> void Reflector::method(std::string_view name, R (C::*fn)(A)) {
    if (!wantsMethods()) return;
    C* target = dynamic_cast<C*>(self);
    if (!target) return;
    visitMethod(name, MethodInfo{detail::argKindOf<A>(), [target, fn](std::string_view arg) {
                                     (target->*fn)(detail::parseArg<A>(arg));
                                 }});
}

} // namespace engine

#include "platform/core/ReflectionRefs.inl"
