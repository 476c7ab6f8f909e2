// The render server that serves while none is installed.
#include "engine/ui/RenderServer.h"

namespace vz {
namespace {

// Answers every call without drawing: the output size is zero, and requests to make or update a
// texture, render text, draw or read a frame go through Missing, which notes that drawing is not
// available and gives 0. Destroying, clipping and asking for sizes leave no note.
class NullRenderServer final : public RenderServer {
  public:
    int OutputWidth() const override { return 0; }
    int OutputHeight() const override { return 0; }
    TextureId LoadPicture(const std::string&, int, int) override { return Missing(); }
    TextureId CreateTexture(int, int, PixelFormat, const std::uint8_t*) override {
        return Missing();
    }
    bool UpdateTexture(TextureId, PixelFormat, const std::uint8_t*) override {
        // Missing returns 0, so this notes the call and yields false in one expression.
        return Missing() != 0;
    }
    void DestroyTexture(TextureId) override {}
    void TextureSize(TextureId, int& width, int& height) const override { width = height = 0; }
    RenderedText RenderText(const std::string&, float, bool, int, TextAlign) override {
        return {Missing(), 0, 0};
    }
    void DrawTriangles(TextureId, const UiVertex*, int, const int*, int) override { Missing(); }
    void SetClipRect(const PixelRect*) override {}
    bool ReadFrameRgb(std::vector<std::uint8_t>&, int&, int&) override { return Missing() != 0; }

  private:
    TextureId Missing() {
        notAvailable_.Note();
        return 0;
    }
    NotAvailable notAvailable_{"drawing"};
};

}  // namespace

RenderServer& RenderServer::Fallback() {
    // Only the pointer is static; the object is never deleted, so no destructor ends it at exit.
    static NullRenderServer* server = new NullRenderServer();  // textures may outlive main
    return *server;
}

}  // namespace vz
