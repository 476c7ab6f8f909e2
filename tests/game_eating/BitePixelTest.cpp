// What the child sees of a bite, drawn through the real SDL device offscreen: the background
// shows through the gap, over the candy and the pieces on it, and the candy round it stays.
#include "engine/backend/Device.h"
#include "engine/backend/SdlRenderServer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/components/BittenFood.h"
#include "game/flow/EatingScene.h"
#include "tests/support/GameTest.h"

namespace vz::test {
namespace {

constexpr int kWidth = 270, kHeight = 480;

struct Rgb {
    int r, g, b;
};

class BitePixelTest : public GameTest {
  protected:
    void SetUp() override {
        backend::DeviceOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.headless = true;
        std::string error;
        device = backend::Device::Create(o, &error);
        ASSERT_TRUE(device) << error;
        server = std::make_unique<backend::SdlRenderServer>(*device);
        RenderServer::Install(server.get());
        GameTest::SetUp();
        world->camera().SetScreen({kWidth, kHeight, 96});
    }
    void TearDown() override {
        GameTest::TearDown();
        RenderServer::Install(nullptr);
        server.reset();
        device.reset();
    }
    void DrawFrame() {
        device->BeginFrame({0, 0, 0, 255});
        Frame();
        int w = 0, h = 0;
        ASSERT_TRUE(device->ReadPixelsRgb(pixels, w, h));
        device->EndFrame();
        server->EndOfFrame();
    }
    Rgb At(glm::vec2 screenPoint) const {
        const int px = int(screenPoint.x), py = kHeight - 1 - int(screenPoint.y);
        const size_t i = (size_t(py) * kWidth + px) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static int Distance(Rgb a, Rgb b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    std::unique_ptr<backend::Device> device;
    std::unique_ptr<backend::SdlRenderServer> server;
    std::vector<std::uint8_t> pixels;
};

TEST_F(BitePixelTest, ABiteShowsTheBackgroundWhereTheCandyWas) {
    world->SetBuildList({"Eating Scene"});
    ASSERT_TRUE(world->LoadSceneNow("Eating Scene"));
    Run(1);  // the cover has faded
    EatingScene* eating = Get<EatingScene>("Eat Area");
    ASSERT_NE(eating, nullptr);
    // What the bite takes away is compared with the unwrapped candy.
    for (const char* wrapping : {"Packet", "Eat Now", "Final Particles"})
        Find(wrapping)->SetActive(false);
    Transform* body = eating->vezeviZeror->Find("Candy");
    const glm::vec2 centre = glm::vec2(world->camera().WorldToScreenPoint(body->position()));
    const glm::vec2 beside = centre + glm::vec2(-100, 0) * world->camera().CanvasScale();
    // A piece on the candy where the bite will go: it is eaten too.
    GameObject* piece = world->CreateObject("Piece", eating->vezeviZeror.Get(), true);
    piece->rectTransform()->SetSizeDelta({60, 60});
    piece->transform().SetPosition(body->position());
    auto* pieceImage = piece->AddComponent<Image>();
    pieceImage->SetColor({0, 0.4f, 1, 1});
    pieceImage->raycastTarget = false;  // as the scene leaves every piece it takes over
    piece->transform().SetSiblingIndex(3);

    DrawFrame();
    const Rgb candyHere = At(centre), candyBeside = At(beside);
    eating->vezeviZeror->gameObject().SetActive(false);
    DrawFrame();
    const Rgb backgroundHere = At(centre), backgroundBeside = At(beside);
    eating->vezeviZeror->gameObject().SetActive(true);
    ASSERT_GT(Distance(candyHere, backgroundHere), 40);  // the piece shows before the bite
    ASSERT_GT(Distance(candyBeside, backgroundBeside), 40);

    EventSystem::For(*world).Push({PointerInput::Kind::Down, centre});
    DrawFrame();
    EventSystem::For(*world).Push({PointerInput::Kind::Up, centre});
    DrawFrame();
    EXPECT_LE(Distance(At(centre), backgroundHere), 12);
    EXPECT_LE(Distance(At(beside), candyBeside), 12);
}

}  // namespace
}  // namespace vz::test
