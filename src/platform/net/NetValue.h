#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class NetValue;
using NetArray = std::vector<NetValue>;
using NetMap = std::map<std::string, NetValue, std::less<>>;

// One value of what travels between players: nothing, a truth value, a whole number, a number,
// a text, a list or a table with text keys. Everything the network hands over (event payloads,
// call arguments, player properties, state streams) is made of these. Readers are lenient about
// numbers (a whole number reads as a float too) because a relay may pack 9.0 as 9.
class NetValue {
public:
    NetValue() = default;
    NetValue(std::nullptr_t) {}
    NetValue(bool b) : v_(b) {}
    NetValue(int i) : v_(static_cast<std::int64_t>(i)) {}
    NetValue(std::int64_t i) : v_(i) {}
    NetValue(float f) : v_(static_cast<double>(f)) {}
    NetValue(double d) : v_(d) {}
    NetValue(const char* s) : v_(std::string(s)) {}
    NetValue(std::string s) : v_(std::move(s)) {}
    NetValue(std::string_view s) : v_(std::string(s)) {}
    NetValue(NetArray a) : v_(std::move(a)) {}
    NetValue(NetMap m) : v_(std::move(m)) {}

    bool isNil() const { return v_.index() == 0; }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isInt() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isNumber() const { return isInt() || std::holds_alternative<double>(v_); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isArray() const { return std::holds_alternative<NetArray>(v_); }
    bool isMap() const { return std::holds_alternative<NetMap>(v_); }

    // The value, or `fallback` when it is of another kind.
    bool asBool(bool fallback = false) const;
    std::int64_t asInt(std::int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    float asFloat(float fallback = 0.0f) const { return static_cast<float>(asDouble(fallback)); }
    const std::string& asString() const;
    const NetArray& asArray() const;
    const NetMap& asMap() const;
    NetArray& array();
    NetMap& map();

    // A table's entry, or nil when absent or this is no table.
    const NetValue& operator[](std::string_view key) const;
    // A list's element, or nil when out of range or this is no list.
    const NetValue& operator[](std::size_t index) const;
    bool has(std::string_view key) const;

    // JSON-like text for logs ({"a":1,"b":[true,"x"]}).
    std::string toText() const;

    friend bool operator==(const NetValue& a, const NetValue& b) { return a.v_ == b.v_; }

    using Variant = std::variant<std::monostate, bool, std::int64_t, double, std::string, NetArray, NetMap>;
    const Variant& variant() const { return v_; }

private:
    Variant v_;
};

// A player's or a room's custom properties.
using NetProperties = NetMap;

} // namespace engine
