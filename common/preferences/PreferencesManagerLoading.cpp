// The preferences store: reading preference files and applying the document.
#include "common/preferences/PreferencesManager.h"

#include "common/system/DataFolders.h"
#include "common/system/LogManager.h"
#include "common/preferences/PreferenceKey.h"
#include "common/util/Utilities.h"
#include "platform/files/KnownFolders.h"
#include "platform/files/ShortcutResolver.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Name of the user's own preference file, which preferenceFilesIn sorts before all others.
constexpr const char* kDefaultFileName = "velmora_default.json";

// The preference files of a folder: regular files whose extension is exactly ".json" or
// ".JSON", the user's own "velmora_default.json" first and the others in name order, so that an
// old copy in the folder never hides the saved preferences. Nullopt when the folder cannot be
// listed, and for the shared folder while others can change it.
std::optional<std::vector<std::string>> preferenceFilesIn(const std::string& folder, platform::KnownFolders& known)
{
    std::error_code ec;
    // A missing folder, or a path that is not a directory, yields nullopt just like an unlistable
    // folder, so loadDirectory returns false without a log message.
    if (!fs::is_directory(folder, ec) || ec)
        return std::nullopt;
    std::vector<std::string> names;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return std::nullopt;
    // increment takes ec, so a failing step never throws. Any error while stepping, found inside
    // or after the loop, turns the whole listing into nullopt.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return std::nullopt;
        std::error_code typeError;
        // An entry whose type cannot be read is skipped, and the rest of the folder is still
        // listed.
        if (!it->is_regular_file(typeError) || typeError)
            continue;
        const fs::path name = it->path().filename();
        const std::string extension = name.extension().string();
        // The comparison is exact, so a file ending in ".Json" is ignored.
        if (extension == ".json" || extension == ".JSON")
            names.push_back(name.string());
    }
    if (ec)
        return std::nullopt;
    // Example: b.json, velmora_default.json and a.json sort to velmora_default.json, a.json,
    // b.json. The order matters because applyFirstAccepted applies the first accepted file.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const bool aFirst = a == kDefaultFileName;
        const bool bFirst = b == kDefaultFileName;
        return aFirst != bFirst ? aFirst : a < b;
    });
    // The shared folder's files may start programs: they are read only while the administrator
    // alone can change the folder and everything in it, checked now, not only at start-up (the
    // folder may have appeared since).
    if (const std::string shared = sharedDataDir(); !shared.empty() && folder == shared
        && !sharedFolderIsTrusted(known, folder))
        return std::nullopt;
    std::vector<std::string> paths;
    paths.reserve(names.size());
    // folder is not empty here, since an empty path fails is_directory above. Both "/prefs" and
    // "/prefs/" give "/prefs/a.json".
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    for (const std::string& name : names)
        paths.push_back(prefix + name);
    return paths;
}

// Far above any real document (a large one of 20 programs, 15 models and 50 macros is 5.5 MB),
// so only a file that is not a preference document at all is refused.
constexpr std::uint64_t kMaxPreferenceFileSize = 64ull << 20;

// The file's content, or nullopt with the reason logged.
std::optional<std::string> readPreferenceFile(const std::string& path)
{
    std::string content;
    // Only Ok hands back the content. NotRegular and TooLarge get their own messages, while open
    // and read failures fall through to the general one.
    switch (readRegularFile(path, kMaxPreferenceFileSize, content)) {
    case FileReadResult::Ok:
        return content;
    case FileReadResult::NotRegular:
        logMessage('E', "Error loading file: %s is not a regular file", path.c_str());
        return std::nullopt;
    case FileReadResult::TooLarge:
        logMessage('E', "Error loading file: %s is larger than %llu bytes", path.c_str(),
                   static_cast<unsigned long long>(kMaxPreferenceFileSize));
        return std::nullopt;
    case FileReadResult::CannotOpen:
    case FileReadResult::ReadError:
        break;
    }
    logMessage('E', "Error loading file: %s", path.c_str());
    return std::nullopt;
}

