/*
 * Runs a helper program as a child process, with its output going to a log file, and waits until
 * its loopback port accepts a connection. The constructor forks, executes and waits; running()
 * polls the child and keeps its exit status, because the system hands that out only once. stop()
 * ends the child, and the destructor calls it before removing the log. startRoomServer() puts
 * these together for the room server, with a port from freePort() passed through the environment.
 */
#include "ServerProcess.h"


#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace nettest {

// Binding to port 0 makes the system choose a free port, which getsockname() then reads back. The
// socket is closed again so that the child can bind the number itself.
int freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

bool portAnswers(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

ServerProcess::ServerProcess(std::vector<std::string> argv, int port, std::map<std::string, std::string> env,
                             std::string workingDir)
    : port_(port) {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, the counter the children of
    // one program: avicle-node-4711-0.log, then avicle-node-4711-1.log.
    logFile_ = (std::filesystem::temp_directory_path() /
                ("avicle-" + std::filesystem::path(argv[0]).filename().string() + "-" +
                 std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".log"))
                   .string();
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setpgid(0, 0);
        int out = ::open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // _Exit ends the forked copy without running the test program's exit handlers or static
        // destructors a second time.
        if (::chdir(workingDir.c_str()) != 0) std::_Exit(126);
        for (const auto& [k, v] : env)
            ::setenv(k.c_str(), v.c_str(), 1);
        // Holds pointers into the strings of argv, which must stay unchanged until execvp; the
        // null pointer ends the list.
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        std::_Exit(127);
    }
    if (port_ <= 0) {
        // With no port to try, ready means only that the fork succeeded, not that the program was
        // found.
        ready_ = pid_ > 0;
        return;
    }
    // A second on an idle machine; far more when every core is busy with other tests.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // A child that dies early, say with 127 because the program is missing, ends the wait at once
    // and leaves ready_ false.
    while (std::chrono::steady_clock::now() < deadline && running()) {
        if (portAnswers(port_)) {
            ready_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

ServerProcess::~ServerProcess() {
    stop();
    std::error_code ec;
    std::filesystem::remove(logFile_, ec);
}

bool ServerProcess::running() const {
    if (pid_ <= 0 || exited_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
    exited_ = true;
    // Death by a signal is told apart as in a shell: SIGTERM, number 15, gives 143.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
}

std::string ServerProcess::output() const {
    std::ifstream in(logFile_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void ServerProcess::stop() {
    if (pid_ <= 0) return;
    // A child already reaped is gone; its number may belong to another process by now.
    if (!running()) {
        pid_ = -1;
        return;
    }
    ::kill(pid_, SIGTERM);
    // Five seconds to shut down in an orderly way, then SIGKILL. The blocking wait after that
    // collects the child so that no zombie is left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Makes a second call harmless, such as the destructor's after a test has called stop()
    // itself.
    pid_ = -1;
}

std::string roomServerDir() {
#ifdef AVICLE_SERVER_DIR
    return AVICLE_SERVER_DIR;
#else
    return "server"; // a program run from the source tree
#endif
}

std::unique_ptr<ServerProcess> startRoomServer(std::map<std::string, std::string> env, const std::string& serverDir) {
    const int port = freePort();
    // PORT is set over any value from the caller, because the wait in the constructor tries this
    // very port. HOST and PUBLIC_ADDRESS are only defaults.
    env["PORT"] = std::to_string(port);
    if (!env.count("HOST")) env["HOST"] = "127.0.0.1";
    if (!env.count("PUBLIC_ADDRESS")) env["PUBLIC_ADDRESS"] = "127.0.0.1:" + std::to_string(port);
    return std::make_unique<ServerProcess>(std::vector<std::string>{"node", "src/index.js"}, port, env, serverDir);
}

} // namespace nettest
