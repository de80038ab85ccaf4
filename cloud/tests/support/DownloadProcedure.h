#pragma once
// A small procedure for the tests and benchmarks of the procedure base: it fetches one URL, into
// a file when given one, and ends in Done or Failed.

#include "cloud/procedures/ProcedureBase.h"

#include <atomic>
#include <string>

namespace cloudtest {

class DownloadProcedure;

class DownloadListener {
public:
    virtual ~DownloadListener() = default;
    virtual void downloadStateUpdate(DownloadProcedure* procedure, int state, int progress) = 0;
};

class DownloadProcedure final : public ProcedureBase<DownloadListener> {
public:
    enum State { Idle = 0, Started = 1, Waiting = 2, Failed = 3, Aborted = 4, Done = 5 };

    DownloadProcedure(HttpRequestManager& requests, std::string url, std::string file = {},
                      bool stampsStateTime = false, platform::Clock* clock = nullptr)
        : ProcedureBase(ProcedureType::SoftwareUpdate, requests, stampsStateTime, clock),
          url_(std::move(url)), file_(std::move(file))
    {
    }

    bool isRunning() const override { return getState() == Started || getState() == Waiting; }
    // The finished request's error code (BaseHttpRequest::getErrorCode); -1 before.
    int errorCode() const { return errorCode_.load(); }

    // Test hooks.
    void changeState(int state)
    {
        std::lock_guard lock(mutex_);
        setState(state);
    }
    std::shared_ptr<BaseHttpRequest> request() const
    {
        std::lock_guard lock(mutex_);
        return currentRequest();
    }
    // Drops the running request (as an abort does), then ends in Aborted.
    void abort()
    {
        abandonRequest(true);
        changeState(Aborted);
    }

protected:
    void step() override
    {
        switch (getState()) {
        case Started: {
            auto request = newRequest(HttpRequestType::SoftwareDownload);
            request->setUrl(url_);
            request->setDownloadFile(file_);
            sendRequest(std::move(request));
            setState(Waiting);
            return;
        }
        case Waiting:
            if (!currentRequest())
                return;
            errorCode_ = currentRequest()->getErrorCode();
            releaseRequest();
            setState(errorCode_ == 0 ? Done : Failed);
            return;
        default:
            return;
        }
    }
    void notifyListener(DownloadListener& listener, int state, int progress) override
    {
        listener.downloadStateUpdate(this, state, progress);
    }

private:
    const std::string url_;
    const std::string file_;
    std::atomic<int> errorCode_{-1};
};

} // namespace cloudtest
