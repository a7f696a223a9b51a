// The 2-D half of the renderer: a canvas's graphics in hierarchy order, each in its node's
// rectangle, texts glyph by glyph where the text layout puts them.
#include "platform/window/GlRenderer.h"
#include "platform/window/CanvasDrawList.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace engine {

namespace {

using Corners = std::array<glm::vec3, 4>;

// Draws one canvas during one drawCanvas call by walking its flattened list and handing quads to
// the renderer. The list is held by a mutable reference because drawing refreshes the layouts and
// sprites cached in it.
struct Painter {
    GlRenderer& gl;
    glm::mat4 viewProj;
    glm::ivec2 pixels;
    CanvasDrawList& list;

    // Clip space runs from -1 to 1, so a point in the middle of a 1920 by 1080 target lands at
    // (960, 540). A w too close to zero is replaced by 1e-6 to keep the division finite.
    glm::vec2 toPixels(const glm::vec3& world) const {
        const glm::vec4 clip = viewProj * glm::vec4(world, 1.0f);
        const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
        return {(clip.x / w * 0.5f + 0.5f) * static_cast<float>(pixels.x),
                (clip.y / w * 0.5f + 0.5f) * static_cast<float>(pixels.y)};
    }

    // How many screen pixels one unit of the node's rectangle covers, upwards.
    float pixelsPerUnit(const Node& n) const {
        // Measured along the node's own y axis, so a rotation does not change it and a stretch
        // along x has no say. drawText picks the pixel size of its glyphs from this.
        const glm::vec2 a = toPixels(n.transformPoint({0, 0, 0}));
        const glm::vec2 b = toPixels(n.transformPoint({0, 1, 0}));
        return glm::length(b - a);
    }

