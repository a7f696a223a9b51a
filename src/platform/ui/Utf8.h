#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 text as the interface edits it: positions are byte offsets that always sit on the
// boundary of a character, so no edit ever splits one.
namespace engine::utf8 {

// Characters in `s` (bytes that start a sequence).
std::size_t length(std::string_view s);
// The boundary after / before the character at `i` (0 and s.size() stay where they are).
std::size_t next(std::string_view s, std::size_t i);
std::size_t previous(std::string_view s, std::size_t i);
// The boundary at or before `i`, never past the end.
std::size_t floor(std::string_view s, std::size_t i);
// The byte offset of character number `n` (the end when there are fewer).
std::size_t offsetOf(std::string_view s, std::size_t n);
// Only the well-formed sequences of `s`: stray, truncated, overlong and surrogate bytes go.
std::string valid(std::string_view s);

} // namespace engine::utf8
