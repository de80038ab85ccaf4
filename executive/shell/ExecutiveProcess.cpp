#include "executive/shell/ExecutiveProcess.h"

#include "common/preferences/PreferencesManager.h"

ExecutiveProcess::ExecutiveProcess(Options options)
    : executive_(std::make_unique<VelmoraGeneric::VLExecutive>(std::move(options.executive)))
    , server_(std::make_unique<IPCCommunication>(executive_.get(), std::move(options.ipc)))
{
}

ExecutiveProcess::~ExecutiveProcess()
{
    stop();
    executive_.reset();
    server_.reset();
}

bool ExecutiveProcess::start(const std::vector<std::string>& arguments)
{
    executive_->init();
    executive_->reloadSettings();
    executive_->store().loadDirectory(executive_->userDataDirectory());
    executive_->loadPreferencesFromArguments(arguments);
    executive_->setIpcServer(server_.get());
    return server_->start();
}

void ExecutiveProcess::stop()
{
    executive_->shutdown();
    server_->stop();
}
