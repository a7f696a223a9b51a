#pragma once

#include "platform/net/NetValue.h"

#include <memory>
#include <string>

namespace engine {

class NetworkService;

// One member of the current room. The same object stands for the same member as long as the
// room lasts, so lists can match rows by player.
class Player {
public:
    Player(NetworkService* service, int actorNumber, std::string nickName, bool isLocal)
        : service_(service), actorNumber_(actorNumber), nickName_(std::move(nickName)), isLocal_(isLocal) {}

    int actorNumber() const { return actorNumber_; }
    const std::string& nickName() const { return nickName_; }
    bool isLocal() const { return isLocal_; }
    bool isMasterClient() const;
    const NetProperties& customProperties() const { return properties_; }

    // Publishes the changed entries (a nil value removes its key). Only the local player's own
    // properties can change; the room refuses the rest. False when not in a room.
    bool setCustomProperties(const NetProperties& changes);

    // "#02 'Name'".
    std::string toString() const;

private:
    friend class NetworkService;
    NetworkService* service_;
    int actorNumber_;
    std::string nickName_;
    bool isLocal_;
    NetProperties properties_;
};

using PlayerRef = std::shared_ptr<Player>;

} // namespace engine
