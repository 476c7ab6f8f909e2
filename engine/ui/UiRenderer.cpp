// The UI renderer: walks the canvases, places each graphic on screen and batches its quads
// by texture.
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiWorld.h"

namespace vz {
namespace {
// Turns the graphics under the root canvases into textured quads in output pixels and sends them
// to the render server in batches. Draw takes the frame's scales through BeginPlacing, then Visit
// walks each tree, passing alpha, button scaling and clip down in a Branch. Graphics draw through
// a UiDrawContext, whose quads come back through Add into one shared batch that Flush sends.
// Foresee and PlacedAt reuse the same placement without drawing. All three entry points clear
// server_ when done, so neither of those two may run inside Draw.
std::uint8_t Byte(float v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

// ---------------------------------------------------------------- UiDrawContext

void UiDrawContext::PixelSize(glm::vec2 localSize, int& width, int& height) const {
    // The small subtraction keeps float noise from adding a pixel: 100.0004 gives 100, while 100.4
    // still gives 101.
    width = std::max(1, int(std::ceil(std::abs(localSize.x) * ppu_.x - 1e-3f)));
    height = std::max(1, int(std::ceil(std::abs(localSize.y) * ppu_.y - 1e-3f)));
}

Color UiDrawContext::Tint(Color c) const {
    return {c.r * tint_.r, c.g * tint_.g, c.b * tint_.b, c.a * tint_.a * alpha_};
}

void UiDrawContext::AddQuad(TextureId texture, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                            Color color) {
    const Color c = Tint(color);
    // A quad that would be invisible stops here, so it neither counts in the stats nor splits a
    // batch.
    if (c.a <= 0) return;
    UiVertex v[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = ToPixels(corners[i]);
        v[i] = {p.x, p.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a), uvs[i].x, uvs[i].y};
    }
    renderer_->Add(texture, v);
}

void UiDrawContext::AddRect(TextureId texture, glm::vec2 min, glm::vec2 max, glm::vec4 uv,
                            Color color) {
    const glm::vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    // Corners start at the bottom left but v grows downwards, so the bottom pair takes uv.w: a uv
    // of (0, 0, 1, 1) gives (0, 1) at bottom left and (1, 0) at top right.
    const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
    AddQuad(texture, corners, uvs, color);
}

// ---------------------------------------------------------------- UiRenderer

UiRenderer& UiRenderer::For(World& world) {
    return world.context().Get<UiWorld>().renderer();
}

void UiRenderer::BeginPlacing() {
    server_ = &RenderServer::Current();
    const Screen& screen = world_.camera().screen();
    outputHeight_ = server_->OutputHeight();
    // Output pixels per screen unit: an output 1920 wide over a screen 960 wide gives 2. An empty
    // screen falls back to 1 rather than dividing by zero.
    scaleX_ = screen.width > 0 ? float(server_->OutputWidth()) / float(screen.width) : 1.0f;
    scaleY_ = screen.height > 0 ? float(outputHeight_) / float(screen.height) : 1.0f;
}

void UiRenderer::Draw() {
    // Cleared before the early return, so lastFrame() reads zeros when no server is installed.
    stats_ = {};
    if (!RenderServer::Installed()) return;  // nothing draws: lay out no frame
    BeginPlacing();
    for (Canvas* canvas : world_.context().Get<UiWorld>().RootCanvases())
        Visit(canvas->transform(), Branch{});
    // Add sends a batch only when the texture changes, so the last one is still waiting and must
    // go while server_ is set.
    Flush();
    server_ = nullptr;
}

void UiRenderer::Foresee(Transform& root, std::vector<PictureRequest>& out,
                         const std::unordered_set<const Graphic*>& leftOut) {
    BeginPlacing();
    ForeseeUnder(root, out, leftOut);
    server_ = nullptr;
}

UiDrawContext UiRenderer::PlacedAt(const Transform& at) {
    BeginPlacing();
    UiDrawContext context;
    context.renderer_ = this;
    context.server_ = server_;
    // Uses the plain transform: button scaling and group alpha from above are not applied, and
    // tint stays white.
    Place(context, at.localToWorld());
    server_ = nullptr;
    return context;
}

void UiRenderer::ForeseeUnder(Transform& t, std::vector<PictureRequest>& out,
                              const std::unordered_set<const Graphic*>& leftOut) {
    UiDrawContext context;
    context.renderer_ = this;
    context.server_ = server_;
    bool placed = false;
    for (const auto& c : t.gameObject().components()) {
        auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || leftOut.contains(g)) continue;
        // Placed at the first graphic that asks, then shared by the others on this object.
        if (!placed) Place(context, t.localToWorld());
        placed = true;
        // Shrunk to nothing (waiting to pop in): the size it will grow to is not known here.
        if (context.ppu_.x <= 0 || context.ppu_.y <= 0) continue;
        // Requests from here on belong to this graphic, so the loop below marks no others.
        const size_t before = out.size();
        g->Foresee(context, out);
        // A dialog or panel waiting for a tap: its pictures need not be held from the start.
        const bool shown = g->enabled() && t.gameObject().activeInHierarchy();
        for (size_t i = before; i < out.size(); ++i) out[i].shown = shown;
    }
    for (Transform* child : t.children()) ForeseeUnder(*child, out, leftOut);
}

void UiRenderer::Place(UiDrawContext& context, const glm::mat4& m) const {
    // The camera is orthographic, so local units map to pixels by one affine map.
    const Camera& camera = world_.camera();
    auto pixel = [&](glm::vec3 world) {
        const glm::vec3 s = camera.WorldToScreenPoint(world);
        // Flips y, since output rows count from the top: with height 1080 and scale 2, a screen y
        // of 100 lands at 880.
        return glm::vec2(s.x * scaleX_, float(outputHeight_) - s.y * scaleY_);
    };
    const glm::vec2 origin = pixel(glm::vec3(m[3]));
    context.origin_ = origin;
    // Columns 0 and 1 of the matrix are the local axes in world space, so the difference is the
    // pixel step of one local unit, with rotation and scale included.
    context.ex_ = pixel(glm::vec3(m[3] + m[0])) - origin;
    context.ey_ = pixel(glm::vec3(m[3] + m[1])) - origin;
    context.ppu_ = {glm::length(context.ex_), glm::length(context.ey_)};
}

void UiRenderer::Visit(Transform& t, Branch branch) {
    GameObject& object = t.gameObject();
    if (!object.activeInHierarchy()) return;
    Graphic* first = nullptr;
    int graphics = 0;
    bool masks = false;
    for (const auto& c : object.components()) {
        if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
            // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
            if (group->enabled()) branch.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        } else if (auto* button = dynamic_cast<Button*>(c.get())) {
            const float s = button->isActiveAndEnabled() ? button->visualScale() : 1.0f;
            if (s != 1.0f) {
                const glm::vec3 pivot = t.position();
                // Scales about the pivot: at 0.9, a point 10 units to its right moves to 9.
                // Multiplying on the right applies an inner button's scaling before that of the
                // buttons above it.
                branch.correction = branch.correction * glm::translate(glm::mat4(1), pivot) *
                                    glm::scale(glm::mat4(1), glm::vec3(s, s, 1)) *
                                    glm::translate(glm::mat4(1), -pivot);
                branch.corrected = true;
            }
        } else if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            if (!first) first = g;
            ++graphics;
        } else if (auto* mask = dynamic_cast<RectMask*>(c.get())) {
            masks = masks || (mask->enabled() && t.AsRect());
        }
    }
    // Alpha can only shrink further down, so the whole subtree is skipped.
    if (branch.alpha <= 0) return;
    if (graphics > 0) {
        UiDrawContext context;
        context.renderer_ = this;
        context.server_ = server_;
        context.alpha_ = branch.alpha;
        const glm::mat4& m = t.localToWorld();
        if (branch.corrected)
            Place(context, branch.correction * m);
        else
            Place(context, m);
        for (const auto& c : object.components()) {
            // The first graphic is already known; the casts are repeated only when the object has
            // several.
            auto* g = c.get() == first ? first
                                       : (graphics > 1 ? dynamic_cast<Graphic*>(c.get()) : nullptr);
            if (!g || !g->isActiveAndEnabled()) continue;
            context.tint_ = g->stateTint();
            g->Draw(context);
            ++stats_.graphics;
        }
    }
    if (!masks) {
        for (Transform* child : t.children()) Visit(*child, branch);
        return;
    }
    // The children's quads are batched on their own, between two changes of the clip.
    const Branch outer = branch;
    const glm::mat4& m = t.localToWorld();
    PixelRect clip = PixelBounds(*t.AsRect(), branch.corrected ? branch.correction * m : m);
    if (outer.clipped) {
        // Nested masks intersect: x from 0 to 100 with x from 80 to 150 leaves 80 to 100. Masks
        // that do not overlap give a size of zero, not a negative one.
        const int x0 = std::max(clip.x, outer.clip.x), y0 = std::max(clip.y, outer.clip.y);
        const int x1 = std::min(clip.x + clip.width, outer.clip.x + outer.clip.width);
        const int y1 = std::min(clip.y + clip.height, outer.clip.y + outer.clip.height);
        clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    branch.clipped = true;
    branch.clip = clip;
    // Quads still waiting belong to the outer clip, this object's own graphics among them, so they
    // go before it changes.
    Flush();
    server_->SetClipRect(&branch.clip);
    for (Transform* child : t.children()) Visit(*child, branch);
    Flush();
    server_->SetClipRect(outer.clipped ? &outer.clip : nullptr);
}

