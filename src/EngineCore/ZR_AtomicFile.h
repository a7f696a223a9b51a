#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace avicle {

// Replacing a file so that it is never lost: the new text goes to a temporary file beside it,
// which is flushed to the disk and then renamed over the old one. Whatever fails on the way (a
// full disk, a missing folder) leaves the old file as it was and no temporary file behind.
class ZR_AtomicFile {
public:
    // False, with the reason in `error`, when the file could not be written.
    static bool Write(const std::filesystem::path& path, std::string_view text, std::string& error);
};

} // namespace avicle
