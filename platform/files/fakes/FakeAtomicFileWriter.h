#pragma once
// File writer for tests: records every replacement asked for; fails with `failure` when it is
// set, otherwise writes the file for real.

#include "platform/files/AtomicFileWriter.h"

#include <utility>
#include <vector>

namespace platform {

class FakeAtomicFileWriter final : public AtomicFileWriter {
public:
    std::vector<std::pair<std::string, std::string>> calls; // (path, content)
    std::error_code failure;

    std::error_code replace(const std::string& path, std::string_view content) override
    {
        calls.emplace_back(path, std::string(content));
        if (failure)
            return failure;
        return real_.replace(path, content);
    }

private:
    PosixAtomicFileWriter real_;
};

} // namespace platform
