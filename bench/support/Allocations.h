// How many heap allocations this program has made: a replaced global operator new counts them
// all, on every thread. Programs that measure allocations (the benchmarks, the drag test) link
// the `vz_allocation_count` library, which holds the replacement; a program can hold only one,
// so nothing else in it may replace operator new.
//
//   const auto before = AllocationCount();
//   step();
//   EXPECT_EQ(AllocationCount() - before, 0u);
#pragma once

#include <cstdint>

namespace vz {

std::uint64_t AllocationCount();
// Those made on the calling thread alone: a frame's, without what picture workers make beside it.
std::uint64_t ThisThreadAllocationCount();

}  // namespace vz
