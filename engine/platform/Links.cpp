// Link rules and the opener: addresses are parsed by curl's URL API and checked against our
// rules, market links are rewritten to the store's web pages (built and encoded by curl too),
// and the opener is spawned directly (no shell). In a browser the page opens them instead.
#include "engine/platform/Links.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/em_asm.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/CurlLibrary.h"
#include "engine/platform/Files.h"
#include "engine/platform/Toasts.h"

extern char** environ;

namespace vz::Links {
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxLength = 2048;
constexpr const char* kNoOpenerToast = "No program here can open links";

struct State {
    std::mutex mutex;
    std::string storeHost = "play.google.com";
    std::string opener = "xdg-open";
    std::string pictureRoot;
    std::vector<std::string> opened;
};

State& Shared() {
    static State* state = new State();  // links may be opened from any thread, up to exit
    return *state;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Printable ASCII that may stand in a URL unencoded (RFC 3986 leaves out space, quotes, angle
// brackets, backslash, caret, backquote, braces and bar). Stricter than curl's parser on
// purpose: an address the game holds is written by us, so anything else is a mistake or a trick.
bool IsUrlChar(char c) {
    if (c <= 0x20 || c >= 0x7f) return false;
    return std::strchr("\"<>\\^`{|}", c) == nullptr;
}

// Dotted labels of letters, digits and inner hyphens: what curl lets through as a host is
// wider (it leaves that to the resolver), and a link the game opens needs no more than this.
bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    size_t labelStart = 0;
    for (size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            const std::string_view label = host.substr(labelStart, i - labelStart);
            if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
                return false;
            }
            labelStart = i + 1;
        } else if (!IsAlnum(host[i]) && host[i] != '-') {
            return false;
        }
    }
    return true;
}

const CurlLibrary& Curl() {
    return CurlLibrary::Shared();
}

// A parsed address: curl's URL handle and the parts read from it.
class Url {
  public:
    Url() : handle_(Curl().Loaded() ? Curl().url() : nullptr) {}
    ~Url() {
        if (handle_) Curl().urlCleanup(handle_);
    }
    Url(const Url&) = delete;
    Url& operator=(const Url&) = delete;

    // Empty, or why the address does not parse.
    std::string Parse(std::string_view address) {
        if (!Curl().Loaded()) return "no URL library: " + Curl().missing;
        if (!handle_) return "out of memory";
        const CURLUcode rc = Curl().urlSet(handle_, CURLUPART_URL, std::string(address).c_str(),
                                           CURLU_NON_SUPPORT_SCHEME);
        return rc == CURLUE_OK ? std::string() : Curl().urlStrerror(rc);
    }
    // The part, or nullopt when the address has none.
    std::optional<std::string> Get(CURLUPart part, unsigned flags = 0) const {
        char* text = nullptr;
        if (!handle_ || Curl().urlGet(handle_, part, &text, flags) != CURLUE_OK || !text)
            return std::nullopt;
        std::string out(text);
        Curl().free(text);
        return out;
    }
    bool Set(CURLUPart part, const std::string& value, unsigned flags = 0) {
        return handle_ && Curl().urlSet(handle_, part, value.c_str(), flags) == CURLUE_OK;
    }

  private:
    CURLU* handle_;
};

// host, host:port or [v6]:port as curl read them; no user name (it only serves to disguise
// where a link goes).
std::string CheckAuthority(const Url& url, std::string_view authority) {
    if (url.Get(CURLUPART_USER) || url.Get(CURLUPART_PASSWORD) ||
        authority.find('@') != std::string_view::npos) {
        return "user names are not allowed";
    }
    const std::optional<std::string> host = url.Get(CURLUPART_HOST);
    if (!host || host->empty()) return "no host";
    // curl decodes an escaped host and takes a v6 zone; both only hide where a link goes.
    if (authority.find('%') != std::string_view::npos || url.Get(CURLUPART_ZONEID))
        return "bad host";
    if (host->front() != '[' && !IsHostName(*host)) return "bad host";  // curl checked a v6 one
    if (url.Get(CURLUPART_PORT) == "0") return "bad port";              // curl's range starts at 0
    // curl reads "host:" as no port at all; an address with a colon and nothing after it is
    // a broken one.
    if (!authority.empty() && authority.back() == ':') return "bad port";
    return {};
}

