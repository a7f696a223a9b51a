/*
 * Turns HTTP and WebSocket callbacks into a queue of events that the caller collects with `poll`.
 * The lobby and the race connection take the same path: `matchmake` posts a request, `takeSeat`
 * opens the socket named in the answer, `read` hands frames to `received`, and that sorts them by
 * connection kind. A connection that fails before its socket is open ends in `refused`, a later
 * end of the socket in `closed`, and the `finished` flag keeps the two from both reporting.
 * Handlers keep their `Connection` alive through a shared pointer but hold `Impl` by plain
 * pointer. The lobby has to be joined before a room can be entered.
 */
#include "platform/net/RoomServerClient.h"

#include "platform/core/Json.h"
#include "platform/net/NetMsgPack.h"
#include "platform/net/NetworkSettings.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <map>

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// The framework's frame kinds.
constexpr std::uint8_t kJoinRoom = 10;
constexpr std::uint8_t kError = 11;
constexpr std::uint8_t kLeaveRoom = 12;
constexpr std::uint8_t kRoomData = 13;
// These two are WebSocket close codes, not frame kinds. On a lobby that was connected, `closed`
// reports either as a disconnect by the server, unless this client asked to leave.
constexpr std::uint16_t kCloseConsented = 4000;
constexpr std::uint16_t kServerShutdown = 4201;
// A matchmaking error code from the JSON answer; `refused` turns it into `GameDoesNotExist`.
constexpr int kNoRoomsFound = 4211;
// Unreliable messages are dropped rather than queued behind this many unsent frames.
constexpr std::size_t kUnreliableBacklog = 8;

// Monotonic, so a change of the system clock can't disturb round-trip times. Its zero point is
// arbitrary: a reading means something only against another one or together with `clockOffset`.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Matchmaking bodies are JSON, while room frames are msgpack. Numbers go through double, so
// integers beyond 2^53 would lose digits; a value of none of the tested types becomes a default
// `Json`.
Json toJson(const NetValue& v) {
    if (v.isBool()) return Json(v.asBool());
    if (v.isNumber()) return Json(v.asDouble());
    if (v.isString()) return Json(v.asString());
    if (v.isArray()) {
        Json::Array a;
        for (const NetValue& e : v.asArray())
            a.push_back(toJson(e));
        return Json(std::move(a));
    }
    if (v.isMap()) {
        Json::Object o;
        for (const auto& [k, e] : v.asMap())
            o.emplace_back(k, toJson(e));
        return Json(std::move(o));
    }
    return Json();
}

// One kind byte, then the type and the body as two msgpack values back to back, with no length
// between them. `received` reads the same layout from offset 1.
std::string roomDataFrame(const std::string& type, const NetValue& body) {
    std::string frame(1, static_cast<char>(kRoomData));
    appendMsgPack(frame, NetValue(type));
    appendMsgPack(frame, body);
    return frame;
}

} // namespace

struct RoomServerClient::Impl {
    // One WebSocket to a room of the server (the lobby or a race room).
    struct Connection : std::enable_shared_from_this<Connection> {
        enum class Kind { Lobby, Race };
        Connection(Impl& owner, Kind kind) : owner(owner), kind(kind), ws(owner.ioc) {}
        Impl& owner;
        Kind kind;
        websocket::stream<beast::tcp_stream> ws;
        tcp::resolver resolver{owner.ioc};
        // Flat, so that a whole message lies in one contiguous block and `read` can view it as a
        // single string.
        beast::flat_buffer buffer;
        // The front frame is the one being sent and must stay in place until its handler runs;
        // appending to a deque doesn't move the elements already there.
        std::deque<std::string> writes;
        // A WebSocket stream allows one outstanding write at a time; this flag holds the others
        // back.
        bool writing = false;
        // The handshake is done. Frames written earlier wait in `writes`.
        bool open = false;
        // The server's join frame has arrived, which comes later than `open`. It decides whether
        // an ending counts as a failed join or as leaving.
        bool joined = false;
        // This client asked for the end, so `closed` doesn't warn about it.
        bool closing = false;
        // The end has been dealt with; `refused` and `closed` return at once when it is set.
        bool finished = false;
        bool created = false;
        NetIncoming::Kind failKind = NetIncoming::Kind::JoinFailed;
    };

