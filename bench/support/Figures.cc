// Figure printing for benchmarks.
#include "bench/support/Figures.h"

#include <cstdio>
#include <vector>

namespace {
struct Row {
    std::string name;
    double value;
    std::string unit;
};
std::vector<Row>& Rows() {
    static std::vector<Row> rows;
    return rows;
}
}  // namespace

namespace vz::bench {

// A repeated name overwrites its row in place, so a benchmark body that runs several times leaves
// one figure, the latest, at its first position.
void Figure(const std::string& name, double value, const std::string& unit) {
    for (auto& row : Rows()) {
        if (row.name == name) {
            row.value = value;
            row.unit = unit;
            return;
        }
    }
    Rows().push_back({name, value, unit});
}

void PrintFigures() {
    // Four significant digits are kept: 1234.56 prints as 1235, and 12345.6 as 1.235e+04.
    for (const auto& row : Rows())
        std::printf("figure: %s = %.4g %s\n", row.name.c_str(), row.value, row.unit.c_str());
    std::fflush(stdout);
}

}  // namespace vz::bench
