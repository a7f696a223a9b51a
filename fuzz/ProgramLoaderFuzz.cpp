// Feeds arbitrary program files to the loader of the "Programming" scene. Whatever it builds
// must save again into a file that reads back whole; every piece the direct reader reads must
// read the same as a document.
#include "EngineCore/ZR_BlockXML.h"
#include "EngineCore/ZR_BlocksSerializer.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "platform/core/Engine.h"
#include "scenes/Scenes.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace engine;
using namespace avicle;

namespace {

constexpr double kFrame = 1.0 / 60.0;
Engine* game = nullptr;
ZR_ProgrammingEnv* env = nullptr;

void check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    registerAll();
    EngineOptions options;
    options.settings = SettingsStore::memory();
    game = new Engine(std::move(options));
    game->loadSceneNow("Programming");
    game->frame(kFrame);
    env = game->findObjectOfType<ZR_ProgrammingEnv>(true);
    check(env != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view piece : ZR_BlocksSerializer::SplitPieces(text))
        if (const auto direct = ZR_BlockXML::PlainTextToBlock(piece)) {
            const auto document = ZR_BlockXML::TextToBlock(piece);
            check(document && Identical(*direct, *document));
        }
    ZR_BlocksSerializer::LoadText(text, env);
    for (int i = 0; i < 200 && ZR_BlocksSerializer::PendingRestores() > 0; ++i)
        game->frame(kFrame);
    game->frame(kFrame);

    // Saved again, every piece is one block element that reads.
    const std::string saved = ZR_BlocksSerializer::ProgramText(env);
    const auto pieces = ZR_BlocksSerializer::SplitPieces(saved);
    env->UpdateBlocksList();
    check(pieces.size() == env->BlocksList().size());
    for (std::string_view piece : pieces)
        check(ZR_BlocksSerializer::XMLToSerializable(piece).has_value());

    env->ClearBlocks();
    if (auto* vars = ZR_VariablesManager::Instance()) vars->variablesList.clear();
    game->log().clear();
    game->frame(kFrame);
    return 0;
}
