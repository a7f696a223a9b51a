// Round trip of a raised event through the room server while 50 rooms of 4 clients stream their
// state at 10 Hz, set against the same load on a bare WebSocket echo server.
//
//   build/release/bench/bench_net [--rooms 50] [--per-room 4] [--seconds 10]
//
// Run from the source folder (it starts `node server/src/index.js` and the echo server itself).
// One thread drives every client on one network context; a probe client per room raises an
// event to the whole room five times a second and times it coming back.
#include "platform/net/NetMsgPack.h"
#include "platform/net/RoomServerClient.h"

#include "../tests/platform/net/ServerProcess.h"

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace engine;

namespace {

// The load that both runs share, so that their figures compare. The rates are turned into periods
// by division and member indices are divided by perRoom, so none of these may be zero.
struct Options {
    int rooms = 50;
    int perRoom = 4;
    double seconds = 10.0;
    // Seconds of full load before anything is counted; they come on top of `seconds`.
    double warmup = 2.0;
    double streamHz = 10.0;
    double probeHz = 5.0;
};

// What one run measured. Both fields leave the warm-up out: rtt takes only probes sent after it,
// messages only what is read after it.
struct Figures {
    std::vector<double> rtt; // milliseconds
    long messages = 0;
};

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

// The first number tells the actors apart: actor 3 sends 3001. The rest is the same for everyone.
NetValue streamBody(int actor) {
    return NetMap{{"views", NetArray{NetArray{actor * 1000 + 1, NetArray{1.5, 2.5, 3.5, 0.0, 0.0, 0.0, 1.0}}}}};
}

// --- the room server ------------------------------------------------------------------------

Figures roomServer(const Options& o, const std::string& address) {
    // Every client gets this one context, and its handlers run only while this thread runs it, so
    // the state below needs no locks.
    auto ioc = std::make_shared<asio::io_context>();
    struct Member {
        std::unique_ptr<RoomServerClient> client;
        int room = 0;
        int actor = 0;
        bool connected = false;
        bool joined = false;
        bool asked = false;
        Clock::time_point nextStream;
    };
    // Members lie room by room: index / perRoom is the room and a remainder of 0 marks its first
    // member. With 4 a room, member 9 is the second one of room 2.
    std::vector<Member> members(o.rooms * o.perRoom);
    for (std::size_t i = 0; i < members.size(); ++i) {
        members[i].client = std::make_unique<RoomServerClient>(address, ioc);
        members[i].room = static_cast<int>(i) / o.perRoom;
        members[i].client->connect({"Bench" + std::to_string(i), "bench"});
    }
    // One buffer reused by every drain call, so a callback must not call drain itself: that would
    // clear the list being walked.
    std::vector<NetIncoming> in;
    // Takes what a client has received, keeps the member's flags up to date and hands each room
    // message on, the "room" message included.
    auto drain = [&](Member& m, auto&& onRoomMessage) {
        in.clear();
        m.client->poll(0, in);
        for (NetIncoming& x : in) {
            if (x.kind == NetIncoming::Kind::Connected) m.connected = true;
            if (x.kind == NetIncoming::Kind::RoomMessage) {
                if (x.type == "room") {
                    m.joined = true;
                    m.actor = static_cast<int>(x.body["actor"].asInt());
                }
                onRoomMessage(x);
            }
            // Clearing `asked` makes the setup loop ask again on its next pass. The comma keeps
            // both actions under the unbraced if.
            if (x.kind == NetIncoming::Kind::JoinFailed || x.kind == NetIncoming::Kind::CreateFailed)
                std::fprintf(stderr, "bench: room %d: %s\n", m.room, x.text.c_str()), m.asked = false;
        }
    };

    // Everyone in: each room's first member creates it, the others join once it is there.
    const auto setupDeadline = Clock::now() + std::chrono::seconds(60);
    // Each pass lets the network move, then looks at every member; `asked` keeps a request from
    // being repeated while its answer is outstanding.
    for (;;) {
        ioc->run_one_for(std::chrono::milliseconds(2));
        bool all = true;
        for (std::size_t i = 0; i < members.size(); ++i) {
            Member& m = members[i];
            drain(m, [](NetIncoming&) {});
            const bool first = i % o.perRoom == 0;
            // i - i % perRoom is the index of the room's first member, for example 8 for member 9.
            // Joining waits until that one is in, as the room does not exist before.
            if (m.connected && !m.asked && (first || members[i - i % o.perRoom].joined)) {
                m.asked = true;
                const std::string name = "Bench " + std::to_string(m.room);
                if (first)
                    m.client->createRoom(name, {});
                else
                    m.client->joinRoom(name);
            }
            all = all && m.joined;
        }
        if (all) break;
        if (Clock::now() > setupDeadline) {
            std::fprintf(stderr, "bench: not every client got into its room\n");
            std::exit(1);
        }
    }

    Figures f;
    // When each probe still under way was sent, by its number. An entry goes when its event is
    // back, so a probe is timed once.
    std::map<std::int64_t, Clock::time_point> sent;
    std::int64_t seq = 0;
    const auto start = Clock::now();
    const auto measureFrom = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.warmup));
    const auto end = measureFrom + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    // Rates become periods: 10 Hz is a send every 100 ms, 5 Hz a probe every 200 ms.
    const auto streamEvery = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.streamHz));
    const auto probeEvery = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.probeHz));
    // First sends are spread over one period, so that the clients do not all send in one burst:
    // 200 clients at 100 ms start 0.5 ms apart. The probes below are spread likewise, 50 rooms 4
    // ms apart.
    for (std::size_t i = 0; i < members.size(); ++i)
        members[i].nextStream = start + streamEvery * static_cast<long>(i) / static_cast<long>(members.size());
    std::vector<Clock::time_point> nextProbe(o.rooms);
    for (int r = 0; r < o.rooms; ++r)
        nextProbe[r] = start + probeEvery * r / o.rooms;

    while (Clock::now() < end) {
        // Waits at most half a millisecond for one handler, then runs whatever else is ready
        // without waiting, so that due sends are not held up for long.
        ioc->run_one_for(std::chrono::microseconds(500));
        ioc->poll();
        const auto now = Clock::now();
        for (std::size_t i = 0; i < members.size(); ++i) {
            Member& m = members[i];
            drain(m, [&](NetIncoming& x) {
                if (now >= measureFrom) ++f.messages;
                // Only the first member of a room sends probes, so only its copy of the event is
                // timed.
                if (x.type != "ev" || i % o.perRoom != 0) return;
                // Probe numbers start at 0, so -1 matches none.
                const std::int64_t id = x.body["data"].asInt(-1);
                auto it = sent.find(id);
                if (it == sent.end()) return;
                // The clock is read again because `now` dates from the start of the pass and would
                // leave out the time spent on the members before this one.
                if (it->second >= measureFrom) f.rtt.push_back(ms(Clock::now() - it->second));
                sent.erase(it);
            });
            if (now >= m.nextStream) {
                m.client->send("s", streamBody(m.actor), false);
                // The schedule moves on by a period instead of restarting from now, so a late
                // client catches up, one send a pass, and the average rate holds.
                m.nextStream += streamEvery;
            }
            if (i % o.perRoom == 0 && now >= nextProbe[m.room]) {
                // Stamped before the send, so that encoding the message counts as part of the
                // round trip.
                sent[seq] = Clock::now();
                m.client->send("ev", NetMap{{"code", 200}, {"data", seq}, {"to", 1}}, true);
                ++seq;
                nextProbe[m.room] += probeEvery;
            }
        }
    }
    for (Member& m : members)
        m.client->disconnect();
    // Up to 50 turns of at most 2 ms each give the disconnects about 100 ms to go through before
    // the clients are destroyed.
    for (int i = 0; i < 50; ++i)
        ioc->run_one_for(std::chrono::milliseconds(2));
    members.clear();
    return f;
}

