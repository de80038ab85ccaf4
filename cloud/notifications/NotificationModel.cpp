/*
 * Holds one notification's fields behind a per-model mutex that every getter and setter takes; the
 * field setters (all but setUpdateTime) return whether the value changed. fromJson fills the
 * fields from one element of the service's JSON and turns its local-time stamp into seconds since
 * 1970. isValid then checks that the fields the type needs are present, and toString hashes every
 * field to a digest that changes when any of them does. Only setRead tells the model's
 * subscribers, and it calls them with the lock released.
 */
#include "cloud/notifications/NotificationModel.h"

#include "common/util/Utilities.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace {

// A JSON integer that fits 32 bits (a number with a fraction, such as 5.0, is not an integer).
bool readInt32(const nlohmann::json& object, const char* key, std::int32_t& out)
{
    // is_number_integer is true for both signed and unsigned JSON integers, so each branch checks
    // the range for its kind. For example, 2147483648 fails, -2147483648 passes and 5.0 fails. On
    // failure, out keeps its old value.
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return false;
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return false;
        out = static_cast<std::int32_t>(value);
        return true;
    }
    const auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

void readText(const nlohmann::json& object, const char* key, std::string& out)
{
    // A missing key or a non-string value leaves the field as it was, so fromJson keeps old text
    // instead of clearing it.
    const auto it = object.find(key);
    if (it != object.end() && it->is_string())
        out = it->get<std::string>();
}

// TextImage, ToastTextImage and ToastTextHero also appear in needsImage, so these need both a
// title and an image.
bool needsTitle(std::int32_t type)
{
    switch (type) {
    case NotificationTypeText:
    case NotificationTypeTextImage:
    case NotificationTypeToastText:
    case NotificationTypeToastTextImage:
    case NotificationTypeToastTextHero:
        return true;
    default:
        return false;
    }
}

// For these types isValid wants both the image file name and the checksum.
bool needsImage(std::int32_t type)
{
    switch (type) {
    case NotificationTypeImage:
    case NotificationTypeTextImage:
    case NotificationTypeToastImage:
    case NotificationTypeToastTextImage:
    case NotificationTypeToastHero:
    case NotificationTypeToastTextHero:
        return true;
    default:
        return false;
    }
}

