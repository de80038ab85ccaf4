// The executive's toast front end and the clicks on its toasts.

#include "executive/cloud/WinNotificationInterface.h"
#include "platform/process/fakes/FakeProcessLauncher.h"
#include "platform/desktop/fakes/FakeToastSink.h"
#include "platform/desktop/fakes/FakeUrlOpener.h"

#include <gtest/gtest.h>

using namespace VelmoraGeneric;

namespace {

// The real front end on fake kit, URL opener and launcher; no rig or executive is involved.
struct ToastFrontEnd : testing::Test {
    platform::FakeToastSink sink;
    platform::FakeUrlOpener urls;
    platform::FakeProcessLauncher launcher;
    WinNotificationInterface toasts {ToastServices {&sink, &urls, &launcher, "/opt/Velmora Labs/velmoraUi"}};
};

} // namespace

TEST_F(ToastFrontEnd, NamesTheProgramOnceAndShowsTitlesWithTheSuffix)
{
    // setUp is called here explicitly, and the calls to showNotification must not set the kit up a
    // second time.
    toasts.setUp();
    EXPECT_TRUE(toasts.showNotification("Title", ToastKind::Notification, "https://x", "Line two", "/img/a.png", false));
    EXPECT_TRUE(toasts.showNotification("Hero", ToastKind::Notification, "https://x", "", "/img/h.png", true));
    // A hero is asked for with no image; the toast must come out as a plain one.
    EXPECT_TRUE(toasts.showNotification("No image", ToastKind::Notification, "https://x", "", "", true));
    // The fake records the application name and the composed id joined by '|', and the id is the
    // four constants joined by dots; there is one entry because set-up runs once.
    EXPECT_EQ(sink.initialisedWith(),
              std::vector<std::string> {"Velmora Personalization App|Velmora Labs.Velmora Personalization App."
                                        "Velmora Personalization App.20230725"});

    const auto shown = sink.accepted();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].firstLine, "Title - Velmora");
    EXPECT_EQ(shown[0].secondLine, "Line two");
    EXPECT_EQ(shown[0].imagePath, "/img/a.png");
    EXPECT_FALSE(shown[0].hero);
    EXPECT_TRUE(shown[0].longDuration);
    EXPECT_TRUE(shown[1].hero);
    EXPECT_EQ(shown[2].imagePath, "");
    EXPECT_FALSE(shown[2].hero) << "no image, no hero";

    // A refusal by the kit is reported as false.
    sink.setRefuse(true);
    EXPECT_FALSE(toasts.showNotification("Refused", ToastKind::Notification, "https://x", "", "", false));
}

TEST_F(ToastFrontEnd, AFailedSetUpIsLoggedAsAnErrorWithTheKitsCode)
{
    sink.setInitError(1234);
    testing::internal::CaptureStdout();
    toasts.setUp();
    // The second call must neither retry the failed set-up nor log again; the one record below
    // shows set-up ran once.
    toasts.setUp();
    const std::string log = testing::internal::GetCapturedStdout();
    // logMessage writes to stdout with the level and ": " in front.
    EXPECT_NE(log.find("E: Failed to initialize the toast kit :1234"), std::string::npos) << log;
    EXPECT_EQ(sink.initialisedWith().size(), 1u);
}

TEST_F(ToastFrontEnd, TheUpdateToastStartsTheConfigurationProgramByItsPathOnItsUpdateHandOver)
{
    // An update toast has no link, so the click below can only start the program.
    ASSERT_TRUE(toasts.showNotification("A new update", ToastKind::Update, "", "", "", false));
    sink.click(0);
    // The argument list is a vector and the working folder is the program's path up to its last
    // slash.
    EXPECT_EQ(launcher.launches, (std::vector<platform::FakeProcessLauncher::Launch> {
                                     {"/opt/Velmora Labs/velmoraUi", {"-updateDriver"}, "/opt/Velmora Labs/"}}));
    EXPECT_TRUE(urls.opened().empty());
}

TEST_F(ToastFrontEnd, ANotificationToastOpensOnlyAWebLinkAndAsOneArgument)
{
    struct Case {
        std::string link;
        bool opened;
    };
    // Kept: any letter case of the scheme, blanks and shell characters after the host, all passed
    // on unchanged. Refused: other schemes, plain paths, a leading blank, one slash, and an empty
    // host before '/', '?' or ':'.
    const std::vector<Case> cases {
        {"https://example.com/news?a=1&b=2", true},
        {"HTTP://EXAMPLE.COM/a b", true},
        {"hTtPs://example.com/$(reboot)", true},
        {"file:///etc/passwd", false},
        {"mailto:someone@example.com", false},
        {"/usr/bin/editor", false},
        {"C:\\Windows\\notepad.exe", false},
        {"javascript:alert(1)", false},
        {"http:/one-slash", false},
        {"httpx://example.com", false},
        {" https://leading-blank", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"https://?q=1", false},
        {"https://:443/", false},
        {"", false},
    };
    // Every toast is accepted whatever its link; the link is judged only when the toast is
    // clicked.
    for (std::size_t i = 0; i < cases.size(); ++i)
        ASSERT_TRUE(toasts.showNotification("N", ToastKind::Notification, cases[i].link, "", "", false));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Counting before each click shows which click, if any, opened a link.
        const std::size_t before = urls.opened().size();
        sink.click(i);
        const auto opened = urls.opened();
        EXPECT_EQ(opened.size(), before + (cases[i].opened ? 1 : 0)) << cases[i].link;
        if (cases[i].opened && !opened.empty()) {
            // The link must reach the opener as the exact string, never split or rewritten.
            EXPECT_EQ(opened.back(), cases[i].link);
        }
    }
    // A notification toast never starts a program, even when it opens nothing.
    EXPECT_TRUE(launcher.launches.empty());
}
