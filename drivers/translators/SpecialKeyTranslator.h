#pragma once
// The report translator of the HID Bluetooth filter. On keyboards it recognises eighteen special
// keys (media and volume keys, system shortcuts), takes those whose action code is 24 or 25 out
// of the report, reports the state of code-24 keys in kind-10 records and forwards the vendor
// status report 5 as a kind-9 record. Other devices learn their model from report 5. Pointer
// data is never touched.
//
// The object is the per-device state; translate() runs on the report path.

#include "drivers/translators/TranslatorHost.h"

#include <cstddef>
#include <cstdint>

class SpecialKeyTranslator {
public:
    static constexpr unsigned kSpecialKeyCount = 18;
    // Reports of at least this length are long reports: status reports and model announcements.
    static constexpr std::size_t kLongReportLength = 16;

    // May clear the report after its ID and post one record.
    void translate(TranslatorHost& host, std::uint8_t* report, std::size_t length);

    // The special key a report carries (its action slot), or -1.
    static int recognise(const std::uint8_t* report, std::size_t length);

    // The model code a model announcement (report 5 of at least 16 bytes) names, or 0.
    static std::int32_t announcedModel(const std::uint8_t* report);

private:
    void translateKeys(TranslatorHost& host, std::uint8_t* report, std::size_t length);

    // Keys taken out since their press (code 24 or 25 then), until their release.
    std::uint32_t takenKeys_ = 0;
    // The bits of the last special-key record: the taken keys the executive knows as held.
    std::uint32_t reportedKeys_ = 0;
};