// The version of a document when it is accepted: an object with "MajorVersion" 1 or more and
// "MinorVersion" 0 or more, both integers. Logs what is missing.
std::optional<std::pair<int, int>> acceptedVersion(const PreferenceMembers& document)
{
    // A root that is not an object is refused without a log message.
    if (!document.isObject())
        return std::nullopt;
    const auto& names = preferenceKeyNames();
    int major = 0;
    if (!document.readInt(PreferenceKey::MajorVersion, major)) {
        logMessage('E', "Error finding %s", names.at(PreferenceKey::MajorVersion).c_str());
        return std::nullopt;
    }
    int minor = 0;
    if (!document.readInt(PreferenceKey::MinorVersion, minor)) {
        logMessage('E', "Error finding %s", names.at(PreferenceKey::MinorVersion).c_str());
        return std::nullopt;
    }
    // A missing or non-string comment is only logged; the document is still accepted.
    const JsonTree::Index comment = document[PreferenceKey::Comment];
    if (comment == JsonTree::kNone || document.tree().type(comment) != JsonTree::Type::String)
        logMessage('E', "Error finding %s", names.at(PreferenceKey::Comment).c_str());
    // A major below 1 or a negative minor is refused silently, after both were read as integers.
    if (major < 1 || minor < 0)
        return std::nullopt;
    return std::make_pair(major, minor);
}

// Calls `read` with the members of every element of an array node (none for kNone).
template <typename Read>
void forEachElement(const JsonTree& tree, JsonTree::Index array, Read read)
{
    // An absent array calls read zero times. Elements are visited in document order through
    // firstChild and next.
    if (array == JsonTree::kNone)
        return;
    for (JsonTree::Index element = tree.firstChild(array); element != JsonTree::kNone; element = tree.next(element))
        read(PreferenceMembers(tree, element));
}

} // namespace

// Keeps each file's path beside its parsed tree. applyFirstAccepted keeps a pointer into these, so
// the vector must outlive that call.
struct PreferencesManager::ParsedFile {
    std::string path;
    JsonTree document;
};

// Reads and parses the paths in the given order. Unreadable or unparsable files are logged and
// dropped, so the result can be shorter than paths, or empty.
std::vector<PreferencesManager::ParsedFile>
PreferencesManager::readFiles(const std::vector<std::string>& paths) const
{
    std::vector<ParsedFile> files;
    files.reserve(paths.size());
    for (const std::string& path : paths) {
        const std::optional<std::string> content = readPreferenceFile(path);
        if (!content)
            continue;
        try {
            std::optional<JsonTree> document = JsonTree::parse(*content);
            if (!document) {
                logMessage('E', "Error parse file: %s", path.c_str());
                continue;
            }
            files.push_back(ParsedFile{path, std::move(*document)});
        } catch (const std::bad_alloc&) {
            // A document too large for the memory left: skipped like an unreadable one.
            logMessage('E', "Error loading file: %s", path.c_str());
        }
    }
    return files;
}

// Picks the first file whose root passes acceptedVersion; later files are not checked. With
// emptyFirst, records and macros are cleared even when no file is accepted, and the default
// contexts are then restored. Without it, an unaccepted set leaves the store as it was. Returns
// whether a document was applied.
bool PreferencesManager::applyFirstAccepted(const std::vector<ParsedFile>& files, bool emptyFirst)
{
    // The version test needs no lock; only the chosen document is applied under it.
    const ParsedFile* chosen = nullptr;
    // Read only when chosen is set, so its value before the loop does not matter.
    std::pair<int, int> version;
    for (const ParsedFile& file : files) {
        if (const auto accepted = acceptedVersion(PreferenceMembers(file.document, file.document.root()))) {
            chosen = &file;
            version = *accepted;
            break;
        }
    }
    Hold hold(*this);
    if (emptyFirst) {
        emptyRecords();
        macros_.clear();
    }
    if (chosen != nullptr)
        applyDocument(PreferenceMembers(chosen->document, chosen->document.root()), version.first, version.second);
    else if (emptyFirst)
        addDefaultAppContexts();
    return chosen != nullptr;
}

// Returns false for an empty folder (logged) or an unlistable one (not logged), with no
// notification in either case. Otherwise it hands over to loadFiles, which notifies.
bool PreferencesManager::loadDirectory(const std::string& folder)
{
    if (folder.empty()) {
        logMessage('E', "Invalid pref path");
        return false;
    }
    const auto paths = preferenceFilesIn(folder, folders());
    if (!paths)
        return false;
    return loadFiles(*paths);
}

