#pragma once

#include "platform/net/NetworkBackend.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

// Where the room server is: the settings key and its default. The environment variable
// AVICLE_SERVER_ADDRESS, when set, wins over both (for running against another machine).
inline constexpr std::string_view kServerAddressKey = "Network.ServerAddress";
inline constexpr std::string_view kDefaultServerAddress = "ws://127.0.0.1:2567";
std::string serverAddress(const SettingsStore& settings);

// A client of the room server at `address` ("ws://host:port").
std::unique_ptr<NetworkBackend> makeRoomServerBackend(std::string address);

// Whether this device has any network besides its own loopback.
NetworkReachability deviceReachability();

} // namespace engine
