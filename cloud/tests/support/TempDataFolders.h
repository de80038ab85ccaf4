#pragma once
// The user's data folder, and with it the cache folders, in a private temporary folder: for the
// tests of the cloud services that read and write the cache.

#include "common/system/DataFolders.h"
#include "platform/fakes/FakeKnownFolders.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace cloudtest {

struct TempDataFolders {
    TempDataFolders()
    {
        platform::FakeKnownFolders known;
        known.folders[platform::KnownFolder::LocalAppData] = {platform::S_OK, dir.str()};
        testing::internal::CaptureStdout(); // the folders' own warnings
        initPathsAndKeyNames(known);
        testing::internal::GetCapturedStdout();
    }

    testsupport::TempDir dir;
};

} // namespace cloudtest
