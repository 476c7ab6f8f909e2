// SDL window, renderer, textures, batched geometry, input translation and clipboard.
#include "engine/backend/Device.h"

#include <SDL.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"

namespace vz::backend {

// Our vertex is laid out like SDL's, so a batch is filled by plain copies.
static_assert(sizeof(UiVertex) == sizeof(SDL_Vertex));
// Equal size alone would not notice two members that had changed places, so the offsets are
// checked too. DrawTriangles reads UiVertex arrays as SDL_Vertex arrays and depends on all of
// these.
static_assert(offsetof(UiVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(UiVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(UiVertex, u) == offsetof(SDL_Vertex, tex_coord));

// Shrinks the wanted size to fit while keeping its shape, and never enlarges it, because 1.0 is
// among the candidates. For 540x960 on a usable 1366x768 with a 40 px bar, room is 728 and the
// scale 728/960, about 0.758, giving a window about 409 wide and 728 high. The lower bounds of 32
// and 64 win over the shape on a tiny screen, and the divisors are held at 1 or more so a zero
// size cannot divide by zero.
Size FitWindow(Size wanted, Size usable, int titleBar) {
    constexpr int kSmallest = 64;
    const double room = std::max(kSmallest, usable.height - titleBar);
    const double scale = std::min(
        {1.0, room / std::max(1, wanted.height), double(usable.width) / std::max(1, wanted.width)});
    return {std::max(kSmallest / 2, int(wanted.width * scale)),
            std::max(kSmallest, int(wanted.height * scale))};
}

WindowRect KeepFrameInside(WindowRect window, FrameExtents frame, WindowRect usable) {
    const int left = window.x - frame.left, top = window.y - frame.top;
    const int right = window.x + window.width + frame.right;
    const int bottom = window.y + window.height + frame.bottom;
    if (left >= usable.x && top >= usable.y && right <= usable.x + usable.width &&
        bottom <= usable.y + usable.height)
        return window;
    const int sides = frame.left + frame.right, ends = frame.top + frame.bottom;
    WindowRect out = window;
    if (window.width + sides > usable.width || window.height + ends > usable.height) {
        const Size fit =
            FitWindow({window.width, window.height}, {usable.width - sides, usable.height}, ends);
        out.width = fit.width;
        out.height = fit.height;
    }
    // In the middle of the room along an axis it overran, and left where it was along the other.
    const int roomX = usable.width - sides - out.width, roomY = usable.height - ends - out.height;
    if (left < usable.x || right > usable.x + usable.width || out.width != window.width)
        out.x = usable.x + frame.left + std::max(0, roomX) / 2;
    if (top < usable.y || bottom > usable.y + usable.height || out.height != window.height)
        out.y = usable.y + frame.top + std::max(0, roomY) / 2;
    return out;
}

namespace {

constexpr const char* kNoDisplay = "no display found; run headless with --headless";
constexpr float kUnknownDpi = 96.0f;
// One flag for the whole process: a second Device is refused while one lives, since both would
// share SDL's video and event subsystems. Create sets it and the destructor of Impl clears it.
bool deviceOpen = false;

// Who holds the single pointer the game sees. The first press claims it and its release frees it;
// presses from anything else in between are dropped, so a down is not followed by another down
// before its up.
enum class PointerOwner { None, Mouse, Finger };

// The drivers to try, best first. An explicit SDL_RENDER_DRIVER comes before them all.
std::vector<std::string> RendererCandidates() {
    std::vector<std::string> names;
    if (const char* requested = SDL_getenv("SDL_RENDER_DRIVER"); requested && *requested) {
        names.emplace_back(requested);
    }
    for (const char* name : {"opengl", "opengles2", "software"}) {
        if (names.empty() || names.front() != name) names.emplace_back(name);
    }
    return names;
}

// Translates a driver's name into the index SDL_CreateRenderer expects. -1 means this SDL has no
// such driver, and Create skips it.
int RenderDriverIndex(const std::string& name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && name == info.name) return i;
    }
    return -1;
}

// GL's own name for what renders, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)", when GL is current.
std::string GlDescription() {
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    // The function is looked up at run time, so the program need not link to GL itself.
    // glGetString answers only with a current context, which is why that is tested first.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return "";
    const unsigned char* renderer = getString(0x1F01);  // GL_RENDERER
    const unsigned char* version = getString(0x1F02);   // GL_VERSION
    std::string text = renderer ? reinterpret_cast<const char*>(renderer) : "?";
    if (version) text += std::string(", GL ") + reinterpret_cast<const char*>(version);
    return text;
}

}  // namespace

namespace {

// Whether the first two triangles are one upright rectangle, in opaque vertex colours, that
// holds the whole output: split along a diagonal, as every quad is, so they leave no gap.
bool CoversOpaquely(const UiVertex* v, int nv, const int* idx, int ni, Size output) {
    // A false answer costs no more than an ordinary clear, so doubtful cases return false. A wrong
    // true would leave old pixels showing. Only the first two triangles are considered, even if
    // later ones would complete the cover.
    if (ni < 6) return false;
    const UiVertex* corner[6];
    for (int i = 0; i < 6; ++i) {
        const int at = idx ? idx[i] : i;
        // The indices are checked here because this runs before the range check in DrawTriangles.
        // One vertex that is not fully opaque is enough to need the clear beneath it.
        if (at < 0 || at >= nv || v[at].a != 255) return false;
        corner[i] = &v[at];
    }
    float x0 = corner[0]->x, x1 = x0, y0 = corner[0]->y, y1 = y0;
    for (const UiVertex* c : corner) {
        x0 = std::min(x0, c->x), x1 = std::max(x1, c->x);
        y0 = std::min(y0, c->y), y1 = std::max(y1, c->y);
    }
    if (x0 > 0 || y0 > 0 || x1 < float(output.width) || y1 < float(output.height)) return false;
    // Each triangle takes three corners of the rectangle; the two share only a diagonal.
    auto cornerIndex = [&](const UiVertex* c) {
        // Numbers the corners with bit 0 for right and bit 1 for bottom: 0 top left, 1 top right,
        // 2 bottom left, 3 bottom right. Exact comparison works because the bounds were copied
        // from these same vertices.
        const bool left = c->x == x0, right = c->x == x1, top = c->y == y0, bottom = c->y == y1;
        if (!(left || right) || !(top || bottom)) return -1;
        return (right ? 1 : 0) | (bottom ? 2 : 0);
    };
    // One bit for each corner a triangle touches. A count other than three means a corner was
    // repeated, so the triangle has no area. The usual quad 0,1,2,0,2,3, going round from the top
    // left, gives 0b1011 and 0b1101.
    int used[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < 3; ++i) {
            const int k = cornerIndex(corner[t * 3 + i]);
            if (k < 0) return false;
            used[t] |= 1 << k;
        }
        if (__builtin_popcount(used[t]) != 3) return false;
    }
    // The shared pair has to be opposite corners: 0b1001 is top left with bottom right, 0b0110 the
    // other diagonal. Triangles 0b0111 and 0b1011 also touch all four corners but share the top
    // edge, so they overlap and leave a gap at the bottom.
    const int shared = used[0] & used[1];
    return (used[0] | used[1]) == 0xF && (shared == 0b1001 || shared == 0b0110);
}

// Whether every pixel is fully opaque: such a texture is drawn without blending.
bool AllOpaque(const uint8_t* rgba, size_t pixels) {
    // Without pixels the contents are unknown, so the texture counts as one that needs blending.
    if (!rgba) return false;
    for (size_t i = 0; i < pixels; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}

}  // namespace

struct Device::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string rendererName;
    bool headless = false;
    // Headless, nothing waits for a frame to be drawn: without waiting after each present the
    // driver queues frames without end, and memory and timings stop meaning anything.
    void (*finish)() = nullptr;

