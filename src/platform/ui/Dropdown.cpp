/*
 * Keeps a caption in step with one chosen option and builds a temporary list of nodes for choosing
 * another. refreshShownValue() clamps the value, pushes text and sprite to the caption and
 * remembers both; LateUpdate() compares against that memory to catch fields written directly.
 * show() builds a blocker and a list under the root canvas, whose click handlers return through
 * their owner to hide() or chooseItem(). The list_ reference doubles as the open flag, so hide()
 * must reset it before show() can build again.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace engine {

void Dropdown::OptionData::reflect(Reflector& r) {
    r.field("text", text);
    r.field("image", image);
}

void Dropdown::reflect(Reflector& r) {
    Selectable::reflect(r);
    r.ref("captionText", captionText);
    r.ref("captionImage", captionImage);
    r.field("options", options);
    r.field("value", value);
    r.field("onValueChanged", onValueChanged.persistentCalls);
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    value = clamped(value);
    refreshShownValue();
}

// The open list hangs under the root canvas, not under this node, so it has to be closed here
// explicitly.
void Dropdown::OnDisable() {
    hide();
    Selectable::OnDisable();
}

// Fields written directly (by scene code or scripts) are clamped and shown here, silently.
void Dropdown::LateUpdate() {
    value = clamped(value);
    const OptionData* o = options.empty() ? nullptr : &options[static_cast<std::size_t>(value)];
    // shownOnce_ forces the first refresh: an option with empty text and image would equal the
    // blank shown copies and leave the caption untouched.
    if (!shownOnce_ || shownText_ != (o ? o->text : std::string()) ||
        shownImage_ != (o ? o->image : std::string()))
        refreshShownValue();
}

// With three options, 7 becomes 2 and -1 becomes 0. The empty case comes first because std::clamp
// needs an upper bound no lower than the lower one, and here it would be -1.
int Dropdown::clamped(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::set(int v, bool notify) {
    v = clamped(v);
    // Compared after clamping: with three options and value 2, asking for 9 notifies nobody,
    // though the caption is still refreshed.
    if (v == value) {
        refreshShownValue();
        return;
    }
    value = v;
    refreshShownValue();
    if (notify) onValueChanged.invoke(value);
}

void Dropdown::setValue(int v) {
    set(v, true);
}
void Dropdown::setValueWithoutNotify(int v) {
    set(v, false);
}

std::string Dropdown::selectedText() const {
    if (options.empty()) return {};
    return options[static_cast<std::size_t>(clamped(value))].text;
}

void Dropdown::refreshShownValue() {
    value = clamped(value);
    const OptionData* o = options.empty() ? nullptr : &options[static_cast<std::size_t>(value)];
    shownText_ = o ? o->text : std::string();
    shownImage_ = o ? o->image : std::string();
    shownOnce_ = true;
    if (TextGraphic* t = captionText.get()) t->setText(shownText_);
    if (Image* i = captionImage.get()) {
        i->sprite = shownImage_;
        i->setEnabled(!shownImage_.empty());
    }
}

void Dropdown::clearOptions() {
    options.clear();
    value = 0;
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
        options.push_back({t, {}});
    refreshShownValue();
}

void Dropdown::addOptionData(const std::vector<OptionData>& list) {
    options.insert(options.end(), list.begin(), list.end());
    refreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::Left || !isActiveAndEnabled() || !isInteractable()) return;
    show();
}

void Dropdown::show() {
    if (isExpanded() || !isActiveAndEnabled() || !isInteractable()) return;
    Canvas* canvas = canvasOf(node());
    if (!canvas) return;
    Node& top = canvas->rootCanvas()->node();

    // Added before the list, so the list, later in the hierarchy, draws in front and gets the
    // clicks that land on it.
    Node& blocker = top.addChild("Blocker");
    setRect(blocker, RectData{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}});
    blocker.addComponent<Image>()->color = glm::vec4(0.0f);
    blocker.addComponent<DropdownBlocker>()->owner = this;

    const glm::vec2 size = rectSize(node());
    const float itemHeight = std::max(size.y, 20.0f);
    const int count = static_cast<int>(options.size());
    Node& list = top.addChild("Dropdown List");
    // The pivot is the top left corner, so setPosition below places that corner. Three options of
    // height 30 make a list 90 tall.
    setRect(list, RectData{{0.5f, 0.5f},
                           {0.5f, 0.5f},
                           {0.0f, 0.0f},
                           {size.x, itemHeight * static_cast<float>(count)},
                           {0.0f, 1.0f}});
    // The list hangs from the caption's lower-left corner; when the canvas has no room for it
    // below (a drop-down at the bottom of the screen) it stands on the caption's upper-left one.
    const auto captionBox = worldCorners(node());
    const auto bounds = worldCorners(top);
    const float height = worldCorners(list)[1].y - worldCorners(list)[0].y;
    const float roomBelow = captionBox[0].y - bounds[0].y, roomAbove = bounds[1].y - captionBox[1].y;
    // Both conditions matter: a list 90 tall with 40 below and 200 above flips up, but with 40
    // below and 30 above it stays below.
    if (height > roomBelow && roomAbove > roomBelow) {
        // The pivot becomes the lower left corner before the position is set, so the list grows
        // upwards from the caption.
        setPivot(list, {0.0f, 0.0f});
        list.setPosition(captionBox[1]);
    } else {
        list.setPosition(captionBox[0]);
    }
    list.addComponent<Image>();
    // A thin frame keeps the list apart from a white page under it.
    auto* frame = list.addComponent<Outline>();
    frame->effectColor = glm::vec4(0.45f, 0.5f, 0.58f, 1.0f);
    frame->effectDistance = {1.0f, -1.0f};

    const TextGraphic* caption = captionText.get();
    const int fontSize = caption ? static_cast<int>(caption->fontSizeValue()) : 14;
    for (int i = 0; i < count; ++i) {
        Node& item =
            list.addChild("Item " + std::to_string(i) + ": " + options[static_cast<std::size_t>(i)].text);
        // Anchored to the list's top edge and stretched across it. The centres step down by
        // half-offset rows: with height 30 they lie at -15, -45 and -75.
        setRect(item, RectData{{0.0f, 1.0f},
                               {1.0f, 1.0f},
                               {0.0f, -itemHeight * (static_cast<float>(i) + 0.5f)},
                               {0.0f, itemHeight},
                               {0.5f, 0.5f}});
        Image* background = item.addComponent<Image>();
        if (i == value) background->color = glm::vec4(0.8f, 0.9f, 1.0f, 1.0f);
        auto* it = item.addComponent<DropdownItem>();
        it->owner = this;
        it->index = i;
        Node& label = item.addChild("Item Label");
        // Fills the item but is 20 narrower, which the centred pivot splits into a margin of 10 on
        // each side.
        setRect(label, RectData{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-20.0f, 0.0f}, {0.5f, 0.5f}});
        Text* t = label.addComponent<Text>();
        t->text = options[static_cast<std::size_t>(i)].text;
        t->fontSize = fontSize;
        t->alignment = TextAnchor::MiddleLeft;
        t->raycastTarget = false;
    }
    list_ = &list;
    blocker_ = &blocker;
}

void Dropdown::hide() {
    for (Ref<Node>* part : {&list_, &blocker_}) {
        if (Node* n = part->get()) {
            // Gone from the pointer at once; the nodes themselves go at the end of the frame.
            n->setActive(false);
            engine().destroy(n);
        }
        *part = nullptr;
    }
}

void Dropdown::chooseItem(int index) {
    // Closed before the value is set, so listeners of onValueChanged already find the drop-down
    // collapsed.
    hide();
    setValue(index);
}

void DropdownBlocker::reflect(Reflector& r) {
    r.ref("owner", owner);
}

void DropdownBlocker::OnPointerClick(PointerEventData&) {
    if (Dropdown* d = owner.get()) d->hide();
}

void DropdownItem::reflect(Reflector& r) {
    r.ref("owner", owner);
    r.field("index", index);
}

void DropdownItem::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::Left) return;
    if (Dropdown* d = owner.get()) d->chooseItem(index);
}

} // namespace engine
