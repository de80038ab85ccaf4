#pragma once
// The configuration sync procedure (procedure type 4): keeps the signed-in user's preference file
// in step with the copy in the user's cloud account. States: SyncUpdateState (SyncStates.h).
//
// It asks the web service for the record of the cloud copy (POST "/api/user/config-info" with the
// compact JSON object {"configVersion", "platform", "softwareVersion"}, all text, and a zero byte
// after it) and compares the record's checksum with the MD5 of the local preference file,
// ignoring case. Equal: in step (13 when the user asked, else 18). Different: the user chooses
// (3) between taking the cloud copy (4, 5) and keeping the local one (7, then the upload 8, 9). A
// record that does not read as a valid one makes the procedure upload the local file at once.
//
// Taking the cloud copy: the copy is the cache file named by the record's checksum; a cached
// file with the right digest is not downloaded again. Once verified and validated, the copy
// replaces the local preference file through the atomic file writer and the store reloads the
// user data folder as one change; only when that reload applied the copy are the preferences
// sent to the executive (13). When the write fails, or the reload applies nothing, the old file
// content is put back and reloaded, and the procedure ends in 15. The cached copy is deleted
// afterwards in every case.
//
// The download carries the access token only to the web service itself: an https URL (or, in the
// local environment, an http one) with the service base's host and port. Any other URL is fetched
// without it; the checksum decides whether the file is the copy.
//
// The upload is a multipart POST to "/api/user/sync-config": the file part "file" with the local
// preference file, then the text parts "configVersion", "platform" and "softwareVersion".
//
// A user without a local preference file (one who has changed nothing yet) has the store's
// preferences written to it before the check, so that the sync compares and uploads them as any
// user's file.
//
// Every file that goes in either direction is first validated as a preference document
// (validateConfigFile). A copy that fails asks a question: upload the local one instead (6),
// download the cloud one instead (10), or, when both fail, reset the preferences (11, then 12).
//
// Threads and locks as for every procedure (ProcedureBase.h): start() and the answers run on the
// caller's thread, the steps after a response on the request's thread, all under the procedure
// mutex. Applying the copy and the reset run with that mutex held; the preference store takes its
// own locks and tells its subscribers on that same thread.

#include "cloud/procedures/ProcedureBase.h"
#include "cloud/procedures/ProcedureNotifyInterfaces.h"
#include "cloud/sync/SyncStates.h"
#include "cloud/sync/UserConfigModel.h"
#include "common/preferences/JsonTree.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class PreferenceMembers;
class PreferencesManager;
class PreferencesSender;

namespace platform {
class AtomicFileWriter;
} // namespace platform

class ConfigSyncProcedure : public ProcedureBase<ConfigSyncProcedureNotifyInterface> {
public:
    // `requests` builds and runs the requests, `preferences` is the store that is reloaded or
    // reset, `writer` puts the cloud copy in place.
    ConfigSyncProcedure(HttpRequestManager& requests, PreferencesManager& preferences,
                        platform::AtomicFileWriter& writer);

    // The inputs, set before the start (each under the mutex).
    // The version number of the loaded preference document (MajorVersion * 100 + MinorVersion).
    void setConfigVersion(int version);
    // The platform text, "Win".
    void setPlatform(std::string platform);
    // The running program's version, major.minor.patch.
    void setSoftwareVersion(std::string version);
    // A sync the user asked for ends in 13 where an automatic one ends in 18 when in step.
    void setManual(bool manual);
    // Where applied preferences are announced; none (null, the default) announces nothing.
    void setPreferencesSender(PreferencesSender* sender);

    // The answers to the questions; each acts only in its question's state (any other state: no
    // effect) and then runs the next steps on the caller's thread.
    // 3: yes takes the cloud copy (4), no asks whether to upload the local one (7).
    void userResponseOnSync(bool answer);
    // 6: yes uploads the local copy (8); 10: yes takes the cloud copy (4); no cancels (17).
    void userResponseOnRepairConfig(bool answer);
    // 7: yes uploads the local copy (8), no cancels (17).
    void userResponseOnUpload(bool answer);
    // 11: yes resets the preferences (12, then 19), no cancels (17).
    void userResponseOnResetConfig(bool answer);

    // From any thread but a listener's, while the procedure runs (states 1 to 12): drops the
    // current request (its transfer stops at once and a download file it was writing is deleted),
    // then state 17; true. A procedure that has ended keeps its outcome: false.
    bool abort();

    // The record of the differing cloud copy; null when there is none or it is not valid. With
    // `lock` false the mutex is not taken: only for a listener inside this procedure's report.
    std::shared_ptr<UserConfigModel> getCloudConfig(bool lock) const;

    bool isRunning() const override;

    // Whether the file at `path` holds a preference document this program can use; logs why not:
    // "Unable to load JSON from an empty path!", "Error loading file: <path>", "Error parse file:
    // <path>", or what validateDocument logs.
    static bool validateConfigFile(const std::string& path);
    // The same for a file's content already read from `path` (which is only logged).
    static bool validateConfigText(std::string_view content, const std::string& path);
    // Whether a parsed value is a preference document this program can use: an object with an
    // integer "MajorVersion" above 0 and an integer "MinorVersion" of 0 or more (a missing or
    // non-integer one is logged, "Error finding <name>"), whose program contexts, settings (global
    // and custom) and custom actions each read as a valid record. The global actions and the
    // macros are not examined.
    static bool validateDocument(const nlohmann::json& document);
    static bool validateDocument(const JsonTree& tree, JsonTree::Index root);
    // The element checks: true when the member is missing or not an array, else whether every
    // element reads as a valid record (stopping at the first that does not).
    // "AppContextConfigurations": a context with a name.
    static bool validateContexts(const PreferenceMembers& document);
    // "Settings" of a section: settings of that scope.
    static bool validateSettings(const PreferenceMembers& section, bool global);
    // "Actions" of a section: actions of that scope, of a concrete device family.
    static bool validateActions(const PreferenceMembers& section, bool global);

protected:
    void step() override;
    void notifyListener(ConfigSyncProcedureNotifyInterface& listener, int state, int progress) override;

private:
    // The actions of the states that act, run with the mutex held.
    void sendConfigInfo();        // 1
    // Before the check: when nothing is at the local preference file's path, the store's
    // preferences are written there, and the config version becomes the written document's.
    void writeMissingLocalFile();
    void evaluateConfigInfo();    // 2
    void takeCloudCopy();         // 4
    void verifyAndApplyCopy();    // 5
    void uploadLocalCopy();       // 8
    void evaluateUpload();        // 9
    void resetPreferences();      // 12

    // With the mutex held: the cloud copy's content (read, verified and validated) replaces the
    // local preference file and is reloaded; the state is 13 when it was applied, else 15.
    void applyCopy(const std::string& content);
    // Whether the download of `url` may carry the access token: the URL is the web service's.
    bool isServiceUrl(const std::string& url) const;
    // When the procedure asks `question`: moveOn(next).
    void answer(int question, int next);
    // With the mutex held: the state an answer leads to, then its steps.
    void moveOn(int next);
    // The cache file of the cloud copy; "" without a record or a cache folder.
    std::string cloudFilePath() const;

    PreferencesManager& preferences_;
    platform::AtomicFileWriter& writer_;

    // Guarded by the mutex.
    std::int32_t configVersion_ = -1;
    std::string platform_;
    std::string softwareVersion_;
    bool manual_ = false;
    PreferencesSender* sender_ = nullptr;
    std::shared_ptr<UserConfigModel> cloudConfig_;
    bool cloudInvalid_ = false;
    bool localInvalid_ = false;
};