    // The initialisers read the `context` parameter, not the member: `ownsContext` must be set
    // before the pointer is moved from, and `ioc` needs `this->context` because the parameter is
    // empty by then. This relies on the members being declared in the order `ownsContext`,
    // `context`, `ioc`.
    Impl(RoomServerClient& self, std::string address, std::shared_ptr<asio::io_context> context)
        : self(self), ownsContext(!context), context(context ? std::move(context) : std::make_shared<asio::io_context>()),
          ioc(*this->context) {
        // Splits the address by hand: after the scheme, "host:9000/play/" gives host "host", port
        // "9000" and base path "/play". Trailing slashes go because `matchmake` adds its own
        // leading one. Without a port, 2567 is used.
        std::string rest = address;
        if (auto p = rest.find("://"); p != std::string::npos) rest = rest.substr(p + 3);
        if (auto slash = rest.find('/'); slash != std::string::npos) {
            basePath = rest.substr(slash);
            while (!basePath.empty() && basePath.back() == '/')
                basePath.pop_back();
            rest = rest.substr(0, slash);
        }
        const auto colon = rest.rfind(':');
        host = colon == std::string::npos ? rest : rest.substr(0, colon);
        port = colon == std::string::npos ? "2567" : rest.substr(colon + 1);
    }

    RoomServerClient& self;
    bool ownsContext;
    std::shared_ptr<asio::io_context> context;
    asio::io_context& ioc;
    std::string host, port, basePath;
    NetConnectRequest request;
    // Set as soon as an attempt starts, not once it succeeds. Handlers clear a slot only if it
    // still holds their own connection, so a late ending can't drop a newer one.
    std::shared_ptr<Connection> lobby, race;
    // Events wait here until the next `poll` moves them out.
    std::vector<NetIncoming> arrived;
    std::map<std::string, std::string> roomNames; // room id -> room name, for "-" updates
    // A local filter on lobby messages; the lobby socket stays open whatever its value.
    bool inLobby = false;
    bool disconnecting = false;
    // True from the lobby's join frame until the lobby ends; an open socket alone isn't enough.
    bool connected = false;
    // Server time minus `steadySeconds()`.
    double clockOffset = 0.0;
    // In seconds; 1e9 stands for "nothing measured yet".
    double bestRoundTrip = 1e9;
    double nextTimeSync = 0.0;

    void warn(const std::string& line) {
        if (self.log) self.log(line);
    }

    void push(NetIncoming in) { arrived.push_back(std::move(in)); }
    void push(NetIncoming::Kind kind) {
        NetIncoming in;
        in.kind = kind;
        push(std::move(in));
    }
    void fail(NetIncoming::Kind kind, int code, std::string text) {
        NetIncoming in;
        in.kind = kind;
        in.code = code;
        in.text = std::move(text);
        push(std::move(in));
    }

    // --- matchmaking ------------------------------------------------------------------------

    using Reservation = std::function<void(const Json& response)>;
    using Failure = std::function<void(int code, const std::string& message)>;

