/*
 * Reads and writes the reflected fields of components, and a fixed set of node properties, as text
 * and JSON addressed by dotted paths. Component reads turn every field into one JSON object with
 * ToJson and then walk the path through it with navigate(). Writes go the other way: Setter
 * follows the path during the reflection visit itself and parses the text at the field it reaches.
 * Nodes bypass reflection and use a table of names, though their reads end in navigate() as well.
 * Methods are looked up by name through a third visitor and called with their argument as text.
 */
#include "platform/core/FieldAccess.h"

#include "platform/core/Component.h"
#include "platform/core/FieldSnapshot.h"
#include "platform/core/Reflection.h"
#include "platform/math/Euler.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

// The n floats must lie side by side from c, as the x, y and z of a glm vector do when a caller
// passes the address of x.
Json vectorJson(const float* c, int n) {
    Json::Array a;
    for (int i = 0; i < n; ++i)
        a.emplace_back(static_cast<double>(c[i]));
    return Json(std::move(a));
}

// A component is written as the path of its node, so the text alone does not say which component
// was meant; on the way back Setter::visitRef lets the field's type pick it from the node. A null
// reference, or an object that is neither node nor component, becomes JSON null.
Json refJson(Object* o) {
    if (!o) return Json(nullptr);
    if (auto* n = dynamic_cast<Node*>(o)) return Json(n->path());
    if (auto* c = dynamic_cast<Component*>(o)) return Json(c->node().path());
    return Json(nullptr);
}

// Builds the JSON of every visited field.
class ToJson final : public Reflector {
public:
    // The bottom frame is the component's own object. Nested lists and structures push frames
    // above it and pop them again, so it is the only one left when result() runs.
    ToJson() { stack_.push_back({}); }
    // Moves the root object out, so call it once, after the visit is over.
    Json result() { return Json(std::move(stack_.front().object)); }

    void visitBool(std::string_view n, bool& v) override { add(n, Json(v)); }
    void visitInt(std::string_view n, std::int64_t& v) override { add(n, Json(static_cast<double>(v))); }
    void visitFloat(std::string_view n, double& v) override { add(n, Json(v)); }
    void visitText(std::string_view n, std::string& v) override { add(n, Json(v)); }
    void visitVector(std::string_view n, float* c, int count) override { add(n, vectorJson(c, count)); }
    // Rotations appear as three Euler angles, the form Setter::visitQuat takes back. Reading a
    // part such as "y" therefore gives an angle, not a quaternion component.
    void visitQuat(std::string_view n, glm::quat& q) override {
        const glm::vec3 e = math::toEuler(q);
        add(n, vectorJson(&e.x, 3));
    }
    void visitRef(std::string_view n, RefBase& ref, const RefType&) override {
        add(n, refJson(ref.object()));
    }
    void visitList(std::string_view n, ListAccess& list) override {
        // While this frame is on top, add() appends whatever the elements report and ignores their
        // names.
        stack_.push_back({true, {}, {}});
        for (std::size_t i = 0; i < list.size(); ++i)
            list.element(*this, i);
        // The array has to leave its frame before the pop destroys it, and add() has to come after
        // the pop so that the value lands in the enclosing frame.
        Json value(std::move(stack_.back().array));
        stack_.pop_back();
        add(n, std::move(value));
    }
    void visitStruct(std::string_view n, StructAccess& s) override {
        stack_.push_back({});
        s.fields(*this);
        Json value(std::move(stack_.back().object));
        stack_.pop_back();
        add(n, std::move(value));
    }

private:
    struct Frame {
        bool isArray = false;
        Json::Array array;
        Json::Object object;
    };
    // The top frame decides the shape: array frames drop the name, object frames keep it as the
    // key.
    void add(std::string_view name, Json v) {
        Frame& f = stack_.back();
        if (f.isArray)
            f.array.push_back(std::move(v));
        else
            f.object.emplace_back(std::string(name), std::move(v));
    }
    std::vector<Frame> stack_;
};

// The pieces are views into path, so its characters must outlive them. An empty path gives no
// pieces, a trailing dot adds none ("a." gives just "a"), and a doubled dot leaves an empty one
// ("a..b" gives "a", "", "b").
std::vector<std::string_view> split(std::string_view path) {
    std::vector<std::string_view> out;
    while (!path.empty()) {
        const auto dot = path.find('.');
        out.push_back(path.substr(0, dot));
        if (dot == std::string_view::npos) break;
        path.remove_prefix(dot + 1);
    }
    return out;
}

