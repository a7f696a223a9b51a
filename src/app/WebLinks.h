#pragma once

#include <string>

namespace avicle {

// The maker's web site and privacy-policy page. Both addresses are settings: a build for another
// publisher stores its own under these keys; without them the defaults below are opened.
inline constexpr const char* kWebSiteKey = "webSiteUrl";
inline constexpr const char* kPrivacyPolicyKey = "privacyPolicyUrl";
inline constexpr const char* kDefaultWebSite = "https://www.avicle.com/";
inline constexpr const char* kDefaultPrivacyPolicy = "https://www.avicle.com/privacy-policy/";

std::string webSiteAddress();
std::string privacyPolicyAddress();

} // namespace avicle
