// The masked mouse area in a real window under the offscreen platform: its hit test against a
// small mask of chosen alpha values, and the hover, press, release and grab events Qt delivers
// through that hit test.

#include "ui/qml/MaskedMouseArea.h"

#include "UiTestRegistry.h"

#include "TempDir.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStyleHints>
#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Row 0 holds the alpha values below from x = 0; row 1 is transparent. The item is larger than
// the mask, so some of its points lie beside the picture.
constexpr int kAlphas[] = {0, 1, 102, 103, 254, 255};
// The mask's width equals the number of alphas in kAlphas, one pixel each along row 0; the height
// of 2 gives a transparent row below it.
constexpr int kMaskWidth = 6;
constexpr int kMaskHeight = 2;
// At 40 x 40 the item reaches far past the 6 x 2 mask, so points such as (20, 20) lie in the item
// but beside the picture.
constexpr int kItemSize = 40;
const QPoint kItemPosition(30, 20); // in the window

// The mask as a PNG file in `folder`.
QUrl writeMask(const testsupport::TempDir& folder, const std::string& name = "mask.png")
{
    QImage image(kMaskWidth, kMaskHeight, QImage::Format_ARGB32);
    // Filling first leaves row 1 fully transparent; a new QImage's pixels are otherwise undefined.
    image.fill(Qt::transparent);
    for (int x = 0; x < kMaskWidth; ++x)
        image.setPixel(x, 0, qRgba(40, 90, 160, kAlphas[x]));
    const QString path = QString::fromStdString((folder / name).string());
    // A failed save only warns: the area then gets a source with no picture in it, and the tests
    // that expect hits fail instead.
    if (!image.save(path, "PNG"))
        qWarning() << "cannot write" << path;
    return QUrl::fromLocalFile(path);
}

// A window holding one area over the mask.
struct AreaWindow {
    // Declared before the window so that it is destroyed after it: the mask file outlives the
    // window and the area in it.
    testsupport::TempDir folder;
    QQuickWindow window;
    // Parented to the window's content item, which deletes it along with the window.
    MaskedMouseArea* area = new MaskedMouseArea(window.contentItem());

    AreaWindow()
    {
        window.resize(200, 200);
        area->setPosition(kItemPosition);
        area->setSize(QSizeF(kItemSize, kItemSize));
        // The tests read maskImage() straight after construction without waiting, so they count on
        // setMaskSource decoding at once.
        area->setMaskSource(writeMask(folder));
        window.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&window); }

    // A point of the area in window coordinates.
    static QPoint at(int x, int y) { return kItemPosition + QPoint(x, y); }
};

// The columns of row 0 that hit.
QList<int> hitsInRowZero(const MaskedMouseArea& area)
{
    QList<int> hits;
    for (int x = 0; x < kMaskWidth; ++x) {
        // contains() takes item coordinates; y 0 keeps every probe on the row of chosen alphas.
        if (area.contains(QPointF(x, 0)))
            hits << x;
    }
    return hits;
}

} // namespace

class MaskedMouseAreaTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, handing the drag distance that
    // aClickIsAReleaseWithinTheDragDistance sets back to the platform's own value.
    void cleanup() { QGuiApplication::styleHints()->setStartDragDistance(-1); }

    void thresholdDecidesWhichAlphaHits_data();
    void thresholdDecidesWhichAlphaHits();
    void pointsRoundToTheNearestPixelAndTheMaskKeepsItsSize_data();
    void pointsRoundToTheNearestPixelAndTheMaskKeepsItsSize();
    void aMissingOrUndecodableMaskNeverHits();
    void theSameSourceAgainIsNotDecodedAgain();
    void hoverAndPressReachOnlyTheOpaquePixels();
    void aClickIsAReleaseWithinTheDragDistance_data();
    void aClickIsAReleaseWithinTheDragDistance();
    void losingTheGrabCancelsThePress();
};

