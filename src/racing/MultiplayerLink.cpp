#include "racing/MultiplayerLink.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldAccess.h"
#include "platform/net/NetworkService.h"
#include "racing/TimeText.h"

namespace avicle {

using namespace engine;

namespace {
std::function<bool()>& probe() {
    static std::function<bool()> p;
    return p;
}
} // namespace

bool MultiplayerLink::connected() {
    if (probe()) return probe()();
    // The networking service is made when the game first goes online; until then there is no
    // connection to ask about.
    Engine* e = Engine::current();
    const NetworkService* net = e ? e->findModule<NetworkService>() : nullptr;
    return net && net->isConnected();
}

void MultiplayerLink::setConnectionProbe(std::function<bool()> p) {
    probe() = std::move(p);
}

bool MultiplayerLink::reportLapTime(float lapTime) {
    Engine* e = Engine::current();
    if (!e) return false;
    // The results board belongs to the networked race; it is found by its class name.
    Component* board = nullptr;
    e->forEachNode(
        [&](Node& n) {
            board = n.getComponentByName("FinalScoreUpdate");
            return board == nullptr;
        },
        false);
    std::string error;
    if (!board || !invokeMethod(*board, "LastScoreUpdate", plainNumber(lapTime), error)) {
        e->log().write(LogLevel::Error, "The race has no results board to take the lap time" +
                                            (error.empty() ? std::string() : ": " + error));
        return false;
    }
    return true;
}

} // namespace avicle