    // The upright box around the four projected corners, as x, y, width and height, so for a
    // rotated node it is larger than the rectangle itself. It is rounded outwards: edges at 10.4
    // and 20.2 become 10 and 21, a width of 11.
    glm::ivec4 screenBox(const Node& n) const {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& c : worldCorners(n)) {
            const glm::vec2 p = toPixels(c);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const glm::ivec2 a(static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)));
        const glm::ivec2 b(static_cast<int>(std::ceil(hi.x)), static_cast<int>(std::ceil(hi.y)));
        return {a.x, a.y, std::max(b.x - a.x, 0), std::max(b.y - a.y, 0)};
    }

    // A negative width in `a` means no clip so far. Boxes that do not meet give a width or height
    // of 0, not a negative one, so an empty clip cannot be mistaken for no clip: x 0..100 against
    // 150..200 gives x 150, width 0.
    static glm::ivec4 intersect(const glm::ivec4& a, const glm::ivec4& b) {
        if (a.z < 0) return b;
        const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
        return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }

    // The item at `i` and its subtree; returns the index past it.
    std::uint32_t visit(std::uint32_t i, glm::ivec4 clip, float alpha) {
        // Clip and alpha are passed by value, so what a node narrows or fades reaches its subtree
        // and ends there. Returning item.end early skips all the descendants without looking at
        // them.
        const CanvasDrawList::Item& item = list.items[i];
        const Node& n = *item.node;
        if (!n.activeInHierarchy()) return item.end;
        if (item.nested && item.nested->isActiveAndEnabled() && item.nested->overrideSorting)
            return item.end; // drawn as a picture of its own
        // The clip is narrowed before the node's own graphics are drawn, so a mask cuts those as
        // well as its children.
        if (item.mask && item.mask->isActiveAndEnabled()) clip = intersect(clip, screenBox(n));
        alpha = groupAlphaAt(item, alpha);
        gl.setScissor(clip);
        for (std::uint32_t k = item.graphicsBegin; k < item.graphicsEnd; ++k) {
            CanvasDrawList::Shown& shown = list.shown[k];
            const Graphic& g = *shown.graphic;
            if (!g.isActiveAndEnabled()) continue;
            glm::vec4 color = g.color * g.tint;
            color.w *= g.fadeAlpha * alpha;
            // The outline goes first so that the graphic covers its middle. It is given the final
            // alpha, with the fade and the groups already multiplied in.
            if (item.outline && item.outline->isActiveAndEnabled()) drawOutline(shown, *item.outline, color.w);
            draw(shown, glm::vec2(0.0f), color);
        }
        // The index a child returns is that of its next sibling. A child may have left a narrower
        // scissor behind, so this node's clip is set again before the next sibling and before the
        // scroll bars.
        for (std::uint32_t j = i + 1; j < item.end;) {
            j = visit(j, clip, alpha);
            gl.setScissor(clip);
        }
        if (item.scroll && item.scroll->isActiveAndEnabled()) drawScrollBars(*item.scroll, alpha);
        return item.end;
    }

    // A scroll view whose content is larger than its view shows where the view is: a thin bar
    // along the right edge (and the bottom one), as long as the view is of the content and as
    // far along as it is scrolled.
    void drawScrollBars(const ScrollRect& scroll, float alpha) {
        const Node* content = scroll.content.get();
        if (!content || !content->activeInHierarchy()) return;
        const Node& n = scroll.node();
        // Both boxes are taken in the scroll node's own space by way of world space, so view and
        // content can be compared even when they are moved or scaled differently.
        auto box = [&](const Node& of) {
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (const glm::vec3& c : worldCorners(of)) {
                const glm::vec2 p(n.inverseTransformPoint(c));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            return std::pair<glm::vec2, glm::vec2>{lo, hi};
        };
        const std::pair<glm::vec2, glm::vec2> viewBox = box(*scroll.viewRect()), contentBox = box(*content);
        const glm::vec2 viewLo = viewBox.first, viewHi = viewBox.second;
        const glm::vec2 contentLo = contentBox.first, contentHi = contentBox.second;
        const glm::vec4 color(0.15f, 0.2f, 0.3f, 0.45f * alpha);
        constexpr float kWidth = 6.0f, kInset = 3.0f, kShortest = 24.0f;
        // The bars keep clear of the view's (round) corners.
        constexpr float kEnds = 10.0f;
        // Along one axis: the thumb's low and high ends in the view, or nothing when all is
        // seen. It stands as far from the view's low end as the content reaches past it.
        auto thumb = [&](int axis) -> std::optional<std::pair<float, float>> {
            // A view of 200 over content of 800 has a track of 180 and a thumb of 180 * 200 / 800
            // = 45. Scrolled 300 of the 600 hidden units, past is 0.5 and the thumb starts 10 +
            // 0.5 * 135 = 77.5 above the view's low end.
            const float view = viewHi[axis] - viewLo[axis], whole = contentHi[axis] - contentLo[axis];
            const float track = view - 2.0f * kEnds;
            // A track of 48 or less leaves too little room for the shortest thumb to move, so no
            // bar is shown. The second test also keeps the divisor whole - view above 1 in the
            // lines below.
            if (track <= 2.0f * kShortest || whole <= view + 1.0f) return std::nullopt;
            const float length = std::max(track * view / whole, kShortest);
            const float past = std::clamp((viewLo[axis] - contentLo[axis]) / (whole - view), 0.0f, 1.0f);
            const float low = viewLo[axis] + kEnds + past * (track - length);
            return std::pair{low, low + length};
        };
        if (scroll.vertical)
            if (auto t = thumb(1))
                gl.solidQuad(corners(n, {viewHi.x - kInset - kWidth, t->first}, {viewHi.x - kInset, t->second}), color);
        if (scroll.horizontal)
            if (auto t = thumb(0))
                gl.solidQuad(corners(n, {t->first, viewLo.y + kInset}, {t->second, viewLo.y + kInset + kWidth}), color);
    }

    // The alpha of the canvas groups at and above the item's node, from `above` (theirs above).
    float groupAlphaAt(const CanvasDrawList::Item& item, float above) const {
        // Enabled groups on the same node multiply. One that ignores its parents drops `above` but
        // not its neighbours on the node: an own alpha of 0.5 under 0.5 gives 0.25, or 0.5 when
        // parents are ignored. A node without groups passes `above` on unchanged.
        float own = 1.0f;
        bool ignoreParents = false;
        for (std::uint32_t k = item.groupsBegin; k < item.groupsEnd; ++k) {
            const CanvasGroup& group = *list.groups[k];
            if (!group.enabled()) continue;
            own *= std::clamp(group.alpha, 0.0f, 1.0f);
            ignoreParents = ignoreParents || group.ignoreParentGroups;
        }
        return ignoreParents ? own : own * above;
    }

    // The outline is the graphic itself drawn four times, shifted to the four diagonals. The
    // asOutline flag makes drawText leave out the caret and the colours set inside rich text, so
    // the copies keep the effect's colour.
    void drawOutline(CanvasDrawList::Shown& shown, const Outline& o, float graphicAlpha) {
        glm::vec4 color = o.effectColor;
        if (o.useGraphicAlpha) color.w *= graphicAlpha;
        const glm::vec2 d = o.effectDistance;
        for (const glm::vec2 shift : {glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y), glm::vec2(-d.x, -d.y)})
            draw(shown, shift, color, true);
    }

    // A lookup that found nothing is remembered too: spriteLooked tells "not asked yet" from
    // "asked, and there is none", so a missing sprite is not searched for again at every draw. The
    // pointer is reused until the name changes or the list is rebuilt, and must stay valid that
    // long.
    const SpriteStore::Sprite* spriteOf(CanvasDrawList::Shown& shown) {
        if (!shown.spriteLooked || shown.spriteName != shown.image->sprite) {
            shown.spriteName = shown.image->sprite;
            shown.sprite = gl.sprites().find(shown.spriteName);
            shown.spriteLooked = true;
        }
        return shown.sprite;
    }

    // Texts go to drawText, a graphic without a sprite becomes a plain coloured rectangle, and an
    // image becomes one textured quad or up to nine. The shift moves the rectangle in the node's
    // own units, before the node's transform.
    void draw(CanvasDrawList::Shown& shown, glm::vec2 shift, const glm::vec4& color, bool asOutline = false) {
        if (shown.text) {
            drawText(shown, shift, color, asOutline);
            return;
        }
        const Node& n = shown.graphic->node();
        const Rect r = localRect(n);
        const glm::vec2 lo = r.min() + shift, hi = r.max() + shift;
        const Image* image = shown.image;
        const SpriteStore::Sprite* sprite = image ? spriteOf(shown) : nullptr;
        if (!sprite) {
            gl.solidQuad(corners(n, lo, hi), color);
            return;
        }
        const bool sliced = image->type == Image::Type::Sliced && sprite->border != glm::vec4(0.0f);
        const GlyphAtlas::Entry& at = gl.atlas().picture(sprite->key, sprite->size.x, sprite->size.y, sprite->pixels.data());
        // Maps 0..1 across the picture to its place in the atlas. v runs down the picture while
        // the node's y runs up, which is why the low corners are given v = 1.
        auto uv = [&](float u, float v) { return glm::mix(at.uvMin, at.uvMax, glm::vec2(u, v)); };
        const glm::vec2 px(sprite->size);
        // A part of the picture without a visible pixel is not drawn; one without a
        // see-through pixel, in an opaque colour, hides what lies under it.
        auto send = [&](const Corners& q, float u0, float v0, float u1, float v1, const std::array<glm::vec2, 4>& uvs) {
            // The sprite's tests take picture pixels, so the 0..1 range is scaled by its size. The
            // smaller v has to come first, hence the slices pass vs[j + 1] before vs[j].
            const float x0 = u0 * px.x, x1 = u1 * px.x, y0 = v0 * px.y, y1 = v1 * px.y;
            if (sprite->clear(x0, y0, x1, y1)) return;
            const bool opaque = color.w >= 1.0f && sprite->opaque(x0, y0, x1, y1);
            if (sprite->plain(x0, y0, x1, y1))
                gl.quad(q, uvs, color * sprite->middle, gl.atlas().texture(), opaque, true);
            else
                gl.quad(q, uvs, color, gl.atlas().texture(), opaque);
        };
        if (!sliced) {
            send(corners(n, lo, hi), 0, 0, 1, 1, {uv(0, 1), uv(0, 0), uv(1, 0), uv(1, 1)});
            return;
        }
        // Nine slices: the corners keep their size, the edges stretch one way, the middle both.
        glm::vec4 b = sprite->border / image->pixelsPerUnit();
        const glm::vec2 size = hi - lo;
        // Borders too big for the rectangle shrink together along that axis. Left and right
        // borders of 30 in a width of 40 are scaled by 2/3 to 20 each, which leaves the middle no
        // width, and the loop below skips it.
        const float sx = b.x + b.z > size.x && b.x + b.z > 0 ? size.x / (b.x + b.z) : 1.0f;
        const float sy = b.y + b.w > size.y && b.y + b.w > 0 ? size.y / (b.y + b.w) : 1.0f;
        b *= glm::vec4(sx, sy, sx, sy);
        const float xs[4] = {lo.x, lo.x + b.x, hi.x - b.z, hi.x};
        const float ys[4] = {lo.y, lo.y + b.y, hi.y - b.w, hi.y};
        // The texture cuts use the sprite's unscaled border, so a shrunk corner still shows its
        // whole part of the picture. For a 64 pixel square with borders of 16, us is 0, 0.25,
        // 0.75, 1 and vs is the same backwards, because ys climbs while v descends.
        const float us[4] = {0.0f, sprite->border.x / px.x, 1.0f - sprite->border.z / px.x, 1.0f};
        const float vs[4] = {1.0f, 1.0f - sprite->border.y / px.y, sprite->border.w / px.y, 0.0f};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                send(corners(n, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}), us[i], vs[j + 1], us[i + 1], vs[j],
                     {uv(us[i], vs[j]), uv(us[i], vs[j + 1]), uv(us[i + 1], vs[j + 1]), uv(us[i + 1], vs[j])});
            }
        }
    }

    // The field whose text this is, if any.
    static const InputField* fieldOf(const CanvasDrawList::Shown& shown) {
        // The list records the nearest field at or above the text's node, but that field may have
        // other texts beneath it. Comparing with textComponent keeps the caret and the scrolled
        // line start away from those.
        const InputField* field = shown.field;
        return field && field->textComponent.get() == shown.text ? field : nullptr;
    }
    // The field being typed into whose text this is, if any.
    static const InputField* editing(const CanvasDrawList::Shown& shown) {
        const InputField* field = fieldOf(shown);
        return field && field->isFocused() ? field : nullptr;
    }

    // The text's layout, laid out again only when the text or its look changed.
    static const TextLayout& layoutOf(CanvasDrawList::Shown& shown, const Rect& r) {
        const TextGraphic& t = *shown.text;
        CanvasDrawList::TextCache& cache = shown.textCache;
        // The wrap width is 0 for a text that does not wrap, so resizing its rectangle does not
        // lay it out again. The cached size starts at -1 to make the first comparison fail, and
        // the string is compared last, once the cheaper tests have all matched.
        const float size = t.fontSizeValue(), spacing = t.lineSpacingValue();
        const float wrapAt = t.wraps() ? r.width : 0.0f;
        const bool rich = t.parsesRichText();
        if (cache.fontSize != size || cache.lineSpacing != spacing || cache.wrapWidth != wrapAt || cache.rich != rich ||
            cache.text != t.text) {
            cache.text = t.text;
            cache.fontSize = size;
            cache.lineSpacing = spacing;
            cache.wrapWidth = wrapAt;
            cache.rich = rich;
            cache.layout = TextLayout::of(t.text, size, spacing, wrapAt, rich);
        }
        return cache.layout;
    }

    // The field's selection behind the text and its caret, blinking once a second, where the
    // field says they stand along the (single) shown line, scrolled as the field scrolls it.
    void drawCaret(const InputField& field, const TextGraphic& t, float top, float size) {
        // The selection is drawn before the caret so that the caret stays visible on top. `top` is
        // the upper edge of the line, and x positions are measured from the field's line start.
        const Node& n = t.node();
        const float lineHeight = TextMetrics::lineHeight(size, t.lineSpacingValue());
        const float left = field.lineStart();
        const float caret = left + field.caretOffset();
        if (field.hasSelection()) {
            const float anchor = left + field.anchorOffset();
            // The anchor can lie on either side of the caret, depending on which way the selection
            // was made, so the two ends are sorted here.
            gl.solidQuad(corners(n, {std::min(caret, anchor), top - lineHeight}, {std::max(caret, anchor), top}),
                         field.selectionColor);
        }
        const double now = field.engine().time().unscaledTime;
        // The caret shows in the first half of each second. Unscaled time keeps it blinking when
        // the game's time is slowed or stopped.
        if (std::fmod(now, 1.0) >= 0.5) return;
        const float w = field.caretWidth();
        gl.solidQuad(corners(n, {caret, top - lineHeight * 0.9f}, {caret + w, top - lineHeight * 0.1f}),
                     glm::vec4(glm::vec3(t.drawColor()), 1.0f));
    }

    // The order is low left, high left, high right, low right, seen in the node's own space.
    // Texture coordinates passed along with these corners must follow the same order.
    static Corners corners(const Node& n, glm::vec2 lo, glm::vec2 hi) {
        return {n.transformPoint({lo.x, lo.y, 0}), n.transformPoint({lo.x, hi.y, 0}), n.transformPoint({hi.x, hi.y, 0}),
                n.transformPoint({hi.x, lo.y, 0})};
    }

    void drawText(CanvasDrawList::Shown& shown, glm::vec2 shift, const glm::vec4& color, bool asOutline) {
        const TextGraphic& t = *shown.text;
        const Node& n = t.node();
        const Rect r = localRect(n);
        const float size = t.fontSizeValue();
        const TextLayout& layout = layoutOf(shown, r);
        const InputField* field = asOutline ? nullptr : editing(shown);
        // An empty text has no lines but still needs its caret while it is being edited.
        if (layout.lines.empty() && !field) return;
        // A field's one line stands where the field puts it: scrolled while a long text is edited.
        const InputField* owner = layout.lines.size() == 1 ? fieldOf(shown) : nullptr;
        const float ppu = pixelsPerUnit(n);
        // Glyphs are rasterised at the size they have on screen: size 20 at 1.5 pixels per unit
        // gives 30 pixels, and unitsPerPixel (20 / 30) scales them back. Because that uses the
        // clamped size, a text beyond 256 pixels still fills its proper space.
        const int pixelSize = std::clamp(static_cast<int>(std::lround(size * ppu)), 1, 256);
        const float unitsPerPixel = size / static_cast<float>(pixelSize);
        // The alignment counts three columns to a row, from the top left: 5 is column 2, row 1, so
        // right and middle.
        const int column = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
        // At least one line's height is assumed, so the caret of an empty field stands where its
        // first line will. In a rectangle 100 high from y 0, a text 40 high in the middle row gets
        // its top at 70, with 30 free above and below.
        const float total = std::max(layout.size().height, TextMetrics::lineHeight(size, t.lineSpacingValue()));
        float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total;
        top += shift.y;
        if (field) drawCaret(*field, t, top, size);
        for (std::size_t li = 0; li < layout.lines.size(); ++li) {
            const TextLayout::Line& line = layout.lines[li];
            const float lineTop = top - static_cast<float>(li) * layout.lineHeight;
            // The height that line spacing adds to the plain line is split evenly above and below
            // the glyphs before stepping down to the baseline.
            const float baseline = lineTop - (layout.lineHeight - TextMetrics::lineHeight(size)) * 0.5f - layout.ascent;
            const float left = shift.x + (owner         ? owner->lineStart()
                                          : column == 0 ? r.x
                                          : column == 1 ? r.x + (r.width - line.width) * 0.5f
                                                        : r.x + r.width - line.width);
            for (const TextLayout::Glyph& glyph : line.glyphs) {
                const GlyphAtlas::Entry& e = gl.atlas().glyph(glyph.c, pixelSize);
                // Nothing to draw for this glyph. The others keep their places, since their x
                // comes from the layout and is not summed up here.
                if (e.width == 0) continue;
                const TextLayout::Style& style = layout.styles[static_cast<std::size_t>(glyph.style)];
                glm::vec4 c = color;
                // A colour from the rich text replaces the graphic's, but its alpha is multiplied
                // with the incoming one, so fades and groups still work on it.
                if (style.hasColor && !asOutline) c = glm::vec4(glm::vec3(style.color), color.w * style.color.w);
                const float x0 = left + glyph.x + static_cast<float>(e.left) * unitsPerPixel;
                const float y1 = baseline - static_cast<float>(e.top) * unitsPerPixel;
                const float x1 = x0 + static_cast<float>(e.width) * unitsPerPixel;
                const float y0 = y1 - static_cast<float>(e.height) * unitsPerPixel;
                // Italics lean by moving the two upper corners right by a fifth of the glyph's
                // height. Bold draws the glyph a second time, shifted by 1/24 of the size but by
                // no less than one glyph pixel, so that it shows at small sizes.
                const float slant = style.italic ? (y1 - y0) * 0.2f : 0.0f;
                const int strokes = style.bold ? 2 : 1;
                for (int s = 0; s < strokes; ++s) {
                    const float dx = static_cast<float>(s) * std::max(unitsPerPixel, size / 24.0f);
                    Corners q{n.transformPoint({x0 + dx, y0, 0}), n.transformPoint({x0 + dx + slant, y1, 0}),
                              n.transformPoint({x1 + dx + slant, y1, 0}), n.transformPoint({x1 + dx, y0, 0})};
                    gl.quad(q, {glm::vec2(e.uvMin.x, e.uvMax.y), e.uvMin, glm::vec2(e.uvMax.x, e.uvMin.y), e.uvMax},
                            c, gl.atlas().texture());
                }
            }
        }
    }
};

} // namespace

