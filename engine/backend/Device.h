// The window, the renderer and the input of one run: a portrait window on a desktop, or an
// offscreen one for headless runs, drawn with batched textured triangles.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Types.h"

namespace vz::backend {

struct DeviceOptions {
    int width = 540, height = 960;
    bool fullscreen = false;
    // No window and no sound device: SDL's offscreen video and dummy audio drivers, no vsync.
    bool headless = false;
    std::string title = {};  // the window's, set by the App from the game's identity
    // Instead of width x height: the largest window of that shape that fits the usable area
    // of the screen it opens on, title bar included, and never larger than asked.
    bool fitScreen = false;
};

// The largest window of `wanted`'s shape that fits `usable` (the screen less its panels) with
// `titleBar` pixels to spare above it for the window's decoration; never larger than wanted,
// and never smaller than a sliver.
Size FitWindow(Size wanted, Size usable, int titleBar);

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};
// How far the window manager's frame reaches beyond the window on each side, in pixels.
struct FrameExtents {
    int top = 0, left = 0, bottom = 0, right = 0;
};
// Where the window goes so that it and its frame lie inside `usable`: unchanged when they
// already do; moved in when only its place overruns; otherwise the largest window of its
// shape that fits with its frame, in the middle.
WindowRect KeepFrameInside(WindowRect window, FrameExtents frame, WindowRect usable);

class Device {
  public:
    // Opens the window and a renderer: OpenGL first (Mesa's llvmpipe where there is no GPU),
    // SDL's software renderer only when no OpenGL exists. SDL_RENDER_DRIVER in the environment
    // is tried first. Returns null and sets *error when no window can be made; without a
    // display and not headless the error is "no display found; run headless with --headless".
    // One Device at a time.
    static std::unique_ptr<Device> Create(const DeviceOptions& options, std::string* error);
    ~Device();

    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // What we draw on, in pixels (larger than the window size on a high-DPI screen).
    Size OutputSize() const;
    // Dots per inch of the window's display; 96 where the platform cannot tell (headless).
    float Dpi() const;
    // "opengl", "opengles2" or "software".
    const std::string& RendererName() const;
    bool Headless() const;

    // Textures take RGBA pixels (see Image), are alpha-blended and linearly filtered.
    // CreateTexture returns 0 (and logs) when the texture cannot be made; rgba may be null
    // for a texture filled later.
    TextureId CreateTexture(int width, int height, const uint8_t* rgba);
    // A texture filled a band of rows at a time, top first: `fill` writes `count` rows
    // starting at row y into `band` (width * 4 bytes a row) and says whether it could. A large
    // picture read from disk this way never sits whole in memory beside its texture. 0 when
    // the texture cannot be made or a fill fails.
    using BandFill = std::function<bool(uint8_t* band, int y, int count)>;
    TextureId CreateTextureInBands(int width, int height, const BandFill& fill);
    // Replaces every pixel; rgba must hold width * height * 4 bytes of the texture's size.
    bool UpdateTexture(TextureId texture, const uint8_t* rgba);
    void DestroyTexture(TextureId texture);
    // The driver frees a destroyed texture's memory only at its next draw (Mesa's llvmpipe
    // does), which in a frame whose first draw covers the output is after that frame has made
    // its own textures. Called between frames after destroying many (a scene's), this draws a
    // clear, which the next frame paints over, so that their memory is free before the next
    // textures are made.
    void LetGoOfDestroyedTextures();
    // Textures made and not yet destroyed (a count that must not grow from round to round).
    size_t TextureCount() const;
    // Zero size for an unknown id.
    Size TextureSize(TextureId texture) const;

    // A frame: BeginFrame clears, DrawTriangles queues, ReadPixelsRgb (optional) reads back the
    // drawn frame, EndFrame presents. Draw order is paint order. The clear is left out when
    // the frame's first triangles cover the whole output opaquely (a full-screen background),
    // since they would paint over every cleared pixel anyway.
    void BeginFrame(const Color& clear);
    // Triangles in output pixels. texture 0 draws untextured. idx holds ni indices into v
    // (three per triangle); with idx null, v is read as a plain triangle list. Consecutive calls
    // with the same texture become one SDL_RenderGeometry call.
    void DrawTriangles(TextureId texture, const UiVertex* v, int nv, const int* idx, int ni);
    // Later triangles paint only inside rect (null: everywhere); BeginFrame turns it off.
    void SetClipRect(const PixelRect* rect);
    // The frame drawn so far as 24-bit RGB, rows top-down. Call before EndFrame: after a
    // present the back buffer's content is undefined.
    [[nodiscard]] bool ReadPixelsRgb(std::vector<uint8_t>& out, int& width, int& height);
    void EndFrame();

    // Draws one of the few kinds of draw the game makes (blended or not, textured or not,
    // textures of power-of-two sides or not) as a speck in the corner of the next frame, which
    // the frame paints over, so that the driver compiles what it needs for it during a pause
    // instead of in the first frame of the scene that needs it: Mesa's llvmpipe spends 30 to
    // 300 ms on each the first time it ever meets it (later starts find them in Mesa's own
    // cache). Call between frames; false once every kind has been drawn.
    bool WarmUpStep();
    // The next kind at once, before any frame (the first frame's kind, blended), so that the
    // driver compiles it while other threads get that frame's pictures ready.
    void WarmUpNow();

    // What the last frame presented cost the driver: whether it was cleared, and its draw
    // calls (one SDL_RenderGeometry per run of one texture and one blending).
    struct FrameCounts {
        int clears = 0;
        int batches = 0;
        int triangles = 0;
        double pixels = 0;  // the triangles' area on the output, overlaps counted each time
    };
    FrameCounts LastFrameCounts() const;

    // Replaces out's content with what happened since the last call. The mouse's left button
    // and touch are one pointer: the first finger down is followed until it lifts, other
    // fingers are ignored, and the mouse events SDL makes up from touches are dropped.
    void PollEvents(std::vector<InputEvent>& out);
    // As PollEvents, but first sleeps until an event comes or timeoutMs passes: the loop of a
    // window that shows nothing burns no time.
    void WaitEvents(std::vector<InputEvent>& out, int timeoutMs);

    // The window's icon (ignored headless and where the window system has none).
    void SetIcon(const Image& icon);
    // The mouse pointer as a hand (over something that can be pressed) or the usual arrow.
    void ShowHandCursor(bool hand);
    // Between a window and the whole screen (the desktop's resolution, no mode change).
    void ToggleFullscreen();
    // A new window size in pixels, as a window dragged to another shape or a turned tablet.
    // The game hears of it by the window system's own size event; headless, SDL sends that
    // event itself.
    void ResizeWindow(int width, int height);
    // Minimised and given back, as by the window system. A window system without windows of
    // its own to minimise (headless) is sent the events it would have sent.
    void MinimizeWindow();
    void RestoreWindow();

    bool SetClipboardText(const std::string& text);
    std::string GetClipboardText() const;

  private:
    struct Impl;
    explicit Device(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vz::backend