    // Posts `options` to a path such as "/matchmake/create/race". `done` receives any JSON object,
    // even one describing an error, which `takeSeat` then sorts out; the HTTP status isn't looked
    // at. `failed` gets code -1 for network errors and for answers that aren't a JSON object.
    void matchmake(const std::string& method, const std::string& roomType, const NetValue& options,
                   Reservation done, Failure failed) {
        // Asio needs the request, response and buffer to outlive each step, so every handler
        // captures the shared pointer, and the last one to go frees the call.
        struct Call {
            tcp::resolver resolver;
            beast::tcp_stream stream;
            http::request<http::string_body> req;
            http::response<http::string_body> res;
            beast::flat_buffer buffer;
            explicit Call(asio::io_context& ioc) : resolver(ioc), stream(ioc) {}
        };
        auto call = std::make_shared<Call>(ioc);
        call->req = {http::verb::post, basePath + "/matchmake/" + method + "/" + roomType, 11};
        call->req.set(http::field::host, host + ":" + port);
        call->req.set(http::field::content_type, "application/json");
        call->req.set(http::field::accept, "application/json");
        call->req.body() = toJson(options).dump();
        // Sets the Content-Length from the body, so it has to come after the body is filled.
        call->req.prepare_payload();
        // `onError` is copied into each nested handler; sharing the callback lets the copies refer
        // to one `Failure`.
        auto failedOnce = std::make_shared<Failure>(std::move(failed));
        auto onError = [failedOnce](const std::string& what) {
            if (*failedOnce) (*failedOnce)(-1, what);
        };
        call->resolver.async_resolve(host, port, [call, done, onError](beast::error_code ec, tcp::resolver::results_type r) {
            if (ec) return onError("cannot resolve the server: " + ec.message());
            // One deadline for connecting, writing and reading together, since it isn't renewed
            // between them. Resolving the name comes before it and isn't covered.
            call->stream.expires_after(std::chrono::seconds(10));
            call->stream.async_connect(r, [call, done, onError](beast::error_code ec, const tcp::endpoint&) {
                if (ec) return onError("cannot reach the server: " + ec.message());
                http::async_write(call->stream, call->req, [call, done, onError](beast::error_code ec, std::size_t) {
                    if (ec) return onError("matchmaking request failed: " + ec.message());
                    http::async_read(call->stream, call->buffer, call->res,
                                     [call, done, onError](beast::error_code ec, std::size_t) {
                                         if (ec) return onError("matchmaking answer failed: " + ec.message());
                                         // The answer is already complete, so an error while
                                         // shutting down changes nothing.
                                         beast::error_code ignored;
                                         call->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                                         auto json = Json::parse(call->res.body());
                                         if (!json || !json->isObject())
                                             return onError("matchmaking answer is no JSON object");
                                         done(*json);
                                     });
                });
            });
        });
    }

    // The seat the server reserved, taken over a WebSocket to the process holding the room.
    void takeSeat(const std::shared_ptr<Connection>& c, const Json& response) {
        // A refusal by the server is a normal JSON object and so arrives here, not through the
        // failure callback. Its numeric code is passed on; -1 replaces a missing one.
        const Json* error = response.find("error");
        if (error) {
            const Json* code = response.find("code");
            const int n = code && code->isNumber() ? static_cast<int>(code->asNumber()) : -1;
            return refused(c, n, error->isString() ? error->asString() : "refused");
        }
        const Json* room = response.find("room");
        const Json* session = response.find("sessionId");
        if (!room || !session || !session->isString()) return refused(c, -1, "the reservation is incomplete");
        auto text = [&](const char* key) {
            const Json* v = room->find(key);
            return v && v->isString() ? v->asString() : std::string();
        };
        // A process of several names itself: "host:port", maybe with a path its proxy routes by.
        std::string wsHost = host, wsPort = port, prefix;
        // Without a public address the room is reached at the host and port used for matchmaking.
        // With one, "edge/p1/" gives host "edge", port 80 and prefix "/p1"; the default here is
        // 80, not 2567.
        if (std::string pub = text("publicAddress"); !pub.empty()) {
            if (auto slash = pub.find('/'); slash != std::string::npos) {
                prefix = pub.substr(slash);
                pub = pub.substr(0, slash);
                while (!prefix.empty() && prefix.back() == '/')
                    prefix.pop_back();
            }
            const auto colon = pub.rfind(':');
            wsHost = colon == std::string::npos ? pub : pub.substr(0, colon);
            wsPort = colon == std::string::npos ? "80" : pub.substr(colon + 1);
        }
        // With prefix "/p1", process "A", room "B" and session "S" this gives
        // "/p1/A/B?sessionId=S". The session id is what ties the socket to the reserved seat.
        const std::string target =
            prefix + "/" + text("processId") + "/" + text("roomId") + "?sessionId=" + session->asString();
        c->resolver.async_resolve(wsHost, wsPort, [this, c, wsHost, wsPort, target](beast::error_code ec,
                                                                                    tcp::resolver::results_type r) {
            if (ec) return refused(c, -1, "cannot resolve the room's server");
            beast::get_lowest_layer(c->ws).expires_after(std::chrono::seconds(10));
            beast::get_lowest_layer(c->ws).async_connect(r, [this, c, wsHost, wsPort, target](beast::error_code ec,
                                                                                              const tcp::endpoint&) {
                if (ec) return refused(c, -1, "cannot reach the room's server");
                // The TCP stream's own deadline must be off before the WebSocket's timeouts take
                // over; left on, it would cut the connection ten seconds after it was set.
                beast::get_lowest_layer(c->ws).expires_never();
                // Small messages go out at once rather than waiting to be batched by TCP.
                beast::error_code ignored;
                beast::get_lowest_layer(c->ws).socket().set_option(tcp::no_delay(true), ignored);
                // A server that goes quiet is noticed: it pings every few seconds, and so does this.
                websocket::stream_base::timeout timeouts{};
                timeouts.handshake_timeout = std::chrono::seconds(10);
                // Beast pings when half of this time passes in silence, so a live but quiet peer
                // keeps the connection. A dead one ends the read with a timeout error, which
                // `closed` reports as `ServerTimeout` for a connected lobby.
                timeouts.idle_timeout = std::chrono::seconds(10);
                timeouts.keep_alive_pings = true;
                c->ws.set_option(timeouts);
                // One MiB; a larger message fails the read and thereby ends the connection.
                c->ws.read_message_max(1 << 20);
                c->ws.async_handshake(wsHost + ":" + wsPort, target, [this, c](beast::error_code ec) {
                    if (ec) return refused(c, -1, "the room's server refused the connection");
                    // Frames carry raw bytes, which a text message, being UTF-8, could not.
                    c->ws.binary(true);
                    // Must precede `flush`, which does nothing while the connection isn't open.
                    // The flush sends what was queued during the handshake.
                    c->open = true;
                    read(c);
                    flush(c);
                });
            });
        });
    }