// A query value as the store reads it: '+' a space, %XX decoded by curl; nullopt for a
// broken escape, which curl would pass on as it stands.
std::optional<std::string> DecodeQueryValue(std::string_view text) {
    auto hex = [&](size_t i) { return i < text.size() && std::isxdigit((unsigned char)text[i]); };
    std::string plus(text);
    for (size_t i = 0; i < plus.size(); ++i) {
        if (plus[i] == '+') plus[i] = ' ';
        if (plus[i] == '%' && !(hex(i + 1) && hex(i + 2))) return std::nullopt;
    }
    int length = 0;
    if (!Curl().Loaded()) return std::nullopt;
    char* decoded = Curl().easyUnescape(nullptr, plus.c_str(), int(plus.size()), &length);
    if (!decoded) return std::nullopt;
    std::string out(decoded, size_t(length));
    Curl().free(decoded);
    return out;
}

// A Java package name: dotted identifiers.
bool IsPackageName(std::string_view name) {
    if (name.empty()) return false;
    bool atStart = true;
    for (char c : name) {
        if (c == '.') {
            if (atStart) return false;
            atStart = true;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
                   (!atStart && IsAlnum(c))) {
            atStart = false;
        } else {
            return false;
        }
    }
    return !atStart;
}

std::optional<std::string> QueryValue(std::string_view query, std::string_view key) {
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        const std::string_view pair = query.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (eq != std::string_view::npos && pair.substr(0, eq) == key)
            return DecodeQueryValue(pair.substr(eq + 1));
        start = end + 1;
    }
    return std::nullopt;
}

Decision Refuse(std::string reason) {
    return {false, {}, std::move(reason)};
}

// https://HOST/store/apps/PAGE?KEY=VALUE, the value percent-encoded by curl.
Decision StorePage(std::string_view storeHost, const char* page, const std::string& key,
                   const std::string& value) {
    Url store;
    if (!store.Set(CURLUPART_SCHEME, "https") ||
        !store.Set(CURLUPART_HOST, std::string(storeHost)) ||
        !store.Set(CURLUPART_PATH, std::string("/store/apps/") + page) ||
        !store.Set(CURLUPART_QUERY, key + "=" + value, CURLU_APPENDQUERY | CURLU_URLENCODE)) {
        return Refuse("store page cannot be built");
    }
    const std::optional<std::string> address = store.Get(CURLUPART_URL);
    if (!address) return Refuse("store page cannot be built");
    return {true, *address, {}};
}

Decision ResolveMarket(const Url& url, std::string_view storeHost) {
    if (url.Get(CURLUPART_FRAGMENT)) return Refuse("unsupported market link");
    const std::string page = url.Get(CURLUPART_HOST).value_or("");
    const std::string query = url.Get(CURLUPART_QUERY).value_or("");
    if (url.Get(CURLUPART_PATH).value_or("/") != "/") return Refuse("unsupported market link");
    if (page == "details") {
        const auto id = QueryValue(query, "id");
        if (!id || !IsPackageName(*id)) return Refuse("market link without a valid package id");
        return StorePage(storeHost, "details", "id", *id);
    }
    if (page == "search") {
        const auto q = QueryValue(query, "q");
        if (!q || q->rfind("pub:", 0) != 0) return Refuse("unsupported market search");
        std::string name = q->substr(4);
        while (!name.empty() && name.front() == ' ') name.erase(name.begin());
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (name.empty()) return Refuse("market search without a publisher name");
        for (char c : name) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                return Refuse("bad publisher name");
        }
        return StorePage(storeHost, "developer", "id", name);
    }
    return Refuse("unsupported market link");
}

