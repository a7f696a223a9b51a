#pragma once

#include "platform/net/NetworkBackend.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace engine {

// A client of the room server: matchmaking over HTTP, then one WebSocket to the lobby while
// online and one to the race room while in a room, messages in msgpack. Everything runs on the
// engine's main thread: `poll` does the waiting network work and hands over what arrived.
class RoomServerClient : public NetworkBackend {
public:
    // `address`: "ws://host:port".
    explicit RoomServerClient(std::string address);
    // On a context the caller runs (many clients on one thread, as the bench does); `poll` then
    // only hands over what arrived. The context must not run after the client is gone.
    RoomServerClient(std::string address, std::shared_ptr<boost::asio::io_context> context);
    ~RoomServerClient() override;

    void connect(const NetConnectRequest& request) override;
    void disconnect() override;
    void joinLobby() override;
    void leaveLobby() override;
    void createRoom(const std::string& name, const RoomOptions& options) override;
    void joinRoom(const std::string& name) override;
    void joinOrCreateRoom(const std::string& name, const RoomOptions& options) override;
    void leaveRoom() override;
    void send(const std::string& type, const NetValue& body, bool reliable) override;
    void poll(double unscaledDeltaTime, std::vector<NetIncoming>& out) override;
    double serverTime() const override;
    NetworkReachability reachability() const override;

    // Lines worth a log (dropped messages, connection trouble).
    std::function<void(const std::string&)> log;
    // Hands a frame to the room connection as it is: for tests of what a client not of ours sends.
    void sendRawFrame(std::string bytes);
    // Waits for network work at most this long and runs it (for tools without a frame loop).
    void runFor(std::chrono::microseconds timeout);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
