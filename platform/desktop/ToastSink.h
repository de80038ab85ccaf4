#pragma once
// Toast notifications on the desktop, in place of the system's toast kit: the program names itself
// once (an application name and an application user model id), then shows toasts of two text
// lines with an optional image, each with a handler the kit keeps and calls when the user acts on
// the toast.
//
// There is no toast service here: the POSIX sink writes each toast as one line to a journal in
// the runtime folder, where a test or a person reads what the program showed, and keeps the
// handlers so that a click can be given by calling activate().

#include "platform/files/JournalFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// What the user did with a toast; called on a thread of the kit. The kit owns the handler from
// the moment the toast is handed to it.
class ToastHandler {
public:
    virtual ~ToastHandler() = default;
    // The body of the toast was clicked.
    virtual void toastActivated() = 0;
    // One of the toast's action buttons was clicked.
    virtual void toastActivated(int actionIndex) { (void)actionIndex; }
    virtual void toastDismissed() {}
    virtual void toastFailed() {}
};

// A toast of two text lines and an optional image.
struct Toast {
    std::string firstLine;
    std::string secondLine;
    // "" for none. An ordinary image is shown beside the text, cropped square; a hero image
    // spans the top of the toast.
    std::string imagePath;
    bool hero = false;
    // Stays on screen for the long duration.
    bool longDuration = false;
};

// The application user model id the kit makes of a company, product, sub-product and version:
// the four joined with ".".
std::string composeAppUserModelId(const std::string& company, const std::string& product,
                                  const std::string& subProduct, const std::string& version);

class ToastSink {
public:
    virtual ~ToastSink() = default;

    // Names the program and makes the kit ready; 0, or an error code when the kit cannot be used
    // (it then refuses every toast).
    virtual int initialise(const std::string& appName, const std::string& appUserModelId) = 0;
    // Shows `toast`; the toast's id (0 or more), or a negative value when the kit refused it. The
    // kit keeps `handler` either way.
    virtual std::int64_t show(const Toast& toast, std::unique_ptr<ToastHandler> handler) = 0;
};

// The journal's file name in the runtime folder, and the variable that names another (an absolute
// path).
inline constexpr const char* kToastJournalFileName = "toasts.log";
inline constexpr const char* kToastJournalVariable = "VELMORA_TOAST_JOURNAL";
std::string toastJournalPath();

// Writes "toast <id> <first line> <second line> <none|image|hero> [<image path>]" per toast, each
// text as one journal argument (quoted and escaped where needed, so a text cannot make a second
// line). initialise() fails with EINVAL for an empty name or id and ENOENT when there is no
// journal path; until it succeeded, and whenever the journal cannot be written, toasts are
// refused (-1).
class JournalToastSink final : public ToastSink {
public:
    explicit JournalToastSink(std::string path, JournalFile::LogHook log = {});

    int initialise(const std::string& appName, const std::string& appUserModelId) override;
    std::int64_t show(const Toast& toast, std::unique_ptr<ToastHandler> handler) override;

    // The user clicks the body of toast `id`; false when there is no such toast.
    bool activate(std::int64_t id);

    const std::string& journalPath() const { return journal_.path(); }

private:
    JournalFile journal_;
    std::mutex mutex_;
    bool ready_ = false;
    std::int64_t nextId_ = 0;
    std::map<std::int64_t, std::shared_ptr<ToastHandler>> handlers_;
};

} // namespace platform
