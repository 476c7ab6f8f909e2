// Pictures a component will show that its scene file does not: children it makes from templates
// when it starts, or a sprite it picks then from the player's choices. While a scene is built
// aside before it is entered (ScenePictures), every component that is a ForeseesPictures says
// which pictures those will be and where they will stand, so that even a scene never visited
// before has them prepared during the pause ahead of it rather than made in its first frame.
#pragma once

#include <glm/vec2.hpp>
#include <unordered_set>
#include <vector>

#include "engine/ui/RenderServer.h"

namespace vz {

class Graphic;
class Image;
class Sprite;
class Transform;
class UiRenderer;

class PictureForesight {
  public:
    PictureForesight(UiRenderer& renderer, std::vector<PictureRequest>& out)
        : renderer_(renderer), out_(out) {}

    // `sprite` drawn `size` local units big in the space of `at`, as `at` stands now (a child
    // made under it and sized to its sprite, say). A null sprite (one the loader could not
    // find, and has said so) or one over pixels rather than a picture file adds nothing.
    // atTap: shown only once the player asks for it (see PictureRequest).
    void Add(const Sprite* sprite, const Transform& at, glm::vec2 size, bool atTap = false);
    // `sprite` shown by `image` in place of the one its file gives it: over the image's rect,
    // kept to the sprite's shape where the image keeps it. The file's own sprite is then never
    // drawn by that image, so it is not asked for on its account (see replaced()). A null
    // sprite replaces nothing: the image keeps its file's picture, as the component's Start
    // does when the loader cannot find the one it picked.
    void Add(const Sprite* sprite, const Image& image);

    // The graphics whose file's picture a component replaces as it starts.
    const std::unordered_set<const Graphic*>& replaced() const { return replaced_; }

  private:
    UiRenderer& renderer_;
    std::vector<PictureRequest>& out_;
    std::unordered_set<const Graphic*> replaced_;
};

// Mixed into a component whose Start shows pictures its scene file does not name.
class ForeseesPictures {
  public:
    virtual ~ForeseesPictures() = default;
    // Called on the copy built aside, which is never woken or started: read what Start will
    // read (the game's state, the component's own fields) and say what it will show.
    virtual void ForeseePictures(PictureForesight& foresight) const = 0;
};

}  // namespace vz
