#pragma once

#include "platform/core/Node.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Text;
class RichText;
} // namespace engine

namespace avicle {

// Reads and writes the text of a node whichever of the two text widgets it carries (the plain
// one wins when it has both). It holds no text of its own.
class ZR_Text {
public:
    explicit ZR_Text(engine::Node* node) : _transform(node) {}

    // Looks the widgets up on the node itself (not below it).
    void Init();
    // An adapter for the node, or none when it carries no text widget.
    static std::unique_ptr<ZR_Text> GetZRText(engine::Node* node);
    // The first plain text on the node or below it (depth first, inactive nodes included), else
    // the first rich text; none when there is neither.
    static std::unique_ptr<ZR_Text> GetZRTextInChildren(engine::Node* node);
    // One adapter per node of the subtree that carries a text widget, in depth-first order.
    static std::vector<std::unique_ptr<ZR_Text>> GetZRTextsInChildren(engine::Node* node);

    std::string text() const;
    void setText(const std::string& value);
    bool raycastTarget() const;
    void setRaycastTarget(bool value);

    template <class T> T* GetComponent() const {
        return _transform ? _transform->getComponent<T>() : nullptr;
    }
    engine::Node* transform() const { return _transform.get(); }

    bool isNull = true;

private:
    engine::Ref<engine::Node> _transform;
    engine::Ref<engine::Text> _textComponent;
    engine::Ref<engine::RichText> _richText;
};

} // namespace avicle
