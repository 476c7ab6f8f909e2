// The page's question, asked between frames on the page's main thread, where the frames run.
#include "engine/backend/PageQuery.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Bot.h"
#include "engine/ui/ScriptedGestures.h"

namespace {
vz::World* asked = nullptr;
}

// JSON for the page: the scene showing, the game's clock (as its log lines give it) and, for the
// active object at `path` ("Name/Child"), its middle in the page's CSS pixels and whether a press
// there reaches it or one of its own (nothing over it takes the press); "found" false when no
// active object has that path.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vz_where(const char* path) {
    using namespace vz;
    static std::string answer;
    nlohmann::json out = {{"found", false}};
    if (asked) {
        World& world = *asked;
        out["scene"] = world.activeScene().name;
        out["time"] = LogClock();
        if (GameObject* object = FindByPath(world, path ? path : "")) {
            const Camera& camera = world.camera();
            const glm::vec2 screen = ScriptedGestures::ScreenCentre(*object, camera);
            const Screen& s = camera.screen();
            double cssWidth = 0, cssHeight = 0;
            emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
            out["found"] = true;
            out["x"] = double(screen.x) * cssWidth / std::max(1, s.width);
            out["y"] = double(float(s.height) - screen.y) * cssHeight / std::max(1, s.height);
            out["reach"] = PressReaches(world, *object, screen);
        }
    }
    answer = out.dump();
    return answer.c_str();
}

void vz::backend::AnswerPageQueries(World& world) {
    asked = &world;
}
#else
void vz::backend::AnswerPageQueries(World&) {}
#endif
