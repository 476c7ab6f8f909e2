// A small web client over libcurl: a blocking GET with short time-outs, the connectivity check
// (can a read stream be opened on a page), JSON replies filled into records, and a worker-thread
// GET whose result comes back through the main-thread queue. No reply, an error status or a bad
// body is a logged failure, never a hang or a throw.
#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/MainThread.h"

namespace vz {

enum class WebResultKind {
    Success,
    ConnectionError,      // no reply: no network, name not resolved, refused, timed out
    ProtocolError,        // the server answered with a status of 400 or above
    DataProcessingError,  // the reply could not be taken in (too large, bad JSON)
};

struct WebResult {
    bool ok = false;
    WebResultKind kind = WebResultKind::ConnectionError;
    long status = 0;    // the HTTP status; 0 when no reply came
    std::string body;   // the reply's body, also for error statuses
    std::string error;  // what went wrong; empty when ok
};

enum class WebRedirects {
    Follow,         // any http or https address, up to 5
    SameHostHttps,  // only to https on the host (and port) asked; any other is a ProtocolError
    None,           // a redirect is a ProtocolError
};

struct WebOptions {
    double connectTimeout = 5.0;  // seconds to reach the server
    double totalTimeout = 5.0;    // seconds for the whole request
    std::size_t maxBodyBytes = 4u << 20;
    std::string userAgent;  // empty: libcurl sends none
    WebRedirects redirects = WebRedirects::Follow;
};

class WebClient {
  public:
    explicit WebClient(WebOptions options = {});

    // Blocks until the reply is in or the time-outs pass. Only http and https addresses
    // (redirects too).
    WebResult Get(const std::string& url) const;

    // The connectivity check: true when the server answers with a status below 400. Reads no
    // more than the first bytes of the reply.
    bool CanOpenStream(const std::string& url) const;

    // The connectivity check a captive portal cannot pass: true only when the page answers
    // 204 with an empty body, redirects not followed (as the platforms' own probes do).
    bool AnswersNoContent(const std::string& url) const;

    // Get on a worker thread, and `read` the result there too (a large body is parsed in no
    // frame); what `read` returns, when anything, runs at the next drain of `mainThread`.
    void GetAndReadAsync(std::string url, std::function<std::function<void()>(WebResult)> read,
                         MainThread& mainThread = MainThread::Shared()) const;

    // Get, then fills `into` from the JSON body (see ReadJson); a bad body makes the result a
    // DataProcessingError.
    template <class T>
    WebResult GetJson(const std::string& url, T& into) const;

    // Get on a worker thread; `done` runs with the result at the next drain of `mainThread`.
    void GetAsync(std::string url, std::function<void(WebResult)> done,
                  MainThread& mainThread = MainThread::Shared()) const;

    const WebOptions& options() const { return options_; }

  private:
    WebOptions options_;
};

// Parses `body` as JSON (comments allowed) and fills `into` through its from_json. A body that
// is not JSON or does not fit the record is logged, naming `source`, and gives false; `into`
// may then be partly filled.
template <class T>
[[nodiscard]] bool ReadJson(std::string_view body, T& into, std::string_view source = "reply",
                            std::string* error = nullptr);

// For a record's from_json: `key` of `j` as a number of type N, `fallback` when absent. A value
// N cannot hold (out of range, or a fraction where N is an integer) is refused like a value of
// the wrong kind, so ReadJson reports the body as bad. nlohmann-json's own get<int>() of such a
// value is undefined behaviour: read numbers from replies through this.
template <class N>
    requires std::integral<N> || std::floating_point<N>
N NumberField(const nlohmann::json& j, const char* key, N fallback);

// ------------------------------------------------------------------ implementation

namespace web_detail {
[[nodiscard]] std::optional<nlohmann::json> Parse(std::string_view body, std::string* error);
void ReportBadJson(std::string_view source, const std::string& error);
}  // namespace web_detail

template <class T>
bool ReadJson(std::string_view body, T& into, std::string_view source, std::string* error) {
    std::string why;
    auto json = web_detail::Parse(body, &why);
    if (json) {
        try {
            json->get_to(into);
        } catch (const std::exception& e) {  // nlohmann-json's, and NumberField's range errors
            why = e.what();
            json.reset();
        }
    }
    if (json) return true;
    web_detail::ReportBadJson(source, why);
    if (error) *error = why;
    return false;
}

template <class T>
WebResult WebClient::GetJson(const std::string& url, T& into) const {
    WebResult result = Get(url);
    if (!result.ok) return result;
    std::string why;
    if (!ReadJson(result.body, into, url, &why)) {
        result.ok = false;
        result.kind = WebResultKind::DataProcessingError;
        result.error = "bad JSON body: " + why;
    }
    return result;
}

template <class N>
    requires std::integral<N> || std::floating_point<N>
N NumberField(const nlohmann::json& j, const char* key, N fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) throw std::domain_error(std::string("\"") + key + "\" is not a number");
    const double v = it->get<double>();
    const bool fits =
        std::is_floating_point_v<N>
            ? std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<N>::max())
            : v == std::trunc(v) && v >= double(std::numeric_limits<N>::min()) &&
                  v <= double(std::numeric_limits<N>::max());
    if (!fits) throw std::range_error(std::string("\"") + key + "\" is out of range");
    if constexpr (std::is_integral_v<N>) {
        // Integers beyond a double's exact range are read as the integers they are.
        if (it->is_number_unsigned()) return N(it->get<std::uint64_t>());
        if (it->is_number_integer()) return N(it->get<std::int64_t>());
    }
    return N(v);
}

}  // namespace vz