// Lists the tree depth first, a node before its children, with the canvas's own node at index 0.
// Clearing `shown` also drops the cached layouts and sprites, so a rebuild makes those again.
void CanvasDrawList::build(const Canvas& canvas) {
    items.clear();
    shown.clear();
    groups.clear();
    auto add = [&](auto& self, Node& n) -> void {
        // The slot is reserved now and kept by index, because adding the children can move the
        // vector's storage. The finished item is written back at the end, when the subtree's last
        // index is known.
        const std::size_t at = items.size();
        items.emplace_back();
        CanvasDrawList::Item item;
        item.node = &n;
        item.groupsBegin = static_cast<std::uint32_t>(groups.size());
        item.graphicsBegin = static_cast<std::uint32_t>(shown.size());
        bool canvasSeen = false;
        for (std::size_t i = 0; i < n.componentCount(); ++i) {
            Component* c = n.componentAt(i);
            if (c->isDestroyed()) continue;
            // The first canvas on the node settles `nested`. Components are recorded whether
            // enabled or not, since visit checks that while drawing, and switching one on or off
            // needs no rebuild for its sake.
            if (auto* own = dynamic_cast<const Canvas*>(c); own && !canvasSeen) {
                canvasSeen = true;
                if (own != &canvas) item.nested = own;
            }
            if (auto* mask = dynamic_cast<const RectMask2D*>(c); mask && !item.mask) item.mask = mask;
            if (auto* outline = dynamic_cast<const Outline*>(c); outline && !item.outline) item.outline = outline;
            if (auto* scroll = dynamic_cast<const ScrollRect*>(c); scroll && !item.scroll) item.scroll = scroll;
            if (auto* group = dynamic_cast<const CanvasGroup*>(c)) groups.push_back(group);
            if (auto* g = dynamic_cast<Graphic*>(c)) {
                CanvasDrawList::Shown s;
                s.graphic = g;
                s.text = dynamic_cast<const TextGraphic*>(g);
                s.image = dynamic_cast<const Image*>(g);
                if (s.text)
                    for (const Node* up = &n; up && !s.field; up = up->parent())
                        s.field = up->getComponent<InputField>();
                shown.push_back(std::move(s));
            }
        }
        item.groupsEnd = static_cast<std::uint32_t>(groups.size());
        item.graphicsEnd = static_cast<std::uint32_t>(shown.size());
        // The children come after the node's own components, so its groups and graphics form
        // unbroken ranges in the shared vectors.
        for (const auto& child : n.children())
            if (!child->isDestroyed()) self(self, *child);
        item.end = static_cast<std::uint32_t>(items.size());
        items[at] = item;
    };
    add(add, canvas.node());
}

void GlRenderer::drawCanvas(Canvas& canvas, const glm::mat4& viewProj, bool depthTest, bool inOrder) {
    begin2D(viewProj, depthTest);
    ordering_ = inOrder;
    // The list holds raw pointers to nodes and components, so reusing it relies on sceneVersion_
    // changing whenever one of them is added, removed or moved.
    CanvasDrawList& list = canvasLists_[&canvas];
    if (list.version != sceneVersion_) {
        list.build(canvas);
        list.version = sceneVersion_;
    }
    Painter painter{*this, viewProj, pixels_, list};
    // The groups above the canvas count too.
    const Node* above = canvas.node().parent();
    // The walk starts unclipped. The starting alpha is taken from the parent, because visit
    // applies the canvas node's own groups itself and they would otherwise count twice.
    painter.visit(0, {0, 0, -1, -1}, above ? groupAlpha(*above) : 1.0f);
    // Kept quads wait for drawInOrder, with those of the canvases drawn after this one.
    if (!ordering_) flush2D();
    setScissor({0, 0, -1, -1});
}

} // namespace engine
