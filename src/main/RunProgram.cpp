#include "EngineCore/I_ZR_BlocksStack.h"
#include "EngineCore/I_ZR_TargetObject.h"
#include "EngineCore/ZR_BlocksSerializer.h"
#include "EngineCore/ZR_ExecutionManager.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "editor/ZR_LastProgramKeeper.h"
#include "main/Commands.h"
#include "platform/core/Engine.h"
#include "scenes/Scenes.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace avicle {

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::string threeDecimals(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    std::string s(buf, r.ptr);
    return s == "-0.000" ? "0.000" : s;
}

// A stack has ended when it is idle again, or halted past its end by "stop this program".
bool running(ZR_ExecutionManager& manager) {
    for (const auto& s : manager.blocksStacksArray)
        if (s && s->IsActive() && s->Pointer() < static_cast<int>(s->InstructionsArray().size())) return true;
    return false;
}

} // namespace

int runProgram(const std::string& file, const RunProgramOptions& options, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || !std::ifstream(file, std::ios::binary)) {
        err << "cannot read the program file '" << file << "'\n";
        return 2;
    }
    if (!(options.seconds > 0.0) || !std::isfinite(options.seconds) || options.seconds > 86400.0) {
        err << "--seconds wants a time of game time between 0 and 86400, not " << options.seconds << "\n";
        return 2;
    }
    registerAll();
    EngineOptions eo;
    eo.settings = SettingsStore::memory();
    Engine engine(std::move(eo));
    // The program run is the file's alone: the editor's last program neither joins it nor is
    // written over by it.
    ZR_LastProgramKeeper::SetKeeping(engine, false);
    engine.log().addSink([&err, &options](LogLevel level, std::string_view text) {
        if (level == LogLevel::Info && !options.verbose) return;
        err << (level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "log: ") << text
            << "\n";
    });
    engine.loadSceneNow("Programming");
    auto* env = engine.findObjectOfType<ZR_ProgrammingEnv>(true);
    ZR_ExecutionManager* manager = ZR_ExecutionManager::Instance();
    if (!env || !manager || !env->TargetObject() || !env->TargetObject()->Transform()) {
        err << "the programming scene has no environment with a drone\n";
        return 2;
    }
    if (!ZR_BlocksSerializer::LoadCode(file, env)) {
        err << "cannot read the program file '" << file << "'\n";
        return 2;
    }
    // Nested blocks come back one level a frame; Play waits for the whole program.
    for (int i = 0; i < 10000 && ZR_BlocksSerializer::PendingRestores() > 0; ++i)
        engine.frame(kFrame);
    engine.frame(kFrame);

    Node& drone = *env->TargetObject()->Transform();
    if (options.csv) out << "time,x,y,z\n";
    const char* gap = options.csv ? "," : " ";
    const double start = engine.time().time;
    const long limit = std::lround(options.seconds / kFrame);
    // A move shows at the precision printed: the last three coordinates as written.
    const auto where = [&] {
        const glm::vec3 p = drone.position();
        return threeDecimals(p.x) + gap + threeDecimals(p.y) + gap + threeDecimals(p.z);
    };
    std::string last = where();
    manager->Play();
    long frames = 0;
    do {
        engine.frame(kFrame);
        ++frames;
        if (std::string now = where(); now != last) {
            out << threeDecimals(engine.time().time - start) << gap << now << "\n";
            last = std::move(now);
        }
    } while (running(*manager) && frames < limit);
    if (running(*manager)) {
        err << "the program was still running after " << threeDecimals(options.seconds)
            << " seconds of game time; it was stopped there\n";
        manager->Stop();
    }
    // The rows of a table stay a table: the closing line goes beside them.
    (options.csv ? err : out) << "done after " << frames << " frames\n";
    return 0;
}

} // namespace avicle
