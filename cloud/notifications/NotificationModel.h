#pragma once
// One notification of the maker's web service: an element of the notification check's
// "notifications" array, an entry of the notification manager's store, a row of the cache table
// cacheNotifications, and what a view or a toast shows.
//
// A model is shared (store, procedures, cache requests, views) through shared pointers. It carries
// the read flag, its own lock and its own subscribers, which hear of a changed read flag and of
// the arrival of the image. Every getter and setter takes the lock (texts come back as copies);
// subscribers are called after the lock is released, so a subscriber may call back into the
// model.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The kinds of notification; the numbers are the web service's and stand in the cache rows.
// 1 to 3 are the configuration program's, 1001 to 1005 the executive's.
enum NotificationType : std::int32_t {
    NotificationTypeNone = 0,
    NotificationTypeText = 1,              // needs a title
    NotificationTypeImage = 2,             // needs an image
    NotificationTypeTextImage = 3,         // needs a title and an image
    NotificationTypeToastText = 1001,      // needs a title
    NotificationTypeToastImage = 1002,     // needs an image
    NotificationTypeToastTextImage = 1003, // needs a title and an image
    NotificationTypeToastHero = 1004,      // needs an image
    NotificationTypeToastTextHero = 1005,  // needs a title and an image
};

// The subscriber of one model: told to read the model again.
class NotificationModelNotifyInterface {
public:
    virtual ~NotificationModelNotifyInterface() = default;
    virtual void notificationModelUpdate() = 0;
};

class NotificationModel;
// Notifications by id.
using NotificationMap = std::map<int, std::shared_ptr<NotificationModel>>;

class NotificationModel {
public:
    // The updateTime text: year, month, day, "T", hours, minutes, seconds; anything after is ignored.
    static constexpr const char* kUpdateTimeFormat = "%Y-%m-%dT%H:%M:%S";

    NotificationModel() = default;
    virtual ~NotificationModel() = default;
    NotificationModel(const NotificationModel&) = delete;
    NotificationModel& operator=(const NotificationModel&) = delete;

    std::int32_t getId() const;
    std::int32_t getType() const;
    std::int32_t getPlatformToApplyNotification() const;
    std::string getImageFileName() const;
    std::string getImageChecksum() const;
    std::string getUrlLink() const;
    std::string getTitle() const;
    std::string getDescription() const;
    std::int64_t getUpdateTime() const;
    bool isRead() const;

    // Plain setters: each returns whether the value changed; none tells the subscribers.
    bool setId(std::int32_t id);
    bool setType(std::int32_t type);
    bool setPlatformToApplyNotification(std::int32_t platforms);
    bool setImageFileName(std::string name);
    bool setImageChecksum(std::string checksum);
    bool setUrlLink(std::string link);
    bool setTitle(std::string title);
    bool setDescription(std::string description);
    void setUpdateTime(std::int64_t seconds);

    // The type for a stored number: itself for the eight known types, NotificationTypeNone else.
    static std::int32_t typeFromInt(std::int64_t value);

    // Sets the read flag; when it changed, tells the subscribers and returns true.
    bool setRead(bool read);

    // Takes every content field of `other` that differs (and, with `withRead`, its read flag);
    // true when anything changed. Does not tell the subscribers.
    bool copyFrom(const NotificationModel& other, bool withRead);

    // The content key: the MD5 (32 upper-case hexadecimal digits) of id, type and platforms in
    // decimal, the image name, checksum, link, title and description, and the update time in
    // decimal, each written as its length in bytes, ':' and the field, so that no two contents
    // give the same text whatever bytes the fields hold; with `withRead`, followed by "_0" or
    // "_1". Equal keys, equal content. Keys are compared, never stored.
    std::string toString(bool withRead) const;

    // A positive id and non-zero platforms, a known type and the fields that type needs.
    bool isValid() const;

    // Reads one element of the check's "notifications" array into this freshly built model.
    // False for anything but a JSON object (nothing changes then), for an id, type or platforms
    // that is not a JSON integer of 32 bits, and for an "updateTime" that is missing, not a text,
    // or (unless empty) not a local time after 1970 in kUpdateTimeFormat. The text fields are
    // taken when they are JSON texts, whatever the result.
    bool fromJson(const nlohmann::json& element);

    void subscribe(const std::shared_ptr<NotificationModelNotifyInterface>& subscriber);
    void unsubscribe(const std::shared_ptr<NotificationModelNotifyInterface>& subscriber);
    // Calls every subscriber once, in the order they subscribed, without the lock.
    void notifySubscribers();

private:
    mutable std::mutex mutex_;
    std::int32_t id_ = -1;
    std::int32_t type_ = NotificationTypeNone;
    std::int32_t platformToApplyNotification_ = 0;
    std::string imageFileName_;
    std::string imageChecksum_;
    std::string urlLink_;
    std::string title_;
    std::string description_;
    bool read_ = false;
    std::int64_t updateTime_ = 0;
    std::vector<std::shared_ptr<NotificationModelNotifyInterface>> subscribers_;
};

// Parses a local date and time in `format` (a strftime pattern; text after it is ignored), the
// daylight-saving flag left to the time library, into seconds since 1970. False when the text
// does not fit the format or names no time the library can convert.
bool parseLocalTime(const std::string& text, const char* format, std::int64_t& seconds);
