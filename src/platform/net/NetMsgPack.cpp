/*
 * Turns NetValue trees into msgpack bytes and back. Writing walks the tree recursively and appends
 * straight to the caller's string. Reading lets msgpack build its own object tree under size
 * limits, then copies that tree into NetValues that no longer depend on the input bytes. A read
 * succeeds or fails as a whole: one bad element yields nothing and leaves the caller's offset
 * alone, so values packed back to back can be read one after another.
 */
#include "platform/net/NetMsgPack.h"

#include <msgpack.hpp>

namespace engine {

namespace {

struct StringSink {
    std::string& out;
    void write(const char* data, std::size_t size) { out.append(data, size); }
};

void pack(msgpack::packer<StringSink>& pk, const NetValue& v) {
    const auto& var = v.variant();
    if (v.isNil()) {
        pk.pack_nil();
    } else if (v.isBool()) {
        v.asBool() ? pk.pack_true() : pk.pack_false();
    } else if (v.isInt()) {
        pk.pack_int64(v.asInt());
    } else if (std::holds_alternative<double>(var)) {
        pk.pack_double(std::get<double>(var));
    } else if (v.isString()) {
        const std::string& s = v.asString();
        pk.pack_str(static_cast<std::uint32_t>(s.size()));
        pk.pack_str_body(s.data(), static_cast<std::uint32_t>(s.size()));
    } else if (v.isArray()) {
        pk.pack_array(static_cast<std::uint32_t>(v.asArray().size()));
        for (const NetValue& e : v.asArray())
            pack(pk, e);
    } else {
        // Only a table is left here: the variant has seven kinds and the branches above take the
        // other six.
        pk.pack_map(static_cast<std::uint32_t>(v.asMap().size()));
        for (const auto& [k, e] : v.asMap()) {
            pk.pack_str(static_cast<std::uint32_t>(k.size()));
            pk.pack_str_body(k.data(), static_cast<std::uint32_t>(k.size()));
            pack(pk, e);
        }
    }
}

// The outermost value is at depth 0, so 32 nested arrays put the innermost elements at depth 32,
// which passes. One array more puts them at 33 and the read fails.
constexpr int kMaxDepth = 32;

std::optional<NetValue> convert(const msgpack::object& o, int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    switch (o.type) {
    case msgpack::type::NIL: return NetValue{};
    case msgpack::type::BOOLEAN: return NetValue(o.via.boolean);
    case msgpack::type::POSITIVE_INTEGER:
        // NetValue holds signed 64-bit integers, so larger ones become doubles and may lose low
        // digits: 18446744073709551615 reads as about 1.8e19 instead of wrapping to -1.
        if (o.via.u64 > static_cast<std::uint64_t>(INT64_MAX)) return NetValue(static_cast<double>(o.via.u64));
        return NetValue(static_cast<std::int64_t>(o.via.u64));
    case msgpack::type::NEGATIVE_INTEGER: return NetValue(static_cast<std::int64_t>(o.via.i64));
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64: return NetValue(o.via.f64);
    case msgpack::type::STR: return NetValue(std::string(o.via.str.ptr, o.via.str.size));
    case msgpack::type::BIN: return NetValue(std::string(o.via.bin.ptr, o.via.bin.size));
    case msgpack::type::ARRAY: {
        NetArray a;
        a.reserve(o.via.array.size);
        for (std::uint32_t i = 0; i < o.via.array.size; ++i) {
            auto e = convert(o.via.array.ptr[i], depth + 1);
            if (!e) return std::nullopt;
            a.push_back(std::move(*e));
        }
        return NetValue(std::move(a));
    }
    case msgpack::type::MAP: {
        NetMap m;
        for (std::uint32_t i = 0; i < o.via.map.size; ++i) {
            const msgpack::object_kv& kv = o.via.map.ptr[i];
            if (kv.key.type != msgpack::type::STR) return std::nullopt;
            auto e = convert(kv.val, depth + 1);
            if (!e) return std::nullopt;
            // A repeated key overwrites the earlier entry, so the last one in the bytes wins.
            m[std::string(kv.key.via.str.ptr, kv.key.via.str.size)] = std::move(*e);
        }
        return NetValue(std::move(m));
    }
    // Extension values (the server's dates) mean nothing here.
    case msgpack::type::EXT: return NetValue{};
    default: return std::nullopt;
    }
}

// Refuses nesting the converter would refuse anyway before msgpack builds it.
bool limitNesting(msgpack::type::object_type, std::size_t, void*) {
    // True lets msgpack point text and binary objects into the input bytes instead of copying
    // them; convert makes its own string copies while those bytes are still there.
    return true;
}

} // namespace

void appendMsgPack(std::string& out, const NetValue& value) {
    StringSink sink{out};
    msgpack::packer<StringSink> pk(sink);
    pack(pk, value);
}

std::optional<NetValue> readMsgPack(std::string_view bytes, std::size_t& offset) {
    if (offset >= bytes.size()) return std::nullopt;
    try {
        // An array, map, text or binary length over these limits makes msgpack throw, as truncated
        // bytes do, and the catch below turns both into an empty result.
        msgpack::unpack_limit limit(4096, 4096, 64 * 1024, 64 * 1024, 4096, kMaxDepth + 1);
        std::size_t at = offset;
        msgpack::object_handle h = msgpack::unpack(bytes.data(), bytes.size(), at, limitNesting, nullptr, limit);
        auto v = convert(h.get(), 0);
        if (v) offset = at;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace engine
