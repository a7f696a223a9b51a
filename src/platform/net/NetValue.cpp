/*
 * Implements lenient reading, in-place editing and text output for NetValue. The readers do not
 * throw on a kind mismatch: they give the fallback or a reference to one of the shared empty
 * constants below. That is why lookups can be chained through missing entries, and a path such as
 * v["a"]["b"] ends in nil when "a" is absent.
 */
#include "platform/net/NetValue.h"

#include <cstdio>

namespace engine {

namespace {
const NetValue kNil;
const std::string kEmptyString;
const NetArray kEmptyArray;
const NetMap kEmptyMap;

void appendQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendText(std::string& out, const NetValue& v) {
    const auto& var = v.variant();
    if (v.isNil()) {
        out += "null";
    } else if (v.isBool()) {
        out += v.asBool() ? "true" : "false";
    } else if (v.isInt()) {
        out += std::to_string(v.asInt());
    } else if (std::holds_alternative<double>(var)) {
        char buf[32];
        // Nine significant digits are enough to tell any two floats apart. A whole double prints
        // without a point, so 9.0 and the integer 9 give the same text.
        std::snprintf(buf, sizeof buf, "%.9g", std::get<double>(var));
        out += buf;
    } else if (v.isString()) {
        appendQuoted(out, v.asString());
    } else if (v.isArray()) {
        out += '[';
        bool first = true;
        for (const NetValue& e : v.asArray()) {
            if (!first) out += ',';
            first = false;
            appendText(out, e);
        }
        out += ']';
    } else {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : v.asMap()) {
            if (!first) out += ',';
            first = false;
            appendQuoted(out, k);
            out += ':';
            appendText(out, e);
        }
        out += '}';
    }
}
} // namespace

bool NetValue::asBool(bool fallback) const {
    if (const bool* b = std::get_if<bool>(&v_)) return *b;
    return fallback;
}

std::int64_t NetValue::asInt(std::int64_t fallback) const {
    if (const auto* i = std::get_if<std::int64_t>(&v_)) return *i;
    if (const auto* d = std::get_if<double>(&v_)) {
        // The cast drops the fraction, so 2.9 gives 2 and -2.9 gives -2. The bounds lie just
        // inside the 64-bit range, because casting a double outside it is undefined; NaN fails
        // both comparisons and takes the fallback.
        if (*d >= -9.2e18 && *d <= 9.2e18) return static_cast<std::int64_t>(*d);
    }
    return fallback;
}

double NetValue::asDouble(double fallback) const {
    if (const auto* d = std::get_if<double>(&v_)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
    return fallback;
}

const std::string& NetValue::asString() const {
    if (const auto* s = std::get_if<std::string>(&v_)) return *s;
    return kEmptyString;
}

const NetArray& NetValue::asArray() const {
    if (const auto* a = std::get_if<NetArray>(&v_)) return *a;
    return kEmptyArray;
}

const NetMap& NetValue::asMap() const {
    if (const auto* m = std::get_if<NetMap>(&v_)) return *m;
    return kEmptyMap;
}

// Unlike asArray, this changes the value: any other kind is discarded and replaced by an empty
// list, so the returned reference can be filled at once.
NetArray& NetValue::array() {
    if (!isArray()) v_ = NetArray{};
    return std::get<NetArray>(v_);
}

NetMap& NetValue::map() {
    if (!isMap()) v_ = NetMap{};
    return std::get<NetMap>(v_);
}

const NetValue& NetValue::operator[](std::string_view key) const {
    const NetMap& m = asMap();
    auto it = m.find(key);
    return it == m.end() ? kNil : it->second;
}

const NetValue& NetValue::operator[](std::size_t index) const {
    const NetArray& a = asArray();
    return index < a.size() ? a[index] : kNil;
}

// An entry that holds nil still counts as present here, while operator[] gives nil for both a nil
// entry and an absent one.
bool NetValue::has(std::string_view key) const {
    const NetMap& m = asMap();
    return m.find(key) != m.end();
}

std::string NetValue::toText() const {
    std::string out;
    appendText(out, *this);
    return out;
}

} // namespace engine