    std::unordered_map<TextureId, SDL_Texture*> textures;
    // Textures whose every pixel is opaque: drawn with an opaque vertex colour they need no
    // blending, which spares the rasteriser reading back what is under a full-screen picture.
    std::unordered_set<TextureId> opaque;
    // Until the first frame is presented every draw blends. Each kind of draw costs llvmpipe a
    // compile the first time it ever meets it, and the first frame waits for all of them: one
    // kind is enough to show it, since an opaque texel blended over anything is itself. The
    // warm-up meets the other kinds in the frames after.
    bool firstFrame = true;
    // Counts from 1 because 0 stands for untextured drawing and for a failed creation. Destroying
    // a texture does not give its number back, so an old id finds nothing instead of someone
    // else's picture.
    TextureId nextTexture = 1;
    // Ids already complained about, so a bad id drawn in frame after frame logs a single error.
    std::unordered_set<TextureId> reportedBadTextures;

    // The frame's clear, until its first triangles show whether anything of it would show.
    bool clearPending = false;
    SDL_Color clearColor{};
    bool clipped = false;
    // counts belongs to the frame being drawn; EndFrame copies it to lastCounts, so readers get
    // finished totals.
    FrameCounts counts, lastCounts;

    // The run of triangles waiting for one SDL_RenderGeometry call.
    TextureId batchId = 0;
    // The handle behind batchId, or null for untextured triangles. It is kept to spare a lookup
    // per draw and therefore has to be reset when that texture is destroyed.
    SDL_Texture* batchTexture = nullptr;
    bool batchBlends = true;
    std::vector<SDL_Vertex> batchVertices;
    std::vector<int> batchIndices;