// --- the bare echo --------------------------------------------------------------------------

struct EchoClient : std::enable_shared_from_this<EchoClient> {
    explicit EchoClient(asio::io_context& ioc) : ws(ioc), resolver(ioc) {}
    websocket::stream<beast::tcp_stream> ws;
    tcp::resolver resolver;
    beast::flat_buffer buffer;
    // The front string is the buffer of the write in progress and must stay put until that write
    // completes. Adding at the back of a deque does not move it.
    std::deque<std::string> writes;
    bool writing = false, open = false;
    std::vector<std::string> received;

    // Resolve, connect and handshake follow one another. A step that fails ends the chain with
    // `open` still false, which the setup deadline in echo then reports.
    void start(const std::string& port) {
        auto self = shared_from_this();
        resolver.async_resolve("127.0.0.1", port, [self, port](beast::error_code ec, tcp::resolver::results_type r) {
            if (ec) return;
            beast::get_lowest_layer(self->ws).async_connect(r, [self, port](beast::error_code ec, const tcp::endpoint&) {
                if (ec) return;
                beast::error_code ignored;
                // Without this, Nagle's algorithm may hold small frames back and the wait would
                // show up in the round trips.
                beast::get_lowest_layer(self->ws).socket().set_option(tcp::no_delay(true), ignored);
                self->ws.async_handshake("127.0.0.1:" + port, "/", [self](beast::error_code ec) {
                    if (ec) return;
                    // The frames are MessagePack bytes, which need not be valid UTF-8 as text
                    // messages must be.
                    self->ws.binary(true);
                    self->open = true;
                    self->read();
                    self->flush();
                });
            });
        });
    }
    // Keeps one read pending: each message is copied out, the buffer emptied and the next read
    // started. An error ends the reading.
    void read() {
        auto self = shared_from_this();
        ws.async_read(buffer, [self](beast::error_code ec, std::size_t) {
            if (ec) return;
            self->received.push_back(beast::buffers_to_string(self->buffer.data()));
            self->buffer.consume(self->buffer.size());
            self->read();
        });
    }
    void send(std::string frame) {
        writes.push_back(std::move(frame));
        flush();
    }
    // A WebSocket stream allows one write at a time, so this starts one only when none is running;
    // its completion calls flush again until the queue is empty.
    void flush() {
        if (!open || writing || writes.empty()) return;
        writing = true;
        auto self = shared_from_this();
        ws.async_write(asio::buffer(writes.front()), [self](beast::error_code ec, std::size_t) {
            self->writing = false;
            self->writes.pop_front();
            if (!ec) self->flush();
        });
    }
};

