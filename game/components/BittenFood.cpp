// Bites as windows onto the background, and how much of the food they have taken.
#include "game/components/BittenFood.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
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
constexpr int kSamples = 24;        // a grid of kSamples x kSamples over the picture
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

std::vector<BiteMark*> BittenFood::Marks() const {
    std::vector<BiteMark*> out;
    const Transform* food = transform().parent();
    if (!food) return out;
    for (const Transform* child : food->children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        if (auto* mark = child->gameObject().GetComponent<BiteMark>()) out.push_back(mark);
    }
    return out;
}

void BittenFood::Draw(UiDrawContext& context) {
    const std::vector<BiteMark*> marks = Marks();
    if (marks.empty()) return;
    const glm::mat4 toHere = transform().worldToLocal();
    auto here = [&](glm::vec3 world) { return glm::vec2(toHere * glm::vec4(world, 1)); };

    Backdrop rim;
    if (MakeBackdrop(picture.Get(), world(), context.server(), rim)) {
        const Color shade{rimShade.r * color_.r, rimShade.g * color_.g, rimShade.b * color_.b,
                          rimShade.a * color_.a};
        for (BiteMark* mark : marks) {
            const Transform& at = mark->transform();
            const auto inner = mark->Outline();
            const auto outer = mark->RimOutline();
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
        }
    }
    Backdrop gap;
    if (!MakeBackdrop(background.Get(), world(), context.server(), gap)) return;
    for (BiteMark* mark : marks) {
        const Transform& at = mark->transform();
        const auto edge = mark->Outline();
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
            context.AddQuad(gap.texture, corners, uvs, Color::White());
        }
    }
}

float BittenFood::EatenShare() const {
    const Image* image = picture.Get();
    const RectTransform* rect = image ? image->rectTransform() : nullptr;
    if (!rect) return 0;
    const LocalRect r = rect->rect();
    const std::vector<BiteMark*> marks = Marks();
    int body = 0, eaten = 0;
    for (int iy = 0; iy < kSamples; ++iy) {
        for (int ix = 0; ix < kSamples; ++ix) {
            const glm::vec2 unit{(float(ix) + 0.5f) / kSamples * 2 - 1,
                                 (float(iy) + 0.5f) / kSamples * 2 - 1};
            if (glm::length(unit) > kBodyShare) continue;
            ++body;
            const glm::vec2 local = r.center() + unit * r.size * 0.5f;
            const glm::vec3 world = rect->TransformPoint({local, 0});
            for (const BiteMark* mark : marks) {
                if (mark->Covers(glm::vec2(mark->transform().InverseTransformPoint(world)))) {
                    ++eaten;
                    break;
                }
            }
        }
    }
    return body > 0 ? float(eaten) / float(body) : 0;
}

}  // namespace vz
