// Reading Config/Game.json and building the store addresses from it.
#include "game/state/GameConfig.h"

#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"

namespace vz {

namespace {
// Reads the game's settings file once per world and builds the store links from its values. For
// looks in the world's context first and calls Read only when nothing is kept there. Read fills a
// default config entry by entry through ReadText, which leaves the field alone on an error, so one
// bad entry costs only its own value.
constexpr const char* kFile = "Config/Game.json";

void ReadText(const nlohmann::json& doc, const char* key, std::string& out) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        Log::Error(Cat(kFile, ": \"", key, "\" is missing"));
    } else if (!it->is_string()) {
        Log::Error(Cat(kFile, ": \"", key, "\" should be a text"));
    } else {
        out = it->get<std::string>();
    }
}
}  // namespace

GameConfig GameConfig::Read(const std::string& contentDir) {
    GameConfig config;
    nlohmann::json doc;
    std::string error;
    if (!SceneFile::ParseFile(contentDir + "/" + kFile, kFile, doc, error)) {
        Log::Error(Cat("game settings not read: ", error));
        // For keeps these defaults like any other result, so a failed read is not tried again in
        // the same world.
        return config;
    }
    if (!doc.is_object()) {
        Log::Error(Cat(kFile, ": expected an object"));
        return config;
    }
    ReadText(doc, "packageId", config.packageId);
    ReadText(doc, "storeHost", config.storeHost);
    ReadText(doc, "publisher", config.publisher);
    ReadText(doc, "likePage", config.likePage);
    ReadText(doc, "privacyPolicy", config.privacyPolicy);
    ReadText(doc, "geolocationHost", config.geolocationHost);
    ReadText(doc, "connectivityProbe", config.connectivityProbe);
    // Unlike the texts, a missing gate entry is not logged; the default of true simply stands.
    if (auto gate = doc.find("parentalGate"); gate != doc.end()) {
        if (gate->is_boolean())
            config.parentalGate = gate->get<bool>();
        else
            Log::Error(Cat(kFile, ": \"parentalGate\" should be true or false; the gate stays on"));
    }
    return config;
}

const GameConfig& GameConfig::For(World& world) {
    if (const GameConfig* known = world.context().Find<GameConfig>()) return *known;
    const GameConfig& config =
        world.context().Emplace<GameConfig>(Read(world.resources().contentDir()));
    // With no host read, the link opener is left as it was.
    if (!config.storeHost.empty()) Links::SetStoreHost(config.storeHost);
    return config;
}

std::string GameConfig::StoreLink() const {
    return "market://details?id=" + packageId;
}

std::string GameConfig::PublisherSearchPage() const {
    // Only the publisher is escaped; the host goes in as written.
    return "https://" + storeHost + "/store/search?q=pub:" + UrlEscape(publisher);
}

std::string UrlEscape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned char so that a byte from 128 up shifts to an index of 8 to 15, not a
    // negative one where char is signed.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                                c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            // High four bits first, then the low four: a space, 0x20, gives 2 and 0, so "%20". A
            // character of several UTF-8 bytes gets one escape per byte.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace vz