// Gives -1 for any other text, which callers use to reject the segment or to try it as a number.
int componentIndex(std::string_view s) {
    if (s == "x") return 0;
    if (s == "y") return 1;
    if (s == "z") return 2;
    if (s == "w") return 3;
    return -1;
}

// Accepts the text only if all of it is one finite number. Spaces and a leading plus are stripped
// first because std::from_chars takes neither. Comparing r.ptr with the end rejects leftovers such
// as the "px" in "12px", and isfinite rejects "inf" and "nan", which from_chars does parse.
bool parseNumber(std::string_view t, double& out) {
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(out);
}

// An empty JSON array succeeds with no numbers while blank text fails, so callers must also check
// how many they got.
bool parseNumbers(std::string_view text, std::vector<double>& out) {
    out.clear();
    if (auto j = Json::parse(text); j && j->isArray()) {
        for (const Json& e : j->asArray()) {
            if (!e.isNumber()) return false;
            out.push_back(e.asNumber());
        }
        return true;
    }
    // Also "1, 2, 3" or "1 2 3".
    std::string s(text);
    // Turning commas into spaces leaves one separator to handle: "1, 2,3" becomes "1  2 3", and
    // the inner loop skips the run of spaces before each number.
    for (char& c : s)
        if (c == ',') c = ' ';
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        if (i >= s.size()) break;
        std::size_t j = s.find(' ', i);
        if (j == std::string::npos) j = s.size();
        double d;
        if (!parseNumber(std::string_view(s).substr(i, j - i), d)) return false;
        out.push_back(d);
        i = j;
    }
    return !out.empty();
}

// Lets callers pass text bare or as a JSON string. Text that starts with a quote but does not
// parse as a JSON string is returned unchanged.
std::string unquote(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"') {
        if (auto j = Json::parse(text); j && j->isString()) return j->asString();
    }
    return std::string(text);
}

// Writes one field found by its path.
class Setter final : public Reflector {
public:
    // Keeps views of the path and text and a reference to the resolver, so all three must outlive
    // the visit.
    Setter(std::vector<std::string_view> path, std::string_view text, const PathResolver& resolve)
        : path_(std::move(path)), text_(text), resolve_(resolve) {
        wantsEnumValues = true;
    }
    bool found = false;
    std::string error;

