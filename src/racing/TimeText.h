#pragma once

#include <string>

namespace avicle {

// A duration as the race shows it: two decimals and " sec" ("42.13 sec").
std::string secondsText(double seconds);
// A number with a fixed count of decimals, point as the separator ("f2", "f0").
std::string fixedText(double value, int decimals);
// A float as plain number formatting writes it: the shortest text that reads back as the same
// float ("42.127", "999", "0.5").
std::string plainNumber(float value);

} // namespace avicle
