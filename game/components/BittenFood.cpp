// Bites as windows onto the background, and how much of the food they have taken.
#include "game/components/BittenFood.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/AlphaMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRenderer.h"
#include "game/components/BiteMark.h"

namespace vz {

VZ_REGISTER(BittenFood, Graphic) {
    t.Field("background", &BittenFood::background);
    t.Field("picture", &BittenFood::picture);
    t.Field("rimShade", &BittenFood::rimShade);
}

namespace {
constexpr float kBodyShare = 0.9f;  // the round body's ellipse, of the picture's rect

// A picture as a texture over its rect: where a world point falls on it (v = 0 at the top)
// and the server texture at the size the picture itself is drawn at, so both share it.
struct Backdrop {
    TextureId texture = 0;
    glm::mat4 worldToLocal{1};
    LocalRect rect;

    // Held to the picture's edge: the device refuses coordinates beyond it, and a bite's rim
    // reaching past the picture shows its clear border there anyway.
    glm::vec2 Uv(glm::vec3 world) const {
        const glm::vec3 p = worldToLocal * glm::vec4(world, 1);
        return glm::clamp(
            glm::vec2((p.x - rect.min.x) / rect.size.x, 1 - (p.y - rect.min.y) / rect.size.y),
            glm::vec2(0), glm::vec2(1));
    }
};

bool MakeBackdrop(const Image* image, World& world, RenderServer& server, Backdrop& out) {
    if (!image || !image->gameObject().activeInHierarchy()) return false;
    const RectTransform* rect = image->rectTransform();
    const Sprite* sprite = image->activeSprite().get();
    if (!rect || !sprite || !sprite->texture) return false;
    out.rect = rect->rect();
    if (out.rect.size.x == 0 || out.rect.size.y == 0) return false;
    out.worldToLocal = rect->worldToLocal();
    // The same measure as the renderer's: output pixels per local unit along each axis.
    const Camera& camera = world.camera();
    const Screen& screen = camera.screen();
    const float sx = screen.width > 0 ? float(server.OutputWidth()) / float(screen.width) : 1;
    const float sy = screen.height > 0 ? float(server.OutputHeight()) / float(screen.height) : 1;
    const glm::mat4& m = rect->localToWorld();
    auto pixel = [&](glm::vec4 w) {
        const glm::vec3 s = camera.WorldToScreenPoint(glm::vec3(w));
        return glm::vec2(s.x * sx, -s.y * sy);
    };
    const glm::vec2 origin = pixel(m[3]);
    const float ppuX = glm::length(pixel(m[3] + m[0]) - origin);
    const float ppuY = glm::length(pixel(m[3] + m[1]) - origin);
    const int w = std::max(1, int(std::ceil(std::abs(out.rect.size.x) * ppuX - 1e-3f)));
    const int h = std::max(1, int(std::ceil(std::abs(out.rect.size.y) * ppuY - 1e-3f)));
    out.texture = sprite->texture->Realise(server, w, h);
    return out.texture != 0;
}
}  // namespace

void BittenFood::Awake() {
    raycastTarget = false;
}

template <class F>
void BittenFood::ForEachMark(F&& f) const {
    const Transform* food = transform().parent();
    if (!food) return;
    for (const Transform* child : food->children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        if (auto* mark = child->gameObject().GetComponent<BiteMark>()) f(*mark);
    }
}

std::vector<BiteMark*> BittenFood::Marks() const {
    std::vector<BiteMark*> out;
    ForEachMark([&](BiteMark& mark) { out.push_back(&mark); });
    return out;
}

// Every frame draws every bite taken so far, so this only reads what each mark worked out
// when it landed: it allocates nothing however many bites there are.
void BittenFood::Draw(UiDrawContext& context) {
    bool any = false;
    ForEachMark([&](BiteMark&) { any = true; });
    if (!any) return;
    const glm::mat4 toHere = transform().worldToLocal();
    auto here = [&](glm::vec3 world) { return glm::vec2(toHere * glm::vec4(world, 1)); };

    Backdrop rim;
    if (MakeBackdrop(picture.Get(), world(), context.server(), rim)) {
        const Color shade{rimShade.r * color_.r, rimShade.g * color_.g, rimShade.b * color_.b,
                          rimShade.a * color_.a};
        ForEachMark([&](const BiteMark& mark) {
            const Transform& at = mark.transform();
            const BiteMark::Ring& inner = mark.Outline();
            const BiteMark::Ring& outer = mark.RimOutline();
            for (int i = 0; i < BiteMark::kOutline; ++i) {
                const int j = (i + 1) % BiteMark::kOutline;
                const glm::vec3 w[4] = {
                    at.TransformPoint({inner[i], 0}), at.TransformPoint({inner[j], 0}),
                    at.TransformPoint({outer[j], 0}), at.TransformPoint({outer[i], 0})};
                glm::vec2 corners[4], uvs[4];
                for (int k = 0; k < 4; ++k) {
                    corners[k] = here(w[k]);
                    uvs[k] = rim.Uv(w[k]);
                }
                context.AddQuad(rim.texture, corners, uvs, shade);
            }
        });
    }
    Backdrop gap;
    if (!MakeBackdrop(background.Get(), world(), context.server(), gap)) return;
    ForEachMark([&](const BiteMark& mark) {
        const Transform& at = mark.transform();
        const BiteMark::Ring& edge = mark.Outline();
        const glm::vec3 centre = at.position();
        for (int i = 0; i < BiteMark::kOutline; ++i) {
            const int j = (i + 1) % BiteMark::kOutline;
            // A fan from the centre; each quad's last corner doubles its first.
            const glm::vec3 w[4] = {centre, at.TransformPoint({edge[i], 0}),
                                    at.TransformPoint({edge[j], 0}), centre};
            glm::vec2 corners[4], uvs[4];
            for (int k = 0; k < 4; ++k) {
                corners[k] = here(w[k]);
                uvs[k] = gap.Uv(w[k]);
            }
            context.AddQuad(gap.texture, corners, uvs, {1, 1, 1, color_.a});
        }
    });
}

void BittenFood::MeasureFood() {
    measured_ = true;
    parts_.clear();
    points_.clear();
    const Transform* food = transform().parent();
    Image* body = picture.Get();
    if (!food || !body || body->transform().parent() != food) return;
    // The picture and what lies over it; the stick behind is not eaten.
    struct Part {
        const RectTransform* rect;
        glm::mat4 fromFood;
        LocalRect r;
        AlphaMask mask;
        bool round;  // no mask to read: the picture's round body stands in
    };
    std::vector<Part> parts;
    bool over = false;
    for (Transform* child : food->children()) {
        over |= &child->gameObject() == &body->gameObject();
        auto* image = child->gameObject().GetComponent<Image>();
        const RectTransform* rect = child->AsRect();
        if (!over || !image || !rect || !child->gameObject().activeSelf()) continue;
        if (!image->activeSprite() || image->color().a <= 0) continue;
        const LocalRect r = rect->rect();
        if (r.size.x == 0 || r.size.y == 0) continue;
        parts_.emplace_back(image);
        parts.push_back({rect, rect->worldToLocal() * food->localToWorld(), r,
                         AlphaMask::Of(*image->activeSprite()), image == body});
    }
    if (parts.empty()) return;
    // The grid covers every part, turned and scaled as it lies.
    glm::vec2 lo{0}, hi{0};
    bool first = true;
    for (const Part& part : parts) {
        const glm::mat4 toFood = glm::inverse(part.fromFood);
        const LocalRect& r = part.r;
        for (const glm::vec2 c :
             {r.min, glm::vec2(r.max().x, r.min.y), r.max(), glm::vec2(r.min.x, r.max().y)}) {
            const glm::vec2 p(toFood * glm::vec4(c, 0, 1));
            lo = first ? p : glm::min(lo, p);
            hi = first ? p : glm::max(hi, p);
            first = false;
        }
    }
    const float step = std::max(hi.x - lo.x, hi.y - lo.y) / float(kGrid);
    if (step <= 0) return;
    const RectTransform* area = reach.Get();
    const glm::mat4 toArea = area ? area->worldToLocal() * food->localToWorld() : glm::mat4(1);
    const LocalRect areaRect = area ? area->rect() : LocalRect{};
    for (float y = lo.y + step / 2; y < hi.y; y += step) {
        for (float x = lo.x + step / 2; x < hi.x; x += step) {
            if (area && !areaRect.Contains(glm::vec2(toArea * glm::vec4(x, y, 0, 1)))) continue;
            for (const Part& part : parts) {
                const glm::vec2 local(part.fromFood * glm::vec4(x, y, 0, 1));
                const glm::vec2 uv{(local.x - part.r.min.x) / part.r.size.x,
                                   1 - (local.y - part.r.min.y) / part.r.size.y};
                bool there = false;
                if (part.mask.readable()) {
                    there = part.mask.At(uv) >= kOpaque;
                } else if (uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) {
                    // Nothing reads pictures here (a headless run): a picture is its rect, the
                    // food's own its round body inside.
                    there = !part.round || glm::length(uv * 2.0f - 1.0f) <= kBodyShare;
                }
                if (there) {
                    points_.emplace_back(x, y);
                    break;
                }
            }
        }
    }
    eaten_.assign(points_.size(), false);
    eatenCount_ = 0;
    marksMeasured_ = 0;
}

float BittenFood::EatenShare() {
    if (!measured_) MeasureFood();
    const Transform* food = transform().parent();
    if (!food || points_.empty()) return 0;
    // A new bite is its food's first child: only those not looked at yet can take more.
    const std::vector<BiteMark*> marks = Marks();
    const size_t fresh = marks.size() > marksMeasured_ ? marks.size() - marksMeasured_ : 0;
    marksMeasured_ = marks.size();
    if (fresh == 0) return float(eatenCount_) / float(points_.size());
    const glm::mat4& toWorld = food->localToWorld();
    for (size_t i = 0; i < points_.size(); ++i) {
        if (eaten_[i]) continue;
        const glm::vec3 world(toWorld * glm::vec4(points_[i], 0, 1));
        for (size_t m = 0; m < fresh; ++m) {
            const BiteMark* mark = marks[m];
            if (mark->Covers(glm::vec2(mark->transform().InverseTransformPoint(world)))) {
                eaten_[i] = true;
                ++eatenCount_;
                break;
            }
        }
    }
    return float(eatenCount_) / float(points_.size());
}

}  // namespace vz