    int warmUpSteps = 0;
    std::vector<SDL_Texture*> warmUpTextures;
    Size windowedSize;  // headless "full screen": the size to go back to

    PointerOwner pointer = PointerOwner::None;
    SDL_TouchID pointerTouch = 0;
    SDL_FingerID pointerFinger = 0;

    SDL_Cursor* handCursor = nullptr;  // made on first use
    bool showingHand = false;

    // The window was sized to fit the screen with a guess at its title bar; the window manager
    // says what its frame really takes only once the window is up, and places the frame, not
    // the window, where we asked (openbox does), so the first polls look again and move or
    // shrink the window while its frame overruns the screen's usable area. How soon the
    // manager answers is its own affair (a busy machine, or a manager that starts after the
    // game, answers seconds late), so the polls wait for its frame however long that takes,
    // and count down only from the last time the frame it told changed.
    static constexpr int kFrameChecks = 120;  // about two seconds of frames
    bool checkingFrame = false;
    int frameChecksLeft = 0;
    int frameMoves = 0;
    FrameExtents toldFrame;  // none yet: a window manager that has not answered
    void KeepFrameOnScreen();

    // The order matters: destroying a renderer also frees its textures, so they go before it, and
    // the window goes after the renderer that draws into it. The null checks are for a Create that
    // failed halfway, where this destructor does the cleaning up.
    ~Impl() {
        for (SDL_Texture* t : warmUpTextures) SDL_DestroyTexture(t);
        if (handCursor) SDL_FreeCursor(handCursor);
        for (auto& [id, texture] : textures) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        deviceOpen = false;
    }

