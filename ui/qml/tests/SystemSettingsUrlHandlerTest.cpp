// The "ms-settings:" links of the views: logged and otherwise left alone.

#include "ui/qml/SystemSettingsUrlHandler.h"

#include "UiTestRegistry.h"
#include "UiTestSupport.h"

#include <QDesktopServices>
#include <QtTest>

class SystemSettingsUrlHandlerTest : public QObject {
    Q_OBJECT

private slots:
    void eachPageIsNamedInAWarning()
    {
        const char* pages[] = {"ms-settings:personalization-textinput-copilot-hardwarekey",
                               "ms-settings:devices-touchpad"};
        const SystemSettingsUrlHandler handler;
        std::string printed;
        for (const char* page : pages) {
            bool opened = false;
            printed += uitest::standardOutputOf([&] { opened = QDesktopServices::openUrl(QUrl(QString::fromLatin1(page))); });
            QVERIFY2(opened, page);
        }
        for (const char* page : pages) {
            const std::string line = std::string("W: No system settings page \"") + page + "\" on this platform\n";
            QVERIFY2(printed.find(line) != std::string::npos, printed.c_str());
        }
    }
};

VELMORA_REGISTER_QT_TEST(SystemSettingsUrlHandlerTest)
#include "SystemSettingsUrlHandlerTest.moc"
