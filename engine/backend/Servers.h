// The engine's drawing, sound and clipboard seams implemented on the SDL layer: what the App
// installs so the UI draws on the window and the audio sources play on the mixer.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioServer.h"
#include "engine/backend/Device.h"
#include "engine/backend/Fonts.h"
#include "engine/backend/ImageLoader.h"
#include "engine/backend/Mixer.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/RenderServer.h"

namespace vz::backend {

class SdlRenderServer final : public vz::RenderServer {
  public:
    explicit SdlRenderServer(Device& device) : device_(device) {}
    ~SdlRenderServer() override;

    int OutputWidth() const override { return device_.OutputSize().width; }
    int OutputHeight() const override { return device_.OutputSize().height; }
    vz::TextureId LoadPicture(const std::string& file, int pixelWidth, int pixelHeight) override;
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

    // Frees the picture textures replaced during the frame; the App calls it after presenting,
    // since triangles queued earlier in the frame may still use them.
    void EndOfFrame();

  private:
    // A few textures per picture file, each used for draws between half and all of its width,
    // so a scaling tween does not rasterise every frame and two sizes of one picture on screen
    // do not take turns replacing each other.
    static constexpr size_t kSizesPerPicture = 3;
    struct Raster {
        vz::TextureId texture = 0;
        int width = 0;
        std::uint64_t lastUse = 0;
    };
    struct Picture {
        std::vector<Raster> sizes;
        bool failed = false;
    };
    Device& device_;
    ImageLoader images_{size_t{64} << 20};
    Fonts fonts_;
    std::map<std::string, Picture> pictures_;
    std::vector<vz::TextureId> retired_;
    std::uint64_t uses_ = 0;
    std::vector<std::uint8_t> scratch_;
};

class SdlAudioServer final : public vz::AudioServer {
  public:
    explicit SdlAudioServer(Mixer& mixer) : mixer_(mixer) {}
    vz::ClipId LoadClip(const std::string& file) override;
    float ClipSeconds(vz::ClipId clip) const override { return mixer_.ClipSeconds(clip); }
    int Play(vz::ClipId clip, float volume, bool loop) override {
        return mixer_.PlayClip(clip, volume, loop);
    }
    void Stop(int voice) override { mixer_.Stop(voice); }
    void Pause(int voice) override { mixer_.Pause(voice); }
    void Resume(int voice) override { mixer_.Resume(voice); }
    void SetVolume(int voice, float volume) override { mixer_.SetVolume(voice, volume); }
    bool IsPlaying(int voice) const override { return mixer_.IsPlaying(voice); }
    void PauseAll() override { mixer_.PauseAll(); }
    void ResumeAll() override { mixer_.ResumeAll(); }

  private:
    Mixer& mixer_;
    std::map<std::string, vz::ClipId> clips_;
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
