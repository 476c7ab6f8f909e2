// Reading a scene's pictures from its file: build it aside, fit its canvases to the screen as
// they will be, and ask each graphic.
#include "engine/ui/ScenePictures.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PictureForesight.h"
#include "engine/ui/UiRenderer.h"

namespace vz {
namespace {

void FitCanvases(Transform& t) {
    if (Canvas* canvas = t.gameObject().GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        canvas->Fit();
    for (Transform* child : t.children()) FitCanvases(*child);
}

// What components will show once they start, besides what the file's graphics show.
void ForeseeStarts(Transform& t, PictureForesight& foresight) {
    for (const auto& c : t.gameObject().components()) {
        if (auto* f = dynamic_cast<const ForeseesPictures*>(c.get())) f->ForeseePictures(foresight);
    }
    for (Transform* child : t.children()) ForeseeStarts(*child, foresight);
}

// One request a file, the largest: one raster serves every smaller draw. Shown when any is.
std::vector<PictureRequest> OnePerFile(std::vector<PictureRequest>& asked) {
    std::map<std::string, PictureRequest> largest;
    for (PictureRequest& r : asked) {
        auto [kept, added] = largest.try_emplace(r.file, r);
        if (added) continue;
        const bool shown = kept->second.shown || r.shown;
        if (r.width > kept->second.width) kept->second = std::move(r);
        kept->second.shown = shown;
    }
    std::vector<PictureRequest> out;
    out.reserve(largest.size());
    for (auto& [file, r] : largest) out.push_back(std::move(r));
    return out;
}

}  // namespace

std::vector<PictureRequest> ScenePictures(World& world, const std::string& scene) {
    const std::string file = world.SceneFileOf(scene);
    if (file.empty()) return {};
    nlohmann::json doc;
    std::string error;
    if (!SceneFile::ParseFile(world.resources().contentDir() + "/" + file, file, doc, error)) {
        Log::Error(Cat("preparing \"", scene, "\": ", error));
        return {};
    }
    std::vector<PictureRequest> asked;
    const auto errors =
        SceneFile::LookAtDocument(world, doc, file, [&](const std::vector<GameObject*>& roots) {
            UiRenderer& renderer = UiRenderer::For(world);
            for (GameObject* root : roots) FitCanvases(root->transform());
            // The components first: an image whose sprite one replaces as it starts never draws
            // the picture its file gives it, and holding that through the scene is waste.
            std::vector<PictureRequest> started;
            PictureForesight foresight(renderer, started);
            for (GameObject* root : roots) ForeseeStarts(root->transform(), foresight);
            for (GameObject* root : roots)
                renderer.Foresee(root->transform(), asked, foresight.replaced());
            asked.insert(asked.end(), std::make_move_iterator(started.begin()),
                         std::make_move_iterator(started.end()));
        });
    // The scene's own load says these again when it is entered; one line says its preparation
    // went on without what they name.
    if (!errors.empty())
        Log::Error(Cat("preparing \"", scene, "\": ", errors.size(),
                       errors.size() == 1 ? " error, " : " errors, ",
                       "the first: ", errors.front()));
    return OnePerFile(asked);
}

std::vector<PictureRequest> ShownPictures(World& world) {
    std::vector<PictureRequest> asked;
    UiRenderer& renderer = UiRenderer::For(world);
    for (Transform* root : world.roots()) renderer.Foresee(*root, asked);
    return OnePerFile(asked);
}

void PrepareScene(World& world, const std::string& scene, PictureReadiness readiness) {
    if (!RenderServer::Installed()) return;
    auto id = std::make_shared<int>(0);
    *id = world.AddSystem(SystemPhase::EndOfFrame, [scene, id, readiness](World& w) {
        w.RemoveSystem(*id);
        RenderServer::Current().PrepareScene(scene, ScenePictures(w, scene), readiness);
    });
}

}  // namespace vz
