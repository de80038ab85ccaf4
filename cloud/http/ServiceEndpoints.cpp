/*
 * Builds the base URLs of the three cloud environments from host names set at build time, and
 * picks one record by environment. The constructor stores the records in the order production,
 * test, local, and forEnvironment indexes them in that order. Any value that no case matches falls
 * through to index 0, just as Production does.
 */
#include "cloud/http/ServiceEndpoints.h"

#include <utility>

ServiceEndpoints ServiceEndpoints::builtIn()
{
    return ServiceEndpoints(
        {"https://" VELMORA_SERVICE_HOST_PRODUCTION ":9443", "https://" VELMORA_IDENTITY_HOST_PRODUCTION},
        {"https://" VELMORA_SERVICE_HOST_TEST ":9443", "https://" VELMORA_IDENTITY_HOST_TEST ":8443"},
        {"http://" VELMORA_SERVICE_HOST_LOCAL ":8081", "http://" VELMORA_IDENTITY_HOST_LOCAL ":8089"});
}

ServiceEndpoints::ServiceEndpoints(EnvironmentEndpoints production, EnvironmentEndpoints test,
                                   EnvironmentEndpoints local)
    : endpoints_{std::move(production), std::move(test), std::move(local)}
{
}

const EnvironmentEndpoints& ServiceEndpoints::forEnvironment(CloudEnvironment environment) const
{
    switch (environment) {
    case CloudEnvironment::Test:
        return endpoints_[1];
    case CloudEnvironment::Local:
        return endpoints_[2];
    case CloudEnvironment::Production:
        break;
    }
    return endpoints_[0];
}
