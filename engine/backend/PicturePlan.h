// Which pictures each scene is to find ready, and which the scene before may let go: learnt
// from what the scene's visits drew (kept on disk beside the rasters, by output size and scene)
// and from what its file shows. It knows files and sizes only; the textures are the render
// server's, which asks it each frame what to prepare and what to keep.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/backend/Types.h"
#include "engine/ui/RenderServer.h"

namespace vz::backend {

class PicturePlan {
  public:
    // folder: where the record of visits is kept between runs (empty: in memory only).
    explicit PicturePlan(std::string folder);
    ~PicturePlan();
    PicturePlan(const PicturePlan&) = delete;
    PicturePlan& operator=(const PicturePlan&) = delete;

    // A raster between the wanted width and twice it looks right under the GPU's filtering.
    static bool Serves(int rasterWidth, int wanted) {
        return rasterWidth >= wanted && rasterWidth <= wanted * 2;
    }

    // A scene is asked for and will come: what its file shows, for preparing it once the scene
    // running has presented its first frame.
    void Foresee(const std::string& scene, Size output,
                 const std::vector<vz::PictureRequest>& foreseen, vz::PictureReadiness readiness);
    // Whether scenes asked for wait to be prepared.
    bool Waiting() const { return !queued_.empty(); }

    // One picture to make for a scene to come, at the largest size the scene wants it.
    struct Preparation {
        std::string file;
        int width = 0, height = 0;
        // Only made ready on disk, for the first draw to read: shown only later, or so large
        // that holding it ahead would cost more memory than reading it in the first frame.
        bool onDisk = false;
    };
    // Hands each scene waiting its pictures to make, one size a file, unless the pictures of
    // the scene before are still to go (the new ones would come on top of them). skip names
    // the files not to prepare (failed, or on their way already).
    void PrepareWaiting(Size output, const std::function<bool(const std::string&)>& skip,
                        const std::function<void(const Preparation&)>& make);

    // A scene has been entered in `frame`: true when the pictures the scene before held are
    // to go now, but those Keeps names (a scene seen before says what it shows). For a scene
    // not seen before they go a few frames in, when FrameBegun says so.
    [[nodiscard]] bool SceneStarted(const std::string& scene, Size output, std::uint64_t frame);
    // Where a picture was made ready on disk only, and at what size (0 wide: it was not).
    struct OnDisk {
        int width = 0, height = 0;
    };
    // A picture is drawn in `frame` at width x height (at least 1 each): noted for the scene's
    // next visit. Hands back the size it was made ready at on disk when that serves the draw:
    // its first draw reads that raster, at the size it grows to.
    OnDisk Drawn(const std::string& file, int width, int height, std::uint64_t frame);
    // `frame` has begun: the record is written once the scene is a few frames in; true when
    // the old scene's pictures not drawn since the scene began are to go now.
    [[nodiscard]] bool FrameBegun(std::uint64_t frame);

    // The frame the running scene began in: a picture not drawn since is the old scene's.
    std::uint64_t sceneFirstFrame() const { return sceneFirstFrame_; }
    // Whether an old scene's picture stays all the same: the running scene showed it last
    // time (or its file shows it), or a scene still to come was prepared with it.
    bool Keeps(const std::string& file) const;
    // Whether pictures are held for a scene still to come.
    bool AnyComing() const { return !coming_.empty(); }

    // The visit running is over (the game ends): what it did not draw early is marked late,
    // and the record written when it changed.
    void Close();

  private:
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
    using AskedSet = std::set<Asked, std::less<>>;

    // The pictures held ahead for a scene: those it shows from its start (that its last visit
    // drew in its first second, and that its file shows and no visit drew), and the small ones
    // it shows only later.
    std::set<std::string> ShownFromStart(const std::string& key, Size output) const;
    void Prepare(const std::string& key, vz::PictureReadiness readiness, Size output,
                 const std::function<bool(const std::string&)>& skip,
                 const std::function<void(const Preparation&)>& make);
    void Record(const std::string& file, int width, int height, std::uint64_t frame);
    // The visit being recorded is over: what it did not draw in its first second is late.
    void EndRecording();
    bool Coming(const std::string& file) const;
    static std::string Key(const std::string& scene, Size output);
    static std::string OutputOf(Size output);
    // The output size is in use now: first among those remembered, and the record of the
    // size used longest ago goes once there are more than a few.
    void UseOutput(Size output);
    void Read();
    void Write();

    const std::string folder_;
    // What each scene asked for, by output size and scene.
    std::map<std::string, AskedSet> visits_;
    bool read_ = false;
    std::string recording_;  // the key being recorded, if any
    bool recordChanged_ = false;
    std::set<std::string> shownLastTime_;  // the files the running scene asked for last time
    // What each scene's file shows, by key, as the last Foresee for it said.
    std::map<std::string, AskedSet> foreseen_;
    // The keys to prepare, in the order they were asked for.
    std::vector<std::pair<std::string, vz::PictureReadiness>> queued_;
    // The pictures made ready on disk only, and the largest size each was foreseen at.
    std::map<std::string, std::pair<int, int>, std::less<>> onDisk_;
    // The output sizes with a record, the latest used first.
    std::vector<std::string> outputs_;
    // The files prepared for scenes asked for and not entered yet, by scene whatever the
    // output size (the window may change shape before the scene comes): the scene running
    // meanwhile does not drop them for not drawing them.
    std::map<std::string, std::set<std::string>> coming_;
    std::uint64_t sceneFirstFrame_ = 0, writeAt_ = 0, dropAt_ = 0;
};

}  // namespace vz::backend
