/*
 * Writes toasts as journal lines and keeps their handlers by id. A mutex guards the ready flag,
 * the id counter and the handler map, and activate() calls a handler only after releasing it.
 */
#include "platform/desktop/ToastSink.h"

#include <cerrno>
#include <utility>

namespace platform {

std::string composeAppUserModelId(const std::string& company, const std::string& product,
                                  const std::string& subProduct, const std::string& version)
{
    // Parts are joined as given: "a", "b", "c", "2" give "a.b.c.2", with no check for empty parts
    // or dots inside them.
    return company + "." + product + "." + subProduct + "." + version;
}

std::string toastJournalPath()
{
    return journalPath(kToastJournalVariable, kToastJournalFileName);
}

JournalToastSink::JournalToastSink(std::string path, JournalFile::LogHook log)
    : journal_(std::move(path), "the toast journal", std::move(log))
{
}

int JournalToastSink::initialise(const std::string& appName, const std::string& appUserModelId)
{
    if (appName.empty() || appUserModelId.empty())
        return EINVAL;
    // Checked before ready_ is set, so a sink without a journal never accepts a toast.
    if (journal_.path().empty())
        return ENOENT;
    std::lock_guard lock(mutex_);
    ready_ = true;
    return 0;
}

std::int64_t JournalToastSink::show(const Toast& toast, std::unique_ptr<ToastHandler> handler)
{
    std::lock_guard lock(mutex_);
    if (!ready_)
        return -1;
    // The id advances only after a full write, so refused toasts use up no id and accepted ones
    // count up from 0.
    const std::int64_t id = nextId_;
    std::string line = "toast " + std::to_string(id);
    appendJournalArgument(line, toast.firstLine);
    appendJournalArgument(line, toast.secondLine);
    if (toast.imagePath.empty()) {
        line += " none";
    } else {
        line += toast.hero ? " hero" : " image";
        appendJournalArgument(line, toast.imagePath);
    }
    line += '\n';
    // A partial write counts as a refusal, as does a failed one.
    if (journal_.append(line) != line.size())
        return -1;
    ++nextId_;
    // Held as a shared_ptr so that activate() can keep the handler after letting go of the lock.
    handlers_[id] = std::move(handler);
    return id;
}

bool JournalToastSink::activate(std::int64_t id)
{
    std::shared_ptr<ToastHandler> handler;
    {
        std::lock_guard lock(mutex_);
        const auto found = handlers_.find(id);
        if (found == handlers_.end() || !found->second)
            return false;
        // The copy keeps the handler alive while it runs outside the lock, so the handler may call
        // back into the sink without a deadlock.
        handler = found->second;
    }
    handler->toastActivated();
    return true;
}

} // namespace platform
