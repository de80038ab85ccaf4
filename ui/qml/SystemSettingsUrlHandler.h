#pragma once

#include <QObject>
#include <QUrl>

// Opens the system's settings pages the views link to ("ms-settings:…"). This platform has no
// such pages: the handler writes a warning naming the page and announces it through
// PlatformInfo::systemSettingsPageMissing, so that the user is told.
class SystemSettingsUrlHandler : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kScheme = "ms-settings";

    explicit SystemSettingsUrlHandler(QObject* parent = nullptr);
    ~SystemSettingsUrlHandler() override;

public slots:
    void openUrl(const QUrl& url);
};
