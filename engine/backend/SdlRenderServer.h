// The engine's drawing seam on the SDL layer, which the App installs so the UI draws on the
// window: pictures rasterised at the sizes they are drawn at and held as textures, a few sizes
// each, made ready ahead of the scenes that show them as the PicturePlan says.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/Device.h"
#include "engine/backend/Fonts.h"
#include "engine/backend/ImageLoader.h"
#include "engine/backend/PicturePlan.h"
#include "engine/backend/PictureWorkers.h"
#include "engine/backend/RasterCache.h"
#include "engine/ui/RenderServer.h"

namespace vz::backend {

class SdlRenderServer final : public vz::RenderServer {
  public:
    // rasterCacheFolder: where rasters are kept between runs (empty: nowhere); workers: threads
    // preparing pictures ahead of their first draw (0: none, everything on first draw).
    explicit SdlRenderServer(Device& device, std::string rasterCacheFolder = {}, int workers = 0);
    ~SdlRenderServer() override;

    int OutputWidth() const override { return device_.OutputSize().width; }
    int OutputHeight() const override { return device_.OutputSize().height; }
    vz::TextureId LoadPicture(const std::string& file, int pixelWidth, int pixelHeight) override;
    std::uint64_t PictureEpoch() const override { return epoch_; }
    void PrepareScene(const std::string& scene, const std::vector<vz::PictureRequest>& foreseen,
                      vz::PictureReadiness readiness) override;
    vz::TextureId CreateTexture(int width, int height, vz::PixelFormat format,
                                const std::uint8_t* pixels) override;
    bool UpdateTexture(vz::TextureId texture, vz::PixelFormat format,
                       const std::uint8_t* pixels) override;
    void DestroyTexture(vz::TextureId texture) override { device_.DestroyTexture(texture); }
    void TextureSize(vz::TextureId texture, int& width, int& height) const override;
    vz::RenderedText RenderText(const std::string& utf8, float fontPixelSize, bool bold,
                                int wrapWidthPx, vz::TextAlign align) override;
    void DrawTriangles(vz::TextureId texture, const vz::UiVertex* v, int nv, const int* idx,
                       int ni) override;
    void SetClipRect(const vz::PixelRect* rect) override { device_.SetClipRect(rect); }
    bool ReadFrameRgb(std::vector<std::uint8_t>& out, int& width, int& height) override;
    bool ReadPictureAlpha(const std::string& file, int pixelWidth, int pixelHeight,
                          std::vector<std::uint8_t>& alpha, int& width, int& height) override;

    // The run's first frame is about to be drawn: the pictures it shows are made on the workers
    // now, at the sizes it draws them, while this thread has the driver meet the frame's kind of
    // draw. On a first start ever each takes tens of milliseconds, and the frame would otherwise
    // wait for one after the other. Its draws take them as they would have made them.
    void StartFirstScene(const std::vector<vz::PictureRequest>& shown);

    // Frees the picture textures replaced during the frame; the App calls it after presenting,
    // since triangles queued earlier in the frame may still use them. Uploads a few pictures
    // prepared by the workers.
    void EndOfFrame();

    // A scene has been loaded (the last frame of the one before is presented): the pictures it
    // asks for while it runs are added to what its earlier visits asked for (kept on disk
    // beside the rasters) for PrepareScene to make ready the next time: uploaded, those it
    // showed in its first second last time; made ready on disk, those it showed only later
    // (a dialog a tap opens), which its first draw reads from there at the size they grow to.
    // The pictures of the scene before that this one neither showed from its start last time,
    // nor shows from the start in its file, nor are waiting for a scene to come are freed: at
    // once for a scene seen before; on a first visit, those it does not draw in its first
    // frames, after them.
    void SceneStarted(const std::string& scene);
    // Whether pictures asked for by PrepareScene are still being made or not yet uploaded.
    bool Preparing() const { return plan_.Waiting() || (workers_ && !workers_->Idle()); }
    // Whether a texture of the picture is ready (drawn or prepared).
    bool Prepared(const std::string& file) const {
        auto found = pictures_.find(file);
        return found != pictures_.end() && !found->second.sizes.empty();
    }
    // The bytes of every picture texture held (a flat picture's few pixels as drawn).
    size_t HeldBytes() const;

  private:
    // A few textures per picture file, each used for draws between half and all of its width,
    // so a scaling tween does not rasterise every frame and two sizes of one picture on screen
    // do not take turns replacing each other.
    static constexpr size_t kSizesPerPicture = 3;
    // The side of the texture that stands in for a picture of one flat colour.
    static constexpr int kFlatSide = 4;
    struct Raster {
        vz::TextureId texture = 0;
        int width = 0;
        std::uint64_t lastUse = 0;
        std::uint64_t lastFrame = 0;
    };
    struct Picture {
        std::vector<Raster> sizes;
        bool failed = false;
        bool ownSize = false;  // a raster file: one texture serves every size asked
        // The width of the raster made at the size the picture grows to (prepared ahead, or
        // read from disk for its first draw): it serves every smaller draw too, so a pop does
        // not rasterise the small sizes it passes through.
        int settlesAt = 0;
    };
    vz::TextureId Use(Raster& r);  // marks it drawn now
    // Whether a prepared picture taken now settles at the size it was made (all but the first
    // frame's).
    bool Settles(const std::string& file);
    static bool Covers(const Picture& p, const Raster& r, int wanted);
    vz::TextureId Fitting(Picture& p, int wanted);
    // Takes a decoded picture (pixels, or a raster stored on disk) as one of p's sizes.
    vz::TextureId Adopt(Picture& p, const ImageLoader::DecodedPicture& decoded,
                        bool settled = false);
    vz::TextureId Upload(const Image& image);
    vz::TextureId Upload(const ImageLoader::StoredRaster& stored);
    vz::TextureId UploadFlat(const std::uint8_t* colour);
    // Decodes for upload (a raster stored on disk is read as it uploads); one that cannot be
    // read after all is decoded anew.
    vz::TextureId LoadAndAdopt(Picture& p, const std::string& file, int width, int height,
                               bool settled, std::string* error);
    void Retire(std::vector<Raster>::iterator raster, Picture& p);
    // Retires the old scene's pictures not drawn since the running scene began, but those
    // the plan keeps.
    void DropOldPictures();
    // Retires the smaller sizes of a picture that have not been drawn for a while since a
    // larger one was (a picture that grew, and stays grown).
    void DropOutgrownSizes();

    Device& device_;
    RasterCache disk_;
    // Pixels are dropped once uploaded: the textures are what is kept.
    ImageLoader images_{0};
    std::unique_ptr<PictureWorkers> workers_;
    Fonts fonts_;
    std::map<std::string, Picture> pictures_;
    std::vector<vz::TextureId> retired_;
    std::uint64_t uses_ = 0, epoch_ = 0, frame_ = 0;
    std::vector<std::uint8_t> scratch_;

    PicturePlan plan_;
    // The first frame's pictures on their way: taken at the size made, not settled at it (the
    // sizes a tween passes through later are made as they come).
    std::set<std::string> firstFrame_;
    bool warmingUp_ = true;  // until the device has drawn every kind of draw once
    bool trimAfterDrop_ = false;
};

}  // namespace vz::backend