bool SpawnSwitchedOffByEnvironment() {
    const char* value = std::getenv("VZ_NO_OPEN");
    return value && *value && std::string_view(value) != "0";
}

void TellNoOpener() {
    Toasts::Current().ShowToast(kNoOpenerToast, Toasts::kLong);
}

#ifdef __EMSCRIPTEN__

// The page is the opener: a web address opens in a new tab, and a picture the game saved
// (an absolute path in the page's files) is offered as a download.
bool Spawn(const std::string&, const std::string& address) {
    MAIN_THREAD_EM_ASM(
        {
            var address = UTF8ToString($0);
            if (address.charAt(0) != '/') {
                window.open(address, '_blank', 'noopener');
                return;
            }
            var name = address.substring(address.lastIndexOf('/') + 1);
            var type = name.toLowerCase().endsWith('.png') ? 'image/png' : 'image/jpeg';
            var link = document.createElement('a');
            link.href = URL.createObjectURL(new Blob([FS.readFile(address)], {
                type:
                    type
            }));
            link.download = name;
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
        },
        address.c_str());
    return true;
}

#else

// Starts the opener with the address as its one argument and reaps it in the background.
bool Spawn(const std::string& opener, const std::string& address) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string program = opener;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (rc == ENOENT) {
            Log::Warning(Cat("link: cannot open ", address, ": ", opener, " is not installed"));
        } else {
            Log::Warning(Cat("link: cannot open ", address, ": starting ", opener,
                             " failed: ", std::strerror(rc)));
        }
        return false;
    }
    std::thread([pid, opener, address] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // xdg-open says by its exit status that nothing could take the address (no browser,
        // no desktop): the player must see that, not a tap that did nothing.
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            Log::Warning(Cat("link: ", opener, " could not open ", address, " (exit status ",
                             WEXITSTATUS(status), ")"));
            TellNoOpener();
        }
    }).detach();
    return true;
}

#endif

class NoLinkOpener final : public LinkOpener {
  public:
    bool Open(const std::string& address) override {
        Log::Info(Cat("link: ", address, " (not opened: opening is switched off)"));
        return true;
    }
};

// The desktop opener: the program set by SetOpener, spawned with the address.
class SpawningLinkOpener final : public LinkOpener {
  public:
    bool Open(const std::string& address) override {
        std::string opener;
        {
            std::lock_guard lock(Shared().mutex);
            opener = Shared().opener;
        }
        Log::Info(Cat("link: opening ", address));
        if (Spawn(opener, address)) return true;
        TellNoOpener();
        return false;
    }
};

// Never destroyed: links may be opened from any thread, up to exit.
NoLinkOpener& Unopened() {
    static NoLinkOpener* opener = new NoLinkOpener();
    return *opener;
}
SpawningLinkOpener& Spawner() {
    static SpawningLinkOpener* opener = new SpawningLinkOpener();
    return *opener;
}

// Records, logs and traces an allowed address, then hands it to the current opener.
bool Deliver(const std::string& address, std::string_view asked) {
    State& s = Shared();
    {
        std::lock_guard lock(s.mutex);
        s.opened.push_back(address);
    }
    LinkOpener& opener = SpawnSwitchedOffByEnvironment() ? Unopened() : LinkOpener::Current();
    nlohmann::json fields = {{"url", address}};
    if (asked != address) fields["asked"] = std::string(asked);
    Trace::Event("link", std::move(fields));
    return opener.Open(address);
}

}  // namespace

