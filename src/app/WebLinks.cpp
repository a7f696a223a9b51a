/*
 * Reads each address from the settings store at every call, with the header's default as fallback.
 */
#include "app/WebLinks.h"

#include "platform/core/Engine.h"

namespace avicle {

using namespace engine;

std::string webSiteAddress() {
    return Settings::getString(kWebSiteKey, kDefaultWebSite);
}

std::string privacyPolicyAddress() {
    return Settings::getString(kPrivacyPolicyKey, kDefaultPrivacyPolicy);
}

} // namespace avicle
