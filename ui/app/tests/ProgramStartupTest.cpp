// Pieces of the program's start-up: starting the executive, the renderer and the application font.

#include "platform/files/fakes/FakeInstanceLock.h"
#include "platform/process/fakes/FakeModulePath.h"
#include "platform/process/fakes/FakeProcessLauncher.h"
#include "ui/app/ProgramStartup.h"

#include "UiTestRegistry.h"

#include <QGuiApplication>
#include <QtTest>
#include <optional>
#include <utility>
#include <vector>

// Each *_data slot builds a table of rows, and QtTest runs the slot of the same name once per row,
// fetching the row's values by column name.
class ProgramStartupTest : public QObject {
    Q_OBJECT

private slots:
    void startExecutive_data();
    void startExecutive();
    void applicationFont_data();
    void applicationFont();
    void softwareRendering_data();
    void softwareRendering();
};

void ProgramStartupTest::startExecutive_data()
{
    QTest::addColumn<QString>("programPath");
    QTest::addColumn<bool>("executiveRuns");
    QTest::addColumn<int>("launchResult");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("executive"); // "" when no start is attempted

    const QString path = "/opt/Velmora Labs/app/velmoraUi";
    // The executive is expected beside the program, in the same folder, and the space in the
    // folder's name must survive into the launched path.
    QTest::newRow("not running") << path << false << 0 << true << "/opt/Velmora Labs/app/VelmoraLabsExecutive2";
    // The executive's lock is held elsewhere, so it counts as running: nothing is launched and the
    // result is false.
    QTest::newRow("running") << path << true << 0 << false << "";
    // The launch is still attempted and recorded, but a failing launcher result makes the whole
    // start report false.
    QTest::newRow("start fails") << path << false << ENOENT << false << "/opt/Velmora Labs/app/VelmoraLabsExecutive2";
    // An empty path makes the fake module-path lookup fail, so no launch is tried.
    QTest::newRow("own path unknown") << "" << false << 0 << false << "";
    // A path of 10239 characters is refused before any launch.
    QTest::newRow("own path too long") << "/" + QString(10238, 'a') << false << 0 << false << "";
}

void ProgramStartupTest::startExecutive()
{
    QFETCH(QString, programPath);
    QFETCH(bool, executiveRuns);
    QFETCH(int, launchResult);
    QFETCH(bool, started);
    QFETCH(QString, executive);

    platform::FakeInstanceLock locks;
    // A lock held by another process stands for an executive that is already running.
    if (executiveRuns)
        locks.heldElsewhere.insert(kExecutiveLockName);
    platform::FakeProcessLauncher launcher;
    launcher.result = launchResult;
    platform::FakeModulePath modulePath;
    modulePath.path = programPath.toStdString();
    modulePath.fail = programPath.isEmpty();

    // The slot of the same name would hide the free function, hence the global qualifier.
    QCOMPARE(::startExecutive(locks, launcher, modulePath), started);
    if (executive.isEmpty()) {
        QVERIFY(launcher.launches.empty());
    } else {
        // Its full path, no arguments, its folder as working folder; the lock was only asked about.
        const std::string folder = executive.toStdString().substr(0, executive.lastIndexOf('/') + 1);
        QCOMPARE(launcher.launches.size(), std::size_t(1));
        QVERIFY((launcher.launches[0] == platform::FakeProcessLauncher::Launch {executive.toStdString(), {}, folder}));
        QCOMPARE(locks.calls, std::vector<std::string> {"isHeld VelmoraLabsAgentMutex"});
    }
}

void ProgramStartupTest::applicationFont_data()
{
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QString>("family");

    // A font file missing from the resources yields no family: the default family stays.
    QTest::newRow("no family") << QStringList {} << QGuiApplication::font().family();
    QTest::newRow("first family") << QStringList {"Regular Sans", "Other"} << QStringLiteral("Regular Sans");
}

void ProgramStartupTest::applicationFont()
{
    QFETCH(QStringList, families);
    QFETCH(QString, family);
    // Whatever the family, the font must come out at 7 points, normal weight and not italic.
    const QFont font = ::applicationFont(families);
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), 7);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic());
}

void ProgramStartupTest::softwareRendering_data()
{
    QTest::addColumn<bool>("graphicsProcessor");
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("software");

    QTest::newRow("graphics processor") << true << QByteArray() << QByteArray() << false;
    QTest::newRow("none") << false << QByteArray() << QByteArray() << true;
    // With a graphics processor present, LIBGL_ALWAYS_SOFTWARE=1 still asks for software; the next
    // row shows that "0" does not.
    QTest::newRow("OpenGL forced into software") << true << QByteArray("LIBGL_ALWAYS_SOFTWARE") << QByteArray("1") << true;
    QTest::newRow("OpenGL not forced") << true << QByteArray("LIBGL_ALWAYS_SOFTWARE") << QByteArray("0") << false;
    // A back-end or graphics interface the user chose wins: no software rendering even without a
    // graphics processor.
    QTest::newRow("the user's back-end") << false << QByteArray("QT_QUICK_BACKEND") << QByteArray("rhi") << false;
    QTest::newRow("the user's graphics interface") << false << QByteArray("QSG_RHI_BACKEND") << QByteArray("opengl") << false;
}

void ProgramStartupTest::softwareRendering()
{
    QFETCH(bool, graphicsProcessor);
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(bool, software);
    // These variables are cleared first so the host's environment cannot sway the result, and
    // afterwards each is restored, or left unset if it was unset before.
    const QByteArray names[] = {"LIBGL_ALWAYS_SOFTWARE", "QT_QUICK_BACKEND", "QSG_RHI_BACKEND"};
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved;
    for (const QByteArray& name : names) {
        saved.emplace_back(name, qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData()))
                                                                              : std::nullopt);
        qunsetenv(name.constData());
    }
    if (!variable.isEmpty())
        qputenv(variable.constData(), value);
    // The result is kept and compared only after the restore, because a failing QCOMPARE returns
    // at once and would otherwise leak a row's variable into the rows after it.
    const bool result = wantsSoftwareRendering(graphicsProcessor);
    for (const auto& [name, old] : saved) {
        if (old)
            qputenv(name.constData(), *old);
        else
            qunsetenv(name.constData());
    }
    QCOMPARE(result, software);
}

VELMORA_REGISTER_QT_TEST(ProgramStartupTest)
#include "ProgramStartupTest.moc"