// Merges the first accepted file over the current contents. Subscribers are told even when the
// list is empty or nothing was applied.
bool PreferencesManager::loadFiles(const std::vector<std::string>& paths)
{
    bool applied = false;
    if (paths.empty()) {
        logMessage('E', "Unable to load JSON from an empty path!");
    } else {
        applied = applyFirstAccepted(readFiles(paths), false);
    }
    notifySubscribers();
    return applied;
}

// Unlike loadDirectory, every path here, failures included, goes through applyFirstAccepted with
// emptyFirst. A bad or empty folder therefore leaves records and macros emptied and the default
// contexts re-added, and subscribers are still notified.
bool PreferencesManager::reloadDirectory(const std::string& folder)
{
    std::vector<ParsedFile> files;
    if (folder.empty()) {
        logMessage('E', "Invalid pref path");
    } else if (const auto paths = preferenceFilesIn(folder, folders())) {
        if (paths->empty())
            logMessage('E', "Unable to load JSON from an empty path!");
        files = readFiles(*paths);
    }
    const bool applied = applyFirstAccepted(files, true);
    notifySubscribers();
    return applied;
}

// Applies the JSON only when its version is accepted. There is no clearing first and no
// notification.
bool PreferencesManager::applyRoot(const json& document)
{
    const JsonTree tree = JsonTree::fromJson(document);
    const PreferenceMembers members(tree, tree.root());
    const auto version = acceptedVersion(members);
    if (!version)
        return false;
    applyDocument(members, version->first, version->second);
    return true;
}

// Merges the document: records are inserted or replaced by key, and none are removed. The global
// section supplies only settings, while the custom section supplies settings and actions.
void PreferencesManager::applyDocument(const PreferenceMembers& document, int major, int minor)
{
    Hold hold(*this);
    document.readString(PreferenceKey::Comment, comment_);
    majorVersion_ = major;
    minorVersion_ = minor;
    // Contexts and macros first: the actions name them.
    loadContexts(document);
    loadMacros(document);
    const JsonTree& tree = document.tree();
    const JsonTree::Index global = document.object(PreferenceKey::GlobalPreferences);
    if (global != JsonTree::kNone)
        loadSettings(tree, global, true);
    const JsonTree::Index custom = document.object(PreferenceKey::CustomPreferences);
    if (custom != JsonTree::kNone) {
        loadSettings(tree, custom, false);
        loadActions(tree, custom, false);
    }
}

// Like the three wrappers below, converts the JSON into a tree and forwards it to the tree
// overload. The result is always true.
bool PreferencesManager::loadContexts(const json& document)
{
    const JsonTree tree = JsonTree::fromJson(document);
    loadContexts(PreferenceMembers(tree, tree.root()));
    return true;
}

bool PreferencesManager::loadMacros(const json& document)
{
    const JsonTree tree = JsonTree::fromJson(document);
    loadMacros(PreferenceMembers(tree, tree.root()));
    return true;
}

bool PreferencesManager::loadSettings(const json& section, bool global)
{
    const JsonTree tree = JsonTree::fromJson(section);
    loadSettings(tree, tree.root(), global);
    return true;
}

bool PreferencesManager::loadActions(const json& section, bool global)
{
    const JsonTree tree = JsonTree::fromJson(section);
    loadActions(tree, tree.root(), global);
    return true;
}

// An element is skipped when readFrom fails or its config name is empty, and a later element with
// the same name replaces an earlier one. Default contexts are added afterwards, and only under
// names still free.
void PreferencesManager::loadContexts(const PreferenceMembers& document)
{
    Hold hold(*this);
    forEachElement(document.tree(), document.array(PreferenceKey::AppContextConfigurations),
                   [this](const PreferenceMembers& element) {
                       ApplicationContextConfiguration context;
                       if (context.readFrom(element, false) && !context.getConfigName().empty())
                           contexts_.insert_or_assign(context.getConfigName(), std::move(context));
                   });
    addDefaultAppContexts();
}

