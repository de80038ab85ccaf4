#pragma once
// The user's data folder, and with it the cache folders, in a private temporary folder: for the
// tests of the cloud services that read and write the cache.

#include "common/system/DataFolders.h"
#include "platform/files/fakes/FakeKnownFolders.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace cloudtest {

struct TempDataFolders {
    // The user's application-data folder is the private folder itself, or `under` inside it (a
    // name with a blank shows that paths with blanks reach every file operation whole).
    explicit TempDataFolders(const std::string& under = {})
    {
        const std::filesystem::path home = under.empty() ? dir.path() : dir / under;
        std::filesystem::create_directories(home);
        platform::FakeKnownFolders known;
        known.folders[platform::KnownFolder::LocalAppData] = {platform::S_OK, home.string()};
        testing::internal::CaptureStdout(); // the folders' own warnings
        initPathsAndKeyNames(known);
        testing::internal::GetCapturedStdout();
    }

    testsupport::TempDir dir;
};

} // namespace cloudtest