Decision Resolve(std::string_view url, std::string_view storeHost) {
    if (url.empty()) return Refuse("empty address");
    if (url.size() > kMaxLength) return Refuse("address too long");
    for (char c : url) {
        if (!IsUrlChar(c)) return Refuse("malformed address");
    }
    // curl forgives "https:host" and one or three slashes; an address of ours has two.
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || url.substr(colon + 1, 2) != "//")
        return Refuse("malformed address");
    const std::string_view rest = url.substr(colon + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty()) return Refuse("no host");
    Url parsed;
    if (std::string error = parsed.Parse(url); !error.empty()) return Refuse(error);
    const std::string scheme = Lower(parsed.Get(CURLUPART_SCHEME).value_or(""));
    if (scheme != "http" && scheme != "https" && scheme != "market")
        return Refuse("scheme " + scheme + " is not allowed");
    if (scheme == "market") {
        // The store page it becomes is longer (its query percent-encoded), and must pass the
        // same rules as any address.
        Decision page = ResolveMarket(parsed, storeHost);
        if (page.allowed && page.address.size() > kMaxLength) return Refuse("address too long");
        return page;
    }
    const std::string authorityError = CheckAuthority(parsed, authority);
    if (!authorityError.empty()) return Refuse(authorityError);
    return {true, std::string(url), {}};
}

bool Open(std::string_view url) {
    const Decision decision = Resolve(url, StoreHost());
    if (!decision.allowed) {
        Log::Warning(Cat("link refused: \"", url.substr(0, 200), "\": ", decision.reason));
        return false;
    }
    return Deliver(decision.address, url);
}

bool OpenPicture(std::string_view path) {
    std::string root;
    {
        std::lock_guard lock(Shared().mutex);
        root = Shared().pictureRoot;
    }
    if (root.empty()) root = Files::PicturesFolder();
    auto refuse = [&](std::string_view why) {
        Log::Warning(Cat("picture refused: \"", path.substr(0, 300), "\": ", why));
        return false;
    };
    if (path.empty() || path.front() != '/') return refuse("not an absolute path");
    for (char c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return refuse("malformed path");
    }
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(fs::path(path), ec);
    if (ec || !fs::is_regular_file(file, ec)) return refuse("no such file");
    const std::string extension = Lower(file.extension().string());
    if (extension != ".png" && extension != ".jpg" && extension != ".jpeg")
        return refuse("not a picture");
    fs::path folder = fs::weakly_canonical(fs::path(root), ec);
    if (!folder.has_filename())
        folder = folder.parent_path();  // a trailing slash names the folder too
    const auto [end, unused] =
        std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    if (ec || end != folder.end()) return refuse(Cat("not inside the picture folder ", root));
    return Deliver(file.string(), path);
}

void SetStoreHost(std::string host) {
    if (!IsHostName(host)) {
        Log::Warning(
            Cat("link: store host \"", host, "\" is not a host name; keeping ", StoreHost()));
        return;
    }
    std::lock_guard lock(Shared().mutex);
    Shared().storeHost = std::move(host);
}

std::string StoreHost() {
    std::lock_guard lock(Shared().mutex);
    return Shared().storeHost;
}

void SetSpawning(bool on) {
    if (on)
        LinkOpener::Install(&Spawner());
    else
        LinkOpener::Install(nullptr);
}

bool Spawning() {
    return LinkOpener::Installed() && !SpawnSwitchedOffByEnvironment();
}

void SetOpener(std::string program) {
    std::lock_guard lock(Shared().mutex);
    Shared().opener = program.empty() ? std::string("xdg-open") : std::move(program);
}

void SetPictureRoot(std::string folder) {
    std::lock_guard lock(Shared().mutex);
    Shared().pictureRoot = std::move(folder);
}

std::vector<std::string> Opened() {
    std::lock_guard lock(Shared().mutex);
    return Shared().opened;
}

void ClearOpened() {
    std::lock_guard lock(Shared().mutex);
    Shared().opened.clear();
}

}  // namespace vz::Links

namespace vz {
LinkOpener& LinkOpener::Fallback() {
    return Links::Unopened();
}
}  // namespace vz
