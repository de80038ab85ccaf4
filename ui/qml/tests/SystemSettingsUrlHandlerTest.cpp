// The "ms-settings:" links of the views: logged, and announced for the views to tell the user.

#include "ui/qml/SystemSettingsUrlHandler.h"
#include "ui/qml/PlatformInfo.h"

#include "UiTestRegistry.h"
#include "UiTestSupport.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QtTest>

class SystemSettingsUrlHandlerTest : public QObject {
    Q_OBJECT

private slots:
    void eachPageIsNamedInAWarning()
    {
        const char* pages[] = {"ms-settings:personalization-textinput-copilot-hardwarekey",
                               "ms-settings:devices-touchpad"};
        // The handler is only constructed, and it is kept alive across the `openUrl` calls below.
        const SystemSettingsUrlHandler handler;
        QSignalSpy announced(PlatformInfo::instance(), &PlatformInfo::systemSettingsPageMissing);
        std::string printed;
        for (const char* page : pages) {
            bool opened = false;
            // Each call's standard output is captured and appended, so the warnings of both pages
            // can be searched afterwards. `openUrl` must report success even though no page
            // exists.
            printed += uitest::standardOutputOf([&] { opened = QDesktopServices::openUrl(QUrl(QString::fromLatin1(page))); });
            QVERIFY2(opened, page);
        }
        // There is one announcement per page, in the order opened, and its first argument is the
        // link as a string.
        QCOMPARE(announced.size(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(announced.at(i).at(0).toString(), QString::fromLatin1(pages[i]));
        for (const char* page : pages) {
            const std::string line = std::string("W: No system settings page \"") + page + "\" on this platform\n";
            QVERIFY2(printed.find(line) != std::string::npos, printed.c_str());
        }
    }
};

VELMORA_REGISTER_QT_TEST(SystemSettingsUrlHandlerTest)
#include "SystemSettingsUrlHandlerTest.moc"
