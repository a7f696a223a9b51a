#pragma once

#include <string>
#include <string_view>

namespace engine {

// The clipboard as the game sees it: plain UTF-8 text. Headless it is a string in memory; the
// window puts the desktop's clipboard in its place.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string text() const = 0;
    virtual void setText(std::string_view text) = 0;
};

// The clipboard of a process without a desktop: copies live as long as the engine does.
class MemoryClipboard final : public Clipboard {
public:
    std::string text() const override { return text_; }
    void setText(std::string_view text) override { text_ = std::string(text); }

private:
    std::string text_;
};

} // namespace engine
