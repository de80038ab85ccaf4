/*
 * Tests the text form of injected inputs and the journal sink: how each key and mouse input reads
 * on its journal line, that batches from separate sink instances append to one file created with
 * mode 0600 and are logged once each, that an unwritable journal warns only once, and where the
 * journal path comes from.
 */
#include "platform/input/InputSink.h"
#include "platform/input/JournalInputSink.h"
#include "platform/input/VirtualKeys.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

using namespace platform;

TEST(InputSink, DescribesEachInputOnOneReadableLine)
{
    // A key's name follows its hex code when it has one. Leftover flag bits show in hex after
    // "flags", and a mouse input with no bits still reads "mouse flags 0x00".
    const std::pair<InjectedInput, const char*> cases[] = {
        {InjectedInput::key(vk::Control, false), "key down 0x11 ctrl"},
        {InjectedInput::key(vk::key('C'), true), "key up 0x43 C"},
        {InjectedInput::key(vk::LControl, false), "key down 0xa2 lctrl"},
        {InjectedInput::key(vk::F9, true), "key up 0x78 f9"},
        {InjectedInput::key(0xE8, false), "key down 0xe8"},
        {InjectedInput::key(0x1234, false), "key down 0x1234"},
        {{InputKind::Keyboard, vk::Up, 0x3, 0, 0, 0}, "key up 0x26 up flags 0x01"},
        {InjectedInput::mouse(mouseevent::LeftDown), "mouse left down"},
        {InjectedInput::mouse(mouseevent::RightUp), "mouse right up"},
        {InjectedInput::mouse(mouseevent::XDown, kXButton1), "mouse x1 down"},
        {InjectedInput::mouse(mouseevent::XUp, kXButton2), "mouse x2 up"},
        {InjectedInput::mouse(mouseevent::Wheel, -120), "mouse wheel -120"},
        {InjectedInput::mouse(mouseevent::Move, 0, 5, -3), "mouse move 5 -3"},
        {InjectedInput::mouse(mouseevent::Move | mouseevent::LeftDown, 0, 1, 0), "mouse move 1 0, left down"},
        {InjectedInput::mouse(mouseevent::MiddleUp | 0x4000), "mouse middle up, flags 0x4000"},
        {InjectedInput::mouse(0), "mouse flags 0x00"},
    };
    for (const auto& [input, line] : cases)
        EXPECT_EQ(describeInput(input), line);
}

namespace {

struct LogLine {
    char level;
    std::string text;
};

// The hook records every log call, so tests can check both the number of messages and the level of
// each.
struct JournalFixture : ::testing::Test {
    JournalInputSink::LogHook hook()
    {
        return [this](char level, const std::string& text) { log.push_back({level, text}); };
    }

    testsupport::TempDir dir;
    std::vector<LogLine> log;
};

} // namespace

TEST_F(JournalFixture, AppendsEveryBatchLineByLineAndLogsIt)
{
    const std::string path = (dir / "journal").string();
    const InjectedInput chord[] = {InjectedInput::key(vk::LControl, false), InjectedInput::key(vk::key('C'), false)};
    const InjectedInput click[] = {InjectedInput::mouse(mouseevent::LeftDown)};
    {
        // This sink is destroyed before the second opens the same path, so the file must hold both
        // batches in order.
        JournalInputSink sink(path, hook());
        EXPECT_EQ(sink.send(chord), 2u);
    }
    JournalInputSink again(path, hook());
    EXPECT_EQ(again.send(click), 1u);
    // An empty batch returns 0 without writing or logging, so the log stays at two entries.
    EXPECT_EQ(again.send({}), 0u);

    EXPECT_EQ(testsupport::readFile(path), "key down 0xa2 lctrl\nkey down 0x43 C\nmouse left down\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].level, 'I');
    EXPECT_EQ(log[0].text, "Injected input: key down 0xa2 lctrl; key down 0x43 C");
    EXPECT_EQ(log[1].text, "Injected input: mouse left down");
}

TEST_F(JournalFixture, AJournalThatCannotBeWrittenInjectsNothingAndWarnsOnce)
{
    const InjectedInput key[] = {InjectedInput::key(vk::Tab, false)};
    // Three failures: an empty path, a directory, and a device that refuses writes. Each must give
    // a single 'W' entry across two sends.
    for (const std::string& path : {std::string(), dir.str(), std::string("/dev/full")}) {
        log.clear();
        JournalInputSink sink(path, hook());
        EXPECT_EQ(sink.send(key), 0u) << path;
        EXPECT_EQ(sink.send(key), 0u) << path;
        ASSERT_EQ(log.size(), 1u) << path;
        EXPECT_EQ(log[0].level, 'W');
    }
}

TEST_F(JournalFixture, PathComesFromTheVariableOrTheRuntimeFolder)
{
    {
        testsupport::ScopedEnv journal(kInputJournalVariable, "/somewhere/journal.txt");
        EXPECT_EQ(inputJournalPath(), "/somewhere/journal.txt");
    }
    // A relative value in the variable is not used, so the path falls back to XDG_RUNTIME_DIR, set
    // here to a freshly made folder.
    testsupport::ScopedEnv relative(kInputJournalVariable, "journal.txt");
    const std::string runtime = dir.str() + "/run";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    testsupport::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(inputJournalPath(), runtime + "/injected-input.log");
}
