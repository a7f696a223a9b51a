/*
 * Turns JSON values into text and text back into JSON values. Writing recurses through write,
 * which appends to one shared string and passes the nesting depth down for indentation. Reading is
 * a recursive descent over a single cursor: value picks a reader by the first character, and array
 * and object call value again for what they hold. A failure at any level comes back as an empty
 * optional and ends the whole parse, so no partial value reaches the caller. Objects keep their
 * members in text order, which lookup, output and comparison all depend on.
 */
#include "platform/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

// Non-finite numbers have no JSON form, so they are written as quoted strings and parse back as
// strings, not numbers. Negative zero compares equal to 0.0 and so loses its sign.
std::string formatNumber(double d) {
    if (!std::isfinite(d)) return d != d ? "\"NaN\"" : (d > 0 ? "\"Infinity\"" : "\"-Infinity\"");
    if (d == 0.0) return "0";
    char buf[64];
    const float f = static_cast<float>(d);
    std::to_chars_result r;
    // A double that is exactly a float is printed with the float's shortest digits: 0.1f widened
    // to double gives 0.1 rather than 0.10000000149011612. Read back, that text narrows to the
    // same float, though the double itself may differ.
    if (static_cast<double>(f) == d)
        r = std::to_chars(buf, buf + sizeof buf, f);
    else
        r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

// A linear scan in which the first of several equal keys wins; the parser keeps duplicates, so
// this order decides which one is seen.
const Json* Json::find(std::string_view key) const {
    if (!isObject()) return nullptr;
    for (const auto& [k, v] : asObject())
        if (k == key) return &v;
    return nullptr;
}

namespace {
void writeString(std::string& out, const std::string& s) {
    out += '"';
    // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up pass through unchanged; as
    // negative chars they would fall under the 0x20 test below and be escaped.
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}
} // namespace

void Json::write(std::string& out, int indent, int depth) const {
    const auto newline = [&](int d) {
        // A negative indent gives compact output with no line breaks, while 0 still breaks lines
        // but adds no spaces. With indent 2, depth 3 starts a line with 6 spaces.
        if (indent < 0) return;
        out += '\n';
        out.append(static_cast<std::size_t>(indent * d), ' ');
    };
    if (isNull()) {
        out += "null";
    } else if (isBool()) {
        out += asBool() ? "true" : "false";
    } else if (isNumber()) {
        out += formatNumber(asNumber());
    } else if (isString()) {
        writeString(out, asString());
    } else if (isArray()) {
        const Array& a = asArray();
        // Short arrays of numbers (vectors) stay on one line.
        bool flat = a.size() <= 4;
        for (const Json& e : a)
            flat = flat && (e.isNumber() || e.isBool() || e.isNull());
        out += '[';
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (i) out += indent >= 0 && flat ? ", " : ",";
            if (!flat) newline(depth + 1);
            a[i].write(out, indent, depth + 1);
        }
        // An empty array counts as flat and comes out as [], and a flat array has no line break to
        // close.
        if (!flat && !a.empty()) newline(depth);
        out += ']';
    } else {
        const Object& o = asObject();
        out += '{';
        for (std::size_t i = 0; i < o.size(); ++i) {
            if (i) out += ',';
            newline(depth + 1);
            writeString(out, o[i].first);
            out += indent >= 0 ? ": " : ":";
            o[i].second.write(out, indent, depth + 1);
        }
        if (!o.empty()) newline(depth);
        out += '}';
    }
}

std::string Json::dump(int indent) const {
    std::string out;
    write(out, indent, 0);
    return out;
}

// Members are compared in sequence, so two objects with the same keys and values in a different
// order are unequal.
bool operator==(const Json& a, const Json& b) {
    if (a.v_.index() != b.v_.index()) return false;
    if (a.isArray()) return a.asArray() == b.asArray();
    if (a.isObject()) return a.asObject() == b.asObject();
    return a.v_ == b.v_;
}

