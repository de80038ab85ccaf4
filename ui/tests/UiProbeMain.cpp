// The configuration program as its start-up tests run it: the cloud steps are printed as they are
// called ("cloud: initialiseCache", ...), and $VELMORA_PROBE_ROOT_URL, when set, names the root view.
#include "ui/ApplicationManager.h"
#include "ui/ProgramStartup.h"

#include "FakeUiCloudFacade.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    static FakeUiCloudFacade cloud;
    cloud.echo = true;
    ApplicationManager::Services services;
    services.cloud = &cloud;
    ApplicationManager::setInstanceServices(services);

    StartupServices startup;
    if (const char* url = std::getenv("VELMORA_PROBE_ROOT_URL"))
        startup.rootUrl = QUrl(QString::fromUtf8(url));
    return runVelmoraUi(argc, argv, startup);
}
