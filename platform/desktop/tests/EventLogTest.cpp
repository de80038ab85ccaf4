/*
 * Checks the POSIX event log through a capturing callback. Each report becomes one line tagged
 * with its level letter and led by the source name, with its strings joined by " | " after
 * trailing line ends and spaces are trimmed. Reports for a deregistered or never-issued source
 * return false and write nothing.
 */
#include "platform/desktop/EventLog.h"

#include <gtest/gtest.h>
#include <utility>

using namespace platform;

TEST(PosixEventLog, AnEventIsOneLineOfItsSourceAndTexts)
{
    std::vector<std::pair<char, std::string>> lines;
    PosixEventLog log([&](char level, const std::string& line) { lines.emplace_back(level, line); });

    EXPECT_EQ(log.registerSource(""), kNoEventSource);
    const EventSource setup = log.registerSource("Setup Worker");
    ASSERT_NE(setup, kNoEventSource);
    EXPECT_NE(log.registerSource("Other"), setup);

    EXPECT_TRUE(log.report(setup, EventType::Error, 0, {"Error running x: 5", "Error number 5\n", "Access denied. \r\n"}));
    // An event with no strings still writes the source name and its colon.
    EXPECT_TRUE(log.report(setup, EventType::Warning, 7, {}));
    log.deregisterSource(setup);
    EXPECT_FALSE(log.report(setup, EventType::Error, 0, {"lost"}));
    EXPECT_FALSE(log.report(kNoEventSource, EventType::Error, 0, {"lost"}));
    log.deregisterSource(setup); // a second time: nothing

    const std::vector<std::pair<char, std::string>> expected = {
        {'E', "Setup Worker: Error running x: 5 | Error number 5 | Access denied."},
        {'W', "Setup Worker:"},
    };
    EXPECT_EQ(lines, expected);
}
