// Draws the UI: every active graphic under every enabled root canvas, parents before children
// and siblings in order, as textured quads with their full world transform, colour and alpha,
// through the installed render server. Runs in the world's render phase; does nothing while no
// server is installed.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <unordered_set>
#include <vector>

#include "engine/core/Value.h"
#include "engine/ui/RenderServer.h"

namespace vz {

class Graphic;
class World;
class Transform;
class RectTransform;
class UiRenderer;

// What a graphic draws with: its placement on screen, and the quads it adds, in its own local
// units (those of its rect transform).
class UiDrawContext {
  public:
    RenderServer& server() const { return *server_; }
    // On-screen pixels per local unit along the local x and y axes.
    glm::vec2 pixelsPerUnit() const { return ppu_; }
    // The pixel size a local size shows at (rounded up, at least 1): rasterise no larger.
    void PixelSize(glm::vec2 localSize, int& width, int& height) const;
    // A colour as drawn: times the graphic's state tint and the alpha of the groups above it.
    Color Tint(Color c) const;
    // A quad by its corners (bottom left, bottom right, top right, top left) and their texture
    // coordinates (v = 0 at the texture's top row).
    void AddQuad(TextureId texture, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                 Color color);
    // An upright local rect; uv = (left, top, right, bottom) of the part of the texture shown.
    void AddRect(TextureId texture, glm::vec2 min, glm::vec2 max, glm::vec4 uv, Color color);
    glm::vec2 ToPixels(glm::vec2 local) const { return origin_ + ex_ * local.x + ey_ * local.y; }

  private:
    friend class UiRenderer;
    UiRenderer* renderer_ = nullptr;
    RenderServer* server_ = nullptr;
    glm::vec2 origin_{0}, ex_{1, 0}, ey_{0, 1}, ppu_{1};
    Color tint_ = Color::White();
    float alpha_ = 1;
};

class UiRenderer {
  public:
    static UiRenderer& For(World& world);
    explicit UiRenderer(World& world) : world_(world) {}

    // Draws the frame's UI (the world's render phase calls this).
    void Draw();
    // The pictures every graphic under `root` would ask for where it stands now, shown or
    // hidden, for drawing on the installed server (a tree built only to be looked at); those
    // in `leftOut` ask for nothing (a component will have replaced their picture by then).
    void Foresee(Transform& root, std::vector<PictureRequest>& out,
                 const std::unordered_set<const Graphic*>& leftOut = {});
    // How a graphic under `at` would be placed now on the installed server: for pictures that
    // a component says it will show there (PictureForesight).
    UiDrawContext PlacedAt(const Transform& at);

    struct Stats {
        int graphics = 0, quads = 0, calls = 0;
    };
    const Stats& lastFrame() const { return stats_; }

  private:
    friend class UiDrawContext;
    struct Branch {
        float alpha = 1;
        bool corrected = false;
        glm::mat4 correction{1};  // a pressed control's visual squeeze, in world space
        bool clipped = false;     // under a RectMask: drawn only inside `clip`
        PixelRect clip;
    };
    // Takes the installed server's output and the camera's screen for placing.
    void BeginPlacing();
    void Visit(Transform& t, Branch branch);
    void ForeseeUnder(Transform& t, std::vector<PictureRequest>& out,
                      const std::unordered_set<const Graphic*>& leftOut);
    void Place(UiDrawContext& context, const glm::mat4& localToWorld) const;
    // The output pixels a rect covers (the upright rectangle around it).
    PixelRect PixelBounds(const RectTransform& rect, const glm::mat4& localToWorld) const;
    void Add(TextureId texture, const UiVertex* corners);
    void Flush();

    World& world_;
    RenderServer* server_ = nullptr;
    float scaleX_ = 1, scaleY_ = 1;
    int outputHeight_ = 0;
    std::vector<UiVertex> vertices_;
    std::vector<int> indices_;
    TextureId batchTexture_ = 0;
    Stats stats_;
};

}  // namespace vz
