// The album's files: any bytes as a card's record (beside a good picture), a card's picture or a
// photo list without a crash, and what is listed can be shown: its choices in range, and its
// thumbnail decodes or fails with a reason.
#include <vector>

#include "engine/platform/Jpeg.h"
#include "fuzz/FuzzSupport.h"
#include "game/state/Album.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vz;
    fuzz::QuietLog();
    const std::filesystem::path root = fuzz::Scratch() / "album";
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    std::filesystem::create_directories(root / "cards");
    std::filesystem::create_directories(root / "photos");
    // The first byte chooses what the rest is: a record, its picture or a photo.
    const int kind = size > 0 ? data[0] % 3 : 0;
    if (size > 0) {
        ++data;
        --size;
    }
    static const std::vector<uint8_t> good = [] {
        std::vector<uint8_t> rgb(size_t{8} * 8 * 3, 120), jpeg;
        (void)EncodeJpeg(rgb.data(), 8, 8, 80, jpeg, nullptr);
        return jpeg;
    }();
    const std::string record =
        R"({"made": 1, "picture": "card-1-000.jpg", "flavorNum": 1, "stickNum": 2,)"
        R"( "shapeNum": 3, "parts": []})";
    auto write = [&](const char* name, const uint8_t* bytes, size_t n) {
        fuzz::WriteScratch(std::string("album/") + name, bytes, n);
    };
    write("cards/card-1-000.json",
          kind == 0 ? data : reinterpret_cast<const uint8_t*>(record.data()),
          kind == 0 ? size : record.size());
    write("cards/card-1-000.jpg", kind == 1 ? data : good.data(), kind == 1 ? size : good.size());
    if (kind == 2) write("photos/VezeviZeror01012027101010.jpg", data, size);

    const Album album((root / "cards").string(), (root / "photos").string());
    for (const AlbumEntry& entry : album.List()) {
        if (entry.kind == AlbumEntry::Kind::Card) {
            VZ_FUZZ_CHECK(entry.card.flavorNum >= 1 && entry.card.flavorNum <= 999);
            VZ_FUZZ_CHECK(entry.picture.rfind((root / "cards").string(), 0) == 0);
        }
        std::ifstream in(entry.picture, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<uint8_t> rgb;
        int w = 0, h = 0;
        std::string error;
        if (DecodeJpeg(bytes, 200, rgb, w, h, &error)) {
            VZ_FUZZ_CHECK(rgb.size() == size_t(w) * size_t(h) * 3);
        } else {
            VZ_FUZZ_CHECK(!error.empty());
        }
    }
    return 0;
}