    // Ends an attempt whose socket never opened. For the lobby that means going offline; for a
    // race it is reported as the failure kind chosen in `enterRace`, and the lobby stays
    // connected. `leaveRoom` uses it too, to give up an attempt.
    void refused(const std::shared_ptr<Connection>& c, int code, const std::string& message) {
        if (c->finished) return;
        c->finished = true;
        if (c->kind == Connection::Kind::Lobby) {
            if (lobby == c) lobby.reset();
            connected = false;
            warn("Network: " + message);
            NetIncoming in;
            in.kind = NetIncoming::Kind::Disconnected;
            in.cause = DisconnectCause::ExceptionOnConnect;
            push(std::move(in));
        } else {
            if (race == c) race.reset();
            // Full and closed rooms are simply not found by name.
            const int shown = code == kNoRoomsFound ? ErrorCode::GameDoesNotExist : code;
            fail(c->failKind, shown, message);
        }
    }

    // --- the WebSockets -----------------------------------------------------------------------

    void read(const std::shared_ptr<Connection>& c) {
        // Each handler starts the next read, so one read is pending at a time and frames are
        // handled in order of arrival.
        c->ws.async_read(c->buffer, [this, c](beast::error_code ec, std::size_t) {
            if (ec) return closed(c, ec);
            const auto data = c->buffer.data();
            // A view into the buffer, valid only until `consume` below; `received` must copy
            // whatever it keeps.
            std::string_view frame(static_cast<const char*>(data.data()), data.size());
            received(c, frame);
            c->buffer.consume(c->buffer.size());
            // `received` can finish the connection, as it does on an error before a race is
            // joined. Stopping here lets go of this handler's hold on it.
            if (!c->finished) read(c);
        });
    }

    void write(const std::shared_ptr<Connection>& c, std::string frame) {
        c->writes.push_back(std::move(frame));
        flush(c);
    }

