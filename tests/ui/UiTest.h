// A world with a canvas and a recording render server, for the UI tests: the screen is
// 768 x 1024 pixels, so one canvas unit is one pixel and the canvas centre is pixel (384, 512).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/RecordingRenderServer.h"
#include "tests/support/TestWorld.h"

namespace vz::test {

inline std::string UiContent() {
    return (std::filesystem::path(__FILE__).parent_path() / "content").string();
}

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RenderServer::Install(&server);
        WorldOptions options;
        options.contentDir = UiContent();
        world = std::make_unique<World>(options);
        world->camera().SetScreen({768, 1024, 160});
        canvas = world->CreateObject("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        world.reset();
        RenderServer::Install(nullptr);
    }

    GameObject* Add(const char* name, glm::vec2 position, glm::vec2 size,
                    GameObject* parent = nullptr) {
        GameObject* g = world->CreateObject(name, &(parent ? parent : canvas)->transform(), true);
        g->rectTransform()->SetSizeDelta(size);
        g->rectTransform()->SetAnchoredPosition(position);
        return g;
    }
    Image* AddImage(const char* name, glm::vec2 position, glm::vec2 size,
                    GameObject* parent = nullptr) {
        return Add(name, position, size, parent)->AddComponent<Image>();
    }
    // One frame, recording only what it draws.
    void Frame() {
        server.ClearCalls();
        world->Step(1.0f / 60.0f);
    }
    std::shared_ptr<Sprite> LoadSprite(const char* path) {
        return world->resources().Load<Sprite>(path);
    }

    QuietLog quiet;
    RecordingRenderServer server{768, 1024};
    std::unique_ptr<World> world;
    GameObject* canvas = nullptr;
};

}  // namespace vz::test
