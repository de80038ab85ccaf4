#pragma once
// The configuration program's services for tests, all in one private folder: the user's data
// folder "<tmp>/local/VelmoraLabsSoftware", a trusted shared folder "<tmp>/common/VelmoraLabsSoftware",
// a preferences store and settings that write real files there, a clock that stands still, an
// IPC client on a scripted socket layer, and recording firmware-update, event-log, installer and
// program-icon fakes; no cloud services (UiCloudTestSupport.h has them).

#include "common/preferences/PreferencesManager.h"
#include "common/system/ApplicationSettings.h"
#include "common/system/DataFolders.h"
#include "platform/files/AtomicFileWriter.h"
#include "platform/time/fakes/FakeClock.h"
#include "platform/desktop/fakes/FakeEventLog.h"
#include "platform/files/fakes/FakeKnownFolders.h"
#include "platform/sockets/fakes/FakeLocalSocketLayer.h"
#include "platform/desktop/fakes/FakeProgramIconSource.h"
#include "platform/files/fakes/FakeShortcutResolver.h"
#include "platform/time/fakes/FakeSleeper.h"
#include "ui/app/ApplicationManager.h"
#include "ui/app/CommandLineManager.h"

#include "FakeFirmwareUpdatesFacade.h"
#include "FakeInstallerActions.h"
#include "TempDir.h"

#include <QString>
#include <cstdio>
#include <unistd.h>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace uitest {

namespace fs = std::filesystem;

inline fs::path fixture(const std::string& name)
{
    return testsupport::testDataDir() / name;
}

struct Services {
    testsupport::TempDir dir;
    fs::path userFolder = dir / "local" / kDataFolderName;
    fs::path sharedFolder = dir / "common" / kDataFolderName;
    platform::FakeKnownFolders folders;
    platform::FakeShortcutResolver shortcuts; // no default program contexts
    platform::PosixAtomicFileWriter writer;
    platform::FakeClock clock {std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000))};
    platform::FakeLocalSocketLayer sockets;
    platform::FakeSleeper sleeper;
    platform::FakeEventLog eventLog;
    FakeInstallerActions installer;
    FakeFirmwareUpdatesFacade firmwareUpdates;
    platform::FakeProgramIconSource programIcons;
    std::unique_ptr<PreferencesManager> store;
    std::unique_ptr<ApplicationSettings> settings;

    Services()
    {
        folders.folders[platform::KnownFolder::LocalAppData] = {platform::S_OK, (dir / "local").string()};
        folders.folders[platform::KnownFolder::CommonAppData] = {platform::S_OK, (dir / "common").string()};
        fs::create_directories(dir / "local");
        fs::create_directories(sharedFolder);
        trust(sharedFolder);
        initPathsAndKeyNames(folders);
        store = std::make_unique<PreferencesManager>(storeServices());
        settings = std::make_unique<ApplicationSettings>(writer);
    }
    ~Services() { sleeper.release(); }

    // A store's services here; a second store made with them reads what the first one saved.
    PreferencesManager::Services storeServices()
    {
        PreferencesManager::Services s;
        s.shortcuts = &shortcuts;
        s.folders = &folders;
        s.fileWriter = &writer;
        s.clock = &clock;
        return s;
    }

    // Copies a fixture into the user's or the shared folder.
    fs::path addUserFile(const std::string& fixtureName, const std::string& as = kDefaultPreferencesFileName)
    {
        fs::copy_file(fixture(fixtureName), userFolder / as, fs::copy_options::overwrite_existing);
        return userFolder / as;
    }
    fs::path addSharedFile(const std::string& fixtureName, const std::string& as = kDefaultPreferencesFileName)
    {
        fs::copy_file(fixture(fixtureName), sharedFolder / as, fs::copy_options::overwrite_existing);
        trust(sharedFolder / as);
        return sharedFolder / as;
    }

    ApplicationManager::Services managerServices()
    {
        ApplicationManager::Services s;
        s.clock = &clock;
        s.preferences = store.get();
        s.settings = settings.get();
        s.folders = &folders;
        s.ipc = IPCClientServices {&sockets, &sleeper, [this] { return (dir / "vlmlisten").string(); }};
        s.firmwareUpdates = &firmwareUpdates;
        s.eventLog = &eventLog;
        s.installer = &installer;
        s.translationsFolder = QStringLiteral(":/test/Translations");
        s.programIcons = &programIcons;
        return s;
    }

    CommandLineManager::Services commandLineServices()
    {
        return {store.get(), &eventLog, &installer};
    }

private:
    void trust(const fs::path& path) { folders.protectedPaths.insert(path.string()); }
};

// What the code under test prints to standard output (the log) while `act` runs.
template <typename Act>
std::string standardOutputOf(Act act)
{
    testsupport::TempDir dir;
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    std::FILE* file = std::fopen((dir / "out").c_str(), "w");
    ::dup2(::fileno(file), STDOUT_FILENO);
    act();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::fclose(file);
    return testsupport::readFile(dir / "out");
}

inline QStringList toQt(const std::vector<std::string>& list)
{
    QStringList out;
    for (const std::string& s : list)
        out << QString::fromStdString(s);
    return out;
}

// argv for a command line given as a list (the program's path first).
class Arguments {
public:
    explicit Arguments(const QStringList& arguments)
    {
        texts_.push_back("velmoraUi");
        for (const QString& a : arguments)
            texts_.push_back(a.toStdString());
        for (std::string& t : texts_)
            pointers_.push_back(t.data());
        pointers_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(texts_.size()); }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

} // namespace uitest
