#pragma once
// Where the registry draws device identifiers from: a pseudo-random source of numbers from 0 to
// 32767 in a fixed sequence (the same one in every run, as the identifiers have always been),
// or a scripted one in tests.

#include <cstdint>
#include <random>

namespace VelmoraGeneric {

class IdentifierSource {
public:
    virtual ~IdentifierSource() = default;
    // The next number; the registry draws again for 0, for one in use and for one it handed out
    // before in its run (until every number has been handed out once).
    virtual std::uint16_t draw() = 0;
    // The highest number draw() gives.
    virtual std::uint16_t highest() const { return 32767; }
};

class RandomIdentifierSource final : public IdentifierSource {
public:
    std::uint16_t draw() override { return static_cast<std::uint16_t>(engine_() % 32768u); }

private:
    std::minstd_rand engine_;
};

} // namespace VelmoraGeneric