PixelRect UiRenderer::PixelBounds(const RectTransform& rect, const glm::mat4& m) const {
    UiDrawContext context;
    Place(context, m);
    const LocalRect r = rect.rect();
    const glm::vec2 corners[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    glm::vec2 lo = context.ToPixels(corners[0]), hi = lo;
    for (const glm::vec2& corner : corners) {
        const glm::vec2 p = context.ToPixels(corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const int x0 = int(std::floor(lo.x)), y0 = int(std::floor(lo.y));
    // Rounds outwards to cover partly touched pixels: 10.3 to 20.2 gives x 10 and width 11.
    return {x0, y0, int(std::ceil(hi.x)) - x0, int(std::ceil(hi.y)) - y0};
}

void UiRenderer::Add(TextureId texture, const UiVertex* corners) {
    // Only neighbouring quads with the same texture share a call, which keeps the drawing order.
    if (texture != batchTexture_ && !vertices_.empty()) Flush();
    batchTexture_ = texture;
    const int base = int(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    // Two triangles sharing the diagonal from corner 0 to corner 2; a second quad starts at 4 and
    // gives 4, 5, 6, 4, 6, 7.
    const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
    ++stats_.quads;
}

void UiRenderer::Flush() {
    if (vertices_.empty()) return;
    server_->DrawTriangles(batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
    ++stats_.calls;
    vertices_.clear();
    indices_.clear();
}

}  // namespace vz