    void flush(const std::shared_ptr<Connection>& c) {
        // Called after each append and each completed write, so it must be harmless when there is
        // nothing to do.
        if (!c->open || c->writing || c->writes.empty() || c->finished) return;
        c->writing = true;
        // The buffer only points at the front string, so the frame is removed in the handler and
        // not before. A failed write merely stops the queue; reporting the end is left to the read
        // handler.
        c->ws.async_write(asio::buffer(c->writes.front()), [this, c](beast::error_code ec, std::size_t) {
            c->writing = false;
            if (!c->writes.empty()) c->writes.pop_front();
            if (ec) return;
            flush(c);
        });
    }

    // Reached when a read fails, whichever side caused it. A lobby's end takes the race connection
    // down with it; a race's end leaves the lobby alone.
    void closed(const std::shared_ptr<Connection>& c, beast::error_code ec) {
        if (c->finished) return;
        c->finished = true;
        c->open = false;
        const auto code = c->ws.reason().code;
        if (c->kind == Connection::Kind::Lobby) {
            if (lobby == c) lobby.reset();
            if (!c->joined) {
                warn("Network: the lobby closed before it was joined (" + ec.message() + ")");
            }
            // Saved before the reset because the cause below depends on it.
            const bool wasConnected = connected;
            connected = false;
            inLobby = false;
            // Leaving the race room too: without the lobby this client is offline.
            if (race) {
                auto r = race;
                race.reset();
                // Marked first, so that the read aborted by closing the socket returns early from
                // `closed`. The caller then gets one `Disconnected` and no extra `LeftRoom`.
                r->finished = true;
                beast::error_code ignored;
                beast::get_lowest_layer(r->ws).socket().close(ignored);
            }
            NetIncoming in;
            in.kind = NetIncoming::Kind::Disconnected;
            // The order matters: this client's own request outranks everything, and a lobby never
            // joined counts as a failed connect even if the server sent a close code. Code 4201
            // thus means `DisconnectByServerLogic` after joining but `ExceptionOnConnect` before.
            in.cause = disconnecting                ? DisconnectCause::DisconnectByClientLogic
                       : !wasConnected              ? DisconnectCause::ExceptionOnConnect
                       : code == kServerShutdown || code == kCloseConsented ? DisconnectCause::DisconnectByServerLogic
                       : ec == beast::error::timeout ? DisconnectCause::ServerTimeout
                                                     : DisconnectCause::Exception;
            disconnecting = false;
            push(std::move(in));
        } else {
            if (race == c) race.reset();
            // Before joining, the caller is still waiting for the result of its create or join, so
            // it gets that failure. Afterwards any ending, wanted or not, is a `LeftRoom`.
            if (!c->joined) {
                fail(c->failKind, -1, "the room closed before it was joined");
            } else {
                if (!c->closing) warn("Network: the room connection ended (" + ec.message() + ")");
                push(NetIncoming::Kind::LeftRoom);
            }
        }
    }

    void received(const std::shared_ptr<Connection>& c, std::string_view frame) {
        if (frame.empty()) return;
        const auto kind = static_cast<std::uint8_t>(frame[0]);
        // The join is confirmed by sending the same kind byte back; a repeated join frame is
        // ignored. A race pushes no event here: its caller hears of the room through the messages
        // that follow.
        if (kind == kJoinRoom) {
            if (c->joined) return;
            c->joined = true;
            write(c, std::string(1, static_cast<char>(kJoinRoom)));
            if (c->kind == Connection::Kind::Lobby) {
                connected = true;
                // Makes the next `poll` ask for the server's time at once.
                nextTimeSync = 0.0;
                push(NetIncoming::Kind::Connected);
            }
            return;
        }
        if (kind == kError) {
            // Skips the kind byte; each `readMsgPack` moves `at` past the value it read, so the
            // code must be read before the message.
            std::size_t at = 1;
            auto code = readMsgPack(frame, at);
            auto message = code ? readMsgPack(frame, at) : std::nullopt;
            const int n = code ? static_cast<int>(code->asInt(-1)) : -1;
            const std::string text = message ? message->asString() : "error";
            // An error is fatal only to a race not yet joined. In the other cases it is logged and
            // the connection goes on.
            if (!c->joined && c->kind == Connection::Kind::Race) {
                c->finished = true;
                if (race == c) race.reset();
                fail(c->failKind, n, text);
            } else {
                warn("Network: the server reports " + std::to_string(n) + ": " + text);
            }
            return;
        }
        // Only answers the frame. The `LeftRoom` event comes later from `closed`, when the socket
        // ends.
        if (kind == kLeaveRoom) {
            write(c, std::string(1, static_cast<char>(kLeaveRoom)));
            return;
        }
        if (kind != kRoomData) return;
        std::size_t at = 1;
        auto type = readMsgPack(frame, at);
        // Starts as a nil value rather than as empty: a frame with a type and no body is valid,
        // while an empty optional after reading marks a malformed body.
        std::optional<NetValue> body = NetValue{};
        if (type && at < frame.size()) body = readMsgPack(frame, at);
        if (!type || !type->isString() || !body) {
            warn("Network: dropped a malformed message from the server");
            return;
        }
        if (c->kind == Connection::Kind::Lobby)
            lobbyMessage(type->asString(), *body);
        else
            raceMessage(type->asString(), std::move(*body));
    }