// Unreadable or invalid macros are skipped. When two elements share a key, the later one wins.
void PreferencesManager::loadMacros(const PreferenceMembers& document)
{
    Hold hold(*this);
    forEachElement(document.tree(), document.array(PreferenceKey::Macros), [this](const PreferenceMembers& element) {
        auto macro = std::make_shared<MacroPreference>();
        if (macro->readJson(element) && macro->isValid())
            macros_.insert_or_assign(macro->key(), std::move(macro));
    });
}

// Each setting gets the section's global flag before it is read, and its key is taken after
// reading. A later element with the same key replaces an earlier one.
void PreferencesManager::loadSettings(const JsonTree& tree, JsonTree::Index section, bool global)
{
    Hold hold(*this);
    forEachElement(tree, PreferenceMembers(tree, section).array(PreferenceKey::Settings),
                   [this, global](const PreferenceMembers& element) {
                       SettingPreference setting;
                       setting.setGlobal(global);
                       if (setting.readJson(element) && setting.isValid())
                           settings_.insert_or_assign(setting.key(), std::move(setting));
                   });
}

// Same pattern as loadSettings: the section flag is set first, and put stores each readable, valid
// action by key.
void PreferencesManager::loadActions(const JsonTree& tree, JsonTree::Index section, bool global)
{
    Hold hold(*this);
    forEachElement(tree, PreferenceMembers(tree, section).array(PreferenceKey::Actions),
                   [this, global](const PreferenceMembers& element) {
                       ActionPreference action;
                       action.setGlobal(global);
                       if (action.readFrom(element, false) && action.isValid())
                           actions_.put(std::move(action));
                   });
}

// The shortcut table is built once. If either known folder cannot be found, nothing is built or
// added, and the next call tries again. Then, for each name not yet present, the first shortcut
// that resolves to an existing target becomes that context, with forward slashes.
void PreferencesManager::addDefaultAppContexts()
{
    Hold hold(*this);
    if (defaultAppContextShortcuts_.empty()) {
        std::string allUsers;
        std::string currentUser;
        // This system has no roaming profile: the user's own application data folder stands in
        // for it.
        if (folders().folderPath(platform::KnownFolder::CommonAppData, allUsers) != platform::S_OK
            || folders().folderPath(platform::KnownFolder::LocalAppData, currentUser) != platform::S_OK)
            return; // tried again next time
        const std::string programs = "/Microsoft/Windows/Start Menu/Programs/";
        // Each row pairs a context name with a shortcut under one of the two folders. A name can
        // gather several shortcuts, which are tried in order.
        const std::pair<const char*, std::string> rows[] = {
            {"Microsoft Word", allUsers + programs + "Word.lnk"},
            {"Microsoft Excel", allUsers + programs + "Excel.lnk"},
            {"Microsoft PowerPoint", allUsers + programs + "PowerPoint.lnk"},
            {"Microsoft Outlook", currentUser + programs + "Outlook.lnk"},
            {"Google Chrome", allUsers + programs + "Google Chrome.lnk"},
            {"Microsoft Edge", allUsers + programs + "Microsoft Edge.lnk"},
            {"Firefox", allUsers + programs + "Firefox.lnk"},
            {"Visual Studio Code", currentUser + programs + "Visual Studio Code/Visual Studio Code.lnk"},
        };
        for (const auto& [name, path] : rows)
            defaultAppContextShortcuts_[name].push_back(path);
    }

    for (const auto& [name, shortcuts] : defaultAppContextShortcuts_) {
        if (contexts_.count(name) != 0)
            continue;
        for (const std::string& shortcut : shortcuts) {
            // A shortcut is skipped when its path fails to convert, when it does not resolve, or
            // when its target no longer exists. A name with no usable shortcut gets no context.
            const auto widePath = utf8ToUtf16(shortcut);
            std::string target;
            if (!widePath || resolveShortcutTarget(this->shortcuts(), *widePath, target) != platform::S_OK)
                continue;
            std::error_code ec;
            if (!fs::exists(target, ec) || ec)
                continue;
            contexts_.insert_or_assign(name, ApplicationContextConfiguration(name, withForwardSlashes(target)));
            break;
        }
    }
}

// Packs the loaded version as major*100 + minor, so 2 and 7 give 207.
int PreferencesManager::loadedVersion() const
{
    Hold hold(*this);
    return majorVersion_ * 100 + minorVersion_;
}