void MaskedMouseAreaTest::thresholdDecidesWhichAlphaHits_data()
{
    QTest::addColumn<qreal>("threshold");
    QTest::addColumn<QList<int>>("hits"); // columns of row 0: alphas 0, 1, 102, 103, 254, 255
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal infinity = std::numeric_limits<qreal>::infinity();
    // A pixel hits when its alpha is above threshold x 255: at 0.4 that is 102.0, so 102 misses
    // and 103 hits; at 0, alpha 1 is the first to hit.
    QTest::newRow("0 (initial): any alpha") << 0.0 << QList<int> {1, 2, 3, 4, 5};
    QTest::newRow("0.4: 102 misses, 103 hits") << 0.4 << QList<int> {3, 4, 5};
    // At 2 the bar is 510, above any alpha, so even 255 misses.
    QTest::newRow("2: nothing") << 2.0 << QList<int> {};
    QTest::newRow("1e12: nothing") << 1e12 << QList<int> {};
    QTest::newRow("+infinity: nothing") << infinity << QList<int> {};
    QTest::newRow("NaN: nothing") << nan << QList<int> {};
    // Alpha 0 is left out even for thresholds below zero, down to minus infinity, so a fully
    // transparent pixel never hits.
    QTest::newRow("-1: alpha 1 hits") << -1.0 << QList<int> {1, 2, 3, 4, 5};
    QTest::newRow("-1e300: alpha 1 hits") << -1e300 << QList<int> {1, 2, 3, 4, 5};
    QTest::newRow("-infinity: alpha 1 hits") << -infinity << QList<int> {1, 2, 3, 4, 5};
}

void MaskedMouseAreaTest::thresholdDecidesWhichAlphaHits()
{
    QFETCH(qreal, threshold);
    QFETCH(QList<int>, hits);
    AreaWindow w;
    QSignalSpy changed(w.area, &MaskedMouseArea::alphaThresholdChanged);
    w.area->setAlphaThreshold(threshold);
    QCOMPARE(hitsInRowZero(*w.area), hits);
    // Stored as given.
    if (std::isnan(threshold))
        QVERIFY(std::isnan(w.area->alphaThreshold()));
    else
        QCOMPARE(w.area->alphaThreshold(), threshold);
    // 0 is the initial value, so setting it again emits nothing; every other row, NaN included,
    // changes the value once.
    QCOMPARE(changed.count(), threshold == 0.0 ? 0 : 1);
}

void MaskedMouseAreaTest::pointsRoundToTheNearestPixelAndTheMaskKeepsItsSize_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("hits");
    // Column 0 is transparent, column 1 opaque enough; row 1 is transparent; x 6 is beside the mask.
    QTest::newRow("0.49 rounds down to column 0") << QPointF(0.49, 0) << false;
    // Coordinates round half up to a pixel: 0.5 lands on column 1, alpha 1, which hits at the
    // initial threshold of 0.
    QTest::newRow("0.5 rounds up to column 1") << QPointF(0.5, 0) << true;
    QTest::newRow("1.49 stays in column 1") << QPointF(1.49, 0.49) << true;
    QTest::newRow("y 0.5 rounds to row 1") << QPointF(1, 0.5) << false;
    QTest::newRow("5.49 stays on the last column") << QPointF(5.49, 0) << true;
    // 5.5 rounds to x 6, one past the last of the 6 columns, so it misses.
    QTest::newRow("5.5 rounds beside the mask") << QPointF(5.5, 0) << false;
    QTest::newRow("in the item, beside the mask") << QPointF(20, 20) << false;
    QTest::newRow("outside the item") << QPointF(-0.4, 0) << false;
    QTest::newRow("past the item's edge") << QPointF(kItemSize, 0) << false;
    QTest::newRow("x NaN") << QPointF(std::numeric_limits<qreal>::quiet_NaN(), 0) << false;
    QTest::newRow("y NaN") << QPointF(1, std::numeric_limits<qreal>::quiet_NaN()) << false;
}

