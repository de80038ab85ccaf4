// The configuration program as real processes under the offscreen platform, each test with its
// own runtime and data folders: single instance, the start of the executive beside it, installer
// mode, a failed root view and the end of the session.

#include "platform/files/InstanceLock.h"

#include "TempDir.h"

#include <QProcess>
#include <QtTest>
#include <csignal>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int kGuardMs = 60000; // only a broken program runs into it

// A folder with blanks holding the program and, beside it, the stand-in executive; and the
// folders and environment the programs run with.
class Installation {
public:
    Installation()
    {
        for (const fs::path& p : {programFolder, runtime, data, home, shared, tmp})
            fs::create_directories(p);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        place(VELMORA_UI_PROGRAM, programFolder / "velmoraUi");
        place(VELMORA_STANDIN_EXECUTIVE, programFolder / "VelmoraLabsExecutive2");
    }
    ~Installation()
    {
        // The stand-ins still running were started by this test (or by a program it started).
        for (const std::string& pid : pidsWith("locked"))
            ::kill(static_cast<pid_t>(std::stol(pid)), SIGTERM);
        platform::PosixInstanceLock locks([this] { return std::optional<std::string>(runtime.string()); });
        (void)QTest::qWaitFor([&] { return !locks.isHeld("VelmoraLabsAgentMutex"); }, kGuardMs);
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(home.string()));
        env.insert("XDG_DATA_HOME", QString::fromStdString(data.string()));
        env.insert("XDG_DATA_DIRS", QString::fromStdString(shared.string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        env.insert("TMPDIR", QString::fromStdString(tmp.string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VELMORA_STANDIN_RECORD", QString::fromStdString(recordFile.string()));
        return env;
    }

    // Starts a program of the installation (or another one) from the test's root folder.
    void start(QProcess& process, const fs::path& program, const QStringList& arguments = {}) const
    {
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(QString::fromStdString(root.str()));
        process.start(QString::fromStdString(program.string()), arguments);
    }

    // The stand-ins' record, line by line.
    std::vector<std::string> record() const
    {
        std::vector<std::string> lines;
        std::istringstream in(testsupport::readFile(recordFile));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Lines whose event (after the process id) begins with `event`.
    int count(const std::string& event) const { return static_cast<int>(pidsWith(event).size()); }
    // The ids of the stand-ins that recorded an event beginning with `event`.
    std::vector<std::string> pidsWith(const std::string& event) const
    {
        std::vector<std::string> pids;
        for (const std::string& line : record()) {
            const auto blank = line.find(' ');
            if (blank != std::string::npos && line.compare(blank + 1, event.size(), event) == 0)
                pids.push_back(line.substr(0, blank));
        }
        return pids;
    }
    bool waitFor(const std::string& event, int times = 1) const
    {
        return QTest::qWaitFor([&] { return count(event) >= times; }, kGuardMs);
    }

    testsupport::TempDir root;
    fs::path programFolder = root / "Program Files" / "Velmora Labs app";
    fs::path runtime = root / "runtime";
    fs::path data = root / "data";
    fs::path home = root / "home";
    fs::path shared = root / "shared";
    fs::path tmp = root / "tmp";
    fs::path recordFile = root / "record.txt";
    fs::path ui = programFolder / "velmoraUi";
    fs::path executive = programFolder / "VelmoraLabsExecutive2";

private:
    // The program finds its folder by its own path: a hard link or a copy, never a symbolic link.
    static void place(const fs::path& from, const fs::path& to)
    {
        std::error_code ec;
        fs::create_hard_link(from, to, ec);
        if (ec)
            fs::copy_file(from, to);
    }
};

bool endsNormally(QProcess& process, int code)
{
    if (!process.waitForFinished(kGuardMs)) {
        qWarning() << "still running";
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != code) {
        qWarning() << "exit status" << process.exitStatus() << "code" << process.exitCode()
                   << process.readAllStandardError().right(4000);
        return false;
    }
    return true;
}

} // namespace

class ProgramProcessTest : public QObject {
    Q_OBJECT

private slots:
    void startsTheExecutiveBesideItOnceAndTalksToIt();
    void withTheExecutiveRunningNoneStartsAndASecondProgramEndsAtOnce();
    void installerModeAloneTouchesNothing();
    void installerModeInstallsTheDriversThroughTheToolJournal();
    void aMissingRootViewEndsWithMinusOneAfterOneInit();
    void aLockThatCannotBeMadeIsLoggedAndTheProgramRuns();
};

void ProgramProcessTest::startsTheExecutiveBesideItOnceAndTalksToIt()
{
    Installation installation;
    QProcess ui;
    installation.start(ui, installation.ui);
    QVERIFY(installation.waitFor("type 3"));

    const std::vector<std::string> pids = installation.pidsWith("start");
    QCOMPARE(pids.size(), std::size_t(1));
    const std::string pid = pids[0];
    // Started without arguments, in the program's folder; it got its lock and the program asked
    // for the devices before it sent the preferences (its devices manager may ask once more as it
    // starts).
    std::vector<std::string> events;
    for (const std::string& line : installation.record())
        events.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {"start", "cwd " + installation.programFolder.string(), "locked",
                                               "listening", "type 1"};
    QVERIFY(events.size() > expected.size());
    QCOMPARE(std::vector<std::string>(events.begin(), events.begin() + expected.size()), expected);
    int preferences = 0;
    for (auto it = events.begin() + expected.size(); it != events.end(); ++it) {
        preferences += it->rfind("type 3 ", 0) == 0 ? 1 : 0;
        QVERIFY2(*it == "type 1" || it->rfind("type 3 ", 0) == 0, it->c_str());
    }
    QCOMPARE(preferences, 1);

    // The end of the session ends the program as closing its window does.
    ui.terminate();
    QVERIFY(endsNormally(ui, 0));
    QCOMPARE(installation.count("start"), 1);
    // The root view loaded with its types registered: no QML warning ("qrc:/Ui/main.qml:17:5: ...").
    const QByteArray errors = ui.readAllStandardError();
    QVERIFY2(!errors.contains(".qml"), errors.constData());
}

void ProgramProcessTest::withTheExecutiveRunningNoneStartsAndASecondProgramEndsAtOnce()
{
    Installation installation;
    QProcess executive;
    installation.start(executive, installation.executive);
    QVERIFY(installation.waitFor("listening"));
    QProcess first;
    installation.start(first, installation.ui);
    QVERIFY(installation.waitFor("type 3"));
    QCOMPARE(installation.count("start"), 1); // the executive the test started

    QProcess second;
    installation.start(second, installation.ui, {"-devModel", "4"});
    QVERIFY(endsNormally(second, 0));
    QVERIFY(second.readAllStandardOutput().contains("E: Application already running!"));
    // It neither started an executive nor talked to the one running (each connection sends the
    // preferences).
    QCOMPARE(installation.count("start"), 1);
    QCOMPARE(installation.count("type 3"), 1);

    first.terminate();
    QVERIFY(endsNormally(first, 0));
}

void ProgramProcessTest::installerModeAloneTouchesNothing()
{
    Installation installation;
    QProcess ui;
    installation.start(ui, installation.ui, {"-installerMode"});
    QVERIFY(endsNormally(ui, 0));
    QVERIFY(!fs::exists(installation.recordFile));
    QVERIFY(fs::is_empty(installation.runtime));
}

void ProgramProcessTest::installerModeInstallsTheDriversThroughTheToolJournal()
{
    Installation installation;
    QProcess ui;
    installation.start(ui, installation.ui, {"-installerMode", "-installDriver64"});
    QVERIFY(endsNormally(ui, 0));

    // No executive started; the four requests of the driver store tool, in order.
    QVERIFY(!fs::exists(installation.recordFile));
    std::vector<std::string> journal;
    std::istringstream in(testsupport::readFile(installation.runtime / "system-tools.log"));
    for (std::string line; std::getline(in, line);)
        journal.push_back(line);
    const std::string drivers = installation.programFolder.string() + "/Drivers/";
    const std::vector<std::string> expected = {
        "run /usr/sbin/pnputil /add-driver \"" + drivers + "amd64/vlmmou.inf\" /install",
        "run /usr/sbin/pnputil /add-driver \"" + drivers + "internalbtpairmouse_x64/vlmmouinternalbtdriver.inf\" /install",
        "run /usr/sbin/pnputil /add-driver \"" + drivers + "internalbtpairkey_x64/vlmmoukeyinternalbtdriver.inf\" /install",
        "run /usr/sbin/pnputil /add-driver \"" + drivers + "vlmmouhidbtdriver_x64/VlmMouHIDBtDriver.inf\" /install",
    };
    QCOMPARE(journal, expected);
    // The journal is all the run left in the runtime folder.
    QCOMPARE(std::distance(fs::directory_iterator(installation.runtime), fs::directory_iterator()), 1);
    const QByteArray out = ui.readAllStandardOutput();
    QCOMPARE(out.count("Executed command: pnputil /add-driver \""), 4);
    QVERIFY(out.contains(QByteArray::fromStdString("Executed command: pnputil /add-driver \"" + drivers
                                                   + "amd64/vlmmou.inf\" /install\n")));
}

void ProgramProcessTest::aMissingRootViewEndsWithMinusOneAfterOneInit()
{
    Installation installation;
    QProcess probe;
    QProcessEnvironment env = installation.environment();
    env.insert("VELMORA_PROBE_ROOT_URL", "qrc:/Ui/missing.qml");
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(VELMORA_UI_PROBE), {});
    QVERIFY(probe.waitForFinished(kGuardMs));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 255); // -1
    const QByteArray out = probe.readAllStandardOutput();
    QCOMPARE(out.count("cloud: initialiseCache"), 1);
}

void ProgramProcessTest::aLockThatCannotBeMadeIsLoggedAndTheProgramRuns()
{
    Installation installation;
    QProcess probe;
    QProcessEnvironment env = installation.environment();
    // No private runtime folder: none is named, and the temporary folder is a plain file.
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", QString::fromStdString(installation.root.write("not a folder", "").string()));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(VELMORA_UI_PROBE), {});
    QByteArray out;
    QVERIFY(QTest::qWaitFor([&] { return (out += probe.readAllStandardOutput()).contains("cloud: initialiseCache"); },
                            kGuardMs));
    QVERIFY(out.contains("W: The single-instance lock cannot be made"));
    probe.terminate();
    QVERIFY(endsNormally(probe, 0));
}

QTEST_GUILESS_MAIN(ProgramProcessTest)
#include "ProgramProcessTest.moc"
