// contact_sheet: every picture under content/ drawn the way the game draws it (loaded as a
// Sprite, shown by an Image through the SDL device offscreen), labelled with its resource path,
// on PNG sheets for looking over the art in one go.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Device.h"
#include "engine/backend/Png.h"
#include "engine/backend/SdlRenderServer.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;

namespace {

// Printed to stderr by main, with exit code 2, whenever ParseArgs refuses the command line. The
// defaults and the zoom range quoted here repeat values in Options and ParseArgs, so change them
// together.
constexpr const char* kUsage =
    "usage: contact_sheet [--content DIR] [--out DIR] [--density PX_PER_UNIT] [--zoom Z]\n"
    "                     [--only TEXT]\n"
    "  Draws every .svg/.png under the content folder, labelled with its resource path, on\n"
    "  PNG sheets (sheet-NN.png) in --out (default /tmp/vz-contact-sheet). A sheet is 1024\n"
    "  canvas units high like the game's screen, drawn at --density pixels per unit (default\n"
    "  1.25). For a closer look, --only keeps the pictures whose path contains TEXT (give\n"
    "  it more than once for several) and --zoom draws cells and pictures Z times larger\n"
    "  (1..8). Exits non-zero when a picture does not load or cannot be drawn.\n";

// A sheet is one screen of the game: 1024 units high, 1.5 times as wide.
constexpr float kSheetHeight = 1024, kSheetWidth = 1536;
// All in sheet units. A cell is box + 2 * kGap wide and box + kLabel + kGap high, so the 200 box
// gives cells of 212 x 246. Sheets::Draw places cells by these sums and main counts how many fit
// by the same ones; a change to one must be made in the other, or pages overflow or leave gaps.
constexpr float kMargin = 8, kHeader = 22, kLabel = 40, kGap = 6;
constexpr float kFontSize = 12;

// Pictures go on sheets by size, so each is shown at its own size where the cell allows and
// small icons are not lost in cells made for backgrounds.
constexpr float kBoxes[] = {200, 280, 440};

// The sprite is shared, so it stays alive after the World that loaded it is gone. main keeps
// entries only if their sprite loaded with a positive width and height, which Sheets::Draw relies
// on when it divides by the size.
struct Picture {
    std::string path;  // resource path, e.g. "GameImages/Buttons/Next"
    std::shared_ptr<vz::Sprite> sprite;
    int box = 0;  // index into kBoxes
};

struct Options {
    std::string content = VZ_CONTENT_DIR;
    std::string out = "/tmp/vz-contact-sheet";
    float density = 1.25f;
    float zoom = 1;                 // cells and pictures drawn this much larger, for a closer look
    std::vector<std::string> only;  // any of these in the path; empty: every picture
};

// Fills `o` as it goes and returns false at the first unknown option, missing value or number out
// of range. `o` may then be half changed, so the caller must not go on with it.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves `i` onto it, so the loop does not read the
        // value as an option of its own.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--content") {
            if (!value(o.content)) return false;
        } else if (a == "--out") {
            if (!value(o.out)) return false;
        } else if (a == "--only") {
            if (!value(v)) return false;
            o.only.push_back(v);
        } else if (a == "--zoom") {
            if (!value(v)) return false;
            o.zoom = std::strtof(v.c_str(), nullptr);
            // Written as a negated range so that NaN, which fails every comparison, is refused
            // too. Text that is no number gives 0 from strtof and is refused the same way.
            if (!(o.zoom >= 1 && o.zoom <= 8)) return false;
        } else if (a == "--density") {
            if (!value(v)) return false;
            o.density = std::strtof(v.c_str(), nullptr);
            if (!(o.density > 0.1f && o.density <= 4)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Numbered pictures in their numeric order: ".../Thumbs/2" before ".../Thumbs/10".
bool NaturalLess(const std::string& a, const std::string& b) {
    // Walks both strings together, comparing runs of digits as whole numbers and other characters
    // one by one. Two different strings never count as equal, so after sorting by this, equal
    // paths are neighbours.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
            const std::string na = a.substr(i, ie - i), nb = b.substr(j, je - j);
            // The longer run is the larger number, and runs of equal length compare correctly as
            // text, so no conversion can overflow: "2" against "10" is decided by 1 digit against
            // 2. Leading zeros count as digits, which puts "2" before "02".
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One string is used up here with no difference found, so the one with less left, the prefix,
    // comes first. Equal strings give 0 < 0, false, as std::sort requires.
    return a.size() - i < b.size() - j;
}

// Every picture file under the content folder, as resource paths, sorted.
std::vector<std::string> PicturePaths(const fs::path& content,
                                      const std::vector<std::string>& only) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".svg" && ext != ".png")) continue;
        // The path is made relative, loses its extension and gets forward slashes, so
        // content/A/B.png becomes "A/B", the form the resource loader is given.
        std::string path = fs::relative(entry.path(), content).replace_extension().generic_string();
        const bool wanted = only.empty() || std::any_of(only.begin(), only.end(), [&](auto& t) {
                                return path.find(t) != std::string::npos;
                            });
        if (wanted) paths.push_back(std::move(path));
    }
    std::sort(paths.begin(), paths.end(), NaturalLess);
    // B.svg and B.png in one folder both give the path "B"; the sort has put them side by side,
    // and one is kept.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