    // Also records the room's name under its id, which a later "-" message needs. Without metadata
    // saying otherwise, a room is listed as open; `visible` is the reverse of the server's
    // `private`.
    NetValue listingOf(const NetValue& l) {
        const NetValue& meta = l["metadata"];
        const std::string name = meta["roomName"].isString() ? meta["roomName"].asString() : l["roomName"].asString();
        roomNames[l["roomId"].asString()] = name;
        return NetMap{{"name", name},
                      {"players", l["clients"].asInt()},
                      {"max", l["maxClients"].asInt(kMaxPlayersPerRoom)},
                      {"open", meta["open"].asBool(true)},
                      {"visible", !l["private"].asBool(false)}};
    }

    void lobbyMessage(const std::string& type, const NetValue& body) {
        // Handled before the `inLobby` check, because the clock must be kept in step during a race
        // as well.
        if (type == "time") {
            const double sent = body["t"].asDouble();
            const double roundTrip = steadySeconds() - sent;
            // The quickest answer tells the clock best.
            if (roundTrip >= 0 && roundTrip <= bestRoundTrip * 2) {
                // Answers slower than twice the best are ignored: with a best of 0.04 s, one of
                // 0.07 s still updates the offset and one of 0.09 s doesn't. The first always
                // passes, as the best starts at 1e9.
                bestRoundTrip = std::min(bestRoundTrip, roundTrip);
                // Assumes both directions took equally long. Sent at 100.0 with a round trip of
                // 0.08 s and a server time of 500.0, the offset is 500.0 - 100.04 = 399.96.
                clockOffset = body["server"].asDouble() - (sent + roundTrip / 2);
            }
            return;
        }
        if (!inLobby) return;
        if (type == "rooms") {
            NetArray list;
            for (const NetValue& l : body.asArray())
                list.push_back(listingOf(l));
            NetIncoming in;
            in.kind = NetIncoming::Kind::LobbyRooms;
            in.body = std::move(list);
            push(std::move(in));
        } else if (type == "+") {
            NetIncoming in;
            in.kind = NetIncoming::Kind::LobbyUpdate;
            // The listing is the second element of the body. New and changed rooms look alike to
            // the caller, both being a `LobbyUpdate`.
            in.body = listingOf(body[1]);
            push(std::move(in));
        } else if (type == "-") {
            // A removal carries just the room's id, while the caller knows rooms by name. An id
            // never listed is ignored. The name has to be copied into the event before the entry
            // is erased.
            auto it = roomNames.find(body.asString());
            if (it == roomNames.end()) return;
            NetIncoming in;
            in.kind = NetIncoming::Kind::LobbyUpdate;
            in.body = NetMap{{"name", it->second}, {"removed", true}};
            roomNames.erase(it);
            push(std::move(in));
        }
    }

    void raceMessage(const std::string& type, NetValue body) {
        if (type == "room") {
            // In a room, out of the lobby; a failed join stays in it.
            inLobby = false;
            // Queued ahead of the "room" message itself, which is passed on below, so the caller
            // learns first that it created the room.
            if (body["created"].asBool(false)) push(NetIncoming::Kind::RoomCreated);
        }
        NetIncoming in;
        in.kind = NetIncoming::Kind::RoomMessage;
        in.type = type;
        in.body = std::move(body);
        push(std::move(in));
    }

