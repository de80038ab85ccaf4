#pragma once
// The observer of an HTTP request. A request calls its listeners on the thread that performs it,
// while it holds its listener lock: a listener must not block on anything the performing thread
// could be waiting for, and it may read the request's response only during the state-2 call.

class BaseHttpRequest;

class HttpRequestStatusNotifyInterface {
public:
    virtual ~HttpRequestStatusNotifyInterface() = default;

    // The request entered `state`: 1 running (its transfer is about to start), 2 finished (the
    // response, the result code and the HTTP status can be read during this call).
    virtual void requestStateUpdate(BaseHttpRequest* request, int state) = 0;
    // A finished transfer brought an HTTP status other than the one stored before.
    virtual void requestStatusCodeUpdate(BaseHttpRequest* request, int httpStatus) = 0;
    // Transfer progress in per mille of the sizes announced so far (a size not yet known keeps
    // the last value).
    virtual void requestProgressUpdate(BaseHttpRequest* request, int downloadPerMille, int uploadPerMille) = 0;
};
