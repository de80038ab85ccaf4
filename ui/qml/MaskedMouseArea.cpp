#include "ui/qml/MaskedMouseArea.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QQmlFile>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

namespace {

// The threshold as an alpha value: bounded first, so that any real (a huge one, an infinity)
// gives a value of 0 to 255 before it becomes an integer; NaN lets nothing hit.
int alphaLimitOf(qreal threshold)
{
    const qreal scaled = threshold * 255.0;
    if (std::isnan(scaled))
        return 255;
    return static_cast<int>(std::clamp(scaled, 0.0, 255.0));
}

QImage decodeMask(const QUrl& source)
{
    const QString path = QQmlFile::urlToLocalFileOrQrc(source);
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

MaskedMouseArea::MaskedMouseArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

bool MaskedMouseArea::contains(const QPointF& point) const
{
    if (!QQuickItem::contains(point) || maskImage_.isNull())
        return false;
    // std::round takes halves away from zero. The bounds are checked before the conversion to
    // an integer, and written so that a NaN coordinate (QML can call contains) fails them.
    const qreal x = std::round(point.x());
    const qreal y = std::round(point.y());
    if (!(x >= 0 && y >= 0 && x < maskImage_.width() && y < maskImage_.height()))
        return false;
    const auto* line = reinterpret_cast<const QRgb*>(maskImage_.constScanLine(static_cast<int>(y)));
    return qAlpha(line[static_cast<int>(x)]) > alphaLimit_;
}

void MaskedMouseArea::setMaskSource(const QUrl& source)
{
    if (source == maskSource_)
        return;
    maskSource_ = source;
    maskImage_ = decodeMask(source);
    emit maskSourceChanged();
}

void MaskedMouseArea::setAlphaThreshold(qreal threshold)
{
    if (threshold == alphaThreshold_)
        return;
    alphaThreshold_ = threshold;
    alphaLimit_ = alphaLimitOf(threshold);
    emit alphaThresholdChanged();
}

void MaskedMouseArea::setPressed(bool pressed)
{
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    emit pressedChanged();
}

void MaskedMouseArea::setContainsMouse(bool contains)
{
    if (containsMouse_ == contains)
        return;
    containsMouse_ = contains;
    emit containsMouseChanged();
}

void MaskedMouseArea::hoverEnterEvent(QHoverEvent*)
{
    setContainsMouse(true);
}

void MaskedMouseArea::hoverLeaveEvent(QHoverEvent*)
{
    setContainsMouse(false);
}

void MaskedMouseArea::mousePressEvent(QMouseEvent* event)
{
    // The event stays accepted: this item takes the grab.
    setPressed(true);
    pressPoint_ = event->position();
    emit pressed();
}

void MaskedMouseArea::mouseReleaseEvent(QMouseEvent* event)
{
    setPressed(false);
    emit released();
    const qreal limit = QGuiApplication::styleHints()->startDragDistance();
    const QPointF moved = event->position() - pressPoint_;
    if (std::abs(moved.x()) <= limit && std::abs(moved.y()) <= limit)
        emit clicked();
}

void MaskedMouseArea::mouseUngrabEvent()
{
    // Qt takes the grab back after every release too; only a press still in progress is canceled.
    if (!pressed_)
        return;
    setPressed(false);
    emit canceled();
}
