#pragma once
// A QML item that takes the mouse only where its mask picture is opaque enough: laid over a
// button's picture, with that picture as its mask, a click on the picture's transparent corners
// does not select the button.
//
// The mask is decoded once per new source (from a local file or a "qrc:" resource, its format
// taken from the data) and kept as 32-bit ARGB, so the hit test, which runs on every hover move,
// reads one pixel and decodes nothing.

#include <QImage>
#include <QPointF>
#include <QQuickItem>
#include <QUrl>

class MaskedMouseArea : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
    Q_PROPERTY(bool containsMouse READ containsMouse NOTIFY containsMouseChanged)
    Q_PROPERTY(QUrl maskSource READ maskSource WRITE setMaskSource NOTIFY maskSourceChanged)
    Q_PROPERTY(qreal alphaThreshold READ alphaThreshold WRITE setAlphaThreshold NOTIFY alphaThresholdChanged)

public:
    explicit MaskedMouseArea(QQuickItem* parent = nullptr);

    // The point (item coordinates) hits when it lies in the item and, rounded to the nearest pixel
    // (halves away from zero), on a pixel of the mask, at the mask's own size, whose alpha is
    // above the threshold. Never with a missing or undecodable mask.
    bool contains(const QPointF& point) const override;

    bool isPressed() const { return pressed_; }
    bool containsMouse() const { return containsMouse_; }

    QUrl maskSource() const { return maskSource_; }
    // A new source is decoded at once; the same source again changes nothing.
    void setMaskSource(const QUrl& source);
    // The decoded mask (null when the source could not be decoded).
    const QImage& maskImage() const { return maskImage_; }

    // Stored as given; the hit test reads it as alpha × 255 bounded to 0–255, then truncated
    // (NaN as 255, so nothing hits).
    qreal alphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(qreal threshold);

signals:
    void pressed();
    void released();
    void clicked();
    void canceled();
    void pressedChanged();
    void maskSourceChanged();
    void containsMouseChanged();
    void alphaThresholdChanged();

protected:
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void setPressed(bool pressed);
    void setContainsMouse(bool contains);

    bool pressed_ = false;
    QUrl maskSource_;
    QImage maskImage_;
    QPointF pressPoint_;
    qreal alphaThreshold_ = 0.0;
    bool containsMouse_ = false;
    int alphaLimit_ = 0; // the alpha a pixel must exceed to hit, 0 to 255
};