    void visitBool(std::string_view n, bool& v) override {
        if (!match(n) || !leaf()) return;
        if (text_ == "true" || text_ == "1" || text_ == "True")
            v = true;
        else if (text_ == "false" || text_ == "0" || text_ == "False")
            v = false;
        else
            error = "not a truth value: " + std::string(text_);
    }
    // Goes through a double, so "3.0" is accepted as 3 while "3.5" is refused for having a
    // fraction.
    void visitInt(std::string_view n, std::int64_t& v) override {
        if (!match(n) || !leaf()) return;
        double d;
        if (!parseNumber(text_, d) || d != std::floor(d))
            error = "bad number: " + std::string(text_);
        else
            v = static_cast<std::int64_t>(d);
    }
    // An enum takes one of its values, by number or by name.
    void visitEnum(std::string_view n, std::int64_t& v, const EnumValues& values) override {
        // Names are tried before numbers, and a number counts only if the enum has a value for it.
        // In an enum with the values 0, 1 and 4, "4" is stored and "3" is an error.
        if (!match(n) || !leaf()) return;
        const std::string text = unquote(text_);
        for (const EnumValue& e : values.values)
            if (e.name == text) {
                v = e.value;
                return;
            }
        double d;
        if (!parseNumber(text, d) || d != std::floor(d) || !values.contains(static_cast<std::int64_t>(d)))
            error = "not one of the field's values: " + text;
        else
            v = static_cast<std::int64_t>(d);
    }
    void visitFloat(std::string_view n, double& v) override {
        if (!match(n) || !leaf()) return;
        double d;
        if (!parseNumber(text_, d))
            error = "bad number: " + std::string(text_);
        else
            v = d;
    }
    void visitText(std::string_view n, std::string& v) override {
        if (!match(n) || !leaf()) return;
        v = unquote(text_);
    }
    void visitVector(std::string_view n, float* c, int count) override {
        if (!match(n)) return;
        // A further segment picks one component and must be the last. On a three-part vector
        // "pos.y" writes c[1], while "pos.w" (index 3) and "pos.y.x" (a segment too many) are
        // errors.
        if (depth_ + 1 < path_.size()) {
            const int i = componentIndex(path_[depth_ + 1]);
            if (i < 0 || i >= count || depth_ + 2 != path_.size()) {
                error = "no such part of a vector: " + std::string(path_[depth_ + 1]);
                return;
            }
            double d;
            if (!parseNumber(text_, d))
                error = "bad number: " + std::string(text_);
            else
                c[i] = static_cast<float>(d);
            return;
        }
        // Parsing into a separate list first means that a wrong count or a bad number leaves the
        // vector untouched.
        std::vector<double> nums;
        if (!parseNumbers(text_, nums) || static_cast<int>(nums.size()) != count) {
            error = "expected " + std::to_string(count) + " numbers: " + std::string(text_);
            return;
        }
        for (int i = 0; i < count; ++i)
            c[i] = static_cast<float>(nums[i]);
    }
    // Three numbers are Euler angles. Four are a quaternion in the order x, y, z, w, reordered
    // because glm's constructor takes w first, then normalized: "0 0 0 2" ends as the identity
    // rotation. leaf() refuses a path that goes on to a single part.
    void visitQuat(std::string_view n, glm::quat& q) override {
        if (!match(n) || !leaf()) return;
        std::vector<double> nums;
        if (parseNumbers(text_, nums) && nums.size() == 3)
            q = math::fromEuler(glm::vec3(nums[0], nums[1], nums[2]));
        else if (nums.size() == 4)
            q = glm::normalize(glm::quat(static_cast<float>(nums[3]), static_cast<float>(nums[0]),
                                         static_cast<float>(nums[1]), static_cast<float>(nums[2])));
        else
            error = "expected Euler angles [x, y, z]: " + std::string(text_);
    }
    void visitRef(std::string_view n, RefBase& ref, const RefType& type) override {
        if (!match(n) || !leaf()) return;
        // Clearing needs no resolver; any other text goes through resolve_, and with an empty
        // resolver it fails as an unknown path.
        if (text_ == "null" || text_.empty()) {
            ref.reset();
            return;
        }
        Node* node = resolve_ ? resolve_(unquote(text_)) : nullptr;
        if (!node) {
            error = "unknown path: " + std::string(text_);
            return;
        }
        // The path only leads to a node, so the field's type turns that node into the object it
        // wants. Both the null test and accepts() must pass before rebindUnchecked() below.
        Object* target = type.fromNode(node);
        if (!target || !type.accepts(target)) {
            error = "no " + std::string(type.typeName) + " of the right kind at " + std::string(text_);
            return;
        }
        ref.rebindUnchecked(target);
    }
    void visitList(std::string_view n, ListAccess& list) override {
        if (!match(n)) return;
        if (depth_ + 1 < path_.size()) {
            std::size_t index = 0;
            const std::string_view seg = path_[depth_ + 1];
            const auto r = std::from_chars(seg.data(), seg.data() + seg.size(), index);
            if (r.ec != std::errc() || index >= list.size()) {
                error = "no element " + std::string(seg);
                return;
            }
            // Depth now points at the index segment, and inList_ tells match() to accept the
            // unnamed element in its place. For "items.2.pos.x" the element matches at depth 1,
            // its structure moves to depth 2, where "pos" is compared by name, and visitVector
            // takes "x" from depth 3.
            ++depth_;
            inList_ = true;
            list.element(*this, index);
            inList_ = false;
            --depth_;
            return;
        }
        auto j = Json::parse(text_);
        if (!j || !j->isArray()) {
            error = "expected a JSON array: " + std::string(text_);
            return;
        }
        // The list takes the length of the array before any element is written, so that each index
        // exists: "[4, 5]" gives two elements, set from the texts "4" and "5".
        list.resize(j->asArray().size());
        for (std::size_t i = 0; i < j->asArray().size(); ++i) {
            const Json& e = j->asArray()[i];
            // Strings are handed on without their quotes; other values are dumped back to JSON so
            // that a nested array reaches the element's visitor as text it can parse.
            const std::string text = e.isString() ? e.asString() : e.dump();
            // Each element gets its own Setter with a one-segment path, which makes leaf() true
            // and sends vectors and lists down their whole-value branch. A structure as element
            // ends in the "field by field" error, so arrays of structures cannot be written in one
            // go.
            Setter inner({""}, text, resolve_);
            inner.listElement_ = true;
            list.element(inner, i);
            if (!inner.error.empty()) {
                error = inner.error;
                return;
            }
        }
    }
    void visitStruct(std::string_view n, StructAccess& s) override {
        if (!match(n)) return;
        if (depth_ + 1 >= path_.size()) {
            error = "a structure is set field by field";
            return;
        }
        // The structure's fields are compared with the next segment; the depth must be restored
        // afterwards because the visit continues with the structure's siblings.
        ++depth_;
        s.fields(*this);
        --depth_;
    }

private:
    // A list element has no name; any other field must be the next segment of the path. Only
    // the fields of the structure being descended into are compared at that depth.
    bool match(std::string_view name) {
        // Also records that the path led somewhere, which lets writeField tell an unknown field
        // from a value that was refused.
        const bool hit =
            listElement_ || (inList_ ? name.empty() : depth_ < path_.size() && name == path_[depth_]);
        if (hit) {
            found = true;
            // The pass for an unnamed element is used up by the first hit, so fields inside a
            // structure element are matched by name again.
            inList_ = false;
        }
        return hit;
    }
    // True when the path ends at this field. Otherwise it sets the error, so visitors of values
    // without parts simply return.
    bool leaf() {
        if (listElement_ || depth_ + 1 == path_.size()) return true;
        error = "no such part of " + std::string(path_[depth_]) + ": " + std::string(path_[depth_ + 1]);
        return false;
    }
    std::vector<std::string_view> path_;
    std::string_view text_;
    const PathResolver& resolve_;
    // Index in path_ of the segment that the fields now being visited are compared with.
    std::size_t depth_ = 0;
    bool inList_ = false;
    // Set on the inner Setter of a list element: every visit then matches, whatever the name.
    bool listElement_ = false;
};

