// Opening web and store links, and the pictures the game saved, in the user's own programs.
// Nothing goes through a shell: the opener (xdg-open) is spawned with the address as its one
// argument, and only http, https and market links and our own picture files pass the rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Seam.h"

namespace vz {

// The platform's part of opening a link: handing an address the rules let through to the user's
// programs. A Seam: while none is installed (tests, headless runs) addresses are only logged as
// not opened; SetSpawning installs the desktop opener, which spawns a program.
class LinkOpener : public Seam<LinkOpener> {
  public:
    virtual ~LinkOpener() = default;
    // Hands `address` over; false (logged) when that failed.
    virtual bool Open(const std::string& address) = 0;

    // Opens nothing and says so in the log.
    static LinkOpener& Fallback();
};

namespace Links {

// What the rules make of an address, without opening anything.
struct Decision {
    bool allowed = false;
    std::string address;  // what the opener gets: market links become the store's https page
    std::string reason;   // why a refused address was refused
};

// http and https links pass as they are; "market://details?id=PKG" becomes
// https://HOST/store/apps/details?id=PKG and "market://search?q=pub:NAME" becomes
// https://HOST/store/apps/developer?id=NAME. Everything else is refused.
Decision Resolve(std::string_view url, std::string_view storeHost);

// Opens a link (see Resolve). Every allowed address is logged, traced ("link") and recorded;
// it is handed to the opener only while spawning is on (see SetSpawning). Returns false when the
// link is refused or the opener cannot be started (both logged). An opener that cannot start,
// or that exits with a failure, is also told to the player by a toast.
bool Open(std::string_view url);

// Opens a picture the game saved: an existing .png, .jpg or .jpeg file inside the picture
// folder (see SetPictureRoot). Same logging, recording and spawning rules as Open.
bool OpenPicture(std::string_view path);

// Whether a saved picture is handed on by default: in a browser it stays in the page's memory
// unless it is offered as a download; on the desktop it is already in the picture folder.
// kSavedPicturesAreDownloads: a picture handed on lands in the browser's downloads, which is
// what the player is told, since the page has no picture folder of its own.
#ifdef __EMSCRIPTEN__
inline constexpr bool kHandsOnSavedPictures = true;
inline constexpr bool kSavedPicturesAreDownloads = true;
#elif defined(__ANDROID__)
// A phone opens a saved picture in its gallery, where the player finds it.
inline constexpr bool kHandsOnSavedPictures = true;
inline constexpr bool kSavedPicturesAreDownloads = false;
#else
inline constexpr bool kHandsOnSavedPictures = false;
inline constexpr bool kSavedPicturesAreDownloads = false;
#endif

// --- settings (any thread)
// The store's web host for market links; a value that is not a plain host name is refused.
void SetStoreHost(std::string host);  // default "play.google.com"
std::string StoreHost();
// Spawning is off until the App switches it on for a windowed run, so tests and headless runs
// never start a browser; VZ_NO_OPEN=1 in the environment keeps it off whatever the App says.
// While it is off, links are recorded, logged and traced, and nothing is started. On installs
// the spawning LinkOpener, off the fallback; so, like every install, on the main thread.
void SetSpawning(bool on);
bool Spawning();
// The program that opens addresses, looked up in PATH unless it holds a '/'.
void SetOpener(std::string program);  // default "xdg-open"
// The folder OpenPicture accepts files from; empty: Files::PicturesFolder().
void SetPictureRoot(std::string folder);

// Every allowed address, in the order asked, whether or not a program was started.
std::vector<std::string> Opened();
void ClearOpened();

}  // namespace Links

// The platform's open-URL operation. It opens at once: the game's buttons call LinkOut
// (game/shell/LinkOut.h) instead, which asks a grown-up first.
inline bool OpenUrl(std::string_view url) {
    return Links::Open(url);
}

}  // namespace vz