vz::GameObject* AddRect(vz::World& world, vz::Transform& parent, const char* name, glm::vec2 centre,
                        glm::vec2 size) {
    vz::GameObject* g = world.CreateObject(name, &parent, true);
    g->rectTransform()->SetSizeDelta(size);
    g->rectTransform()->SetAnchoredPosition(centre);
    return g;
}

vz::Image* AddPlate(vz::World& world, vz::Transform& parent, glm::vec2 centre, glm::vec2 size,
                    vz::Color color) {
    auto* image = AddRect(world, parent, "Plate", centre, size)->AddComponent<vz::Image>();
    image->SetColor(color);
    return image;
}

void AddText(vz::World& world, vz::Transform& parent, const std::string& text, glm::vec2 centre,
             glm::vec2 size, vz::TextAnchor anchor, vz::Color color) {
    auto* label = AddRect(world, parent, "Label", centre, size)->AddComponent<vz::Text>();
    label->text = text;
    label->fontSize = kFontSize;
    label->alignment = anchor;
    label->SetColor(color);
}

// Gives the native size, with the percentage added when the picture was shrunk: 600 x 300 in the
// 440 box has scale 0.733 and reads "(600x300 at 73%)".
std::string SizeText(glm::vec2 size, float scale) {
    char buf[64];
    if (scale < 0.999f)
        std::snprintf(buf, sizeof buf, "(%gx%g at %.0f%%)", size.x, size.y, scale * 100);
    else
        std::snprintf(buf, sizeof buf, "(%gx%g)", size.x, size.y);
    return buf;
}

// Lays out and saves sheets, building a fresh World for each one so nothing carries over from the
// sheet before. It holds references only: the options, device and server must outlive it, and main
// must have installed the server before Draw runs.
class Sheets {
  public:
    Sheets(const Options& o, vz::backend::Device& device, vz::backend::SdlRenderServer& server)
        : options_(o), device_(device), server_(server) {}