// Returns true only when the value differed, which is how the setters and copyFrom report a
// change. setUpdateTime does not use it and reports nothing.
template <typename T>
bool assign(T& field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

// Parses in the classic C locale, so digits and month names read the same whatever the process's
// global locale is. The fields are taken as local time, and mktime turns them into seconds since
// 1970. A parse or conversion failure returns false and leaves seconds untouched.
bool parseLocalTime(const std::string& text, const char* format, std::int64_t& seconds)
{
    std::tm tm{};
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> std::get_time(&tm, format);
    if (in.fail())
        return false;
    tm.tm_isdst = -1; // summer time as the time zone has it on that date
    const std::time_t converted = std::mktime(&tm);
    // mktime signals failure with -1, so a time that converts to exactly -1 is rejected as well.
    if (converted == static_cast<std::time_t>(-1))
        return false;
    seconds = static_cast<std::int64_t>(converted);
    return true;
}

std::int32_t NotificationModel::getId() const
{
    std::lock_guard lock(mutex_);
    return id_;
}

std::int32_t NotificationModel::getType() const
{
    std::lock_guard lock(mutex_);
    return type_;
}

std::int32_t NotificationModel::getPlatformToApplyNotification() const
{
    std::lock_guard lock(mutex_);
    return platformToApplyNotification_;
}

std::string NotificationModel::getImageFileName() const
{
    std::lock_guard lock(mutex_);
    return imageFileName_;
}

std::string NotificationModel::getImageChecksum() const
{
    std::lock_guard lock(mutex_);
    return imageChecksum_;
}

std::string NotificationModel::getUrlLink() const
{
    std::lock_guard lock(mutex_);
    return urlLink_;
}

std::string NotificationModel::getTitle() const
{
    std::lock_guard lock(mutex_);
    return title_;
}

std::string NotificationModel::getDescription() const
{
    std::lock_guard lock(mutex_);
    return description_;
}

std::int64_t NotificationModel::getUpdateTime() const
{
    std::lock_guard lock(mutex_);
    return updateTime_;
}

bool NotificationModel::isRead() const
{
    std::lock_guard lock(mutex_);
    return read_;
}

// Setters write under the lock and return whether the value changed; none of them tells
// subscribers.
bool NotificationModel::setId(std::int32_t id)
{
    std::lock_guard lock(mutex_);
    return assign(id_, id);
}

bool NotificationModel::setType(std::int32_t type)
{
    std::lock_guard lock(mutex_);
    return assign(type_, type);
}

bool NotificationModel::setPlatformToApplyNotification(std::int32_t platforms)
{
    std::lock_guard lock(mutex_);
    return assign(platformToApplyNotification_, platforms);
}

bool NotificationModel::setImageFileName(std::string name)
{
    std::lock_guard lock(mutex_);
    return assign(imageFileName_, std::move(name));
}

bool NotificationModel::setImageChecksum(std::string checksum)
{
    std::lock_guard lock(mutex_);
    return assign(imageChecksum_, std::move(checksum));
}

bool NotificationModel::setUrlLink(std::string link)
{
    std::lock_guard lock(mutex_);
    return assign(urlLink_, std::move(link));
}

bool NotificationModel::setTitle(std::string title)
{
    std::lock_guard lock(mutex_);
    return assign(title_, std::move(title));
}

bool NotificationModel::setDescription(std::string description)
{
    std::lock_guard lock(mutex_);
    return assign(description_, std::move(description));
}

void NotificationModel::setUpdateTime(std::int64_t seconds)
{
    std::lock_guard lock(mutex_);
    updateTime_ = seconds;
}

// Takes a 64-bit value, so an integer outside the known types, including one beyond 32 bits,
// becomes NotificationTypeNone instead of being narrowed into a valid type.
std::int32_t NotificationModel::typeFromInt(std::int64_t value)
{
    switch (value) {
    case NotificationTypeText:
    case NotificationTypeImage:
    case NotificationTypeTextImage:
    case NotificationTypeToastText:
    case NotificationTypeToastImage:
    case NotificationTypeToastTextImage:
    case NotificationTypeToastHero:
    case NotificationTypeToastTextHero:
        return static_cast<std::int32_t>(value);
    default:
        return NotificationTypeNone;
    }
}

bool NotificationModel::setRead(bool read)
{
    {
        std::lock_guard lock(mutex_);
        // An unchanged flag returns false and tells nobody; markRead relies on this to send only
        // changed flags to the cache.
        if (read_ == read)
            return false;
        read_ = read;
    }
    // Subscribers are told after the lock is released.
    notifySubscribers();
    return true;
}

bool NotificationModel::copyFrom(const NotificationModel& other, bool withRead)
{
    // Copying from itself returns false and changes nothing.
    if (&other == this)
        return false;
    // The other model's values are taken under its own lock first, so the two locks are never
    // held together.
    std::int32_t id, type, platforms;
    std::string imageFileName, imageChecksum, urlLink, title, description;
    std::int64_t updateTime;
    bool read;
    {
        std::lock_guard lock(other.mutex_);
        id = other.id_;
        type = other.type_;
        platforms = other.platformToApplyNotification_;
        imageFileName = other.imageFileName_;
        imageChecksum = other.imageChecksum_;
        urlLink = other.urlLink_;
        title = other.title_;
        description = other.description_;
        updateTime = other.updateTime_;
        read = other.read_;
    }
    std::lock_guard lock(mutex_);
    // Each field is compared and assigned in turn, and changed becomes true if any differed. The
    // read flag takes part only with withRead; the manager passes false, so a refreshed
    // notification stays read. Subscribers are not told.
    bool changed = assign(id_, id);
    changed |= assign(type_, type);
    changed |= assign(platformToApplyNotification_, platforms);
    changed |= assign(imageFileName_, std::move(imageFileName));
    changed |= assign(imageChecksum_, std::move(imageChecksum));
    changed |= assign(urlLink_, std::move(urlLink));
    changed |= assign(title_, std::move(title));
    changed |= assign(description_, std::move(description));
    changed |= assign(updateTime_, updateTime);
    if (withRead)
        changed |= assign(read_, read);
    return changed;
}

std::string NotificationModel::toString(bool withRead) const
{
    std::string text;
    // Fields run together would let "ab" + "c" pass for "a" + "bc": each goes with its length.
    const auto field = [&text](const std::string& value) {
        // For example, title "ab" with description "c" gives "2:ab1:c", while "a" with "bc" gives
        // "1:a2:bc", so the digests differ.
        text += std::to_string(value.size());
        text += ':';
        text += value;
    };
    {
        std::lock_guard lock(mutex_);
        field(std::to_string(id_));
        field(std::to_string(type_));
        field(std::to_string(platformToApplyNotification_));
        field(imageFileName_);
        field(imageChecksum_);
        field(urlLink_);
        field(title_);
        field(description_);
        field(std::to_string(updateTime_));
        // The read flag is appended as "_1" or "_0" after the last field, so the same content
        // yields different digests with and without withRead.
        if (withRead)
            text += read_ ? "_1" : "_0";
    }
    return md5OfString(text);
}

bool NotificationModel::isValid() const
{
    std::lock_guard lock(mutex_);
    // Example: id 7, platforms 1, type ToastHero, an empty title, and an image name and checksum
    // set is valid, since ToastHero needs an image but no title. An id of 0 or less, platforms of
    // 0 or an unknown type is always invalid.
    if (id_ <= 0 || platformToApplyNotification_ == 0 || typeFromInt(type_) == NotificationTypeNone)
        return false;
    if (needsTitle(type_) && title_.empty())
        return false;
    if (needsImage(type_) && (imageFileName_.empty() || imageChecksum_.empty()))
        return false;
    return true;
}

bool NotificationModel::fromJson(const nlohmann::json& element)
{
    // A non-object fails before the lock is taken and before any field changes.
    if (!element.is_object())
        return false;
    std::lock_guard lock(mutex_);
    // Each readInt32 runs before its && is evaluated, so every field is read even after an earlier
    // one failed. result records whether all three were 32-bit integers, and values that were read
    // are written straight into the model.
    bool result = readInt32(element, "id", id_);
    result = readInt32(element, "type", type_) && result;
    result = readInt32(element, "platformToApplyNotification", platformToApplyNotification_) && result;
    readText(element, "imageFileName", imageFileName_);
    readText(element, "imageChecksum", imageChecksum_);
    readText(element, "urlLink", urlLink_);
    readText(element, "title", title_);
    readText(element, "description", description_);

    const auto time = element.find("updateTime");
    // A missing or non-string updateTime returns false, though the fields above have already been
    // written.
    if (time == element.end() || !time->is_string())
        return false;
    const std::string& text = time->get_ref<const std::string&>();
    // An empty string leaves updateTime_ as it was and does not fail. A string that does not parse
    // sets 0 and fails, and so does a time at or before 1970.
    if (!text.empty()) {
        std::int64_t seconds = 0;
        const bool parsed = parseLocalTime(text, kUpdateTimeFormat, seconds);
        updateTime_ = parsed ? seconds : 0;
        if (!parsed || seconds <= 0)
            result = false;
    }
    return result;
}

void NotificationModel::subscribe(const std::shared_ptr<NotificationModelNotifyInterface>& subscriber)
{
    if (!subscriber)
        return;
    std::lock_guard lock(mutex_);
    // Duplicates are found by pointer equality, so one subscriber is called once per change.
    if (std::find(subscribers_.begin(), subscribers_.end(), subscriber) == subscribers_.end())
        subscribers_.push_back(subscriber);
}

void NotificationModel::unsubscribe(const std::shared_ptr<NotificationModelNotifyInterface>& subscriber)
{
    if (!subscriber)
        return;
    std::lock_guard lock(mutex_);
    subscribers_.erase(std::remove(subscribers_.begin(), subscribers_.end(), subscriber), subscribers_.end());
}

void NotificationModel::notifySubscribers()
{
    std::vector<std::shared_ptr<NotificationModelNotifyInterface>> subscribers;
    {
        std::lock_guard lock(mutex_);
        // The list is copied so subscribers run without the model's lock; a subscriber may call
        // the getters or unsubscribe, which take it.
        subscribers = subscribers_;
    }
    for (const auto& subscriber : subscribers)
        subscriber->notificationModelUpdate();
}
