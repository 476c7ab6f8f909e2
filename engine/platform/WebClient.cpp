// The web client: one curl easy handle per request, so requests on different threads share
// nothing but the library's global set-up. libcurl is loaded on the first request
// (CurlLibrary.h). In a browser the page's own fetch carries them.
#include "engine/platform/WebClient.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <cstring>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <thread>

#include "engine/platform/CurlLibrary.h"

namespace vz {
namespace {

long Millis(double seconds) {
    return seconds <= 0 ? 0L : std::max(1L, std::lround(seconds * 1000.0));
}

// A reply that came: an error status is a failure that keeps its body.
WebResult Answered(WebResult result) {
    // 404 fails with "HTTP status 404" and its body intact; 399 still counts as a success.
    if (result.status >= 400) {
        result.kind = WebResultKind::ProtocolError;
        result.error = Cat("HTTP status ", result.status);
        return result;
    }
    result.ok = true;
    result.kind = WebResultKind::Success;
    return result;
}

#ifdef __EMSCRIPTEN__

WebResult Perform(const WebOptions& options, const std::string& url, bool stopAtFirstByte) {
    // The browser follows redirects itself, under its own rules (no downgrade from https).
    WebResult result;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        result.error = "only http and https addresses are fetched";
        return result;
    }
    // The page's main thread cannot wait for a reply: the game asks from its workers.
    if (emscripten_is_main_browser_thread()) {
        result.error = "a blocking request cannot run on the page's main thread";
        return result;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // A HEAD reply carries no body, so the stream check needs no cut-off here as it does with
    // libcurl. The method is a fixed char array inside attr, hence the copy.
    std::strcpy(attr.requestMethod, stopAtFirstByte ? "HEAD" : "GET");
    // Synchronous makes the call return with the request finished, so status and data can be read
    // straight after it; without load-to-memory, data would not hold the body.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
    attr.timeoutMSecs = static_cast<unsigned long>(Millis(options.totalTimeout));
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!fetch) {
        result.error = "the browser could not start a request";
        return result;
    }
    result.status = fetch->status;
    if (fetch->numBytes > options.maxBodyBytes) {
        emscripten_fetch_close(fetch);
        result.kind = WebResultKind::DataProcessingError;
        result.error = Cat("the reply is larger than ", options.maxBodyBytes, " bytes");
        return result;
    }
    // The bytes belong to the fetch and go away when it is closed, so they are copied first.
    if (fetch->data) result.body.assign(fetch->data, std::size_t(fetch->numBytes));
    emscripten_fetch_close(fetch);
    if (result.status == 0) {
        // The browser tells no more: no network, refused, timed out or not allowed cross-origin.
        result.error = "no reply";
        return result;
    }
    return Answered(std::move(result));
}

#else

struct Sink {
    std::string body;
    std::size_t limit = 0;
    bool overflow = false;
    bool stopAtFirstByte = false;
};

// libcurl calls this for each chunk of the body. Returning anything but n ends the transfer with
// CURLE_WRITE_ERROR; the overflow flag lets Perform tell a body over the limit from a stop that
// was asked for.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink.stopAtFirstByte) return CURL_WRITEFUNC_ERROR;  // the stream is open; nothing is read
    // Tested before appending, so the body never grows past the limit, and one of exactly the
    // limit is accepted. With a limit of 4194304 and 4190000 bytes held, a chunk of 8192 would
    // make 4198192 and is refused whole.
    if (sink.body.size() + n > sink.limit) {
        sink.overflow = true;
        return CURL_WRITEFUNC_ERROR;
    }
    sink.body.append(data, n);
    return n;
}

// A redirect's scheme, host and port, by libcurl's own parser (the one it follows by).
struct UrlParts {
    std::string scheme, host, port;
    bool operator==(const UrlParts&) const = default;
};