// Collects the name of every method visited and keeps the first whose name equals the wanted one,
// so one visitor serves both lookup and listing.
class MethodFinder final : public PassingReflector {
public:
    explicit MethodFinder(std::string_view wanted) : wanted_(wanted) {}
    std::optional<MethodInfo> method;
    std::vector<std::string> names;
    bool wantsMethods() const override { return true; }
    void visitMethod(std::string_view name, const MethodInfo& info) override {
        names.emplace_back(name);
        if (!method && name == wanted_) method = info;
    }

private:
    std::string_view wanted_;
};

} // namespace

Json fieldsToJson(Component& c) {
    ToJson j;
    reflectComponent(c, j);
    return j.result();
}

// Walks a copy of value one segment at a time and gives nothing as soon as a segment does not fit.
// An empty path returns the value itself, and empty segments are skipped.
std::optional<Json> navigate(const Json& value, std::string_view rest) {
    Json cur = value;
    for (std::string_view seg : split(rest)) {
        if (seg.empty()) continue;
        if (cur.isObject()) {
            const Json* next = cur.find(seg);
            if (!next) return std::nullopt;
            cur = *next;
        } else if (cur.isArray()) {
            const auto& a = cur.asArray();
            // Two computed names work on arrays: for [3, 4, 0] "magnitude" gives 5 and "length"
            // gives 3, the number of elements. Both yield a number, so a further segment after
            // them fails.
            if (seg == "magnitude") {
                double sum = 0;
                for (const Json& e : a) {
                    if (!e.isNumber()) return std::nullopt;
                    sum += e.asNumber() * e.asNumber();
                }
                cur = Json(std::sqrt(sum));
                continue;
            }
            if (seg == "length") {
                cur = Json(static_cast<double>(a.size()));
                continue;
            }
            // Letters and decimal indices are interchangeable here, so "y" and "1" both pick the
            // second element of any array.
            int i = componentIndex(seg);
            if (i < 0) {
                std::size_t idx = 0;
                const auto r = std::from_chars(seg.data(), seg.data() + seg.size(), idx);
                if (r.ec != std::errc() || r.ptr != seg.data() + seg.size()) return std::nullopt;
                i = static_cast<int>(idx);
            }
            if (i < 0 || static_cast<std::size_t>(i) >= a.size()) return std::nullopt;
            cur = a[static_cast<std::size_t>(i)];
        } else {
            return std::nullopt;
        }
    }
    return cur;
}

std::optional<Json> readField(Component& c, std::string_view fieldPath) {
    // Without this test navigate() would return the whole component for an empty path.
    if (fieldPath.empty()) return std::nullopt;
    // The whole component is converted for each read; to read several fields at once, call
    // fieldsToJson() once and navigate() the result.
    return navigate(fieldsToJson(c), fieldPath);
}

bool writeField(Component& c, std::string_view fieldPath, std::string_view text, const PathResolver& resolve,
                std::string& error) {
    Setter s(split(fieldPath), text, resolve);
    reflectComponent(c, s);
    if (!s.found) {
        error = "no field " + std::string(fieldPath) + " in " + std::string(c.className());
        return false;
    }
    // Overwrites whatever error held before, so it is empty after a successful write.
    error = s.error;
    return error.empty();
}