void MaskedMouseAreaTest::pointsRoundToTheNearestPixelAndTheMaskKeepsItsSize()
{
    QFETCH(QPointF, point);
    QFETCH(bool, hits);
    AreaWindow w;
    // The decoded mask keeps its 6 x 2 pixels rather than being scaled to the 40 x 40 item, so
    // item points map one to one onto pixels.
    QCOMPARE(w.area->maskImage().size(), QSize(kMaskWidth, kMaskHeight));
    QCOMPARE(w.area->contains(point), hits);
}

void MaskedMouseAreaTest::aMissingOrUndecodableMaskNeverHits()
{
    AreaWindow w;
    // At -1 every non-zero alpha hits, so column 5 shows the good mask is in place before the bad
    // sources replace it.
    w.area->setAlphaThreshold(-1);
    QVERIFY(w.area->contains(QPointF(5, 0)));
    const std::string notAPicture = "not a picture";
    const QUrl sources[] = {
        QUrl::fromLocalFile(QString::fromStdString((w.folder / "missing.png").string())),
        QUrl::fromLocalFile(QString::fromStdString(w.folder.write("broken.png", notAPicture).string())),
        QUrl(QStringLiteral("qrc:/no/such/mask.png")),
        QUrl(QStringLiteral("http://mask.example/mask.png")),
        QUrl(),
    };
    for (const QUrl& source : sources) {
        w.area->setMaskSource(source);
        // Each source must leave the area with no mask at all, dropping the one decoded before
        // rather than keeping it.
        QVERIFY2(w.area->maskImage().isNull(), qPrintable(source.toString()));
        QVERIFY(hitsInRowZero(*w.area).isEmpty());
    }
    // The format comes from the data, not the name.
    w.area->setMaskSource(writeMask(w.folder, "mask.jpg"));
    // The threshold is still -1 here, so columns 1 to 5 hit, the same as with the .png name.
    QCOMPARE(hitsInRowZero(*w.area), (QList<int> {1, 2, 3, 4, 5}));
}

void MaskedMouseAreaTest::theSameSourceAgainIsNotDecodedAgain()
{
    AreaWindow w;
    QSignalSpy changed(w.area, &MaskedMouseArea::maskSourceChanged);
    const QUrl source = w.area->maskSource();
    // QImage's cache key changes with each new image, so an equal key after the call shows there
    // was no second decode.
    const qint64 decoded = w.area->maskImage().cacheKey();
    w.area->setMaskSource(source);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(w.area->maskImage().cacheKey(), decoded);

    const QUrl other = writeMask(w.folder, "other.png");
    w.area->setMaskSource(other);
    w.area->setMaskSource(other);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(w.area->maskSource(), other);
    QVERIFY(w.area->maskImage().cacheKey() != decoded);
}

void MaskedMouseAreaTest::hoverAndPressReachOnlyTheOpaquePixels()
{
    AreaWindow w;
    QVERIFY(w.exposed());
    QSignalSpy hover(w.area, &MaskedMouseArea::containsMouseChanged);
    QSignalSpy pressed(w.area, &MaskedMouseArea::pressed);

    // Column 0 has alpha 0, so the pointer is not over the area and containsMouse stays false.
    QTest::mouseMove(&w.window, AreaWindow::at(0, 0)); // transparent
    QCOMPARE(hover.count(), 0);
    QTest::mouseMove(&w.window, AreaWindow::at(3, 0));
    // QTRY_VERIFY spins the event loop until the hover state follows the move.
    QTRY_VERIFY(w.area->containsMouse());
    QTest::mouseMove(&w.window, AreaWindow::at(4, 0)); // still over the picture
    QTest::mouseMove(&w.window, AreaWindow::at(20, 20)); // in the item, beside the picture
    QTRY_VERIFY(!w.area->containsMouse());
    // Two changes: entering at column 3 and leaving at (20, 20); column 4 is still a hit and adds
    // none.
    QCOMPARE(hover.count(), 2);

    QTest::mousePress(&w.window, Qt::LeftButton, {}, AreaWindow::at(0, 0));
    QTest::mouseRelease(&w.window, Qt::LeftButton, {}, AreaWindow::at(0, 0));
    QCOMPARE(pressed.count(), 0);
    // The left button only.
    QTest::mousePress(&w.window, Qt::RightButton, {}, AreaWindow::at(5, 0));
    QTest::mouseRelease(&w.window, Qt::RightButton, {}, AreaWindow::at(5, 0));
    QCOMPARE(pressed.count(), 0);
    QTest::mousePress(&w.window, Qt::LeftButton, {}, AreaWindow::at(5, 0));
    QCOMPARE(pressed.count(), 1);
    QVERIFY(w.area->isPressed());
    QTest::mouseRelease(&w.window, Qt::LeftButton, {}, AreaWindow::at(5, 0));
    QVERIFY(!w.area->isPressed());
}

