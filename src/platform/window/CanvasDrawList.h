#pragma once

#include "platform/ui/TextMetrics.h"
#include "platform/window/SpriteStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Image;
class InputField;
class Node;
class Outline;
class RectMask2D;
class ScrollRect;
class TextGraphic;

// A canvas's tree as the canvas pass walks it, flattened in drawing order, with the lookups
// each node needs (nested canvas, mask, outline, groups, graphics) made once while the
// hierarchy stays as it is; each text keeps its last layout and each image its sprite, so a
// frame lays out only what changed.
struct CanvasDrawList {
    struct Item {
        Node* node = nullptr;
        std::uint32_t end = 0; // one past the last item of the node's subtree
        const Canvas* nested = nullptr; // the node's own canvas, when it is not the drawn one
        const RectMask2D* mask = nullptr;
        const Outline* outline = nullptr;
        const ScrollRect* scroll = nullptr;
        std::uint32_t groupsBegin = 0, groupsEnd = 0;
        std::uint32_t graphicsBegin = 0, graphicsEnd = 0;
    };
    struct TextCache {
        std::string text;
        float fontSize = -1.0f, lineSpacing = 0.0f, wrapWidth = 0.0f;
        bool rich = false;
        TextLayout layout;
    };
    struct Shown {
        Graphic* graphic = nullptr;
        const TextGraphic* text = nullptr;
        const Image* image = nullptr;
        // The field this text belongs to (its caret and selection are drawn with it).
        const InputField* field = nullptr;
        std::string spriteName;
        const SpriteStore::Sprite* sprite = nullptr;
        bool spriteLooked = false;
        TextCache textCache;
    };

    std::uint64_t version = 0;
    std::vector<Item> items;
    std::vector<Shown> shown;
    std::vector<const CanvasGroup*> groups;

    void build(const Canvas& canvas);
};

} // namespace engine
