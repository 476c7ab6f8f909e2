// Reading a trace back.
#include "tests/support/TraceReader.h"

#include <algorithm>
#include <fstream>

namespace vz::test {

namespace {
// Turns a trace file into records and answers questions about them. The constructor parses the
// file once, line by line, sorting each line into records_ or unparsed_; the queries then scan
// records_ in file order. They rest on two helpers: Text gives a field as a string, or "" when it
// is missing or not a string, and OfKind compares the "kind" field through it, so an odd record is
// passed over rather than raising an error.
std::string Text(const nlohmann::json& record, const std::string& field) {
    const auto it = record.find(field);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}
bool OfKind(const nlohmann::json& record, std::string_view kind) {
    return Text(record, "kind") == kind;
}
}  // namespace

TraceReader::TraceReader(const std::filesystem::path& file) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // The false turns exceptions off, so bad JSON comes back as a discarded value. Valid JSON
        // that is no object, such as a bare 5, is set aside as well, since the queries look fields
        // up by name.
        auto record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_discarded() || !record.is_object())
            unparsed_.push_back(line);
        else
            records_.push_back(std::move(record));
    }
}

std::vector<nlohmann::json> TraceReader::OfKind(std::string_view kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& r : records_) {
        if (test::OfKind(r, kind)) out.push_back(r);
    }
    return out;
}

std::vector<std::string> TraceReader::Values(std::string_view kind,
                                             const std::string& field) const {
    std::vector<std::string> out;
    for (const auto& r : records_) {
        if (test::OfKind(r, kind)) out.push_back(Text(r, field));
    }
    return out;
}

std::size_t TraceReader::Count(std::string_view kind, const std::string& field,
                               const std::string& value) const {
    // Values gives "" for a record without the field, so counting "" counts those records too.
    const auto values = Values(kind, field);
    return std::size_t(std::count(values.begin(), values.end(), value));
}

std::vector<std::string> TraceReader::Errors() const {
    std::vector<std::string> out;
    for (const auto& r : records_) {
        if (test::OfKind(r, "log") && Text(r, "level") == "error") out.push_back(Text(r, "text"));
    }
    return out;
}

std::size_t TraceReader::CountLogsStartingWith(std::string_view prefix) const {
    const auto logs = Logs();
    return std::size_t(std::count_if(logs.begin(), logs.end(), [&](const std::string& line) {
        return line.starts_with(prefix);
    }));
}

const nlohmann::json* TraceReader::FindLog(const std::string& text) const {
    for (const auto& r : records_) {
        // The pointer leads into records_, so it is good only while this reader lives.
        if (test::OfKind(r, "log") && Text(r, "text") == text) return &r;
    }
    return nullptr;
}

}  // namespace vz::test
