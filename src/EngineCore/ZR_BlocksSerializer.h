#pragma once

#include "EngineCore/ZR_SerializableBlock.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace avicle {

class I_ZR_Block;
class I_ZR_ProgrammingEnv;

// Programs as text files: the top-level blocks of an environment, each one XML element followed
// by a line holding "#". The same records copy a block in memory (duplicating it).
class ZR_BlocksSerializer {
public:
    // Writes the environment's program to `path`, replacing what was there only once the whole
    // new file is on the disk. False (and a log line) when it could not be written.
    static bool SaveCode(const std::string& path, I_ZR_ProgrammingEnv* targetEnv);
    // False when there is no file at `path`; otherwise adds the file's blocks to the environment
    // (nested blocks follow one frame level at a time) and returns true.
    static bool LoadCode(const std::string& path, I_ZR_ProgrammingEnv* targetEnv);

    static ZR_SerializableBlock BlockToSerializable(I_ZR_Block* block);
    // The block's element, indented, without a line break at the end.
    static std::string SerializableToXML(const ZR_SerializableBlock& record);
    // None when the text is not one well-formed "Block" element.
    static std::optional<ZR_SerializableBlock> XMLToSerializable(std::string_view text);
    // A new block in the environment from its template, or none when the template is unknown;
    // what it holds follows (its nested blocks at once, its texts when it has started).
    static I_ZR_Block* SerializableToBlock(std::shared_ptr<const ZR_SerializableBlock> record,
                                           I_ZR_ProgrammingEnv* env);
    // Restores a new block's inputs, operations and nested blocks at the end of the frame it has
    // started in (the restore one level a frame).
    static engine::Routine C_AddInputs(engine::Ref<I_ZR_Block> block,
                                       std::shared_ptr<const ZR_SerializableBlock> record,
                                       engine::Ref<I_ZR_ProgrammingEnv> env);

    // What SaveCode writes for the environment.
    static std::string ProgramText(I_ZR_ProgrammingEnv* env);
    // The pieces of a program file between its "#" separators, trimmed, the empty ones left out.
    static std::vector<std::string_view> SplitPieces(std::string_view text);
    // Loads a program's text into the environment, in file order, up to a piece that is not a
    // block element; the blocks before it stay. Returns how many top-level blocks were made.
    static int LoadText(std::string_view text, I_ZR_ProgrammingEnv* env);
    // Blocks of this scene whose inputs and nested blocks are still to be restored.
    static int PendingRestores();

    // A load makes every nested block at once and restores all the texts and choices at the end
    // of the frame the blocks start in. Set, it restores as it first did: each block's inputs and
    // nested blocks once that block has started, so one nesting level a frame (kept to check the
    // one-pass restore against).
    static bool restoreOneLevelAFrame;
};

} // namespace avicle