    // Draws one sheet of pictures in cells of the given box size; false when it cannot be saved.
    // Pictures the server cannot draw get a red cell and are counted in `broken`.
    bool Draw(const std::vector<const Picture*>& pictures, float box, const std::string& title,
              const std::string& file, int& broken) {
        vz::WorldOptions wo;
        wo.contentDir = options_.content;
        wo.loadBuildList = false;
        vz::World world(wo);
        const auto px = device_.OutputSize();
        world.camera().SetScreen({px.width, px.height, 96});
        vz::GameObject* canvas = world.CreateObject("Canvas", nullptr, true);
        canvas->AddComponent<vz::Canvas>();
        // The layout is made in sheet units; zoomed, a sheet unit is more than a canvas unit.
        const glm::vec2 canvasSize = world.camera().CanvasSize() / options_.zoom;
        vz::GameObject* sheet = AddRect(world, canvas->transform(), "Sheet", {0, 0}, canvasSize);
        sheet->transform().SetLocalScale({options_.zoom, options_.zoom, 1});
        vz::Transform& root = sheet->transform();

        // The origin is the sheet's centre and y grows upwards. A sheet of 1536 x 1024 units has
        // left = -760 and top = 504.
        const float left = -canvasSize.x / 2 + kMargin, top = canvasSize.y / 2 - kMargin;
        AddText(world, root, title, {0, top - kHeader / 2}, {canvasSize.x - 2 * kMargin, kHeader},
                vz::TextAnchor::MiddleLeft, {0.25f, 0.15f, 0.3f, 1});

        const glm::vec2 cell(box + 2 * kGap, box + kLabel + kGap);
        // At high zoom a cell can be wider than the sheet, which would give 0 columns; at least
        // one is kept because the column and row below are found by dividing by this.
        const int cols = std::max(1, int((canvasSize.x - 2 * kMargin) / cell.x));
        for (size_t i = 0; i < pictures.size(); ++i) {
            const Picture& p = *pictures[i];
            const int c = int(i) % cols, r = int(i) / cols;
            // The cell's lower left corner, hence r + 1. With the 200 box on an unzoomed sheet the
            // first cell starts at (-760, 236); its label takes the bottom 40 units and the box is
            // centred at (-654, 376).
            const glm::vec2 cellMin(left + c * cell.x, top - kHeader - (r + 1) * cell.y);
            const glm::vec2 boxCentre = cellMin + glm::vec2(cell.x / 2, kLabel + box / 2);
            const glm::vec2 native = p.sprite->size;
            // The tighter side decides, and the 1 keeps small pictures from being enlarged. For
            // 600 x 300 in the 440 box the candidates are 1, 0.733 and 1.467, so it is shown at
            // 440 x 220.
            const float scale = std::min({1.0f, box / native.x, box / native.y});
            const glm::vec2 shown = native * scale;

            // The cell, and a lighter plate exactly where the picture's rect is, so its edges
            // show (art cut off at an edge, or lost in empty margins).
            vz::Image* plate = AddPlate(world, root, cellMin + cell / 2.0f, cell - kGap / 2,
                                        {0.84f, 0.84f, 0.86f, 1});
            AddPlate(world, root, boxCentre, shown, {0.93f, 0.93f, 0.95f, 1});

            int w = 0, h = 0;
            PixelSize(shown, w, h);
            // Asks for the texture at its final pixel size before the frame starts, so a failure
            // can be counted and marked on the sheet. The sheet is still drawn and saved; `broken`
            // affects the exit code alone.
            if (!p.sprite->texture || !p.sprite->texture->Realise(server_, w, h)) {
                plate->SetColor({1, 0.35f, 0.35f, 1});
                ++broken;
            }
            auto* image =
                AddRect(world, root, p.path.c_str(), boxCentre, shown)->AddComponent<vz::Image>();
            image->sprite = p.sprite;

            AddText(world, root, p.path + " " + SizeText(native, scale),
                    cellMin + glm::vec2(cell.x / 2, kLabel / 2 + 2), {cell.x - kGap, kLabel - 4},
                    vz::TextAnchor::UpperCenter, {0.2f, 0.12f, 0.25f, 1});
        }

        device_.BeginFrame({255, 255, 255, 255});
        world.Step(1 / 60.f);
        std::vector<std::uint8_t> rgb;
        int w = 0, h = 0;
        // The pixels are read while the frame is still open. The result is checked only after
        // EndFrame and EndOfFrame, so a failed read still closes the frame before the next sheet
        // begins.
        const bool read = device_.ReadPixelsRgb(rgb, w, h);
        device_.EndFrame();
        server_.EndOfFrame();
        if (!read) {
            vz::Log::Error("contact_sheet: cannot read the drawn frame back");
            return false;
        }
        return vz::backend::WritePng(file, rgb.data(), w, h);
    }

  private:
    void PixelSize(glm::vec2 units, int& w, int& h) const {
        // Output pixels per sheet unit, zoom included. At density 1.25 the output is 1280 pixels
        // high, giving 1.25 per unit, so 200 units become 250 pixels, or 500 at zoom 2. Both sides
        // are kept at 1 pixel or more for very thin pictures.
        const float perUnit = device_.OutputSize().height / kSheetHeight * options_.zoom;
        w = std::max(1, int(std::lround(units.x * perUnit)));
        h = std::max(1, int(std::lround(units.y * perUnit)));
    }

    const Options& options_;
    vz::backend::Device& device_;
    vz::backend::SdlRenderServer& server_;
};

}  // namespace

