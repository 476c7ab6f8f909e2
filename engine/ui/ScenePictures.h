// The pictures a scene will show, known before it is entered: its scene file (and the templates
// it places) is built aside, nothing woken, and every graphic in it says which picture it would
// ask for at the size it stands at. On a first start ever this is all the render server has to
// prepare a scene with during the pause before it; afterwards its record of earlier visits adds
// what only play shows (pictures chosen or made at run time). Components that choose or make
// pictures when they start say which (ForeseesPictures), so a first visit has those too.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/RenderServer.h"

namespace vz {

class World;

// Empty for a scene that is not in the build or whose file cannot be read (logged, naming the
// scene and the file). A picture shown by several graphics comes once, at its largest size,
// and is shown when any of them is.
std::vector<PictureRequest> ScenePictures(World& world, const std::string& scene);

// The pictures the running scene's graphics ask for where they stand now, in the same form: its
// first frame's, asked for before it draws (its animations' first pose taken).
std::vector<PictureRequest> ShownPictures(World& world);

// Asks the render server to prepare `scene` once the frame asking has been drawn, so the first
// frame of a pause does not wait for the scene's file to be read.
void PrepareScene(World& world, const std::string& scene,
                  PictureReadiness readiness = PictureReadiness::Uploaded);

}  // namespace vz