bool invokeMethod(Component& c, std::string_view method, std::string_view arg, std::string& error) {
    MethodFinder f(method);
    f.self = &c;
    c.reflect(f);
    if (!f.method) {
        error = "no operation " + std::string(method) + " in " + std::string(c.className());
        return false;
    }
    // Only checks that the text is a number; the method receives the original text, not d. An
    // empty argument is let through to invoke() as it is.
    if (f.method->arg == MethodInfo::Arg::Int || f.method->arg == MethodInfo::Arg::Float) {
        double d;
        if (!arg.empty() && !parseNumber(arg, d)) {
            error = "bad number: " + std::string(arg);
            return false;
        }
    }
    f.method->invoke(arg);
    return true;
}

bool invokeMethod(Component& c, std::string_view method, std::string_view arg) {
    std::string error;
    return invokeMethod(c, method, arg, error);
}

std::vector<std::string> methodNames(Component& c) {
    // The wanted name plays no part here, since names are collected whether or not they match.
    MethodFinder f("");
    f.self = &c;
    c.reflect(f);
    return f.names;
}

// Splits at the first dot: for "position.y" the head picks the vector and navigate() takes "y"
// from its JSON array, so [1, 2, 3] gives 2.
std::optional<Json> readNodeField(const Node& n, std::string_view field) {
    const auto dot = field.find('.');
    const std::string_view head = field.substr(0, dot);
    const std::string_view rest = dot == std::string_view::npos ? std::string_view{} : field.substr(dot + 1);
    Json v;
    if (head == "name")
        v = Json(n.name());
    else if (head == "tag")
        v = Json(n.tag());
    else if (head == "layer")
        v = Json(n.layer());
    else if (head == "active")
        v = Json(n.activeInHierarchy());
    else if (head == "activeSelf")
        v = Json(n.activeSelf());
    else if (head == "position") {
        const glm::vec3 p = n.position();
        v = vectorJson(&p.x, 3);
    } else if (head == "localPosition")
        v = vectorJson(&n.localPosition().x, 3);
    else if (head == "eulerAngles") {
        const glm::vec3 e = n.eulerAngles();
        v = vectorJson(&e.x, 3);
    } else if (head == "localEulerAngles") {
        const glm::vec3 e = n.localEulerAngles();
        v = vectorJson(&e.x, 3);
    } else if (head == "localScale")
        v = vectorJson(&n.localScale().x, 3);
    else if (head == "siblingIndex")
        v = Json(n.siblingIndex());
    else if (head == "childCount")
        v = Json(static_cast<int>(n.childCount()));
    else
        return std::nullopt;
    return navigate(v, rest);
}

// Takes whole properties only, so "position.x" can be read but not written; "layer" and
// "childCount" are likewise read-only here. On success error is left as it was, unlike in
// writeField, so go by the return value.
bool writeNodeField(Node& n, std::string_view field, std::string_view text, std::string& error) {
    std::vector<double> nums;
    // Fills out only when exactly three numbers were parsed, and otherwise sets the error, so each
    // caller can return at once without touching the node.
    const auto vec3 = [&](glm::vec3& out) {
        if (!parseNumbers(text, nums) || nums.size() != 3) {
            error = "expected 3 numbers: " + std::string(text);
            return false;
        }
        out = glm::vec3(nums[0], nums[1], nums[2]);
        return true;
    };
    glm::vec3 v;
    if (field == "name")
        n.setName(unquote(text));
    else if (field == "tag")
        n.setTag(unquote(text));
    else if (field == "active" || field == "activeSelf") {
        if (text != "true" && text != "false") {
            error = "not a truth value: " + std::string(text);
            return false;
        }
        n.setActive(text == "true");
    } else if (field == "position") {
        if (!vec3(v)) return false;
        n.setPosition(v);
    } else if (field == "localPosition") {
        if (!vec3(v)) return false;
        n.setLocalPosition(v);
    } else if (field == "eulerAngles") {
        if (!vec3(v)) return false;
        n.setEulerAngles(v);
    } else if (field == "localEulerAngles") {
        if (!vec3(v)) return false;
        n.setLocalEulerAngles(v);
    } else if (field == "localScale") {
        if (!vec3(v)) return false;
        n.setLocalScale(v);
    } else if (field == "siblingIndex") {
        double d;
        if (!parseNumber(text, d)) {
            error = "bad number: " + std::string(text);
            return false;
        }
        n.setSiblingIndex(static_cast<int>(d));
    } else {
        error = "no field " + std::string(field) + " in Node";
        return false;
    }
    return true;
}

} // namespace engine
