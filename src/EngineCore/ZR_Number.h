#pragma once

#include <string>
#include <string_view>

namespace avicle {

// Numbers in the block engine are read and written with the invariant culture, whatever the
// device's language: a point as the decimal separator, no digit grouping.
namespace ZR_Number {

// True and the number when `text` is a decimal number (surrounding blanks allowed); false and 0
// otherwise ("3,5", "", "abc").
bool TryParse(std::string_view text, float& value);
// The general format: 2.5 is "2.5", 3 is "3", -2.5 is "-2.5".
std::string Format(double value);
// True for exactly "1" or exactly "true".
bool IsTrue(std::string_view text);

} // namespace ZR_Number

} // namespace avicle