// The same frames the room clients send, so that the bytes on the wire compare.
std::string roomFrame(const std::string& type, const NetValue& body) {
    // One leading byte, then type and body as two MessagePack values back to back. echo relies on
    // this layout when it reads the frames.
    std::string frame(1, '\x0d');
    appendMsgPack(frame, NetValue(type));
    appendMsgPack(frame, body);
    return frame;
}

// The same schedule and probes as roomServer, without rooms: a client gets back only its own
// frames, so fewer messages come in for the same number sent.
Figures echo(const Options& o, int port) {
    asio::io_context ioc;
    const int n = o.rooms * o.perRoom;
    std::vector<std::shared_ptr<EchoClient>> clients;
    for (int i = 0; i < n; ++i) {
        clients.push_back(std::make_shared<EchoClient>(ioc));
        clients.back()->start(std::to_string(port));
    }
    const auto setupDeadline = Clock::now() + std::chrono::seconds(30);
    while (!std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->open; })) {
        ioc.run_one_for(std::chrono::milliseconds(2));
        if (Clock::now() > setupDeadline) {
            std::fprintf(stderr, "bench: echo clients did not connect\n");
            std::exit(1);
        }
    }
    Figures f;
    std::map<std::int64_t, Clock::time_point> sent;
    std::int64_t seq = 0;
    const auto start = Clock::now();
    const auto measureFrom = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.warmup));
    const auto end = measureFrom + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    const auto streamEvery = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.streamHz));
    const auto probeEvery = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.probeHz));
    std::vector<Clock::time_point> nextStream(n), nextProbe(o.rooms);
    for (int i = 0; i < n; ++i)
        nextStream[i] = start + streamEvery * i / n;
    for (int r = 0; r < o.rooms; ++r)
        nextProbe[r] = start + probeEvery * r / o.rooms;
    while (Clock::now() < end) {
        ioc.run_one_for(std::chrono::microseconds(500));
        ioc.poll();
        const auto now = Clock::now();
        for (int i = 0; i < n; ++i) {
            EchoClient& c = *clients[i];
            for (const std::string& frame : c.received) {
                if (now >= measureFrom) ++f.messages;
                // Skips the leading byte. The first read moves `at` past the type, so the second
                // one finds the body.
                std::size_t at = 1;
                auto type = readMsgPack(frame, at);
                // Streamed frames stop here, counted but with their bodies not decoded.
                if (!type || type->asString() != "ev") continue;
                auto body = readMsgPack(frame, at);
                auto it = body ? sent.find((*body)["data"].asInt(-1)) : sent.end();
                if (it == sent.end()) continue;
                if (it->second >= measureFrom) f.rtt.push_back(ms(Clock::now() - it->second));
                sent.erase(it);
            }
            c.received.clear();
            if (now >= nextStream[i]) {
                // No server hands out actor numbers here, so the client's index plus one stands
                // in.
                c.send(roomFrame("s", streamBody(i + 1)));
                nextStream[i] += streamEvery;
            }
            if (i % o.perRoom == 0 && now >= nextProbe[i / o.perRoom]) {
                sent[seq] = Clock::now();
                c.send(roomFrame("ev", NetMap{{"code", 200}, {"data", seq}, {"to", 1}}));
                ++seq;
                nextProbe[i / o.perRoom] += probeEvery;
            }
        }
    }
    return f;
}

