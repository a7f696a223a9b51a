#pragma once

#include "platform/net/NetValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Why the connection ended.
enum class DisconnectCause {
    None,
    // The server could not be reached.
    ExceptionOnConnect,
    // The connection broke while in use.
    Exception,
    ServerTimeout,
    // This client asked to disconnect.
    DisconnectByClientLogic,
    // The server closed the connection.
    DisconnectByServerLogic,
};
std::string_view toString(DisconnectCause cause);

// Whether the device has a network at all.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

enum class ClientState { Disconnected, Connecting, ConnectedToMaster, JoinedLobby, Joining, Joined, Leaving };
std::string_view toString(ClientState state);

// How a room is created.
struct RoomOptions {
    // At most 4 players in any room; 0 means 4.
    int maxPlayers = 4;
    bool isOpen = true;
    bool isVisible = true;
    // Property changes come back to the sender too, so every member sees them in the same order.
    bool broadcastPropsChangeToAll = true;
};

inline constexpr int kMaxPlayersPerRoom = 4;

// A room as the lobby lists it.
struct RoomInfo {
    std::string name;
    int playerCount = 0;
    int maxPlayers = kMaxPlayersPerRoom;
    bool isOpen = true;
    bool isVisible = true;
    // The room left the list (gone, closed, hidden or full): rows showing it go away.
    bool removedFromList = false;
};

// Who receives a remote call.
enum class RpcTarget { All, Others, MasterClient };
// Who receives a raised event.
enum class ReceiverGroup { Others, All, MasterClient };

struct RaiseEventOptions {
    ReceiverGroup receivers = ReceiverGroup::Others;
};

struct SendOptions {
    bool reliability = true;
    static SendOptions reliable() { return {true}; }
    static SendOptions unreliable() { return {false}; }
};

// Well-known failure codes of room operations.
namespace ErrorCode {
inline constexpr int GameIdAlreadyExists = 32766;
inline constexpr int GameFull = 32765;
inline constexpr int GameClosed = 32764;
inline constexpr int GameDoesNotExist = 32758;
inline constexpr int OperationNotAllowedInCurrentState = -3;
inline constexpr int ServerError = 32762;
} // namespace ErrorCode

} // namespace engine