    void Flush() {
        if (!batchIndices.empty()) {
            // SDL takes the blend mode with each queued draw, so switching it here is safe.
            if (batchTexture)
                SDL_SetTextureBlendMode(batchTexture,
                                        batchBlends ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            ++counts.batches;
            for (size_t i = 0; i + 2 < batchIndices.size(); i += 3) {
                const SDL_FPoint a = batchVertices[size_t(batchIndices[i])].position;
                const SDL_FPoint b = batchVertices[size_t(batchIndices[i + 1])].position;
                const SDL_FPoint c = batchVertices[size_t(batchIndices[i + 2])].position;
                counts.pixels +=
                    std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
            }
            counts.triangles += int(batchIndices.size() / 3);
            if (SDL_RenderGeometry(renderer, batchTexture, batchVertices.data(),
                                   static_cast<int>(batchVertices.size()), batchIndices.data(),
                                   static_cast<int>(batchIndices.size())) != 0) {
                vz::Log::Error(std::string("drawing triangles failed: ") + SDL_GetError());
            }
        }
        batchVertices.clear();
        batchIndices.clear();
    }

    // SDL's clear ignores the clip rectangle, so the whole output is filled even when the first
    // draw of the frame is clipped.
    void ClearNow() {
        clearPending = false;
        ++counts.clears;
        SDL_SetRenderDrawColor(renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_RenderClear(renderer);
    }

    // Works in both directions, because an update can make an opaque texture translucent or the
    // reverse. A stale entry would draw translucent pixels without blending.
    void NoteOpacity(TextureId id, const uint8_t* rgba, size_t pixels) {
        if (AllOpaque(rgba, pixels))
            opaque.insert(id);
        else
            opaque.erase(id);
    }

    SDL_Texture* Find(TextureId id) const {
        auto found = textures.find(id);
        return found == textures.end() ? nullptr : found->second;
    }

    // Measured in real pixels, which on a high-density screen are more than the window's points.
    Size Output() const {
        Size size;
        SDL_GetRendererOutputSize(renderer, &size.width, &size.height);
        return size;
    }

    // Mouse positions come in window points; we speak output pixels.
    void MouseToOutput(int x, int y, float& outX, float& outY) const {
        int windowW = 1, windowH = 1;
        SDL_GetWindowSize(window, &windowW, &windowH);
        Size output = Output();
        // On a window 540 points wide with an output of 1080 pixels, x = 100 becomes 200. A window
        // without width or height passes the position on unscaled instead of dividing by zero.
        outX = windowW > 0 ? x * static_cast<float>(output.width) / windowW : x;
        outY = windowH > 0 ? y * static_cast<float>(output.height) / windowH : y;
    }

    void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
};

std::unique_ptr<Device> Device::Create(const DeviceOptions& options, std::string* error) {
    auto fail = [error](const std::string& message) {
        if (error) *error = message;
        return nullptr;
    };
    if (deviceOpen) return fail("a Device is already open");
    if (options.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    const char* requestedVideo = SDL_getenv("SDL_VIDEODRIVER");
    std::string requested = requestedVideo ? requestedVideo : "";
#if defined(__linux__) && !defined(__ANDROID__)
    // With no display named at all, say so before SDL's drivers print their own complaints.
    auto unset = [](const char* name) {
        const char* v = SDL_getenv(name);
        return !v || !*v;
    };
    if (!options.headless && requested.empty() && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
        return fail(kNoDisplay);
    }
#endif

    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");

    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (options.headless)
            return fail(std::string("cannot start offscreen video: ") + SDL_GetError());
        return fail(kNoDisplay);
    }
    auto impl = std::make_unique<Impl>();
    deviceOpen = true;
    impl->headless = options.headless;

    // Without a display SDL quietly picks its offscreen driver; a player who wanted a window
    // should hear why there is none instead of staring at nothing.
    std::string video = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    bool invisible = video == "offscreen" || video == "dummy";
    if (!options.headless && ((invisible && strcasecmp(requested.c_str(), video.c_str()) != 0) ||
                              SDL_GetNumVideoDisplays() < 1)) {
        return fail(kNoDisplay);
    }

    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = options.width, height = options.height;
    SDL_Rect usable{};
    if (options.fitScreen && !options.headless && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        usable.w > 0 && usable.h > 0) {
        // The window manager puts its title bar above the window we ask for: a 960 px window
        // on a 768 px laptop would open with its bar off the top of the screen.
        constexpr int kTitleBar = 40;
        const Size fit = FitWindow({width, height}, {usable.w, usable.h}, kTitleBar);
        width = fit.width;
        height = fit.height;
#ifdef __EMSCRIPTEN__
        // A page has no title bar, and the canvas fits the game to any shape: it takes the
        // whole of the browser's window.
        width = usable.w;
        height = usable.h;
#endif
        x = usable.x + (usable.w - width) / 2;
        y = usable.y + kTitleBar + (usable.h - kTitleBar - height) / 2;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen && !options.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Asking for GL up front saves SDL from rebuilding the window when the GL renderer starts.
    impl->window =
        SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags | SDL_WINDOW_OPENGL);
    if (!impl->window)
        impl->window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (!impl->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
#ifndef __EMSCRIPTEN__
    // (A page has no frame: its canvas is the browser's window.)
    if (options.fitScreen && !options.headless && !options.fullscreen) impl->checkingFrame = true;
#endif

    std::string failures;
    for (const std::string& name : RendererCandidates()) {
        int index = RenderDriverIndex(name);
        if (index < 0) continue;
        Uint32 rendererFlags =
            name == "software" ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        if (!options.headless && name != "software") rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
        impl->renderer = SDL_CreateRenderer(impl->window, index, rendererFlags);
        if (impl->renderer) {
            impl->rendererName = name;
            break;
        }
        failures += (failures.empty() ? "" : "; ") + name + ": " + SDL_GetError();
    }
    if (!impl->renderer) return fail("cannot create a renderer: " + failures);

    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    if (options.headless && impl->rendererName != "software" && SDL_GL_GetCurrentContext())
        impl->finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    Size output = impl->Output();
    std::string line = "video " + video + ", renderer " + impl->rendererName;
    if (impl->rendererName != "software") {
        if (std::string gl = GlDescription(); !gl.empty()) line += " (" + gl + ")";
    }
    line += ", output " + std::to_string(output.width) + "x" + std::to_string(output.height);
    vz::Log::Info(line);
    if (impl->rendererName == "software") {
        vz::Log::Warning("no OpenGL renderer" + (failures.empty() ? "" : " (" + failures + ")") +
                         "; using SDL's software renderer, about 40 times slower for rotated "
                         "pictures");
    }
    return std::unique_ptr<Device>(new Device(std::move(impl)));
}

Device::Device(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here rather than in the header because the unique_ptr can delete Impl only where its
// full definition is known.
Device::~Device() = default;

Size Device::OutputSize() const {
    return impl_->Output();
}

// The diagonal figure of the display the window is on now, so it can change when the window is
// moved. Where the system gives no usable figure, the fixed fallback is returned.
float Device::Dpi() const {
    float diagonal = 0;
    int display = SDL_GetWindowDisplayIndex(impl_->window);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 ||
        diagonal <= 0) {
        return kUnknownDpi;
    }
    return diagonal;
}

const std::string& Device::RendererName() const {
    return impl_->rendererName;
}
bool Device::Headless() const {
    return impl_->headless;
}

// Returns 0 on failure. rgba holds width * height * 4 bytes in rows without padding; null leaves
// the pixels undefined until they are uploaded, which is how CreateTextureInBands uses it.
TextureId Device::CreateTexture(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0) {
        vz::Log::Error("cannot create a texture of " + std::to_string(width) + "x" +
                       std::to_string(height) + " pixels");
        return 0;
    }
    SDL_Texture* texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        vz::Log::Error("cannot create a texture of " + std::to_string(width) + "x" +
                       std::to_string(height) + ": " + SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (rgba) SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    TextureId id = impl_->nextTexture++;
    impl_->textures.emplace(id, texture);
    impl_->NoteOpacity(id, rgba, size_t(width) * height);
    return id;
}

// Builds a texture without holding the whole picture in memory: fill writes count rows, starting
// at row y, into one buffer used again for each band. If fill or an upload fails, the half-filled
// texture is destroyed and 0 returned.
TextureId Device::CreateTextureInBands(int width, int height, const BandFill& fill) {
    const TextureId id = CreateTexture(width, height, nullptr);
    SDL_Texture* texture = impl_->Find(id);
    if (!texture) return 0;
    // Big enough that a full-window picture goes in a few dozen uploads.
    constexpr size_t kBandBytes = size_t{256} << 10;
    // A 1080 px wide row takes 4320 bytes, so a band of 262144 bytes holds 60 rows and a height of
    // 1920 goes in 32 uploads. The clamp gives at least one row for a very wide picture and no
    // more rows than a small one has.
    const int rowsPerBand =
        int(std::clamp<size_t>(kBandBytes / (size_t(width) * 4), 1, size_t(height)));
    std::vector<uint8_t> band(size_t(width) * size_t(rowsPerBand) * 4);
    bool opaque = true;
    for (int y = 0; y < height; y += rowsPerBand) {
        const int count = std::min(rowsPerBand, height - y);
        const SDL_Rect rows{0, y, width, count};
        if (!fill(band.data(), y, count) ||
            SDL_UpdateTexture(texture, &rows, band.data(), width * 4) != 0) {
            DestroyTexture(id);
            return 0;
        }
        // One translucent band settles it, and the short circuit then skips scanning the rest.
        opaque = opaque && AllOpaque(band.data(), size_t(width) * size_t(count));
    }
    // Creation without pixels recorded the texture as not opaque, so it is entered here once the
    // last band is in.
    if (opaque) impl_->opaque.insert(id);
    return id;
}

bool Device::UpdateTexture(TextureId id, const uint8_t* rgba) {
    SDL_Texture* texture = impl_->Find(id);
    if (!texture || !rgba) return false;
    // Triangles queued with the old pixels must be drawn with them.
    if (id == impl_->batchId) impl_->Flush();
    // The size comes from the texture itself, so rgba has to hold exactly that many pixels; an
    // update cannot resize.
    int width = 0, height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    impl_->NoteOpacity(id, rgba, size_t(width) * height);
    return SDL_UpdateTexture(texture, nullptr, rgba, width * 4) == 0;
}

void Device::LetGoOfDestroyedTextures() {
    impl_->Flush();  // nothing is queued between frames, but a queue must not be cleared away
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
    // The clear paints the whole output black, so this belongs between frames, not after drawing
    // has begun. The flush then pushes SDL's queued commands on to the driver instead of leaving
    // them for the next present.
    SDL_RenderClear(impl_->renderer);
    SDL_RenderFlush(impl_->renderer);
}

size_t Device::TextureCount() const {
    return impl_->textures.size();
}

void Device::DestroyTexture(TextureId id) {
    auto found = impl_->textures.find(id);
    // Ignores 0, unknown ids and ids already destroyed, so destroying twice does nothing.
    if (found == impl_->textures.end()) return;
    if (id == impl_->batchId) {
        impl_->Flush();
        // Without this reset a later draw with the dead id would match the batch, skip the lookup
        // and be drawn untextured instead of being reported as unknown.
        impl_->batchId = 0;
        impl_->batchTexture = nullptr;
    }
    SDL_DestroyTexture(found->second);
    impl_->textures.erase(found);
    impl_->opaque.erase(id);
}

Size Device::TextureSize(TextureId id) const {
    Size size;
    if (SDL_Texture* texture = impl_->Find(id)) {
        SDL_QueryTexture(texture, nullptr, nullptr, &size.width, &size.height);
    }
    return size;
}

// Starts from an empty batch, zero counts and no clip. The clear is only noted here: the first
// DrawTriangles decides whether to make it, and ReadPixelsRgb or EndFrame makes it if nothing was
// drawn.
void Device::BeginFrame(const Color& clear) {
    impl_->batchVertices.clear();
    impl_->batchIndices.clear();
    impl_->counts = {};
    impl_->clearColor = {ChannelByte(clear.r), ChannelByte(clear.g), ChannelByte(clear.b),
                         ChannelByte(clear.a)};
    impl_->clearPending = true;
    impl_->clipped = false;
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
}

// Draws a speck of one kind per call, so that the driver's compiling is spread out instead of
// stalling on first real use. True means call again: nine kinds take nine calls, and the tenth
// frees the textures and returns false, as later calls do.
bool Device::WarmUpStep() {
    Impl& d = *impl_;
    // The driver compiles per blending and per texture shape (each side a power of two or
    // not); untextured draws have their own.
    struct Kind {
        int width, height;  // 0: untextured
        bool blend;
    };
    // A side of 3 stands for sizes that are not a power of two and 2 for those that are. The four
    // shapes come with and without blending; the last entry is the untextured draw.
    static constexpr Kind kKinds[] = {{3, 3, true},  {3, 3, false}, {2, 2, true},
                                      {2, 2, false}, {2, 3, true},  {2, 3, false},
                                      {3, 2, true},  {3, 2, false}, {0, 0, true}};
    constexpr int kCount = int(sizeof kKinds / sizeof kKinds[0]);
    if (d.warmUpSteps >= kCount) {
        // Done: the specks' textures go once their draws have been made.
        for (SDL_Texture* t : d.warmUpTextures) SDL_DestroyTexture(t);
        d.warmUpTextures.clear();
        return false;
    }
    const Kind& kind = kKinds[d.warmUpSteps++];
    SDL_Texture* texture = nullptr;
    if (kind.width > 0) {
        texture = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                    kind.width, kind.height);
        if (!texture) return true;  // nothing to learn from this kind here; on to the next
        const std::vector<uint8_t> white(size_t(kind.width) * kind.height * 4, 255);
        SDL_UpdateTexture(texture, nullptr, white.data(), kind.width * 4);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(texture, kind.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        d.warmUpTextures.push_back(texture);
    }
    const SDL_Color c{255, 255, 255, 128};
    const SDL_Vertex v[4] = {
        {{0, 0}, c, {0, 0}}, {{2, 0}, c, {1, 0}}, {{2, 2}, c, {1, 1}}, {{0, 2}, c, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    // Goes straight to SDL past the batch and marks the 2x2 pixels in the top left corner, so
    // those need to be painted over by what is drawn later.
    SDL_RenderGeometry(d.renderer, texture, v, 4, indices, 6);
    return true;
}

void Device::WarmUpNow() {
    // Nothing else is queued before the first frame: the flush only draws the speck.
    if (WarmUpStep()) SDL_RenderFlush(impl_->renderer);
}

Device::FrameCounts Device::LastFrameCounts() const {
    return impl_->lastCounts;
}

void Device::SetClipRect(const PixelRect* rect) {
    impl_->Flush();  // what is queued was meant for the clip before
    impl_->clipped = rect != nullptr;
    if (!rect) {
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
        return;
    }
    // Negative sizes become 0, as an intersection of rectangles that do not meet may give.
    const SDL_Rect r{rect->x, rect->y, std::max(0, rect->width), std::max(0, rect->height)};
    SDL_RenderSetClipRect(impl_->renderer, &r);
}

void Device::DrawTriangles(TextureId id, const UiVertex* v, int nv, const int* idx, int ni) {
    if (!v || nv <= 0) return;
    if (!idx) ni = nv;
    ni -= ni % 3;
    if (ni <= 0) return;
    Impl& d = *impl_;
    if (d.clearPending) {
        const bool opaque = id == 0 || d.opaque.count(id);
        if (d.clipped || !opaque || !CoversOpaquely(v, nv, idx, ni, d.Output()))
            d.ClearNow();
        else
            d.clearPending = false;  // every pixel is painted over, opaquely
    }
    bool blends = id == 0 || d.firstFrame || !d.opaque.count(id);
    for (int i = 0; !blends && i < nv; ++i) blends = v[i].a != 255;
    if (id != d.batchId || (id != 0 && blends != d.batchBlends)) {
        SDL_Texture* texture = nullptr;
        if (id != 0) {
            texture = d.Find(id);
            if (!texture) {
                if (d.reportedBadTextures.insert(id).second) {
                    vz::Log::Error("drawing with unknown texture " + std::to_string(id));
                }
                return;
            }
        }
        d.Flush();
        d.batchId = id;
        d.batchTexture = texture;
    }
    d.batchBlends = blends;
    const int base = static_cast<int>(d.batchVertices.size());
    if (idx) {
        for (int i = 0; i < ni; ++i) {
            if (idx[i] < 0 || idx[i] >= nv) {
                vz::Log::Error("triangle index " + std::to_string(idx[i]) + " outside " +
                               std::to_string(nv) + " vertices; triangles skipped");
                return;
            }
        }
    }
    const auto* sdl = reinterpret_cast<const SDL_Vertex*>(v);
    d.batchVertices.insert(d.batchVertices.end(), sdl, sdl + nv);
    const size_t first = d.batchIndices.size();
    d.batchIndices.resize(first + ni);
    int* out = d.batchIndices.data() + first;
    for (int i = 0; i < ni; ++i) out[i] = base + (idx ? idx[i] : i);
}

// Fills out with three bytes per pixel, rows without padding, from the top. It has to come before
// EndFrame, since the contents are undefined after presenting. An output without area returns
// false with width and height still set.
bool Device::ReadPixelsRgb(std::vector<uint8_t>& out, int& width, int& height) {
    // The clear and the waiting triangles have to reach the renderer first, or the picture read
    // back would lack them.
    if (impl_->clearPending) impl_->ClearNow();
    impl_->Flush();
    Size size = impl_->Output();
    width = size.width;
    height = size.height;
    out.resize(static_cast<size_t>(width) * height * 3);
    if (out.empty()) return false;
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGB24, out.data(),
                             width * 3) != 0) {
        vz::Log::Error(std::string("reading the frame failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Device::EndFrame() {
    if (impl_->clearPending) impl_->ClearNow();
    impl_->Flush();
    impl_->lastCounts = impl_->counts;
    SDL_RenderPresent(impl_->renderer);
    if (impl_->finish) impl_->finish();
    impl_->firstFrame = false;
}

// Turns one SDL event into at most one InputEvent. A case that breaks out of the switch sends its
// event at the bottom; a case that returns drops it. Down, move and up share the pointer fields,
// so the order of events matters.
void Device::Impl::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    InputEvent event;
    switch (e.type) {
        case SDL_QUIT:
            event.type = InputType::Quit;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            event.type = InputType::FocusLost;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            event.type = InputType::FocusGained;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // The new size is asked of the renderer instead of taken from the event, which
                // speaks in window points while the game works in output pixels.
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    event.type = InputType::Resized;
                    Size size = Output();
                    event.width = size.width;
                    event.height = size.height;
                    break;
                }
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    event.type = InputType::FocusLost;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    event.type = InputType::FocusGained;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    event.type = InputType::Minimized;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    event.type = InputType::Restored;
                    break;
                default:
                    return;
            }
            break;
        case SDL_KEYDOWN:
            // A held key repeats its key-down event; leaving repeats out makes one press switch
            // once.
            if (!e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                event.type = InputType::ToggleFullscreen;
                break;
            }
            if (e.key.repeat ||
                (e.key.keysym.sym != SDLK_ESCAPE && e.key.keysym.sym != SDLK_AC_BACK)) {
                return;
            }
            event.type = InputType::Back;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also makes mouse events out of touches. They are dropped here because the finger
            // events already report the same touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // A press needs a free pointer and a release needs the mouse to hold it, so the
            // release of a click ignored while a finger was down is ignored as well.
            if (down ? pointer != PointerOwner::None : pointer != PointerOwner::Mouse) return;
            pointer = down ? PointerOwner::Mouse : PointerOwner::None;
            event.type = down ? InputType::PointerDown : InputType::PointerUp;
            MouseToOutput(e.button.x, e.button.y, event.x, event.y);
            break;
        }
        case SDL_MOUSEMOTION:
            // Movement passes with no button held too, which lets the game follow a hovering
            // mouse; it is dropped while a finger holds the pointer.
            if (e.motion.which == SDL_TOUCH_MOUSEID || pointer == PointerOwner::Finger) return;
            event.type = InputType::PointerMove;
            MouseToOutput(e.motion.x, e.motion.y, event.x, event.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            if (e.type == SDL_FINGERDOWN) {
                if (pointer != PointerOwner::None) return;
                pointer = PointerOwner::Finger;
                pointerTouch = e.tfinger.touchId;
                pointerFinger = e.tfinger.fingerId;
                event.type = InputType::PointerDown;
            } else {
                // Both ids have to match the finger that pressed, because a finger id has meaning
                // only within its touch device. Other fingers are ignored until that one lifts.
                if (pointer != PointerOwner::Finger || e.tfinger.touchId != pointerTouch ||
                    e.tfinger.fingerId != pointerFinger) {
                    return;
                }
                if (e.type == SDL_FINGERUP) pointer = PointerOwner::None;
                event.type = e.type == SDL_FINGERUP ? InputType::PointerUp : InputType::PointerMove;
            }
            // Finger positions are fractions of the window.
            Size output = Output();
            // A finger at 0.5 on an output 1080 wide gives x = 540.
            event.x = e.tfinger.x * output.width;
            event.y = e.tfinger.y * output.height;
            break;
        }
        default:
            return;
    }
    out.push_back(event);
}

void Device::Impl::KeepFrameOnScreen() {
    if (!checkingFrame) return;
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) return;
    FrameExtents frame;
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) !=
        0) {
        checkingFrame = false;  // this window system cannot tell
        return;
    }
    const auto same = [](const FrameExtents& a, const FrameExtents& b) {
        return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
    };
    // Until the manager tells a frame the window has none yet, and what it does with the
    // window when it takes it on is still to come. Only reading what SDL was told: no cost.
    if (same(frame, FrameExtents{})) return;
    if (!same(frame, toldFrame)) {
        toldFrame = frame;
        frameChecksLeft = kFrameChecks;
    }
    if (--frameChecksLeft <= 0) {
        checkingFrame = false;
        vz::Log::Info("window: its frame is settled on the screen");
    }
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetDisplayUsableBounds(std::max(0, display), &usable) != 0 || usable.w <= 0) return;
    WindowRect now;
    SDL_GetWindowPosition(window, &now.x, &now.y);
    SDL_GetWindowSize(window, &now.width, &now.height);
    const WindowRect fit = KeepFrameInside(now, frame, {usable.x, usable.y, usable.w, usable.h});
    if (fit == now) return;
    // A window manager that keeps putting it back is not fought for ever.
    if (++frameMoves > 4) {
        checkingFrame = false;
        return;
    }
    vz::Log::Info("window " + std::to_string(now.width) + "x" + std::to_string(now.height) +
                  " at " + std::to_string(now.x) + "," + std::to_string(now.y) +
                  " with its frame overran the screen; now " + std::to_string(fit.width) + "x" +
                  std::to_string(fit.height) + " at " + std::to_string(fit.x) + "," +
                  std::to_string(fit.y));
    if (fit.width != now.width || fit.height != now.height)
        SDL_SetWindowSize(window, fit.width, fit.height);
    SDL_SetWindowPosition(window, fit.x, fit.y);
}

