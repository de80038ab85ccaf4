#pragma once
// Module path for tests: reports `path` with the copying rules of the real one, or fails.

#include "platform/process/ModulePath.h"

#include <string>

namespace platform {

class FakeModulePath final : public ModulePath {
public:
    std::string path;
    bool fail = false;
    int calls = 0;

    std::uint32_t fileName(char* buffer, std::uint32_t size) override
    {
        ++calls;
        return copyModuleFileName(fail ? std::string_view{} : std::string_view(path), buffer, size);
    }
};

} // namespace platform
