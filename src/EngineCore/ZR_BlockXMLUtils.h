#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace avicle {

// The texts of a program file's numbers, read and written the same on every device language.
class ZR_BlockXMLUtils {
public:
    // "(120.50, -36.00, 0.00)": brackets around, parts split at commas; a missing part or one that
    // is not a number reads as 0.
    static glm::vec3 StringToVector3(std::string_view text);
    // A decimal number with a point, blanks around allowed; 0 when it is not a number.
    static float StringToFloat(std::string_view text);
    // Each coordinate with exactly two decimals: "(120.50, -36.00, 0.00)".
    static std::string Vector3ToString(const glm::vec3& v);
};

} // namespace avicle
