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
    std::strcpy(attr.requestMethod, stopAtFirstByte ? "HEAD" : "GET");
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

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink.stopAtFirstByte) return CURL_WRITEFUNC_ERROR;  // the stream is open; nothing is read
    if (sink.body.size() + n > sink.limit) {
        sink.overflow = true;
        return CURL_WRITEFUNC_ERROR;
    }
    sink.body.append(data, n);
    return n;
}

WebResult Perform(const WebOptions& options, const std::string& url, bool stopAtFirstByte) {
    const CurlLibrary& api = CurlLibrary::Get();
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
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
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

#endif

}  // namespace

namespace web_detail {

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

void WebClient::GetAsync(std::string url, std::function<void(WebResult)> done,
                         MainThread& mainThread) const {
    // The worker holds copies only, so the client may go away before the reply comes.
    std::thread([options = options_, url = std::move(url), done = std::move(done), &mainThread] {
        WebResult result = Perform(options, url, false);
        if (!result.ok) Log::Warning(Cat("web: GET ", url, " failed: ", result.error));
        if (!done) return;
        mainThread.Post([done, result = std::move(result)]() mutable { done(std::move(result)); });
    }).detach();
}

}  // namespace vz
