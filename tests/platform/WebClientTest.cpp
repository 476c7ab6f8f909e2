// The web client against a server of our own on 127.0.0.1: replies, error statuses, silence,
// refused connections, JSON bodies good and bad, and the worker-thread GET.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/platform/WebClient.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TinyHttpServer.h"

namespace vz::test {

struct Place {
    std::string city;
    std::string lat;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Place, city, lat)

struct Census {
    // Starts at -1, which differs from the 0 that from_json puts in for a missing member, so the
    // "{}" case shows that the conversion really ran.
    int people = -1;
    double share = -1;
};
void from_json(const nlohmann::json& j, Census& c) {
    c.people = NumberField(j, "people", 0);
    c.share = NumberField(j, "share", 0.0);
}

namespace {

WebOptions Quick() {
    WebOptions o;
    o.connectTimeout = 1.0;
    // The limit on the whole request is the shorter one, so a server that never answers costs a
    // test about half a second per request.
    o.totalTimeout = 0.5;
    return o;
}

// One kind of server per case: a reply, silence, or nobody listening.
struct Endpoint {
    // Keeps the server alive for as long as the endpoint is in use; null in the refused case,
    // where nobody listens.
    std::unique_ptr<TinyHttpServer> server;
    std::string url;
};

Endpoint Serve(const std::string& reply, bool refuse = false) {
    if (refuse)
        return {nullptr, "http://127.0.0.1:" + std::to_string(TinyHttpServer::ClosedPort()) + "/"};
    auto server = std::make_unique<TinyHttpServer>(reply);
    // The address is taken before the server is moved into the result, since the moved-from
    // pointer is null.
    std::string url = server->Url("/json");
    return {std::move(server), url};
}

TEST(WebClientTest, GetAndStreamCheckReportEachOutcome) {
    QuietLog quiet;
    struct Case {
        const char* name;
        std::string reply;
        bool refuse;
        bool ok;
        WebResultKind kind;
        long status;
        std::string body;
        bool logged;
    };
    // An error status still hands over the status and the body the server sent, while silence and
    // a refused connection both give status 0 and no body.
    const Case cases[] = {
        {"200 with a body", TinyHttpServer::Reply(200, "OK", R"({"city":"Izmir"})"), false, true,
         WebResultKind::Success, 200, R"({"city":"Izmir"})", false},
        {"404", TinyHttpServer::Reply(404, "Not Found", "gone"), false, false,
         WebResultKind::ProtocolError, 404, "gone", true},
        {"500 with an empty body", TinyHttpServer::Reply(500, "Oops", ""), false, false,
         WebResultKind::ProtocolError, 500, "", true},
        {"no reply ever", "", false, false, WebResultKind::ConnectionError, 0, "", true},
        {"connection refused", "", true, false, WebResultKind::ConnectionError, 0, "", true},
    };
    const WebClient client(Quick());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Endpoint endpoint = Serve(c.reply, c.refuse);
        // Cleared for each case, so a line logged by an earlier one cannot satisfy the checks
        // below.
        Log::ClearLines();
        const auto started = std::chrono::steady_clock::now();
        const WebResult r = client.Get(endpoint.url);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));  // no hang
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        // The error text is empty exactly when the request succeeded.
        EXPECT_EQ(r.error.empty(), c.ok);
        EXPECT_EQ(Log::Contains("web: GET " + endpoint.url + " failed"), c.logged);

        // A second request to the same endpoint: the stream check must agree with Get on every
        // outcome, and it logs a failure in words of its own.
        EXPECT_EQ(client.CanOpenStream(endpoint.url), c.ok);
        EXPECT_EQ(Log::Contains("cannot open a stream on " + endpoint.url), c.logged);
    }
}

TEST(WebClientTest, SilenceEndsAsATimeout) {
    QuietLog quiet;
    TinyHttpServer silent("");
    const WebResult r = WebClient(Quick()).Get(silent.Url());
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    // A single request reached the server, so the client does not try again after a timeout.
    EXPECT_EQ(silent.requests(), 1);
}

TEST(WebClientTest, OnlyWebAddressesAreFetched) {
    QuietLog quiet;
    // Other schemes and malformed text end as connection errors with no body, so a local file's
    // contents can never come back as a reply.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "not an address"}) {
        SCOPED_TRACE(url);
        const WebResult r = WebClient(Quick()).Get(url);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.kind, WebResultKind::ConnectionError);
        EXPECT_TRUE(r.body.empty());
    }
}

