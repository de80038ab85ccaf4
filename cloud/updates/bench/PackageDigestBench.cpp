// Verifying a 256 MiB software package against its digest, as the software update procedure does
// in state 4 (a cached package) and again in state 7, right after the user's answer on the
// interface thread: the file read back from the page cache and its MD5 compared with the text the
// service sent.

#include "cloud/updates/UpdateSupport.h"
#include "common/util/Utilities.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::size_t kPackageSize = 256 * 1024 * 1024;

void BM_VerifyPackage(benchmark::State& state)
{
    benchsupport::BenchFolder folder;
    const std::string package = folder.writePatternFile("package", kPackageSize);
    // The service's text may be in lower case; the comparison ignores it.
    std::string digest = md5OfFile(package);
    for (char& c : digest)
        c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);

    for (auto _ : state) {
        if (!fileHasDigest(package, digest)) {
            state.SkipWithError("the package did not verify");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPackageSize));
}
BENCHMARK(BM_VerifyPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
