#pragma once
// What the configuration program's benchmarks share: a private user data folder below $TMPDIR
// with the services a preferences store needs there, the large preference document in such a
// store, an application controller following a store of its own, and the program's application
// object.

#include "common/preferences/PreferencesManager.h"
#include "common/preferences/bench/LargePreferencesDocument.h"
#include "common/system/ApplicationSettings.h"
#include "common/system/DataFolders.h"
#include "platform/files/AtomicFileWriter.h"
#include "platform/files/fakes/FakeKnownFolders.h"
#include "platform/sockets/fakes/FakeLocalSocketLayer.h"
#include "platform/time/fakes/FakeSleeper.h"
#include "ui/app/ApplicationController.h"
#include "ui/app/ApplicationManager.h"

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace uibench {

// "<tmp>/velmora-bench-XXXXXX/local" as the local application data folder, the program's data
// folders set up there; removed with everything in it at the end.
struct UserFolder {
    UserFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/velmora-bench-XXXXXX";
        root = mkdtemp(pattern.data());
        folders.folders[platform::KnownFolder::LocalAppData] = {platform::S_OK, root + "/local"};
        std::filesystem::create_directories(root + "/local");
        initPathsAndKeyNames(folders);
    }
    ~UserFolder() { std::filesystem::remove_all(root); }
    UserFolder(const UserFolder&) = delete;
    UserFolder& operator=(const UserFolder&) = delete;

    PreferencesManager::Services storeServices()
    {
        PreferencesManager::Services s;
        s.folders = &folders; // no default program contexts
        s.fileWriter = &writer;
        return s;
    }

    // An application manager's services on this folder: the store and settings given, and an IPC
    // client on a socket layer that no executive answers.
    ApplicationManager::Services managerServices(PreferencesManager& store, ApplicationSettings& settings,
                                                 platform::LocalSocketLayer& sockets, platform::Sleeper& sleeper)
    {
        ApplicationManager::Services services;
        services.preferences = &store;
        services.settings = &settings;
        services.folders = &folders;
        services.ipc = IPCClientServices {&sockets, &sleeper, [] { return std::string("/bench/vlmlisten"); }};
        return services;
    }

    std::string root;
    platform::FakeKnownFolders folders;
    platform::PosixAtomicFileWriter writer;
};

// The large document (20 programs, every button of 15 models bound in each, 50 macros) in a
// store that saves into the user folder, and the settings beside it.
struct LargeDocumentStore : UserFolder {
    LargeDocumentStore()
        : store(std::make_unique<PreferencesManager>(storeServices()))
        , settings(std::make_unique<ApplicationSettings>(writer))
    {
        store->applyRoot(prefsbench::largeDocument());
    }

    // An application manager's services on this store, its IPC client on `ipc`.
    ApplicationManager::Services managerServices(IPCClientServices ipc)
    {
        ApplicationManager::Services services;
        services.preferences = store.get();
        services.settings = settings.get();
        services.folders = &folders;
        services.ipc = std::move(ipc);
        return services;
    }

    std::unique_ptr<PreferencesManager> store;
    std::unique_ptr<ApplicationSettings> settings;
};

// A store holding a document, the settings beside it, an application manager whose IPC client no
// executive answers, and its application controller following the store (made by `start`, once
// the document, which may name files in the user folder, is ready).
struct ControllerRig : UserFolder {
    ~ControllerRig()
    {
        controller.reset();
        app.reset();
    }

    void start(const json& document)
    {
        store = std::make_unique<PreferencesManager>(storeServices());
        store->applyRoot(document);
        settings = std::make_unique<ApplicationSettings>(writer);
        app = std::make_unique<ApplicationManager>(managerServices(*store, *settings, sockets, sleeper));
        controller = std::make_unique<ApplicationController>(app.get());
        notify();
    }

    // A notification as the store makes it, and the macro rebinding it queues.
    void notify()
    {
        store->notifySubscribers();
        QCoreApplication::sendPostedEvents();
    }

    platform::FakeLocalSocketLayer sockets;
    platform::FakeSleeper sleeper;
    std::unique_ptr<PreferencesManager> store;
    std::unique_ptr<ApplicationSettings> settings;
    std::unique_ptr<ApplicationManager> app;
    std::unique_ptr<ApplicationController> controller;
};

// The benchmark program's application object, made on first use.
inline QCoreApplication& application(const char* programName)
{
    static int argc = 1;
    static std::string name = programName;
    static char* argv[] = {name.data(), nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

} // namespace uibench