TEST(WebClientTest, JsonRepliesFillTheRecordAndBadBodiesFail) {
    QuietLog quiet;
    struct Case {
        std::string body;
        bool ok;
        std::string city;
    };
    // Unknown members are ignored and missing ones keep their defaults, but an empty body is an
    // error, unlike an empty object.
    const Case cases[] = {
        {R"({"city": "Izmir", "lat": "38.4", "extra": [1, 2]})", true, "Izmir"},
        {R"({"lat": "38.4"})", true, ""},  // a missing member leaves its field empty
        {"<html>busy</html>", false, ""},
        {"", false, ""},
        {R"({"city": 5})", false, ""},  // a member of the wrong type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        TinyHttpServer server(TinyHttpServer::Reply(200, "OK", c.body));
        Log::ClearLines();
        Place place;
        const WebResult r = WebClient(Quick()).GetJson(server.Url("/json"), place);
        EXPECT_EQ(r.ok, c.ok);
        // The status stays 200 even for a bad body, because the exchange itself worked and only
        // reading the JSON failed; the kind tells the two apart.
        EXPECT_EQ(r.status, 200);
        if (c.ok) {
            EXPECT_EQ(place.city, c.city);
            EXPECT_EQ(place.lat, "38.4");
        } else {
            EXPECT_EQ(r.kind, WebResultKind::DataProcessingError);
            EXPECT_TRUE(Log::Contains("bad JSON from " + server.Url("/json")));
        }
    }
}

// A number a field cannot hold is a bad body, never a wrapped value (or undefined behaviour,
// which nlohmann-json's own conversion of 1e50 to an int is).
TEST(WebClientTest, NumbersInRepliesMustFitTheirField) {
    QuietLog quiet;
    struct Case {
        const char* body;
        bool ok;
        int people;
    };
    // The limits are those of a 32-bit int: -2147483648 is the lowest value that fits and
    // 2147483648 is one too many. 12.0 passes because it is whole, 2.5 does not, and 1e300 is fine
    // for share, which is a double.
    const Case cases[] = {
        {R"({"people": 12, "share": 0.5})", true, 12},
        {R"({"people": 12.0})", true, 12},
        {R"({"people": -2147483648})", true, -2147483648},
        {"{}", true, 0},
        {R"({"people": 2147483648})", false, 0},
        {R"({"people": 8.3e49})", false, 0},
        {R"({"people": 2.5})", false, 0},
        {R"({"people": "12"})", false, 0},
        {R"({"share": 1e300, "people": 1})", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Census census;
        std::string error;
        EXPECT_EQ(ReadJson(c.body, census, "census", &error), c.ok) << error;
        // The count is compared only after success; for a failed read the test promises nothing
        // about what the record holds.
        if (c.ok) EXPECT_EQ(census.people, c.people);
    }
}

TEST(WebClientTest, LargeRepliesAreCutOffAsDataErrors) {
    QuietLog quiet;
    TinyHttpServer server(TinyHttpServer::Reply(200, "OK", std::string(5000, 'x')));
    WebOptions options = Quick();
    // The body is five times this limit, so a reply with status 200 still fails, as a data error
    // and not as a connection error.
    options.maxBodyBytes = 1000;
    const WebResult r = WebClient(options).Get(server.Url());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.kind, WebResultKind::DataProcessingError);
}

TEST(WebClientTest, AsyncResultArrivesAtTheNextDrainOnTheDrainingThread) {
    QuietLog quiet;
    TinyHttpServer server(TinyHttpServer::Reply(200, "OK", "pong"));
    MainThread queue;
    // The callback writes these two without a lock, which is sound only because it runs inside
    // Drain on this thread.
    std::optional<WebResult> got;
    std::thread::id ranOn;
    // The client is a temporary that is gone after this statement, so whatever is still to be done
    // for the request has to manage without it.
    WebClient(Quick()).GetAsync(
        server.Url(),
        [&](WebResult r) {
            got = std::move(r);
            ranOn = std::this_thread::get_id();
        },
        queue);
    // Polls for at most 500 x 10 ms, or 5 s, well past the request's own limit, and only looks at
    // the queue, so the callback cannot have run yet.
    for (int i = 0; i < 500 && queue.pending() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(got.has_value());  // nothing reaches the caller before the drain
    EXPECT_EQ(queue.Drain(), 1u);
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->body, "pong");
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace vz::test
