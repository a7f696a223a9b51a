#pragma once

#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace nettest {

// A helper process of the tests (the room server, Redis) on a free loopback port: started by the
// test, waited for until its port answers, stopped when this goes.
class ServerProcess {
public:
    // `argv[0]` is looked up on PATH; `port` is where it listens (0: a plain child, not waited for).
    ServerProcess(std::vector<std::string> argv, int port, std::map<std::string, std::string> env = {},
                  std::string workingDir = ".");
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool ready() const { return ready_; }
    int port() const { return port_; }
    bool running() const;
    // Once it has ended: its exit status.
    int exitCode() const { return exitCode_; }
    // What it wrote so far.
    std::string output() const;
    void stop();

private:
    pid_t pid_ = -1;
    int port_;
    bool ready_ = false;
    mutable bool exited_ = false;
    mutable int exitCode_ = -1;
    std::string logFile_;
};

// A loopback port nobody listens on right now.
int freePort();
bool portAnswers(int port);

// The folder of the room server's package in the source tree, wherever the tests run from.
std::string roomServerDir();

// The room server (`serverDir`: the folder of its package) on a free loopback port, with extra
// environment (REDIS_URL ...).
std::unique_ptr<ServerProcess> startRoomServer(std::map<std::string, std::string> env = {},
                                               const std::string& serverDir = roomServerDir());

} // namespace nettest