    // Shared by create, join and join-or-create; `options` is null for a plain join. Calls made
    // offline or during another attempt are answered with a queued failure event, like failures
    // from the network.
    void enterRace(const std::string& method, const std::string& name, const RoomOptions* options) {
        if (!connected) {
            fail(method == "join" ? NetIncoming::Kind::JoinFailed : NetIncoming::Kind::CreateFailed,
                 ErrorCode::OperationNotAllowedInCurrentState, "not connected");
            return;
        }
        if (race) {
            fail(method == "join" ? NetIncoming::Kind::JoinFailed : NetIncoming::Kind::CreateFailed,
                 ErrorCode::OperationNotAllowedInCurrentState, "already in a room");
            return;
        }
        auto c = std::make_shared<Connection>(*this, Connection::Kind::Race);
        c->failKind = method == "create" ? NetIncoming::Kind::CreateFailed : NetIncoming::Kind::JoinFailed;
        // Taken before the request goes out, so a second call is turned away while this one is
        // still under way.
        race = c;
        NetMap opts{{"roomName", name}, {"nickName", request.nickName}, {"gameVersion", request.gameVersion}};
        if (options) {
            opts["maxPlayers"] = options->maxPlayers;
            opts["isOpen"] = options->isOpen;
            opts["isVisible"] = options->isVisible;
            opts["broadcastProps"] = options->broadcastPropsChangeToAll;
        }
        matchmake(method, "race", opts, [this, c](const Json& r) { takeSeat(c, r); },
                  [this, c](int code, const std::string& m) { refused(c, code, m); });
    }

    // Sends this client's own time, which the answer returns as "t", so no list of pending
    // requests is needed. It asks every 0.2 s until a first answer is accepted and every 3 s after
    // that.
    void syncClock() {
        if (!lobby || !lobby->joined || !connected) return;
        const double now = steadySeconds();
        if (now < nextTimeSync) return;
        // Often at first, then every few seconds.
        nextTimeSync = now + (bestRoundTrip > 1e8 ? 0.2 : 3.0);
        write(lobby, roomDataFrame("time", NetMap{{"t", now}}));
    }
};

// The null context makes `Impl` create its own, which `poll` then drives.
RoomServerClient::RoomServerClient(std::string address)
    : impl_(std::make_unique<Impl>(*this, std::move(address), nullptr)) {}

RoomServerClient::RoomServerClient(std::string address, std::shared_ptr<boost::asio::io_context> context)
    : impl_(std::make_unique<Impl>(*this, std::move(address), std::move(context))) {}

// Defined here because destroying the `unique_ptr` needs the complete `Impl`, which the header
// only declares.
RoomServerClient::~RoomServerClient() = default;

void RoomServerClient::connect(const NetConnectRequest& request) {
    Impl& s = *impl_;
    // A lobby that is connected or still connecting makes this call do nothing.
    if (s.lobby) return;
    // Kept because `enterRace` sends the same nickname and game version again.
    s.request = request;
    s.disconnecting = false;
    auto c = std::make_shared<Impl::Connection>(s, Impl::Connection::Kind::Lobby);
    s.lobby = c;
    // Forgets the old connection's timing, so the first answer is accepted and sampling is fast
    // again.
    s.bestRoundTrip = 1e9;
    NetMap opts{{"nickName", request.nickName}, {"gameVersion", request.gameVersion}};
    s.matchmake("joinOrCreate", "lobby", opts, [&s, c](const Json& r) { s.takeSeat(c, r); },
                [&s, c](int code, const std::string& m) { s.refused(c, code, m); });
}

