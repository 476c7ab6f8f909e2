// Link rules and the opener: addresses are checked character by character, market links are
// rewritten to the store's web pages, and the opener is spawned directly (no shell).
#include "engine/platform/Links.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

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
#include "engine/platform/Files.h"

extern char** environ;

namespace vz::Links {
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxLength = 2048;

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
// brackets, backslash, caret, backquote, braces and bar).
bool IsUrlChar(char c) {
    if (c <= 0x20 || c >= 0x7f) return false;
    return std::strchr("\"<>\\^`{|}", c) == nullptr;
}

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

// host, host:port or [v6]:port; no user name (it only serves to disguise where a link goes).
std::string CheckAuthority(std::string_view authority) {
    if (authority.empty()) return "no host";
    if (authority.find('@') != std::string_view::npos) return "user names are not allowed";
    std::string_view host = authority;
    std::string_view port;
    if (authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return "bad host";
        const std::string_view v6 = authority.substr(1, close - 1);
        if (v6.empty() ||
            v6.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos) {
            return "bad host";
        }
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return "bad host";
            port = rest.substr(1);
            if (port.empty()) return "bad port";
        }
    } else {
        const size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            if (port.empty()) return "bad port";
        }
        if (!IsHostName(host)) return "bad host";
    }
    if (port.empty()) return {};
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
        return "bad port";
    const int number = std::atoi(std::string(port).c_str());
    return number >= 1 && number <= 65535 ? std::string() : std::string("bad port");
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Query values as the store reads them: %XX decoded, '+' a space. nullopt for a broken escape.
std::optional<std::string> DecodeQueryValue(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += char(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string EncodeQueryValue(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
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

Decision ResolveMarket(std::string_view rest, std::string_view storeHost) {
    if (rest.find('#') != std::string_view::npos) return Refuse("unsupported market link");
    const size_t question = rest.find('?');
    const std::string_view page = rest.substr(0, question);
    const std::string_view query =
        question == std::string_view::npos ? std::string_view() : rest.substr(question + 1);
    const std::string base = "https://" + std::string(storeHost) + "/store/apps/";
    if (page == "details") {
        const auto id = QueryValue(query, "id");
        if (!id || !IsPackageName(*id)) return Refuse("market link without a valid package id");
        return {true, base + "details?id=" + *id, {}};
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
        return {true, base + "developer?id=" + EncodeQueryValue(name), {}};
    }
    return Refuse("unsupported market link");
}

bool SpawnSwitchedOffByEnvironment() {
    const char* value = std::getenv("VZ_NO_OPEN");
    return value && *value && std::string_view(value) != "0";
}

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
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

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
        return Spawn(opener, address);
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
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return Refuse("no scheme");
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        if (!(std::isalpha(static_cast<unsigned char>(c)) ||
              (i > 0 && (IsAlnum(c) || c == '+' || c == '-' || c == '.')))) {
            return Refuse("malformed scheme");
        }
    }
    const std::string scheme = Lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https" && scheme != "market")
        return Refuse("scheme " + scheme + " is not allowed");
    if (url.substr(colon + 1, 2) != "//") return Refuse("malformed address");
    const std::string_view rest = url.substr(colon + 3);
    if (scheme == "market") return ResolveMarket(rest, storeHost);
    const std::string authorityError = CheckAuthority(rest.substr(0, rest.find_first_of("/?#")));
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
