// Allocation counting (a replaced global operator new) and figure printing for benchmarks.
#include "bench/support/Figures.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<std::uint64_t> gAllocations{0};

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

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace vz::bench {

std::uint64_t AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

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
    for (const auto& row : Rows())
        std::printf("figure: %s = %.4g %s\n", row.name.c_str(), row.value, row.unit.c_str());
    std::fflush(stdout);
}

}  // namespace vz::bench
