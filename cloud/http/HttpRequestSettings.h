#pragma once
// The limits and trust settings every request of a manager is performed with.

#include <chrono>
#include <cstddef>
#include <string>

namespace platform {
class Clock;
} // namespace platform

struct HttpRequestSettings {
    // Longest whole transfer whose response is kept in memory.
    std::chrono::milliseconds timeLimit{std::chrono::seconds(20)};
    // Longest whole transfer into a download file.
    std::chrono::milliseconds downloadTimeLimit{std::chrono::seconds(480)};
    // A transfer is aborted once neither its received nor its sent byte count has grown for
    // longer than this.
    std::chrono::milliseconds stallWindow{std::chrono::seconds(20)};
    // PEM certificates trusted in addition to the system's; "" for none.
    std::string extraCertificatesFile;
    // Whether a redirect may lead to plain http (only for a service on this machine); https is
    // always allowed.
    bool plainHttpRedirects = false;
    // The most bytes of a response (its headers and, unless it goes to a file, its body) kept in
    // memory; a larger response ends the transfer with libcurl's write error.
    std::size_t responseMemoryLimit = 8 * 1024 * 1024;
    // The clock the stall window is measured with; the system clock when null.
    platform::Clock* clock = nullptr;
};