// Loads the pictures, sorts them into box sizes, splits those into pages and has Sheets draw each
// page. Exit code 2 means bad arguments or folders; 1 means no device, no pictures, or a picture
// or sheet that failed; 0 means all went well.
int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const fs::path content = o.content;
    if (!fs::is_directory(content)) {
        std::fprintf(stderr, "contact_sheet: no content folder at %s\n", o.content.c_str());
        return 2;
    }
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec) {
        std::fprintf(stderr, "contact_sheet: cannot make %s: %s\n", o.out.c_str(),
                     ec.message().c_str());
        return 2;
    }

    vz::backend::DeviceOptions d;
    d.headless = true;
    d.width = int(std::lround(kSheetWidth * o.density));
    d.height = int(std::lround(kSheetHeight * o.density));
    std::string error;
    auto device = vz::backend::Device::Create(d, &error);
    if (!device) {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    vz::backend::SdlRenderServer server(*device);
    // The server is a local of main, so each return after this point first installs nullptr,
    // leaving no installed pointer to a destroyed server.
    vz::RenderServer::Install(&server);

    // Sprites come through the game's own resource loader, as scenes get them.
    vz::WorldOptions wo;
    wo.contentDir = o.content;
    wo.loadBuildList = false;
    int failures = 0;
    std::vector<Picture> pictures;
    {
        // This World lives just for the loading; the sprites outlast it through the shared
        // pointers in `pictures`.
        vz::World loader(wo);
        for (const std::string& path : PicturePaths(content, o.only)) {
            Picture p{path, loader.resources().Load<vz::Sprite>(path)};
            if (!p.sprite || p.sprite->size.x <= 0 || p.sprite->size.y <= 0) {
                std::fprintf(stderr, "contact_sheet: %s does not load as a sprite\n", path.c_str());
                // A picture that does not load is reported and skipped, so the rest still get
                // their sheets, but the exit code becomes 1.
                ++failures;
                continue;
            }
            // The longer side picks the smallest box that holds it: 200 goes to box 0, 201 to box
            // 1, 300 to box 2. Anything above 440 also stays in box 2 and is shrunk by Draw.
            const float side = std::max(p.sprite->size.x, p.sprite->size.y);
            while (p.box < 2 && side > kBoxes[p.box]) ++p.box;
            pictures.push_back(std::move(p));
        }
    }
    if (pictures.empty()) {
        std::fprintf(stderr, "contact_sheet: no pictures%s under %s\n",
                     o.only.empty() ? "" : " matching --only", o.content.c_str());
        vz::RenderServer::Install(nullptr);
        return 1;
    }

    // Pages: for each box size, as many cells as fit on a sheet.
    struct Page {
        int box;
        // Points into main's `pictures`, which must not grow or be reordered once pages are made,
        // or these pointers dangle.
        std::vector<const Picture*> pictures;
    };
    std::vector<Page> pages;
    for (int b = 0; b < 3; ++b) {
        const float box = kBoxes[b];
        const int cols = int((kSheetWidth / o.zoom - 2 * kMargin) / (box + 2 * kGap));
        const int rows =
            int((kSheetHeight / o.zoom - 2 * kMargin - kHeader) / (box + kLabel + kGap));
        // Unzoomed, the boxes give 7 x 4 = 28, 5 x 3 = 15 and 3 x 2 = 6 pictures a page. Zoom 2
        // halves the sheet in units, leaving 3 x 1 for the smallest box. When no whole cell fits,
        // a page still takes one picture.
        const size_t perPage = size_t(std::max(1, cols * rows));
        for (const Picture& p : pictures) {
            if (p.box != b) continue;
            // A new page starts when the box size changes or the last page is full, so sizes never
            // mix on a sheet: 30 small pictures make pages of 28 and 2. Within a box size the path
            // order is kept.
            if (pages.empty() || pages.back().box != b || pages.back().pictures.size() >= perPage)
                pages.push_back({b, {}});
            pages.back().pictures.push_back(&p);
        }
    }

    // Which picture is on which sheet, for finding one again.
    std::ofstream index(fs::path(o.out) / "index.txt");
    Sheets sheets(o, *device, server);
    int broken = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "sheet-%02zu.png", i + 1);
        char title[160];
        std::snprintf(title, sizeof title,
                      "Sheet %zu of %zu: pictures up to %g units, %zu on this sheet, drawn at "
                      "%.2f px per unit%s",
                      i + 1, pages.size(), kBoxes[pages[i].box], pages[i].pictures.size(),
                      double(o.density * o.zoom), o.zoom > 1 ? " (zoomed)" : "");
        const std::string file = (fs::path(o.out) / name).string();
        if (!sheets.Draw(pages[i].pictures, kBoxes[pages[i].box], title, file, broken)) {
            // A sheet that could not be saved is left out of the printed list and the index, and
            // the remaining sheets are still drawn.
            ++failures;
            continue;
        }
        std::printf("%s\n", file.c_str());
        index << name << "\n";
        for (const Picture* p : pages[i].pictures) index << "  " << p->path << "\n";
    }
    vz::RenderServer::Install(nullptr);
    std::printf("%zu pictures on %zu sheets in %s\n", pictures.size(), pages.size(), o.out.c_str());
    if (broken) std::fprintf(stderr, "contact_sheet: %d pictures cannot be drawn\n", broken);
    return failures || broken ? 1 : 0;
}
