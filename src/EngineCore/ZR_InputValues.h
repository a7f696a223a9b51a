#pragma once

#include <string>

namespace avicle {

// The value of one block input at one moment: its text, and its number (0 when the text is not
// a number, which `isText` then says).
class ZR_InputValues {
public:
    ZR_InputValues(std::string stringValue, float floatValue, bool isText)
        : isText(isText), stringValue(std::move(stringValue)), floatValue(floatValue) {}

    bool isText;
    std::string stringValue;
    float floatValue;
};

} // namespace avicle
