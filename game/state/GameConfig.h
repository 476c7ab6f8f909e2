// The game's settings that are not stored per player: its store identifier, the store's web
// host, the publisher's name, the outside pages it links to and the web services it asks, read
// from Config/Game.json.
#pragma once

#include <string>

namespace vz {

class World;

struct GameConfig {
    std::string packageId;
    std::string storeHost;
    std::string publisher;
    std::string likePage;
    std::string privacyPolicy;
    std::string geolocationHost;    // the IP-geolocation service's host (https, "/json")
    std::string connectivityProbe;  // a page that is always up, to tell whether we are online
    // Whether a grown-up's answer stands before every link out; off only for a build sold
    // where none is wanted ("parentalGate": false).
    bool parentalGate = true;

    // The configuration of the world's content folder, read on first use and kept in the
    // world's context (a missing or broken file is logged and leaves the texts empty). The read
    // also hands the store host to the link opener, which turns market links into that host's
    // pages.
    static const GameConfig& For(World& world);
    static GameConfig Read(const std::string& contentDir);

    // "market://details?id=" + packageId: the store app's page of this game.
    std::string StoreLink() const;
    // https://<storeHost>/store/search?q=pub:<publisher, URL-escaped>.
    std::string PublisherSearchPage() const;
};

// Percent-escapes everything but unreserved characters (RFC 3986).
std::string UrlEscape(const std::string& text);

}  // namespace vz
