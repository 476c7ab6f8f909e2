// The engine's drawing, sound and clipboard seams implemented on the SDL layer: what the App
// installs so the UI draws on the window and the audio sources play on the mixer.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/backend/Device.h"
#include "engine/backend/Fonts.h"
#include "engine/backend/ImageLoader.h"
#include "engine/backend/PictureWorkers.h"
#include "engine/backend/RasterCache.h"
#include "engine/backend/SdlAudioServer.h"
#include "engine/platform/Clipboard.h"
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
    bool Preparing() const { return !preparing_.empty() || (workers_ && !workers_->Idle()); }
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
    struct Asked {
        std::string file;
        int width = 0, height = 0;
        // Shown only later: not in the scene's first second on its last visit, or hidden in
        // its file. Not part of the order.
        mutable bool late = false;
        mutable bool drawnEarly = false;  // in the first second of the visit running
        bool atTap = false;               // the file's: only when the player asks for it
        bool operator<(const Asked& o) const {
            return std::tie(file, width, height) < std::tie(o.file, o.width, o.height);
        }
        // By file alone, to find a file's sizes without making a string.
        friend bool operator<(const Asked& a, std::string_view file) { return a.file < file; }
        friend bool operator<(std::string_view file, const Asked& a) { return file < a.file; }
    };
    vz::TextureId Use(Raster& r);  // marks it drawn now
    static bool Covers(const Picture& p, const Raster& r, int wanted);
    vz::TextureId Fitting(Picture& p, int wanted);
    // Reads the picture from the disk cache at the size it grows to, when it was made ready
    // there for a draw this size.
    vz::TextureId FromDisk(Picture& p, const std::string& file, int wanted);
    // Takes a decoded picture (pixels, or a raster stored on disk) as one of p's sizes.
    vz::TextureId Adopt(Picture& p, const ImageLoader::DecodedPicture& decoded,
                        bool settled = false);
    vz::TextureId Upload(const Image& image);
    vz::TextureId Upload(const ImageLoader::StoredRaster& stored);
    vz::TextureId UploadFlat(const std::uint8_t* colour);
    // Decodes for upload; a stored raster that cannot be read after all is decoded anew.
    vz::TextureId LoadAndAdopt(Picture& p, const std::string& file, int width, int height,
                               bool settled, std::string* error);
    void Retire(std::vector<Raster>::iterator raster, Picture& p);
    // Retires the pictures the running scene neither drew since it began, nor showed last
    // time, nor shows in its file, nor are waiting for a scene to come.
    void DropOldPictures();
    // Retires the smaller sizes of a picture that have not been drawn for a while since a
    // larger one was (a picture that grew, and stays grown).
    void DropOutgrownSizes();
    // The pictures held ahead for a scene: those it shows from its start (that its last visit
    // drew in its first second, and that its file shows and no visit drew), and the small ones
    // it shows only later.
    std::set<std::string> ShownFromStart(const std::string& key) const;
    void StartPreparing(const std::string& key, vz::PictureReadiness readiness);
    void Record(const std::string& file, int width, int height);
    // The visit being recorded is over: what it did not draw in its first second is late.
    void EndRecording();
    bool Coming(const std::string& file) const;
    std::string ManifestKey(const std::string& scene) const;
    void ReadManifests();
    void WriteManifests();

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

    // What each scene asked for in its first frames, by output size and scene.
    std::map<std::string, std::set<Asked, std::less<>>> manifests_;
    bool manifestsRead_ = false;
    std::string recording_;  // the manifest key being recorded, if any
    bool recordChanged_ = false;
    std::set<std::string> shownLastTime_;  // the files the running scene asked for last time
    // What each scene's file shows, by manifest key, as the last PrepareScene for it said.
    std::map<std::string, std::set<Asked, std::less<>>> foreseen_;
    // The manifest keys to prepare after this frame.
    std::vector<std::pair<std::string, vz::PictureReadiness>> preparing_;
    // The pictures made ready on disk only, and the largest size each was foreseen at: the
    // first draw reads that raster.
    std::map<std::string, std::pair<int, int>, std::less<>> onDisk_;
    // The files prepared for scenes asked for and not entered yet, by manifest key: the scene
    // running meanwhile does not drop them for not drawing them.
    std::map<std::string, std::set<std::string>> coming_;
    bool warmingUp_ = true;  // until the device has drawn every kind of draw once
    std::uint64_t sceneFirstFrame_ = 0, writeAt_ = 0, dropAt_ = 0;
    bool trimAfterDrop_ = false;
};

class SdlClipboard final : public vz::Clipboard {
  public:
    explicit SdlClipboard(Device& device) : device_(device) {}
    bool SetText(const std::string& text, const std::string&) override {
        return device_.SetClipboardText(text);
    }
    std::string GetText() override { return device_.GetClipboardText(); }

  private:
    Device& device_;
};

}  // namespace vz::backend
