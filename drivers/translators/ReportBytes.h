#pragma once
// Reading and writing the fields of device input reports, and the record that carries a copy
// of one. Reports are little-endian byte arrays; fields are assembled byte by byte.

#include "drivers/channel/DeviceEvent.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace reportbytes {

inline std::int16_t loadI16(const std::uint8_t* in)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | in[1] << 8));
}

inline void storeU16(std::uint8_t* out, std::uint16_t value)
{
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

// Copies the first bytes of a report (at most the record's 32) into the record.
inline void copyReport(DEVICE_EVENT& record, const std::uint8_t* report, std::size_t length)
{
    std::memcpy(record.report.data(), report, std::min(length, record.report.size()));
}

// A vendor status record: kind 9, the sender's model code and the report it came from.
inline DEVICE_EVENT statusRecord(std::int32_t model, const std::uint8_t* report, std::size_t length)
{
    DEVICE_EVENT record{};
    record.kind = DEVICE_EVENT::kKindVendorStatus;
    record.bits = static_cast<std::uint32_t>(model);
    copyReport(record, report, length);
    return record;
}

} // namespace reportbytes