void Device::PollEvents(std::vector<InputEvent>& out) {
    impl_->KeepFrameOnScreen();
    out.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->Translate(e, out);
}

void Device::WaitEvents(std::vector<InputEvent>& out, int timeoutMs) {
#ifdef __EMSCRIPTEN__
    // A page cannot block: its events arrive only between frames, which the page paces itself.
    timeoutMs = 0;
#endif
    impl_->KeepFrameOnScreen();
    out.clear();
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, timeoutMs)) return;
    impl_->Translate(e, out);
    while (SDL_PollEvent(&e)) impl_->Translate(e, out);
}

void Device::SetIcon(const Image& icon) {
    if (impl_->headless || icon.width <= 0 || icon.height <= 0) return;
    // The surface borrows the icon's pixels without copying them, so the icon has to outlive it;
    // it does, as the surface is freed below. The const_cast is there because SDL's parameter is
    // not const, though the pixels are only read.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        vz::Log::Warning(std::string("window icon not set: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(impl_->window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

void Device::ShowHandCursor(bool hand) {
    // Cheap to call every frame: SDL is bothered only when the cursor has to change.
    if (impl_->headless || hand == impl_->showingHand) return;
    if (hand && !impl_->handCursor)
        impl_->handCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    if (hand && !impl_->handCursor) return;  // the system has none: the arrow stays
    impl_->showingHand = hand;
    SDL_SetCursor(hand ? impl_->handCursor : SDL_GetDefaultCursor());
}

void Device::ResizeWindow(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP)
        SDL_SetWindowFullscreen(impl_->window, 0);
    SDL_SetWindowSize(impl_->window, width, height);
    vz::Log::Info("window: resized to " + std::to_string(width) + "x" + std::to_string(height));
}

