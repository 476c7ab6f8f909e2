// What the child sees of a bite, drawn through the real SDL device offscreen: the background
// shows through the gap, over the candy and the pieces on it, and the candy round it stays;
// and when the candy is eaten, nothing of it is left, whatever its shape and whatever lies on
// it.
#include "engine/backend/Device.h"
#include "engine/backend/SdlRenderServer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/components/BittenFood.h"
#include "game/flow/EatingScene.h"
#include "game/state/DecoratedCandy.h"
#include "game/state/GameProps.h"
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

    // Pixels of the last frame drawn that differ from `reference` (a frame of the same size).
    int Differing(const std::vector<std::uint8_t>& reference) const {
        int n = 0;
        for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
            const int d = std::abs(pixels[i] - reference[i]) +
                          std::abs(pixels[i + 1] - reference[i + 1]) +
                          std::abs(pixels[i + 2] - reference[i + 2]);
            n += d > 30;
        }
        return n;
    }
    void TapScreen(glm::vec2 p) {
        EventSystem::For(*world).Push({PointerInput::Kind::Down, p});
        DrawFrame();
        EventSystem::For(*world).Push({PointerInput::Kind::Up, p});
        DrawFrame();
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
    Transform* body = eating->candyRoot->Find("Candy");
    const glm::vec2 centre = glm::vec2(world->camera().WorldToScreenPoint(body->position()));
    const glm::vec2 beside = centre + glm::vec2(-100, 0) * world->camera().CanvasScale();
    // A piece on the candy where the bite will go: it is eaten too.
    GameObject* piece = world->CreateObject("Piece", eating->candyRoot.Get(), true);
    piece->rectTransform()->SetSizeDelta({60, 60});
    piece->transform().SetPosition(body->position());
    auto* pieceImage = piece->AddComponent<Image>();
    pieceImage->SetColor({0, 0.4f, 1, 1});
    pieceImage->raycastTarget = false;  // as the scene leaves every piece it takes over
    piece->transform().SetSiblingIndex(3);

    DrawFrame();
    const Rgb candyHere = At(centre), candyBeside = At(beside);
    eating->candyRoot->gameObject().SetActive(false);
    DrawFrame();
    const Rgb backgroundHere = At(centre), backgroundBeside = At(beside);
    eating->candyRoot->gameObject().SetActive(true);
    ASSERT_GT(Distance(candyHere, backgroundHere), 40);  // the piece shows before the bite
    ASSERT_GT(Distance(candyBeside, backgroundBeside), 40);

    EventSystem::For(*world).Push({PointerInput::Kind::Down, centre});
    DrawFrame();
    EventSystem::For(*world).Push({PointerInput::Kind::Up, centre});
    DrawFrame();
    EXPECT_LE(Distance(At(centre), backgroundHere), 12);
    EXPECT_LE(Distance(At(beside), candyBeside), 12);
}

TEST_F(BitePixelTest, WhenTheCandyIsEatenNothingOfItIsLeftForEveryShapeAndWithPieces) {
    struct Case {
        int shape;
        bool decorated;
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{4, false},
                         Case{2, true}, Case{4, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "shape " << c.shape << (c.decorated ? " decorated" : ""));
        NewWorld();
        world->camera().SetScreen({kWidth, kHeight, 96});
        GameProps::For(*world).shapeNum = c.shape;
        if (c.decorated) {
            // As the decoration scene hands it over: a face, a bow and stickers, one hanging
            // over the candy's edge, one turned and zoomed.
            DecoratedCandy& record = DecoratedCandy::For(*world);
            record.handedOver = true;
            const std::string d = "GameImages/Decoration Scene/";
            record.parts = {
                {"Face", d + "Faces/Images/3", {0, 0}, {200, 150}, 0, {1, 1}},
                {"Bow", d + "Bows/Images/4", {0, -175}, {160, 110}, 0, {1, 1}},
                {"2-Stickers", d + "Stickers/Images/2", {150, 120}, {100, 100}, 0, {1, 1}},
                {"5-Toppings", d + "Toppings/Images/5", {-90, -60}, {90, 90}, 30, {1.2f, 1.2f}}};
        }
        world->SetBuildList({"Eating Scene"});
        ASSERT_TRUE(world->LoadSceneNow("Eating Scene"));
        Run(1);  // the cover has faded
        EatingScene* eating = Get<EatingScene>("Eat Area");
        ASSERT_NE(eating, nullptr);
        Transform* candy = eating->candyRoot.Get();
        ASSERT_NE(candy, nullptr);
        // Only the candy is counted: the stick is not eaten, the rest is not the candy.
        for (const char* other : {"Packet", "Eat Now", "Final Particles", "Help"})
            Find(other)->SetActive(false);
        candy->Find("Stick")->gameObject().SetActive(false);
        candy->gameObject().SetActive(false);
        DrawFrame();
        const std::vector<std::uint8_t> empty = pixels;
        candy->gameObject().SetActive(true);
        DrawFrame();
        const int whole = Differing(empty);
        ASSERT_GT(whole, 5000);

        // Bites over the candy, row by row, until it is eaten.
        const glm::vec2 centre = glm::vec2(world->camera().WorldToScreenPoint(candy->position()));
        const float unit = world->camera().CanvasScale();
        int left = whole;
        for (float y = 230; y >= -240 && !eating->isEaten(); y -= 60) {
            for (float x = -230; x <= 230 && !eating->isEaten(); x += 60) {
                TapScreen(centre + glm::vec2(x, -y) * unit);
                left = Differing(empty);
            }
        }
        ASSERT_TRUE(eating->isEaten());
        // When the end comes, only crumbs are left, and they go with it.
        EXPECT_LT(float(left) / float(whole), 0.15f) << left << " of " << whole;
        Run(0.4);  // faded, and the praise with its menu still to come
        DrawFrame();
        EXPECT_LT(Differing(empty), whole / 200) << "of " << whole;
        std::printf("shape %d%s: %d pixels, %.1f %% left at the end\n", c.shape,
                    c.decorated ? " decorated" : "", whole, 100.0f * float(left) / float(whole));
        // A tap after the end takes no bite.
        const size_t bites = eating->bites()->Marks().size();
        TapScreen(centre);
        EXPECT_EQ(eating->bites()->Marks().size(), bites);
    }
}

}  // namespace
}  // namespace vz::test
