// A trace written by `--trace FILE` (or Trace::Open in a test), read back: one JSON record a
// line, and the scenes, log lines and errors among them, for tests that check a run from
// outside.
//
//   const TraceReader trace(run.TracePath());
//   EXPECT_EQ(trace.Scenes(), expected);
//   EXPECT_TRUE(trace.Logged("making: the candy is done"));
//   EXPECT_EQ(trace.Errors(), std::vector<std::string>{});
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace vz::test {

class TraceReader {
  public:
    // Reads the whole file; a missing file reads as an empty trace.
    explicit TraceReader(const std::filesystem::path& file);

    // Every record, in the order written, and the lines that were not JSON (a torn or garbled
    // trace is a fault of its own; the records around such a line are still read).
    const std::vector<nlohmann::json>& records() const { return records_; }
    const std::vector<std::string>& unparsed() const { return unparsed_; }

    // The records of one kind ("scene", "log", "sound", "gate", "link", "ad", ...).
    std::vector<nlohmann::json> OfKind(std::string_view kind) const;
    // One text field of each record of a kind, "" where a record lacks it:
    // Values("sound", "clip") is every clip started.
    std::vector<std::string> Values(std::string_view kind, const std::string& field) const;
    std::size_t Count(std::string_view kind, const std::string& field,
                      const std::string& value) const;

    std::vector<std::string> Scenes() const { return Values("scene", "name"); }
    std::vector<std::string> Logs() const { return Values("log", "text"); }
    std::vector<std::string> Errors() const;  // the log lines at level "error"

    bool Logged(const std::string& text) const { return FindLog(text) != nullptr; }
    std::size_t CountLogged(const std::string& text) const { return Count("log", "text", text); }
    std::size_t CountLogsStartingWith(std::string_view prefix) const;
    // The first log record of exactly this text, or null.
    const nlohmann::json* FindLog(const std::string& text) const;

  private:
    std::vector<nlohmann::json> records_;
    std::vector<std::string> unparsed_;
};

}  // namespace vz::test
