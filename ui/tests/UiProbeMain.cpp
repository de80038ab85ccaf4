// The configuration program as its start-up tests run it: on the process's cloud services, but
// with the sign-in's reply handler on any free port, and the start of the cache database printed
// ("cloud: initialiseCache") as a sign that the services were started; $VELMORA_PROBE_ROOT_URL,
// when set, names the root view.
#include "cloud/cache/CacheManager.h"
#include "ui/app/ApplicationManager.h"
#include "ui/app/ProgramStartup.h"

#include <cstdio>
#include <cstdlib>

namespace {

class PrintingCache final : public CacheManager {
public:
    void initialise() override
    {
        std::printf("cloud: initialiseCache\n");
        std::fflush(stdout);
        CacheManager::initialise();
    }
};

} // namespace

int main(int argc, char** argv)
{
    static PrintingCache cache;
    ApplicationManager::Services services;
    services.cloud = [] {
        ApplicationManager::CloudServices cloud = ApplicationManager::processCloudServices();
        cloud.cache = &cache;
        cloud.signIn.replyPort = 0;
        return cloud;
    };
    ApplicationManager::setInstanceServices(services);

    StartupServices startup;
    if (const char* url = std::getenv("VELMORA_PROBE_ROOT_URL"))
        startup.rootUrl = QUrl(QString::fromUtf8(url));
    return runVelmoraUi(argc, argv, startup);
}
