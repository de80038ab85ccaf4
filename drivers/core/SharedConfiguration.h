#pragma once
// The button configuration in force on a filter device. The control requests of the raw child
// and the closing of its handles write it while the report path reads it on another thread, so
// each field is an atomic: the report path takes no lock, and every field it reads is whole. A
// report that races a change of configuration may see some fields old and some new, for that
// one report.

#include "drivers/channel/DeviceConfiguration.h"

#include <array>
#include <atomic>
#include <cstdint>

class SharedConfiguration {
public:
    void store(const DEVICE_CONFIGURATION& config)
    {
        size_.store(config.size, std::memory_order_relaxed);
        wheelSpeed_.store(config.wheelSpeed, std::memory_order_relaxed);
        for (std::size_t slot = 0; slot < DEVICE_CONFIGURATION::kSlotCount; ++slot)
            actionCodes_[slot].store(config.actionCodes[slot], std::memory_order_relaxed);
        flags_.store(config.flags, std::memory_order_relaxed);
        pointerScale_.store(config.pointerScale, std::memory_order_release);
    }

    DEVICE_CONFIGURATION load() const
    {
        DEVICE_CONFIGURATION config{};
        config.pointerScale = pointerScale_.load(std::memory_order_acquire);
        config.size = size_.load(std::memory_order_relaxed);
        config.wheelSpeed = wheelSpeed_.load(std::memory_order_relaxed);
        for (std::size_t slot = 0; slot < DEVICE_CONFIGURATION::kSlotCount; ++slot)
            config.actionCodes[slot] = actionCodes_[slot].load(std::memory_order_relaxed);
        config.flags = flags_.load(std::memory_order_relaxed);
        return config;
    }

private:
    static_assert(std::atomic<float>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free);

    std::atomic<std::uint32_t> size_;
    std::atomic<std::int8_t> wheelSpeed_;
    std::array<std::atomic<std::uint8_t>, DEVICE_CONFIGURATION::kSlotCount> actionCodes_;
    std::atomic<std::uint32_t> flags_;
    std::atomic<float> pointerScale_;
};