bool Parts(const CurlLibrary& api, const std::string& url, UrlParts& out) {
    CURLU* parsed = api.url();
    if (!parsed) return false;
    bool ok = api.urlSet(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    for (auto [part, into] :
         {std::pair{CURLUPART_SCHEME, &out.scheme}, std::pair{CURLUPART_HOST, &out.host},
          std::pair{CURLUPART_PORT, &out.port}}) {
        char* text = nullptr;
        ok = ok && api.urlGet(parsed, part, &text, CURLU_DEFAULT_PORT) == CURLUE_OK;
        if (ok) *into = text;
        if (text) api.free(text);
    }
    api.urlCleanup(parsed);
    for (char& c : out.host) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ok;
}

WebResult PerformOnce(const WebOptions& options, const std::string& url, bool stopAtFirstByte,
                      std::string& redirect) {
    const CurlLibrary& api = CurlLibrary::Shared();
    WebResult result;
    if (!api.Loaded()) {
        result.kind = WebResultKind::ConnectionError;
        result.error = "no web library: " + api.missing;
        return result;
    }
    CURL* curl = api.easyInit();
    if (!curl) {
        result.error = "the web library could not start a request";
        return result;
    }
    Sink sink;
    sink.limit = options.maxBodyBytes;
    sink.stopAtFirstByte = stopAtFirstByte;
    char errorText[CURL_ERROR_SIZE] = {};
    api.easySetopt(curl, CURLOPT_URL, url.c_str());
    api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects of a checked kind are followed one at a time by Perform, which looks at each.
    const bool follow = options.redirects == WebRedirects::Follow;
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
    api.easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
    api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs must not rely on signals in threads
    api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(options.connectTimeout));
    api.easySetopt(curl, CURLOPT_TIMEOUT_MS, Millis(options.totalTimeout));
    api.easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    api.easySetopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    api.easySetopt(curl, CURLOPT_WRITEDATA, &sink);
    if (!options.userAgent.empty())
        api.easySetopt(curl, CURLOPT_USERAGENT, options.userAgent.c_str());
    const CURLcode code = api.easyPerform(curl);
    api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    const char* location = nullptr;
    if (!follow && api.easyGetinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        redirect = location;
    api.easyCleanup(curl);

    result.body = std::move(sink.body);
    const bool stoppedOnPurpose = stopAtFirstByte && code == CURLE_WRITE_ERROR && !sink.overflow;
    if (code != CURLE_OK && !stoppedOnPurpose) {
        if (sink.overflow) {
            result.kind = WebResultKind::DataProcessingError;
            result.error = Cat("the reply is larger than ", options.maxBodyBytes, " bytes");
        } else {
            result.kind = WebResultKind::ConnectionError;
            result.error =
                errorText[0] ? std::string(errorText) : std::string(api.easyStrerror(code));
            if (code == CURLE_OPERATION_TIMEDOUT) result.error = "timed out: " + result.error;
        }
        return result;
    }
    return Answered(std::move(result));
}

WebResult Perform(const WebOptions& options, std::string url, bool stopAtFirstByte) {
    const CurlLibrary& api = CurlLibrary::Shared();
    for (int hops = 0;; ++hops) {
        std::string redirect;
        WebResult result = PerformOnce(options, url, stopAtFirstByte, redirect);
        if (redirect.empty() || result.status < 300 || result.status >= 400) return result;
        result.ok = false;
        result.kind = WebResultKind::ProtocolError;
        UrlParts from, to;
        if (options.redirects == WebRedirects::None) {
            result.error = Cat("HTTP status ", result.status, ": redirected to ", redirect,
                               ", which is not followed");
            return result;
        }
        // A reply must come from the host asked, over TLS: a redirect elsewhere, or to plain
        // HTTP, could hand us anyone's record.
        if (!Parts(api, url, from) || !Parts(api, redirect, to) || to.scheme != "https" ||
            to.host != from.host || to.port != from.port) {
            result.error = Cat("HTTP status ", result.status, ": the redirect to ", redirect,
                               " is refused (only to https on the same host)");
            return result;
        }
        if (hops == 5) {
            result.error = "more than 5 redirects";
            return result;
        }
        url = redirect;
    }
}

#endif

}  // namespace

namespace web_detail {

// With exceptions off, a parse failure comes back as a discarded value, which is turned into
// nullopt here. `error` may be null and is written on failure only.
std::optional<nlohmann::json> Parse(std::string_view body, std::string* error) {
    nlohmann::json json =
        nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (json.is_discarded()) {
        if (error) *error = body.empty() ? "empty body" : "not JSON";
        return std::nullopt;
    }
    return json;
}

void ReportBadJson(std::string_view source, const std::string& error) {
    Log::Warning(Cat("web: bad JSON from ", source, ": ", error));
}

}  // namespace web_detail

WebClient::WebClient(WebOptions options) : options_(std::move(options)) {}

WebResult WebClient::Get(const std::string& url) const {
    WebResult result = Perform(options_, url, false);
    if (!result.ok) Log::Warning(Cat("web: GET ", url, " failed: ", result.error));
    return result;
}

bool WebClient::CanOpenStream(const std::string& url) const {
    const WebResult result = Perform(options_, url, true);
    if (!result.ok) Log::Warning(Cat("web: cannot open a stream on ", url, ": ", result.error));
    return result.ok;
}

bool WebClient::AnswersNoContent(const std::string& url) const {
    // A captive portal answers everything, with its sign-in page or a redirect to it: only the
    // bare 204 a probe page gives means the way out is open.
    WebOptions options = options_;
    options.redirects = WebRedirects::None;
    options.maxBodyBytes = std::min<std::size_t>(options.maxBodyBytes, 64u << 10);
    const WebResult result = Perform(options, url, false);
    if (result.ok && result.status == 204 && result.body.empty()) return true;
    Log::Warning(Cat("web: the probe ", url, " did not answer 204 with nothing (",
                     result.ok ? Cat("status ", result.status, ", ", result.body.size(), " bytes")
                               : result.error,
                     "): offline, or behind a sign-in page"));
    return false;
}

void WebClient::GetAndReadAsync(std::string url,
                                std::function<std::function<void()>(WebResult)> read,
                                MainThread& mainThread) const {
    std::thread([options = options_, url = std::move(url), read = std::move(read), &mainThread] {
        WebResult result = Perform(options, url, false);
        if (!result.ok) Log::Warning(Cat("web: GET ", url, " failed: ", result.error));
        std::function<void()> then = read(std::move(result));
        if (then) mainThread.Post(std::move(then));
    }).detach();
}

// `mainThread` is captured by reference and the thread is detached, so the queue must outlive the
// request.
void WebClient::GetAsync(std::string url, std::function<void(WebResult)> done,
                         MainThread& mainThread) const {
    // The worker holds copies only, so the client may go away before the reply comes.
    std::thread([options = options_, url = std::move(url), done = std::move(done), &mainThread] {
        WebResult result = Perform(options, url, false);
        if (!result.ok) Log::Warning(Cat("web: GET ", url, " failed: ", result.error));
        // Without a handler the request is still made and its failure logged; there is just
        // nothing to post.
        if (!done) return;
        // The lambda is mutable so that the result, body included, can be moved into `done` rather
        // than copied.
        mainThread.Post([done, result = std::move(result)]() mutable { done(std::move(result)); });
    }).detach();
}

}  // namespace vz
