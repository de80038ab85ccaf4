// Grabs the whole screen of the X display the program runs on, saves it as a PNG and checks that
// the configuration program's window is really on it:
//   velmora_screen_grab <picture.png> <width> <height> [<product bar colour>]
// A check fails when the screen is one colour only, when the area that differs from the screen's
// background (the colour of its top-left pixel) is not width × height (within 3 pixels), or, with
// a colour given, when the window's left 120 pixels hold little of that colour. The screen is
// grabbed again every half second while a check fails (a window still being drawn, or still under
// its splash screen), for at most $VELMORA_GRAB_SECONDS (default 600: only a broken program runs
// into it, but a busy machine may take minutes to draw the window) seconds. Once the checks pass
// it waits $VELMORA_GRAB_SETTLE_MS (default 4000) more, for the window's splash screen to go, and
// grabs until they pass again. The
// last picture is saved and its path printed for a person to look at; a failing check gives its
// reason (exit 1).

#include <QColor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The smallest rectangle holding every pixel that differs from `background`.
QRect differingArea(const QImage& image, QRgb background)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!near(line[x], background, 2)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

int pixelsNear(const QImage& image, const QRect& area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += near(image.pixel(x, y), colour, 6) ? 1 : 0;
    return count;
}

// The reason the picture fails, or null.
const char* check(const QImage& image, int width, int height, const QColor& barColour)
{
    const QRgb background = image.pixel(0, 0);
    const QRect window = differingArea(image, background);
    if (window.isNull())
        return "the screen is one colour only";
    if (std::abs(window.width() - width) > 3 || std::abs(window.height() - height) > 3)
        return "no window of the expected size";
    if (barColour.isValid()) {
        const QRect bar(window.left(), window.top(), 120, window.height());
        // A tenth of the bar at least: the bar's colour above and below the product list.
        if (pixelsNear(image, bar, barColour.rgb()) < bar.width() * bar.height() / 10)
            return "no product bar in the window's left 120 pixels";
    }
    return nullptr;
}

int fail(const char* reason)
{
    std::fprintf(stderr, "FAIL: %s\n", reason);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fputs("usage: velmora_screen_grab <picture.png> <width> <height> [<product bar colour>]\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const QColor barColour = argc > 4 ? QColor(QString::fromLatin1(argv[4])) : QColor();

    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return fail("no screen");
    const int seconds = qEnvironmentVariableIsSet("VELMORA_GRAB_SECONDS") ? qEnvironmentVariableIntValue("VELMORA_GRAB_SECONDS") : 600;
    QElapsedTimer clock;
    clock.start();
    QImage image;
    const char* reason = nullptr;
    const auto grabUntilPassing = [&] {
        do {
            if (!image.isNull())
                QThread::msleep(500);
            image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
            reason = image.isNull() ? "the screen could not be grabbed" : check(image, width, height, barColour);
        } while (reason != nullptr && clock.elapsed() < seconds * 1000);
    };
    grabUntilPassing();
    // The window is drawn: its splash screen goes 2.5 s after it was made. The picture is the
    // screen after that.
    if (reason == nullptr) {
        const int settle = qEnvironmentVariableIsSet("VELMORA_GRAB_SETTLE_MS") ? qEnvironmentVariableIntValue("VELMORA_GRAB_SETTLE_MS") : 4000;
        QThread::msleep(static_cast<unsigned long>(std::max(0, settle)));
        image = QImage();
        grabUntilPassing();
    }
    if (!image.isNull()) {
        if (!image.save(path, "PNG"))
            return fail("the picture could not be saved");
        std::printf("screenshot: %s\n", qPrintable(path));
    }
    if (reason != nullptr)
        return fail(reason);
    return 0;
}