namespace {
class Parser {
public:
    explicit Parser(std::string_view t) : t_(t) {}
    std::optional<Json> document() {
        auto v = value();
        skip();
        // The value must use up the whole text apart from trailing whitespace: "1 2" fails here
        // although its first number was read.
        if (!v || i_ != t_.size()) return std::nullopt;
        return v;
    }

private:
    void skip() {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r'))
            ++i_;
    }
    bool literal(std::string_view word) {
        if (t_.substr(i_, word.size()) != word) return false;
        i_ += word.size();
        return true;
    }
    std::optional<Json> value() {
        // Bounds the recursion so that deeply nested text fails instead of exhausting the stack.
        // The early returns leave the count raised, which does no harm because a failure ends the
        // parse.
        if (++depth_ > 200) return std::nullopt;
        skip();
        std::optional<Json> out;
        if (i_ >= t_.size()) return std::nullopt;
        const char c = t_[i_];
        if (c == '{')
            out = object();
        else if (c == '[')
            out = array();
        else if (c == '"') {
            auto s = string();
            if (s) out = Json(*s);
        } else if (literal("true"))
            out = Json(true);
        else if (literal("false"))
            out = Json(false);
        else if (literal("null"))
            out = Json(nullptr);
        else
            out = number();
        // Siblings do not add up: the count is lowered after each value, so a long flat array
        // stays at one depth.
        --depth_;
        return out;
    }
    std::optional<Json> number() {
        double d = 0;
        const char* begin = t_.data() + i_;
        const char* end = t_.data() + t_.size();
        // from_chars takes a leading minus but no plus, so a plus is stepped over first.
        if (begin < end && *begin == '+') ++begin;
        const auto r = std::from_chars(begin, end, d);
        // from_chars also reads words such as "inf" and "nan", hence the finite test. Any
        // character that starts no other kind of value ends up here and fails too.
        if (r.ec != std::errc() || !std::isfinite(d)) return std::nullopt;
        i_ = static_cast<std::size_t>(r.ptr - t_.data());
        return Json(d);
    }
    // Expects the cursor on the opening quote, which both callers have checked, and leaves it just
    // past the closing one.
    std::optional<std::string> string() {
        std::string s;
        ++i_;
        while (i_ < t_.size() && t_[i_] != '"') {
            char c = t_[i_++];
            if (c == '\\') {
                if (i_ >= t_.size()) return std::nullopt;
                const char e = t_[i_++];
                switch (e) {
                case 'n':
                    s += '\n';
                    break;
                case 't':
                    s += '\t';
                    break;
                case 'r':
                    s += '\r';
                    break;
                case 'u': {
                    if (i_ + 4 > t_.size()) return std::nullopt;
                    unsigned code = 0;
                    std::from_chars(t_.data() + i_, t_.data() + i_ + 4, code, 16);
                    i_ += 4;
                    // The code is stored as UTF-8 in one, two or three bytes: 00e9 becomes C3 A9,
                    // and 20ac becomes E2 82 AC.
                    if (code < 0x80)
                        s += static_cast<char>(code);
                    else if (code < 0x800) {
                        s += static_cast<char>(0xC0 | (code >> 6));
                        s += static_cast<char>(0x80 | (code & 0x3F));
                    } else {
                        s += static_cast<char>(0xE0 | (code >> 12));
                        s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                        s += static_cast<char>(0x80 | (code & 0x3F));
                    }
                    break;
                }
                default:
                    s += e;
                }
            } else {
                s += c;
            }
        }
        // The loop also stops at the end of the text, which means the closing quote never came.
        if (i_ >= t_.size()) return std::nullopt;
        ++i_;
        return s;
    }
    std::optional<Json> array() {
        ++i_;
        Json::Array a;
        skip();
        // The empty array is settled before the loop, because inside it a value must follow. That
        // is also why a trailing comma, as in [1,], is refused.
        if (i_ < t_.size() && t_[i_] == ']') {
            ++i_;
            return Json(std::move(a));
        }
        while (true) {
            auto v = value();
            if (!v) return std::nullopt;
            a.push_back(std::move(*v));
            skip();
            if (i_ < t_.size() && t_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < t_.size() && t_[i_] == ']') {
                ++i_;
                return Json(std::move(a));
            }
            return std::nullopt;
        }
    }
    std::optional<Json> object() {
        ++i_;
        Json::Object o;
        skip();
        if (i_ < t_.size() && t_[i_] == '}') {
            ++i_;
            return Json(std::move(o));
        }
        while (true) {
            skip();
            // A key must be a quoted string, so a closing brace straight after a comma fails here.
            if (i_ >= t_.size() || t_[i_] != '"') return std::nullopt;
            auto k = string();
            if (!k) return std::nullopt;
            skip();
            if (i_ >= t_.size() || t_[i_] != ':') return std::nullopt;
            ++i_;
            auto v = value();
            if (!v) return std::nullopt;
            o.emplace_back(std::move(*k), std::move(*v));
            skip();
            if (i_ < t_.size() && t_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < t_.size() && t_[i_] == '}') {
                ++i_;
                return Json(std::move(o));
            }
            return std::nullopt;
        }
    }
    std::string_view t_;
    std::size_t i_ = 0;
    int depth_ = 0;
};
} // namespace

std::optional<Json> Json::parse(std::string_view text) {
    return Parser(text).document();
}

} // namespace engine
