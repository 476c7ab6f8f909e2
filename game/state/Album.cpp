// The album's files: card records and pictures in the data folder, photos in the camera's.
#include "game/state/Album.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "game/state/Names.h"

namespace vz {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCardPrefix = "card-";
constexpr std::uintmax_t kMaxCardRecordBytes = std::uintmax_t{256} * 1024;
constexpr size_t kMaxCardParts = 400;

void SkipFile(const std::string& file, const std::string& why) {
    Album::TellSkipped(file, why);
}

bool NameStartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}
bool NameEndsWith(const std::string& s, const std::string& end) {
    // The size test must come first: the subtraction is unsigned, so for "a" and ".jpg" it would
    // wrap to a huge position and compare would throw.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Why the file is no JPEG of ours that could be shown, or "" when it may be.
std::string PictureProblem(const std::string& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) return "its picture is missing";
    if (!fs::is_regular_file(status)) return "not a file";
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return "cannot be read: " + ec.message();
    // The size is judged before the file is opened; the bound is 24 << 20 = 25165824 bytes, and a
    // file of exactly that size still passes.
    if (size > Album::kMaxPictureBytes) return Cat("too large (", size, " bytes)");
    std::ifstream in(file, std::ios::binary);
    char head[3] = {};
    if (!in.read(head, 3)) return "cut short";
    // A JPEG begins with the bytes FF D8. The casts matter where char is signed: there the byte FF
    // reads as -1 and would not equal 0xFF. Only the start is looked at, so a picture damaged
    // further on still passes.
    if (static_cast<unsigned char>(head[0]) != 0xFF || static_cast<unsigned char>(head[1]) != 0xD8)
        return "not a JPEG";
    return "";
}

bool CardInt(const nlohmann::json& doc, const char* key, int& out) {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_number_integer()) return false;
    const auto v = it->get<std::int64_t>();
    // Choices count from 1, so a 0, which is AlbumCard's default, makes the whole record
    // unreadable. The range is tested on the 64-bit value, before the narrowing to int could hide
    // a large number.
    if (v < 1 || v > 999) return false;
    out = int(v);
    return true;
}

bool CardText(const nlohmann::json& doc, const char* key, std::string& out) {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    // The limit is in bytes, not characters. A longer text has already been stored in out by now,
    // which does no harm because the caller then drops the entry.
    return out.size() <= 1024;
}

bool CardFloat(const nlohmann::json& doc, const char* key, float& out) {
    const auto it = doc.find(key);
    // Whole numbers pass too, so a record with "x": 12 reads the same as one with 12.0.
    if (it == doc.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::abs(v) > 1e6) return false;
    out = float(v);
    return true;
}

// The card a record describes, or the reason it describes none.
std::string ReadCardRecord(const std::string& file, const std::string& folder, AlbumEntry& entry) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return "cannot be read: " + ec.message();
    // Checked before the text is read into memory: 256 * 1024 = 262144 bytes at most.
    if (size > kMaxCardRecordBytes) return Cat("too large (", size, " bytes)");
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions off, bad JSON comes back as a discarded value instead of a throw, so one
    // broken record cannot stop the listing of the others.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return "not a card (it does not parse)";
    if (!doc.is_object()) return "not a card";
    AlbumCard& card = entry.card;
    if (!CardInt(doc, "flavorNum", card.flavorNum) || !CardInt(doc, "stickNum", card.stickNum) ||
        !CardInt(doc, "shapeNum", card.shapeNum))
        return "its choices are missing or out of range";
    const auto made = doc.find("made");
    if (made == doc.end() || !made->is_number_integer()) return "no time it was made";
    entry.made = std::time_t(made->get<std::int64_t>());
    const auto picture = doc.find("picture");
    if (picture == doc.end() || !picture->is_string()) return "no picture named";
    const std::string name = picture->get<std::string>();
    // The name is joined to the album's folder below, so a slash or a dot name would point outside
    // it or at a folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return "its picture's name is not a file in the album";
    entry.picture = folder + "/" + name;
    // A record without "parts" is still a card, with an empty list; one damaged part, however,
    // refuses the whole card.
    if (const auto parts = doc.find("parts"); parts != doc.end()) {
        if (!parts->is_array() || parts->size() > kMaxCardParts) return "its parts are not a list";
        for (const nlohmann::json& p : *parts) {
            CandyPart part;
            if (!p.is_object() || !CardText(p, "name", part.name) ||
                !CardText(p, "picture", part.picture) || !CardFloat(p, "x", part.position.x) ||
                !CardFloat(p, "y", part.position.y) || !CardFloat(p, "width", part.size.x) ||
                !CardFloat(p, "height", part.size.y) || !CardFloat(p, "turn", part.turn) ||
                !CardFloat(p, "scaleX", part.scale.x) || !CardFloat(p, "scaleY", part.scale.y))
                return "a part is damaged";
            card.parts.push_back(std::move(part));
        }
    }
    // The picture is checked last, and its path goes in front of the reason, because the caller's
    // log line names the record.
    const std::string problem = PictureProblem(entry.picture);
    return problem.empty() ? "" : entry.picture + ": " + problem;
}

