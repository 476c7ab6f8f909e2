// The decoration scene on a first start ever, drawn by the real SDL server offscreen: with no
// record of earlier visits, what its file and its components foresee is prepared during the
// pause before it, so neither its first frame nor a category's bar rasterises on the main
// thread.
#include <unistd.h>

#include <filesystem>

#include "engine/ui/ScenePictures.h"
#include "engine/ui/Sprite.h"
#include "game/components/DecorationItem.h"
#include "tests/support/GameTest.h"
#include "tests/support/Offscreen.h"

namespace vz::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;

class FirstVisitTest : public GameTest {
  protected:
    void SetUp() override {
        fs::remove_all(cache);
        ASSERT_TRUE(OpenOffscreen(kWidth, kHeight, device, server, cache.string(), 2));
        GameTest::SetUp();
        world->camera().SetScreen({kWidth, kHeight, 160});
        // As the App does: the server hears of every scene change.
        world->AddSceneLoadedHook([this](const SceneInfo& s) { server->SceneStarted(s.name); });
    }
    void TearDown() override {
        GameTest::TearDown();
        RenderServer::Install(nullptr);
        server.reset();
        device.reset();
        fs::remove_all(cache);
    }
    void DrawFrame() {
        device->BeginFrame({0, 0, 0, 255});
        Frame();
        device->EndFrame();
        server->EndOfFrame();
    }
    // Every raster made so far: each one made is kept in the cache folder.
    int Rasters() const {
        int n = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(cache, ec))
            n += entry.path().extension() != ".json";
        return n;
    }

    fs::path cache = fs::temp_directory_path() / ("vz-first-visit-" + std::to_string(getpid()));
    std::unique_ptr<backend::Device> device;
    std::unique_ptr<backend::SdlRenderServer> server;
};

TEST_F(FirstVisitTest, NeitherTheFirstFrameNorACategorysBarRasterises) {
    GameProps& props = GameProps::For(*world);
    props.flavorNum = 3;
    props.stickNum = 5;
    props.shapeNum = 4;
    world->SetBuildList({"LoadingScene", "Decoration Scene", "MainMenuScene"});
    // The loading pause: only the decoration scene's file and its components to go on.
    server->SceneStarted("LoadingScene");
    server->PrepareScene("Decoration Scene", ScenePictures(*world, "Decoration Scene"),
                         PictureReadiness::Uploaded);
    ASSERT_TRUE(UploadUntilIdle(*server));
    // The first category's thumbnails, which the scene's file does not name, are among them.
    const auto thumb =
        world->resources().Load<Sprite>("GameImages/Decoration Scene/Faces/Thumbs/8");
    ASSERT_NE(thumb, nullptr);
    EXPECT_TRUE(server->Prepared(thumb->file()));
    const int prepared = Rasters();

    ASSERT_TRUE(world->LoadSceneNow("Decoration Scene"));
    DrawFrame();
    ASSERT_EQ(Get<DecorationItem>("Faces")->subItemsGrid->childCount(), 9);
    EXPECT_EQ(Rasters(), prepared) << "a picture was rasterised in the first frame";
    // Nor does another category's bar, a tap away.
    Get<DecorationItem>("Toppings")->ShowSubItems();
    DrawFrame();
    ASSERT_EQ(Get<DecorationItem>("Toppings")->subItemsGrid->childCount(), 13);
    EXPECT_EQ(Rasters(), prepared) << "a thumbnail was rasterised as its bar opened";
}

}  // namespace
}  // namespace vz::test