// `seconds` has to be the measured time without the warm-up, because the message count covers only
// that.
void report(const char* what, const Figures& f, double seconds) {
    std::printf("%-34s p50 %7.3f ms   p99 %7.3f ms   max %7.3f ms   (%zu round trips, %.0f messages/s in)\n", what,
                percentile(f.rtt, 0.50), percentile(f.rtt, 0.99), percentile(f.rtt, 1.0), f.rtt.size(),
                f.messages / seconds);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    // Arguments are read in pairs; an unknown name is skipped with its value, and a last name
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rooms")) o.rooms = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--per-room")) o.perRoom = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--seconds")) o.seconds = std::atof(argv[i + 1]);
    }
    auto server = nettest::startRoomServer();
    if (!server->ready()) {
        std::fprintf(stderr, "bench: the room server did not start (run from the source folder):\n%s\n",
                     server->output().c_str());
        return 1;
    }
    const int echoPort = nettest::freePort();
    nettest::ServerProcess echoServer({"node", "bench/net_echo_server.js", std::to_string(echoPort)}, echoPort,
                                      {{"NODE_PATH", "server/node_modules"}});
    if (!echoServer.ready()) {
        std::fprintf(stderr, "bench: the echo server did not start:\n%s\n", echoServer.output().c_str());
        return 1;
    }
    std::printf("%d rooms of %d clients streaming at %.0f Hz, a probe event per room at %.0f Hz, %.0f s measured\n",
                o.rooms, o.perRoom, o.streamHz, o.probeHz, o.seconds);
    // The runs follow one another, so that the two loads do not compete for the machine.
    const Figures rooms = roomServer(o, "ws://127.0.0.1:" + std::to_string(server->port()));
    report("room server, raised event", rooms, o.seconds);
    const Figures bare = echo(o, echoPort);
    report("bare WebSocket echo, same frames", bare, o.seconds);
    // percentile gives 0 when there are no round trips, so the ratios need figures from both runs.
    if (!bare.rtt.empty() && !rooms.rtt.empty())
        std::printf("room server over echo: p50 x%.2f, p99 x%.2f\n",
                    percentile(rooms.rtt, 0.5) / percentile(bare.rtt, 0.5),
                    percentile(rooms.rtt, 0.99) / percentile(bare.rtt, 0.99));
    return 0;
}
