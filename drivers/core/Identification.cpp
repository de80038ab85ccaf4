/*
 * Identifies a device by searching its instance ID for known product substrings. IdentifyDevice
 * reads the ID property. IdentifyFromInstanceId takes the model code from the first matching table
 * entry, and the collection and Bluetooth address from the text around the first "Col". The result
 * is stored in the filter's context.
 */
#include "drivers/core/Identification.h"

#include <algorithm>
#include <cstring>

namespace {

struct ProductMatch {
    std::u16string_view substring;
    std::int32_t modelCode;
};

// The table is searched in order with a case-sensitive find, which is why one product appears with
// both spellings of its last hex digit.
constexpr ProductMatch kProducts[] = {
    {u"7e3a_PID&3000", 39}, {u"7e3a_PID&3001", 45}, {u"7e3a_PID&3021", 40}, {u"7e3a_PID&3031", 42},
    {u"7e3a_PID&1086", 53}, {u"7e3a_PID&1076", 54}, {u"7e3a_PID&1006", 55}, {u"7e3a_PID&2105", 59},
    {u"7e3a_PID&2106", 58}, {u"7e3a_PID&210a", 64}, {u"7e3a_PID&210A", 64}, {u"7e3a_PID&1101", 61},
    {u"7e3a_PID&1102", 62},
};

// Models listed here have collection 1 as their main collection.
constexpr std::int32_t kModelsWithMainCollection[] = {39, 40, 42, 45, 53, 54, 55, 58, 59, 61, 62, 64};

// Longest instance ID the driver reads (the system's limit is 200 characters).
constexpr std::size_t kMaxInstanceIdLength = 256;

// "...&Col02": the last digit of the collection number sits four characters after "Col".
std::int32_t collectionAt(std::u16string_view id, std::size_t col)
{
    // Only one character is read: "Col02" gives 2, "Col12" also gives 2, and "Col05" or an ID that
    // ends too early gives 0.
    if (col == std::u16string_view::npos || col + 4 >= id.size())
        return 0;
    const char16_t digit = id[col + 4];
    return digit >= u'1' && digit <= u'4' ? digit - u'0' : 0;
}

// "..._a1b2c3d4e5f6&Col02": twelve characters between an underscore and the ampersand before "Col".
void addressAt(std::u16string_view id, std::size_t col, char16_t (&address)[BLUETOOTH_ADDRESS_LENGTH + 1])
{
    address[0] = u'\0';
    // The underscore must sit 14 characters before "Col". The twelve characters after it are
    // copied without checking, and any other layout leaves the address empty.
    if (col == std::u16string_view::npos || col < BLUETOOTH_ADDRESS_LENGTH + 3 || id[col - 14] != u'_')
        return;
    const std::u16string_view digits = id.substr(col - 13, BLUETOOTH_ADDRESS_LENGTH);
    std::copy(digits.begin(), digits.end(), address);
    address[BLUETOOTH_ADDRESS_LENGTH] = u'\0';
}

} // namespace

bool IdentifyFromInstanceId(std::u16string_view instanceId, DeviceIdentity& identity)
{
    const auto product = std::find_if(std::begin(kProducts), std::end(kProducts), [&](const ProductMatch& p) {
        return instanceId.find(p.substring) != std::u16string_view::npos;
    });
    if (product == std::end(kProducts))
        return false;
    // A match with no "Col" anywhere still succeeds, with collection 0 and an empty address.
    const std::size_t col = instanceId.find(u"Col");
    identity.modelCode = product->modelCode;
    identity.collection = collectionAt(instanceId, col);
    addressAt(instanceId, col, identity.address);
    return true;
}

std::int32_t MainCollectionOf(std::int32_t modelCode)
{
    const bool hasMain = std::find(std::begin(kModelsWithMainCollection), std::end(kModelsWithMainCollection),
                                   modelCode) != std::end(kModelsWithMainCollection);
    return hasMain ? 1 : 0;
}

NTSTATUS IdentifyDevice(WDFDEVICE device, DEVICE_EXTENSION& extension)
{
    WDF_DEVICE_PROPERTY_DATA property;
    property.PropertyKey = &DEVPKEY_Device_InstanceId;
    WDF_OBJECT_ATTRIBUTES attributes;
    attributes.ParentObject = device;
    WDFMEMORY memory;
    DEVPROPTYPE type;
    if (!NT_SUCCESS(WdfDeviceAllocAndQueryPropertyEx(device, &property, NonPagedPoolNx, &attributes, &memory, &type)))
        return STATUS_UNSUCCESSFUL;

    std::size_t bytes;
    const void* value = WdfMemoryGetBuffer(memory, &bytes);
    char16_t text[kMaxInstanceIdLength];
    // The ID is clipped to the local buffer: a 600-byte value gives 300 characters, but only 256
    // are copied.
    const std::size_t length = std::min(bytes / sizeof(char16_t), kMaxInstanceIdLength);
    std::memcpy(text, value, length * sizeof(char16_t));
    WdfObjectDelete(memory);
    if (type != DEVPROP_TYPE_STRING)
        return STATUS_UNSUCCESSFUL;

    std::u16string_view instanceId(text, length);
    // The property's text ends at its first NUL, which is not part of the ID.
    instanceId = instanceId.substr(0, instanceId.find(u'\0'));
    DeviceIdentity identity{};
    if (!IdentifyFromInstanceId(instanceId, identity))
        return STATUS_UNSUCCESSFUL;
    extension.collection = identity.collection;
    std::copy(std::begin(identity.address), std::end(identity.address), extension.address);
    extension.modelCode.store(identity.modelCode);
    return STATUS_SUCCESS;
}
