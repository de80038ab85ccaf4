// Finding a graphics processor: a render node in the device folder.

#include "platform/desktop/GraphicsDevice.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <vector>

using namespace platform;

TEST(GraphicsDevice, ARenderNodeIsAGraphicsProcessor)
{
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        bool expected;
    };
    // Only an entry named renderD followed by digits counts. A display node such as card0, a bare
    // renderD prefix or an empty folder gives no processor.
    const std::vector<Case> cases {
        {"render node", {"card0", "renderD128"}, true},
        {"second render node", {"renderD129"}, true},
        {"display node only", {"card0", "by-path"}, false},
        {"no number", {"renderD"}, false},
        {"not a number", {"renderDx1"}, false},
        {"empty folder", {}, false},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh temporary folder, so entries from one case never leak into the
        // next.
        testsupport::TempDir dir;
        for (const auto& entry : c.entries)
            dir.write(entry, "");
        EXPECT_EQ(hasGraphicsProcessor(dir.str()), c.expected) << c.name;
    }
    EXPECT_FALSE(hasGraphicsProcessor("/nonexistent-velmora-folder")) << "no device folder";
}
