#include "editor/ZR_LastProgramKeeper.h"

#include "EngineCore/ZR_BlocksSerializer.h"
#include "EngineCore/ZR_Paths.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Reflection.h"
#include "platform/core/Ref.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace avicle {

using namespace engine;

namespace {

// Whether this engine keeps the last program, and the editors that keep it: the scene's nodes
// are still whole when it is told that the scene goes (by a load or by the game closing).
class KeepingSwitch : public EngineModule {
public:
    using EngineModule::EngineModule;
    bool on = true;
    std::vector<Ref<ZR_LastProgramKeeper>> keepers;
    void onSceneUnloading(Scene&) override {
        for (const auto& keeper : std::exchange(keepers, {}))
            if (keeper) keeper->Keep();
    }
};

// Every piece of the file reads as a block: a file cut short or written over by something else
// brings nothing back, rather than half a program.
bool readsWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return false;
    const std::string all = text.str();
    for (std::string_view piece : ZR_BlocksSerializer::SplitPieces(all))
        if (!ZR_BlocksSerializer::XMLToSerializable(piece)) return false;
    return true;
}

} // namespace

void ZR_LastProgramKeeper::reflect(Reflector& r) {
    r.field("_restoring", _restoring);
}

std::string ZR_LastProgramKeeper::LastProgramPath() {
    return ZR_Paths::TranslateMarkupPath("[dataPath]/Zorbel/LastProgram.ZR");
}

void ZR_LastProgramKeeper::SetKeeping(Engine& engine, bool keep) {
    engine.module<KeepingSwitch>().on = keep;
}

bool ZR_LastProgramKeeper::Keeping(Engine& engine) {
    return engine.module<KeepingSwitch>().on;
}

void ZR_LastProgramKeeper::Start() {
    auto* env = node().getComponent<ZR_ProgrammingEnv>();
    if (!env || !Keeping(engine())) return;
    engine().module<KeepingSwitch>().keepers.emplace_back(this);
    env->UpdateBlocksList();
    // Blocks placed before the first frame (a script's, a test's) are the program of this visit.
    if (!env->BlocksList().empty()) return;
    const std::string path = LastProgramPath();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    if (!readsWhole(path)) {
        Debug::logWarning("The program kept from the last visit cannot be read; the editor starts empty.");
        return;
    }
    _restoring = ZR_BlocksSerializer::LoadCode(path, env);
}

void ZR_LastProgramKeeper::Update() {
    if (_restoring && ZR_BlocksSerializer::PendingRestores() == 0) _restoring = false;
}

void ZR_LastProgramKeeper::Keep() {
    auto* env = node().getComponent<ZR_ProgrammingEnv>();
    // One that is still bringing the program back would write it with its inputs not yet filled in.
    if (!env || _restoring || !Keeping(engine())) return;
    const std::string path = LastProgramPath();
    std::error_code ec;
    env->UpdateBlocksList();
    if (env->BlocksList().empty()) {
        std::filesystem::remove(path, ec);
        if (ec) Debug::logWarning("The kept program could not be removed (" + ec.message() + ").");
        return;
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    ZR_BlocksSerializer::SaveCode(path, env);
}

} // namespace avicle
