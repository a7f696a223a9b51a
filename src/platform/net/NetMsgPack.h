#pragma once

#include "platform/net/NetValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// NetValues in msgpack, the encoding of the room server's messages.
void appendMsgPack(std::string& out, const NetValue& value);
// One value starting at `offset`, which moves past it; nothing when the bytes are not a whole,
// sensible value (truncated, nested deeper than 32, a table with keys other than text).
std::optional<NetValue> readMsgPack(std::string_view bytes, std::size_t& offset);

} // namespace engine
