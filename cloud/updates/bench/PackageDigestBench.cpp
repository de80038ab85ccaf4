// Verifying a 256 MiB software package against its digest, as the software update procedure does
// in state 4 (a cached package) and again in state 7, right after the user's answer on the
// interface thread: the file read back from the page cache and its MD5 compared with the text the
// service sent.

#include "cloud/updates/UpdateSupport.h"
#include "common/util/Utilities.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr std::size_t kPackageSize = 256 * 1024 * 1024;

// A package of kPackageSize bytes in `folder`; returns its path.
std::string writePackage(const benchsupport::BenchFolder& folder)
{
    const std::string path = folder / "package";
    std::ofstream out(path, std::ios::binary);
    std::string block(1024 * 1024, '\0');
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>(i * 131 + 7);
    for (std::size_t written = 0; written < kPackageSize; written += block.size())
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    return path;
}

void BM_VerifyPackage(benchmark::State& state)
{
    benchsupport::BenchFolder folder;
    const std::string package = writePackage(folder);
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