std::vector<fs::path> FilesInFolder(const std::string& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    // A folder that does not exist sets ec at once and gives an empty list, which is how an album
    // not yet used reads. An error midway ends the walk with the paths found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

std::time_t PhotoTime(const fs::path& file) {
    // A time that cannot be read becomes 0, which List sorts behind the later ones.
    struct stat info{};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mtime : 0;
}

std::string CardStamp(std::time_t when) {
    std::tm utc{};
    // UTC keeps the stamps in order when the device changes its time zone or goes over to summer
    // time; Trim relies on name order being time order.
    gmtime_r(&when, &utc);
    return Files::FormatDateTime("yyyyMMddHHmmss", utc);
}

}  // namespace

// A file left out is told once a run, not at every opening of the album.
void Album::TellSkipped(const std::string& file, const std::string& why) {
    static std::mutex mutex;
    static std::set<std::string> told;
    std::lock_guard lock(mutex);
    // insert's second is true just for a path not told before, so a file that later fails for
    // another reason stays quiet. The set is shared by all Album objects, hence the lock.
    if (told.insert(file).second) Log::Warning(Cat("album: ", file, " skipped: ", why));
}

// Trailing slashes go so that joining with "/" gives a single one, while a lone "/" stays as the
// root. At least one card is kept: with a bound of 0, Trim would remove every card, the new one
// included.
Album::Album(std::string cardFolder, std::string photoFolder, size_t maxCards)
    : cardFolder_(std::move(cardFolder)),
      photoFolder_(std::move(photoFolder)),
      maxCards_(std::max<size_t>(maxCards, 1)) {
    while (cardFolder_.size() > 1 && cardFolder_.back() == '/') cardFolder_.pop_back();
    while (photoFolder_.size() > 1 && photoFolder_.back() == '/') photoFolder_.pop_back();
}

Album Album::ForGame() {
    return Album(Files::PersistentDataFolder(AppName::kFolder) + "/Album", PhotoFolder());
}

std::string Album::PhotoFolder() {
    return Files::PicturesFolder() + "/VezeviZeror/";
}

std::vector<AlbumEntry> Album::List() const {
    std::vector<AlbumEntry> out;
    ListCards(out);
    ListPhotos(out);
    // Newest first; pictures of the same second in a steady order.
    std::sort(out.begin(), out.end(), [](const AlbumEntry& a, const AlbumEntry& b) {
        // Two cards of one second differ by the number in their names, so the greater path is the
        // one added later and comes first.
        if (a.made != b.made) return a.made > b.made;
        return a.picture > b.picture;
    });
    return out;
}

void Album::ListCards(std::vector<AlbumEntry>& out) const {
    for (const fs::path& path : FilesInFolder(cardFolder_)) {
        const std::string name = path.filename().string();
        if (!NameEndsWith(name, ".json")) {
            // A card's own picture is listed through its record.
            if (!(NameStartsWith(name, kCardPrefix) && NameEndsWith(name, ".jpg")) &&
                !NameEndsWith(name, ".tmp"))
                SkipFile(path.string(), "not a card");
            continue;
        }
        // A new entry for each file, since ReadCardRecord may fill part of it before it finds a
        // problem.
        AlbumEntry entry;
        entry.kind = AlbumEntry::Kind::Card;
        entry.record = path.string();
        const std::string problem = ReadCardRecord(entry.record, cardFolder_, entry);
        if (!problem.empty()) {
            SkipFile(entry.record, problem);
            continue;
        }
        out.push_back(std::move(entry));
    }
}