void RoomServerClient::disconnect() {
    Impl& s = *impl_;
    if (!s.lobby) return;
    // Read by `closed` to name the cause as the client's own wish.
    s.disconnecting = true;
    // Iterates over copies of the pointers. If the race socket ends first, the caller sees
    // `LeftRoom` before `Disconnected`; if the lobby does, just `Disconnected`.
    for (auto c : {s.race, s.lobby}) {
        if (!c) continue;
        if (c->open) {
            c->closing = true;
            // Only starts the closing handshake; the events follow once the pending read ends. A
            // socket without a finished handshake can't do this and is closed directly.
            c->ws.async_close(websocket::close_code::normal, [](beast::error_code) {});
        } else {
            beast::error_code ignored;
            beast::get_lowest_layer(c->ws).socket().close(ignored);
        }
    }
}

void RoomServerClient::joinLobby() {
    Impl& s = *impl_;
    // Set even when the lobby isn't joined yet, so that its messages are let through later; the
    // frame itself is sent only on a joined lobby.
    s.inLobby = true;
    if (s.lobby && s.lobby->joined) s.write(s.lobby, roomDataFrame("filter", NetMap{}));
}

void RoomServerClient::leaveLobby() {
    // Tells the server nothing: updates may still arrive, and `lobbyMessage` drops them.
    impl_->inLobby = false;
}

void RoomServerClient::createRoom(const std::string& name, const RoomOptions& options) {
    impl_->enterRace("create", name, &options);
}

void RoomServerClient::joinRoom(const std::string& name) {
    impl_->enterRace("join", name, nullptr);
}

void RoomServerClient::joinOrCreateRoom(const std::string& name, const RoomOptions& options) {
    impl_->enterRace("joinOrCreate", name, &options);
}

void RoomServerClient::leaveRoom() {
    Impl& s = *impl_;
    if (!s.race) {
        // Leaving without a room is still answered, so a caller waiting for `LeftRoom` isn't
        // stuck.
        s.push(NetIncoming::Kind::LeftRoom);
        return;
    }
    s.race->closing = true;
    // An open socket is left by asking the server, and the event comes when it closes. An attempt
    // not that far is given up through `refused`, so the caller gets a failed create or join
    // instead of `LeftRoom`.
    if (s.race->open)
        s.write(s.race, std::string(1, static_cast<char>(kLeaveRoom)));
    else
        s.refused(s.race, -1, "left before joining");
}

void RoomServerClient::send(const std::string& type, const NetValue& body, bool reliable) {
    Impl& s = *impl_;
    // Messages outside a joined room are dropped without an event.
    if (!s.race || !s.race->joined) return;
    // The count includes the frame being sent: with eight in the queue, an unreliable message is
    // dropped and a reliable one still queued.
    if (!reliable && s.race->writes.size() >= kUnreliableBacklog) return;
    s.write(s.race, roomDataFrame(type, body));
}

void RoomServerClient::sendRawFrame(std::string bytes) {
    Impl& s = *impl_;
    // Needs no joined room, unlike `send`; before the handshake the frame waits in the queue.
    if (s.race) s.write(s.race, std::move(bytes));
}

void RoomServerClient::poll(double, std::vector<NetIncoming>& out) {
    Impl& s = *impl_;
    // Comes first, so that the time request can go out in this same call.
    s.syncClock();
    if (s.ownsContext) {
        s.ioc.poll();
        // A context that runs out of work stops, and later polls would return at once without
        // this.
        s.ioc.restart();
    }
    // Appends to `out` without clearing what the caller already has there.
    for (NetIncoming& in : s.arrived)
        out.push_back(std::move(in));
    s.arrived.clear();
}

void RoomServerClient::runFor(std::chrono::microseconds timeout) {
    // Waits for one handler at most, then runs whatever else is ready. The resulting events stay
    // queued until `poll`.
    impl_->ioc.run_one_for(timeout);
    impl_->ioc.poll();
    impl_->ioc.restart();
}

double RoomServerClient::serverTime() const {
    // Until a first time answer is accepted the offset is 0 and this is merely the local steady
    // clock.
    return steadySeconds() + impl_->clockOffset;
}

NetworkReachability RoomServerClient::reachability() const {
    return deviceReachability();
}

std::unique_ptr<NetworkBackend> makeRoomServerBackend(std::string address) {
    return std::make_unique<RoomServerClient>(std::move(address));
}

} // namespace engine
