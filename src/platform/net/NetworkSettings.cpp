/*
 * Picks the room server's address and checks the network interfaces for a usable link, reading
 * both afresh on each call.
 */
#include "platform/net/NetworkSettings.h"

#include "platform/core/SettingsStore.h"

#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>

namespace engine {

std::string serverAddress(const SettingsStore& settings) {
    // A variable that is set but empty counts as unset, so the stored setting applies.
    if (const char* env = std::getenv("AVICLE_SERVER_ADDRESS"); env && *env) return env;
    return settings.getString(kServerAddressKey, kDefaultServerAddress);
}

NetworkReachability deviceReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    // Stops at the first interface that is up, running and not loopback; entries without an
    // address are skipped, as ifa_addr may be null.
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

} // namespace engine
