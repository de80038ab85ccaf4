#pragma once
// Benchmark helper: a program linked with velmora_benchsupport counts every heap allocation made
// through the global operator new, so a benchmark can show how many its path makes.

#include <cstdint>

namespace benchsupport {

// Allocations made so far by the whole program (all threads).
std::uint64_t allocationCount();
// Allocations made so far by the calling thread.
std::uint64_t threadAllocationCount();

} // namespace benchsupport