void Album::ListPhotos(std::vector<AlbumEntry>& out) const {
    for (const fs::path& path : FilesInFolder(photoFolder_)) {
        const std::string name = path.filename().string();
        // The camera names its photos after the game; ".png" is how older versions named them.
        if (!NameStartsWith(name, "VezeviZeror") ||
            !(NameEndsWith(name, ".jpg") || NameEndsWith(name, ".png"))) {
            if (!NameEndsWith(name, ".tmp")) SkipFile(path.string(), "not a photo of the game's");
            continue;
        }
        AlbumEntry entry;
        entry.kind = AlbumEntry::Kind::Photo;
        entry.picture = path.string();
        // The name may end in .png, but the bytes must still begin as a JPEG's do.
        if (const std::string problem = PictureProblem(entry.picture); !problem.empty()) {
            SkipFile(entry.picture, problem);
            continue;
        }
        entry.made = PhotoTime(path);
        out.push_back(std::move(entry));
    }
}

bool Album::Keep(const AlbumCard& card, std::span<const std::uint8_t> jpeg, std::time_t when,
                 std::string* error) const {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (!Files::IsDirectory(cardFolder_) && !Files::CreateDirectories(cardFolder_))
        return fail("the folder " + cardFolder_ + " cannot be made");
    // Names sort by the time they were made; a second card in the same second takes the next
    // number.
    std::string base;
    for (int n = 0; n < 1000; ++n) {
        // The number is padded to three digits so that text order follows it: 7 gives "007", 42
        // gives "042", 123 gives "123". Unpadded, "10" would sort before "9".
        base = Cat(cardFolder_, "/", kCardPrefix, CardStamp(when), "-",
                   n < 10    ? "00"
                   : n < 100 ? "0"
                             : "",
                   n);
        std::error_code ec;
        // A number is free only when neither file exists; a picture left behind without its record
        // also holds its number and is not overwritten.
        if (!fs::exists(base + ".json", ec) && !fs::exists(base + ".jpg", ec)) break;
    }
    const std::string picture = base + ".jpg", record = base + ".json";
    // Only the picture's file name is stored, since ReadCardRecord joins it to the folder it reads
    // from and refuses names with a slash. The keys here must match the ones read there.
    nlohmann::json doc = {
        {"made", std::int64_t(when)},  {"picture", fs::path(picture).filename().string()},
        {"flavorNum", card.flavorNum}, {"stickNum", card.stickNum},
        {"shapeNum", card.shapeNum},   {"parts", nlohmann::json::array()}};
    for (const CandyPart& p : card.parts) {
        doc["parts"].push_back({{"name", p.name},
                                {"picture", p.picture},
                                {"x", p.position.x},
                                {"y", p.position.y},
                                {"width", p.size.x},
                                {"height", p.size.y},
                                {"turn", p.turn},
                                {"scaleX", p.scale.x},
                                {"scaleY", p.scale.y}});
    }
    // The picture goes first: if the run stops between the two writes, what remains is a picture
    // without a record, which ListCards ignores.
    if (!Files::WriteAll(picture, jpeg)) return fail("its picture cannot be written to " + picture);
    if (!Files::WriteAll(record, doc.dump(1))) {
        std::error_code ec;
        fs::remove(picture, ec);
        return fail("its record cannot be written to " + record);
    }
    // Old cards go only once the new one is fully written, so a failed write costs no earlier
    // card.
    Trim();
    return true;
}

void Album::Trim() const {
    std::vector<fs::path> records;
    for (const fs::path& path : FilesInFolder(cardFolder_)) {
        const std::string name = path.filename().string();
        if (NameStartsWith(name, kCardPrefix) && NameEndsWith(name, ".json"))
            records.push_back(path);
    }
    // FilesInFolder sorts by name, oldest first.
    for (size_t i = 0; i + maxCards_ < records.size(); ++i) {
        std::error_code ec;
        fs::path picture = records[i];
        // The picture is found by the name it shares with its record, so damaged records can be
        // trimmed without being read.
        picture.replace_extension(".jpg");
        fs::remove(records[i], ec);
        fs::remove(picture, ec);
    }
}

bool Album::Delete(const AlbumEntry& entry) const {
    // A card's record goes first: a picture left without one is never listed.
    for (const std::string& file : {entry.record, entry.picture}) {
        std::error_code ec;
        // A photo's empty record is passed over, and a file already gone counts as deleted,
        // because remove then returns false without setting ec.
        if (file.empty() || fs::remove(file, ec) || !ec) continue;
        Log::Error(Cat("album: ", file, " cannot be deleted: ", ec.message()));
        return false;
    }
    Log::Info(Cat("album: deleted ", entry.picture));
    return true;
}

}  // namespace vz
