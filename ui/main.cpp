// velmoraUi: the configuration program, on the process's cloud services.
#include "ui/app/ApplicationManager.h"
#include "ui/app/ProgramStartup.h"

int main(int argc, char** argv)
{
    ApplicationManager::Services services;
    services.cloud = &ApplicationManager::processCloudServices;
    ApplicationManager::setInstanceServices(std::move(services));
    return runVelmoraUi(argc, argv);
}
