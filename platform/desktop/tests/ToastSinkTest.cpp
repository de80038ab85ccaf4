// The toast journal that stands in for the desktop's toasts, and opening a web link.

#include "platform/desktop/ToastSink.h"
#include "platform/desktop/UrlOpener.h"
#include "platform/process/fakes/FakeProcessLauncher.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace platform;

namespace {

// Holds a reference to the test's counter, so every handler built from it adds to the same total
// after the sink has taken ownership.
struct CountingHandler final : ToastHandler {
    explicit CountingHandler(int& clicks) : clicks(clicks) {}
    void toastActivated() override { ++clicks; }
    int& clicks;
};

} // namespace

TEST(JournalToastSink, WritesEachToastAsOneLineAndPassesClicksToItsHandler)
{
    testsupport::TempDir dir;
    const std::string journal = (dir / "toasts.log").string();
    JournalToastSink sink(journal);
    int clicks = 0;
    // A show before initialise is refused with a negative id and takes no number: the first
    // accepted toast still gets 0.
    EXPECT_LT(sink.show({"Before", "", "", false, true}, std::make_unique<CountingHandler>(clicks)), 0)
        << "nothing is shown before the kit is initialised";
    ASSERT_EQ(sink.initialise("App", composeAppUserModelId("Co", "Product", "Sub", "1")), 0);

    EXPECT_EQ(sink.show({"Plain title", "", "", false, true}, std::make_unique<CountingHandler>(clicks)), 0);
    EXPECT_EQ(sink.show({"Two lines", "second\nline", "/tmp/a b.png", false, true},
                        std::make_unique<CountingHandler>(clicks)),
              1);
    EXPECT_EQ(sink.show({"Hero", "x", "/tmp/hero.png", true, true}, std::make_unique<CountingHandler>(clicks)), 2);

    // As these lines show, each line gives the id, then the title and body, quoted when empty or
    // when they hold a space or line end, with the body's line end written as \n. It ends with
    // none, or image or hero followed by the path.
    EXPECT_EQ(testsupport::readFile(journal), "toast 0 \"Plain title\" \"\" none\n"
                                              "toast 1 \"Two lines\" \"second\\nline\" image \"/tmp/a b.png\"\n"
                                              "toast 2 Hero x hero /tmp/hero.png\n");
    // Activating toast 1 twice reaches its handler twice, and an id never issued returns false, so
    // clicks ends at 2.
    EXPECT_TRUE(sink.activate(1));
    EXPECT_TRUE(sink.activate(1));
    EXPECT_FALSE(sink.activate(7));
    EXPECT_EQ(clicks, 2);
}

TEST(JournalToastSink, InitialisationFailsWithoutANameOrAJournal)
{
    testsupport::TempDir dir;
    JournalToastSink sink((dir / "toasts.log").string());
    // An empty application name or user model id is EINVAL; an empty journal path is ENOENT at
    // initialise.
    EXPECT_EQ(sink.initialise("", "id"), EINVAL);
    EXPECT_EQ(sink.initialise("App", ""), EINVAL);
    JournalToastSink nowhere("");
    EXPECT_EQ(nowhere.initialise("App", "id"), ENOENT);

    // A journal path that is a folder still initialises; the failure shows only when a toast is
    // written, as a negative id.
    JournalToastSink unwritable(dir.str()); // a folder: the journal cannot be opened
    ASSERT_EQ(unwritable.initialise("App", "id"), 0);
    int clicks = 0;
    EXPECT_LT(unwritable.show({"Title", "", "", false, true}, std::make_unique<CountingHandler>(clicks)), 0);
}

TEST(ToastSink, TheUserModelIdJoinsItsFourPartsWithDots)
{
    EXPECT_EQ(composeAppUserModelId("Velmora Labs", "App", "Sub", "20230725"), "Velmora Labs.App.Sub.20230725");
}

TEST(PosixUrlOpener, HandsTheUrlToTheHandlerAsOneArgument)
{
    FakeProcessLauncher launcher;
    // The handler path only has to exist; the fake launcher records each launch.
    PosixUrlOpener opener(launcher, "/bin/sh"); // any runnable absolute path stands for the handler
    EXPECT_EQ(opener.open("https://example.com/a b;$(x)"), 0);
    EXPECT_EQ(opener.open(""), EINVAL);
    // A URL starting with a dash would read as an option to the handler, so it is refused with
    // EINVAL before any launch.
    EXPECT_EQ(opener.open("--help"), EINVAL);
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].program, "/bin/sh");
    EXPECT_EQ(launcher.launches[0].arguments, std::vector<std::string> {"https://example.com/a b;$(x)"});

    PosixUrlOpener missing(launcher, "/nonexistent/xdg-open");
    EXPECT_EQ(missing.open("https://example.com"), ENOENT);
    EXPECT_EQ(launcher.launches.size(), 1u);
}

// A watched opening starts the same handler with the same single argument, and passes on how the
// handler ended; a refused URL or a missing handler starts nothing.
TEST(PosixUrlOpener, AWatchedOpeningReportsHowTheHandlerEnded)
{
    FakeProcessLauncher launcher;
    PosixUrlOpener opener(launcher, "/bin/sh");
    std::vector<int> statuses;
    const auto record = [&](int status) { statuses.push_back(status); };
    EXPECT_EQ(opener.openWatched("https://example.com/a b;$(x)", record), 0);
    EXPECT_EQ(opener.openWatched("--help", record), EINVAL);
    EXPECT_EQ(PosixUrlOpener(launcher, "/nonexistent/xdg-open").openWatched("https://example.com", record), ENOENT);
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].program, "/bin/sh");
    EXPECT_EQ(launcher.launches[0].arguments, std::vector<std::string> {"https://example.com/a b;$(x)"});
    ASSERT_EQ(launcher.watched.size(), 1u);
    // endWatched(0, 3) has the fake report that the first watched launch ended with status 3,
    // which reaches the callback unchanged.
    launcher.endWatched(0, 3);
    EXPECT_EQ(statuses, std::vector<int> {3});
}
