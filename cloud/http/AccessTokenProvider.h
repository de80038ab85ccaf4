#pragma once
// Where the request manager gets the signed-in user's access token for the requests that carry
// one. The sign-in service implements it; a program without sign-in (the executive) sets none.

#include <string>

class AccessTokenProvider {
public:
    virtual ~AccessTokenProvider() = default;

    // A user is signed in: there is an access token and a valid account.
    virtual bool isAuthenticated() = 0;
    // The current access token; "" when there is none.
    virtual std::string getAccessToken() = 0;
};
