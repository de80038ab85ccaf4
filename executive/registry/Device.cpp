/*
 * Keeps each device's link lists and hands them out as pinned snapshots: a DeviceList raises the
 * pin count of every device it holds and lowers it again on release, so Device::isPinned reports
 * whether any snapshot still refers to that device. Link changes and snapshots are taken under the
 * link lock, and every change to linked_ refreshes the lock-free hasLinked_ flag. Display names
 * come from a fixed family-and-model table, and the profile setting is read and written under the
 * recursive device lock.
 */
#include "executive/registry/Device.h"

#include "common/catalogue/DeviceCatalogue.h"

#include <algorithm>
#include <map>
#include <utility>

namespace VelmoraGeneric {

DeviceList::~DeviceList()
{
    release();
}

DeviceList::DeviceList(DeviceList&& other) noexcept
    : inline_(other.inline_), heap_(std::move(other.heap_)), size_(std::exchange(other.size_, 0))
{
    // The moved-from vector's state is not specified, so it is cleared; with its size_ already 0,
    // the source releases no pins, and the pins pass to this list unchanged.
    other.heap_.clear();
}

DeviceList& DeviceList::operator=(DeviceList&& other) noexcept
{
    if (this != &other) {
        // Drops the pins this list held before it takes over the other list's.
        release();
        inline_ = other.inline_;
        heap_ = std::move(other.heap_);
        size_ = std::exchange(other.size_, 0);
        other.heap_.clear();
    }
    return *this;
}

void DeviceList::pin(std::span<Device* const> devices)
{
    release();
    // Five devices go to heap_; three, or none, fit inline_. data() chooses between them by size_,
    // so size_ must match whichever array was filled.
    if (devices.size() > kInline)
        heap_.assign(devices.begin(), devices.end());
    else
        std::copy(devices.begin(), devices.end(), inline_.begin());
    // size_ is set before the loop because begin() and end() are derived from it.
    size_ = devices.size();
    for (Device* device : *this)
        device->pins_.fetch_add(1);
}

void DeviceList::release()
{
    // Unpins while size_ still holds the old count. A second call, such as the destructor after a
    // move or a release, finds size_ 0 and does nothing.
    for (Device* device : *this)
        device->pins_.fetch_sub(1);
    size_ = 0;
    heap_.clear();
}

namespace {

// Family -> model -> name; model 0 holds the family's name for every other model.
const std::map<DeviceType, std::map<DeviceModel, std::string>>& displayNames()
{
    static const std::map<DeviceType, std::map<DeviceModel, std::string>> names {
        {DeviceType::Ferrando,
         {{DeviceModel::None, "Ferrando"},
          {DeviceModel::FerrandoLeft, "Ferrando (Left)"},
          {DeviceModel::FerrandoRight, "Ferrando (Right)"}}},
        {DeviceType::Drevano,
         {{DeviceModel::None, "Drevano"},
          {DeviceModel::DrevanoVesker, "Drevano Vesker"},
          {DeviceModel::DrevanoTarnel3, "Drevano Tarnel 3"},
          {DeviceModel::DrevanoKelvo3, "Drevano Kelvo 3"},
          {DeviceModel::DrevanoLyrane, "Drevano Lyrane"},
          {DeviceModel::DrevanoKelvo, "Drevano Kelvo"},
          {DeviceModel::DrevanoSolvane, "Drevano Solvane"},
          {DeviceModel::DrevanoZippel, "Drevano Zippel"},
          {DeviceModel::SkelvanoKelvo, "Skelvano Kelvo"}}},
        {DeviceType::TouchPad, {{DeviceModel::None, "Velmora Touch"}}},
        {DeviceType::QUARNEL,
         {{DeviceModel::None, "QUARNEL"},
          {DeviceModel::QUARNELLeft, "QUARNEL (Left)"},
          {DeviceModel::QUARNELRight, "QUARNEL (Right)"}}},
        // A keyboard of another model gets the generic name.
        {DeviceType::Keyboard,
         {{DeviceModel::TobrennaKeyboardMidLayout, "Halvern Mid-Size Keyboard"},
          {DeviceModel::TobrennaKeyboardFullLayout, "Halvern Full-Size Keyboard"}}},
    };
    return names;
}

} // namespace

std::string Device::displayName() const
{
    static const std::string generic = "Generic Device";
    // If the family is in the table but the model is not, the family's model-0 name is used, so a
    // Drevano of an unlisted model shows as "Drevano". Keyboard has no model-0 entry, so an
    // unlisted keyboard gets the generic name.
    const auto family = displayNames().find(static_cast<DeviceType>(type.load()));
    if (family == displayNames().end())
        return generic;
    const auto& models = family->second;
    auto name = models.find(static_cast<DeviceModel>(model.load()));
    if (name == models.end())
        name = models.find(DeviceModel::None);
    return name == models.end() ? generic : name->second;
}

void Device::sendDeviceCommand(std::vector<std::uint8_t>)
{
}

std::string Device::devicePath() const
{
    return {};
}

bool Device::readNextReport(DeviceReport&)
{
    return false;
}

SettingPreference Device::setting() const
{
    std::lock_guard lock(deviceMutex_);
    return setting_;
}

void Device::setSetting(const SettingPreference& setting)
{
    std::lock_guard lock(deviceMutex_);
    setting_ = setting;
}

ScrollSettings Device::scrollSettings() const
{
    std::lock_guard lock(deviceMutex_);
    return ScrollSettings {setting_.getScrollSpeed(), setting_.getInvertScroll()};
}

namespace {

void addOnce(std::vector<Device*>& list, Device* device)
{
    // A null device or one already listed is ignored, so adding twice leaves one entry.
    if (device != nullptr && std::find(list.begin(), list.end(), device) == list.end())
        list.push_back(device);
}

void erase(std::vector<Device*>& list, const Device* device)
{
    list.erase(std::remove(list.begin(), list.end(), device), list.end());
}

} // namespace

void Device::addLinked(Device* device)
{
    std::lock_guard lock(linksMutex_);
    addOnce(linked_, device);
    // Runs under the same lock as the change, so hasLinked_ follows every edit to linked_.
    linksChanged();
}

void Device::removeLinked(Device* device)
{
    std::lock_guard lock(linksMutex_);
    erase(linked_, device);
    linksChanged();
}

void Device::addPartner(Device* device)
{
    std::lock_guard lock(linksMutex_);
    // Partners do not affect hasLinked_, which tracks only linked_.
    addOnce(partners_, device);
}

void Device::setParent(Device* parent)
{
    std::lock_guard lock(linksMutex_);
    parent_ = parent;
}

bool Device::hasParent() const
{
    std::lock_guard lock(linksMutex_);
    return parent_ != nullptr;
}

DeviceList Device::pinned(std::span<Device* const> devices) const
{
    DeviceList list;
    // The callers hold the link lock, so each pin is counted before unlink can take a device out
    // of the list.
    list.pin(devices);
    return list;
}

void Device::linksChanged()
{
    hasLinked_.store(!linked_.empty(), std::memory_order_relaxed);
}

DeviceList Device::linkedDevices() const
{
    std::lock_guard lock(linksMutex_);
    return pinned(linked_);
}

DeviceList Device::partners() const
{
    std::lock_guard lock(linksMutex_);
    return pinned(partners_);
}

DeviceList Device::parent() const
{
    std::lock_guard lock(linksMutex_);
    Device* const parent = parent_;
    // A span of one element over the local copy, or an empty one when there is no parent.
    return pinned(std::span<Device* const>(&parent, parent != nullptr ? 1 : 0));
}

void Device::unlink(const Device* leaving)
{
    std::lock_guard lock(linksMutex_);
    // std::remove takes out every occurrence, not only the first.
    erase(linked_, leaving);
    erase(partners_, leaving);
    if (parent_ == leaving)
        parent_ = nullptr;
    linksChanged();
}

} // namespace VelmoraGeneric
