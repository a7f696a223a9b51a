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

class CopyMap;
class Node;
class Reflector;

// How reflection reads and writes a reference of some Ref<T>.
struct RefType {
    const char* typeName;
    bool (*accepts)(Object* object);
    // The object of the right kind on a node: the node itself, or its first component of T.
    Object* (*fromNode)(Node* node);
};

// How a copy takes a field straight from one object into another of the same class, without a
// visit: the bytes of a plain value, a text, a reference (remapped like any reference of a copied
// tree) or, for the rest of what it can copy (lists, enums), a function of the field's type.
struct FieldCopy {
    enum class How : std::uint8_t { Bytes, Text, Ref, Call };
    How how;
    std::uint32_t size;
    const RefType* ref = nullptr;
    void (*call)(const void* from, void* to, const CopyMap* remap) = nullptr;
};

// What a reference of a copy points at: the copy of an object of the copied tree, any other
// object itself; null when the copy is not of the reference's kind.
Object* remapReference(const CopyMap* remap, Object* o, const RefType& type);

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

    // --- for the planner of copies -------------------------------------------------------
    // A visitor that copies fields by their place in the object sets `seesAddresses`: each field
    // of a type a copy can take straight comes to visitAddress, with its address, instead of to
    // its visit by kind; nested structures list their fields in place.
    virtual void visitAddress(void* field, const FieldCopy& how) {
        (void)field;
        (void)how;
    }
    // The field visited next is held in a watched field at `watched`: a copy that writes it tells
    // the watcher as a write through reflection does, by `written(address of the copy's one)`.
    // Watched fields that tell `owner` in the same way, `repeatKey`, where repeated tellings
    // count as one, are told once per copy (null key: every telling counts).
    virtual void visitWatched(void* watched, void (*written)(void*), const void* repeatKey, const void* owner) {
        (void)watched;
        (void)written;
        (void)repeatKey;
        (void)owner;
    }
    // Said first by a reflect that does more than list the same fields every time (a write that
    // tells someone, a list of fields that depends on the values): copies of the class then go
    // through this reflect, field by field.
    virtual void copyFieldByField() {}

    template <class T> void field(std::string_view name, T& value);
    template <class T> void ref(std::string_view name, Ref<T>& value) { field(name, value); }
    template <class C, class R> void method(std::string_view name, R (C::*fn)());
    template <class C, class R, class A> void method(std::string_view name, R (C::*fn)(A));

    // The component whose fields are visited, for operations bound to it.
    class Component* self = nullptr;
    // Enum fields come to visitEnum with their values (tools that offer or check them).
    bool wantsEnumValues = false;
    bool seesAddresses = false;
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

// The types a copy takes straight, and how: plain values by their bytes, texts, references,
// lists of those; any other field (a list of structures, of lists) is played through its visits
// on its own, as a reflected copy plays it.
template <class T>
inline constexpr bool IsPlainValue = std::is_same_v<T, bool> || (std::is_arithmetic_v<T>) ||
                                     std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                                     std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>;
template <class T> struct IsStraightList : std::false_type {};
template <class E, class A>
struct IsStraightList<std::vector<E, A>>
    : std::bool_constant<IsPlainValue<E> || std::is_same_v<E, std::string> || IsRef<E>::value> {};

// An enum is stored only when the number names one of its values, as a write through a visit.
template <class T> void copyEnum(const void* from, void* to, const CopyMap*) {
    const T v = *static_cast<const T*>(from);
    T& field = *static_cast<T*>(to);
    if (v != field && enumValues<T>().contains(static_cast<std::int64_t>(v))) field = v;
}
template <class V> void copyList(const void* from, void* to, const CopyMap* remap) {
    const V& source = *static_cast<const V*>(from);
    V& list = *static_cast<V*>(to);
    using E = typename V::value_type;
    if constexpr (IsRef<E>::value) {
        list.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i)
            list[i].rebindUnchecked(
                remapReference(remap, source[i].object(), refTypeOf<typename IsRef<E>::Target>()));
    } else {
        list = source;
    }
}
} // namespace detail

// Copies one field by recording its visits on `from` and playing them on `to`.
void copyThroughVisits(void (*visit)(Reflector& r, void* field), const void* from, void* to, const CopyMap* remap);

namespace detail {
template <class T> void copyByVisits(const void* from, void* to, const CopyMap* remap) {
    copyThroughVisits([](Reflector& r, void* field) { r.field("", *static_cast<T*>(field)); }, from, to, remap);
}
// A list of structures or of lists: an empty one is emptied as its visits would empty it.
template <class T> void copyOtherList(const void* from, void* to, const CopyMap* remap) {
    if constexpr (IsVector<T>::value) {
        if (static_cast<const T*>(from)->empty()) {
            static_cast<T*>(to)->clear();
            return;
        }
    }
    copyByVisits<T>(from, to, remap);
}
template <class T> const FieldCopy& fieldCopyOf() {
    static const FieldCopy how = [] {
        if constexpr (IsPlainValue<T>)
            return FieldCopy{FieldCopy::How::Bytes, sizeof(T)};
        else if constexpr (std::is_enum_v<T>)
            return FieldCopy{FieldCopy::How::Call, sizeof(T), nullptr, &copyEnum<T>};
        else if constexpr (std::is_same_v<T, std::string>)
            return FieldCopy{FieldCopy::How::Text, sizeof(T)};
        else if constexpr (IsRef<T>::value)
            return FieldCopy{FieldCopy::How::Ref, sizeof(T), &refTypeOf<typename IsRef<T>::Target>()};
        else if constexpr (IsStraightList<T>::value)
            return FieldCopy{FieldCopy::How::Call, sizeof(T), nullptr, &copyList<T>};
        else
            return FieldCopy{FieldCopy::How::Call, sizeof(T), nullptr, &copyOtherList<T>};
    }();
    return how;
}
template <class W> void markWritten(void* watched) {
    (void)static_cast<W*>(watched)->reflectedValue();
}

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
    if constexpr (!detail::HasReflect<T> && !requires { value.reflectedValue(); }) {
        if (seesAddresses) {
            if constexpr (detail::IsRef<T>::value)
                visitAddress(static_cast<RefBase*>(&value), detail::fieldCopyOf<T>());
            else
                visitAddress(&value, detail::fieldCopyOf<T>());
            return;
        }
    }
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
        if (seesAddresses) {
            value.reflect(*this);
            return;
        }
        detail::StructOf<T> access(value);
        visitStruct(name, access);
    } else if constexpr (requires { value.reflectedValue(); }) {
        // A field that tells its owner when written hands out its value, counting it as written;
        // the planner of copies only looks at where the value lies.
        if (seesAddresses) {
            if constexpr (requires { T::repeatKey(); value.owner(); })
                visitWatched(&value, &detail::markWritten<T>, T::repeatKey(), value.owner());
            else
                visitWatched(&value, &detail::markWritten<T>, nullptr, nullptr);
            field(name, const_cast<std::remove_cvref_t<decltype(value.get())>&>(value.get()));
            return;
        }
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
