/*
 * Builds and drives two modal panels, one for alerts and one for leaderboards, under a root node
 * that outlives scene loads. The show calls build the tree on demand, fill the Title and Body
 * texts and activate a panel; the click handler of its button deactivates it. Alerts that arrive
 * while one is on screen wait in a queue, and closing the current one presents the next. The
 * leaderboard text is read from the store again on each show.
 */
#include "platform/services/ServicesOverlay.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace engine {

namespace {

constexpr int kOverlaySortingOrder = 30000;
// Smaller than the ten entries per board that the store keeps, so the panel shows only the head of
// each board.
constexpr std::size_t kShownEntries = 5;

Node& rectNode(Node& parent, std::string name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
               glm::vec2 size) {
    Node& n = parent.addChild(std::move(name));
    setRect(n, RectData{anchorMin, anchorMax, position, size, {0.5f, 0.5f}});
    return n;
}

Text& label(Node& parent, std::string name, glm::vec2 position, glm::vec2 size, int fontSize,
            TextAnchor align) {
    Node& n = rectNode(parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* t = n.addComponent<Text>();
    t->fontSize = fontSize;
    t->alignment = align;
    // Labels take no presses, so a press on a button's caption reaches the button's own image
    // beneath it.
    t->raycastTarget = false;
    return *t;
}

// A screen-wide shade that takes every press (so nothing behind the panel can be touched) and a
// panel in the middle with a title, a body and one button.
Node& modal(Node& root, std::string name, glm::vec2 panelSize, const char* button) {
    // Anchors from corner to corner with a zero size stretch the shade over its whole parent.
    Node& shade = rectNode(root, std::move(name), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    shade.addComponent<Image>()->color = {0, 0, 0, 0.6f};
    Node& panel = rectNode(shade, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, panelSize);
    panel.addComponent<Image>()->color = {0.95f, 0.95f, 0.95f, 1.0f};
    // Positions count from the panel's centre. For the 640 by 320 alert the title sits at y = 160
    // - 40 = 120, the body is 580 by 140 around y = 10, and the button sits at y = -160 + 50 =
    // -110, so the three do not overlap.
    label(panel, "Title", {0, panelSize.y * 0.5f - 40}, {panelSize.x - 40, 50}, 30, TextAnchor::MiddleCenter);
    label(panel, "Body", {0, 10}, {panelSize.x - 60, panelSize.y - 180}, 22, TextAnchor::UpperLeft);
    Node& ok = rectNode(panel, button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -panelSize.y * 0.5f + 50}, {200, 60});
    ok.addComponent<Image>()->color = {0.2f, 0.5f, 0.9f, 1.0f};
    ok.addComponent<Button>();
    label(ok, "Text", {0, 0}, {200, 60}, 24, TextAnchor::MiddleCenter).text = button;
    shade.setActive(false);
    return shade;
}

// Expects the shade that modal() returns, since the path starts at its "Panel" child. A null
// panel, an unknown child or a child without Text is skipped silently.
void setLabel(Node* panel, const char* child, std::string text) {
    Node* n = panel ? panel->find(std::string("Panel/") + child) : nullptr;
    if (Text* t = n ? n->getComponent<Text>() : nullptr) t->setText(std::move(text));
}

} // namespace

Node& ServicesOverlay::build() {
    // Later calls return the same tree, so each button gets its click handler once.
    if (root_) return *root_;
    Node& root = engine_.createNode("GameServicesOverlay");
    engine_.keepOnLoad(root);
    auto* canvas = root.addComponent<Canvas>();
    canvas->sortingOrder = kOverlaySortingOrder;
    // The panels are laid out on a square of 800 units that always fits the screen, upright or
    // wide, so a narrow portrait screen never cuts them off.
    auto* scaler = root.addComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {800.0f, 800.0f};
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    root.addComponent<GraphicRaycaster>();
    // Presses need an event system; a scene without one gets this one.
    if (!EventSystem::current()) root.addChild("EventSystem").addComponent<EventSystem>();

    Node& alert = modal(root, "Alert", {640, 320}, "OK");
    // modal() names the button's node after its caption, so this path has to change together with
    // the "OK" passed above.
    alert.find("Panel/OK")->getComponent<Button>()->onClick.add(this, [this] { closeAlert(); });
    Node& boards = modal(root, "Leaderboards", {700, 600}, "Close");
    // The boards list players by the names they typed: "<Ann>" is a name, not a tag to hide.
    boards.find("Panel/Body")->getComponent<Text>()->supportRichText = false;
    boards.find("Panel/Close")->getComponent<Button>()->onClick.add(this, [this] { closeLeaderboards(); });
    root_ = &root;
    return root;
}

Node* ServicesOverlay::alertPanel() const {
    return root_ ? root_->find("Alert") : nullptr;
}
Node* ServicesOverlay::leaderboardPanel() const {
    return root_ ? root_->find("Leaderboards") : nullptr;
}

void ServicesOverlay::showAlert(const NativeAlert& alert) {
    build();
    Node* panel = alertPanel();
    // The panel's active flag is the only record that an alert is up. With A on screen, B and C
    // are queued; OK on A presents B, and OK on B presents C.
    if (panel && panel->activeSelf()) {
        waiting_.push_back(alert);
        return;
    }
    present(alert);
}

void ServicesOverlay::present(const NativeAlert& alert) {
    Node* panel = alertPanel();
    if (!panel) return;
    setLabel(panel, "Title", alert.title);
    setLabel(panel, "Body", alert.message);
    panel->setActive(true);
}

void ServicesOverlay::closeAlert() {
    Node* panel = alertPanel();
    if (!panel) return;
    panel->setActive(false);
    if (!waiting_.empty()) {
        // Moved out first, because pop_front destroys the element that front() refers to.
        NativeAlert next = std::move(waiting_.front());
        waiting_.pop_front();
        present(next);
    }
}

void ServicesOverlay::showLeaderboards(const LeaderboardInfo* board) {
    build();
    Node* panel = leaderboardPanel();
    if (!panel) return;
    std::string body;
    for (const LeaderboardInfo& b : leaderboardTable()) {
        // The filter compares addresses, so a board must point into the registry, as the result of
        // findLeaderboard does; a copy with the same name would list nothing. Null lists every
        // board, each under its own title.
        if (board && board != &b) continue;
        const std::vector<LeaderboardEntry> entries =
            engine_.module<GameServicesSystem>().leaderboards().top(b, kShownEntries);
        if (!board) body += b.shownTitle() + "\n";
        if (entries.empty()) body += "  no scores yet\n";
        // The index starts at 0 and the rank at 1: a best score of 42 by Ann with the unit " sec"
        // gives "  1. 42 sec  Ann  2026-12-23".
        for (std::size_t i = 0; i < entries.size(); ++i)
            body += "  " + std::to_string(i + 1) + ". " + std::to_string(entries[i].score) + b.unit + "  " +
                    entries[i].player + "  " + entries[i].date + "\n";
    }
    // Drops the last line break. The check matters because pop_back on an empty string is
    // undefined, and the body is empty when no board was listed.
    if (!body.empty()) body.pop_back();
    setLabel(panel, "Title", board ? board->shownTitle() : std::string("Leaderboards"));
    setLabel(panel, "Body", body);
    panel->setActive(true);
}

void ServicesOverlay::closeLeaderboards() {
    if (Node* panel = leaderboardPanel()) panel->setActive(false);
}

} // namespace engine