void MaskedMouseAreaTest::aClickIsAReleaseWithinTheDragDistance_data()
{
    QTest::addColumn<QPoint>("moved");
    QTest::addColumn<bool>("clicked");
    QTest::newRow("not moved") << QPoint(0, 0) << true;
    QTest::newRow("10 right") << QPoint(10, 0) << true;
    QTest::newRow("11 right") << QPoint(11, 0) << false;
    QTest::newRow("10 left") << QPoint(-10, 0) << true;
    QTest::newRow("10 down") << QPoint(0, 10) << true;
    QTest::newRow("11 down") << QPoint(0, 11) << false;
    QTest::newRow("10 on both axes") << QPoint(10, 10) << true;
    QTest::newRow("10 right, 11 down") << QPoint(10, 11) << false;
}

void MaskedMouseAreaTest::aClickIsAReleaseWithinTheDragDistance()
{
    QFETCH(QPoint, moved);
    QFETCH(bool, clicked);
    // With a distance of 10, the rows show each axis is checked on its own: (10, 10) is about 14
    // pixels away yet still a click, while 11 on either axis is not.
    QGuiApplication::styleHints()->setStartDragDistance(10);
    AreaWindow w;
    QVERIFY(w.exposed());
    QSignalSpy pressedChanged(w.area, &MaskedMouseArea::pressedChanged);
    QSignalSpy released(w.area, &MaskedMouseArea::released);
    QSignalSpy clicks(w.area, &MaskedMouseArea::clicked);
    QSignalSpy canceled(w.area, &MaskedMouseArea::canceled);

    QTest::mousePress(&w.window, Qt::LeftButton, {}, AreaWindow::at(5, 0));
    // The release can land beside the mask or outside the item, as at x -5 for 10 left, yet it
    // still reaches the area, which holds the grab from the press.
    QTest::mouseRelease(&w.window, Qt::LeftButton, {}, AreaWindow::at(5, 0) + moved);
    QCOMPARE(pressedChanged.count(), 2);
    QCOMPARE(released.count(), 1);
    QCOMPARE(clicks.count(), clicked ? 1 : 0);
    // Qt takes the grab back after the release: that cancels nothing.
    QCOMPARE(canceled.count(), 0);
}

void MaskedMouseAreaTest::losingTheGrabCancelsThePress()
{
    AreaWindow w;
    QVERIFY(w.exposed());
    QSignalSpy pressedChanged(w.area, &MaskedMouseArea::pressedChanged);
    QSignalSpy canceled(w.area, &MaskedMouseArea::canceled);
    QSignalSpy released(w.area, &MaskedMouseArea::released);

    QTest::mousePress(&w.window, Qt::LeftButton, {}, AreaWindow::at(5, 0));
    QVERIFY(w.area->isPressed());
    // Taking the grab away mid-press drops the pressed state and emits canceled instead of
    // released.
    w.area->ungrabMouse();
    QVERIFY(!w.area->isPressed());
    QCOMPARE(pressedChanged.count(), 2);
    QCOMPARE(canceled.count(), 1);
    QTest::mouseRelease(&w.window, Qt::LeftButton, {}, AreaWindow::at(5, 0));
    QCOMPARE(released.count(), 0);
}

VELMORA_REGISTER_QT_TEST(MaskedMouseAreaTest)
#include "MaskedMouseAreaTest.moc"