namespace {
void SendWindowEvent(SDL_Window* window, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = what;
    SDL_PushEvent(&e);
}
}  // namespace

void Device::MinimizeWindow() {
    if (impl_->headless) {
        SendWindowEvent(impl_->window, SDL_WINDOWEVENT_MINIMIZED);
    } else {
        SDL_MinimizeWindow(impl_->window);
    }
}

void Device::RestoreWindow() {
    if (impl_->headless) {
        SendWindowEvent(impl_->window, SDL_WINDOWEVENT_RESTORED);
    } else {
        SDL_RestoreWindow(impl_->window);
    }
}

void Device::ToggleFullscreen() {
    if (impl_->headless) {
        // No screen to fill: the display's own size stands for it, and back again.
        if (impl_->windowedSize.width > 0) {
            ResizeWindow(impl_->windowedSize.width, impl_->windowedSize.height);
            impl_->windowedSize = {};
            return;
        }
        SDL_Rect bounds{};
        int w = 0, h = 0;
        SDL_GetWindowSize(impl_->window, &w, &h);
        if (SDL_GetDisplayBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return;
        impl_->windowedSize = {w, h};
        ResizeWindow(bounds.w, bounds.h);
        return;
    }
    const bool full = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        vz::Log::Warning(std::string("full screen not switched: ") + SDL_GetError());
        return;
    }
    vz::Log::Info(full ? "window: back to a window" : "window: full screen");
}

bool Device::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        vz::Log::Error(std::string("cannot set the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string Device::GetClipboardText() const {
    char* text = SDL_GetClipboardText();
    // Copied before the free below, because SDL allocated the text and it has to go back through
    // SDL_free. A null result becomes an empty string.
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

}  // namespace vz::backend
