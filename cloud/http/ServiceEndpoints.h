#pragma once
// The base URLs of the maker's web service and identity server for each cloud environment.
// The host names of the built-in record are settings of the build; a manager can be given a
// record of its own (tests point every environment at a stand-in on this machine).

#include "common/system/ApplicationSettings.h"

#include <array>
#include <string>

struct EnvironmentEndpoints {
    std::string serviceBaseUrl;  // e.g. "https://host:9443", no trailing "/"
    std::string identityBaseUrl; // e.g. "https://host", no trailing "/"
};

class ServiceEndpoints {
public:
    // production: https on port 9443, identity https on the default port;
    // test:       https on port 9443, identity https on port 8443;
    // local:      http on port 8081, identity http on port 8089.
    static ServiceEndpoints builtIn();

    ServiceEndpoints(EnvironmentEndpoints production, EnvironmentEndpoints test, EnvironmentEndpoints local);

    // The endpoints of `environment`; a value outside the three gives production's.
    const EnvironmentEndpoints& forEnvironment(CloudEnvironment environment) const;

private:
    std::array<EnvironmentEndpoints, 3> endpoints_;
};
