// Writes the configuration program's placeholder pictures from one table (ui/tools/artwork.txt):
// a line per picture with its path under Images/, its size in pixels, its kind, a colour and a
// label. PNG files are painted with QPainter; SVG files are written as text with the listed width
// and height. A symbol (a menu's picture) is one filled outline, the same in both forms. The output
// is the same on every run, so the build can make it whenever the table or this program changes.
//
//   velmora_artwork <table> <output folder> <font file>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// One row of the table after parseLine has checked it. The width and height are kept twice: as
// written, so an SVG can repeat fractional sizes exactly, and as numbers for drawing. The numbers
// lie between 1 and 8192. The label may be empty or contain spaces.
struct Picture {
    QString path;
    QString widthText; // as listed: an SVG keeps fractional sizes such as 554.678
    QString heightText;
    double width = 0;
    double height = 0;
    QString kind;
    QColor colour;
    QString label;
};

// The only kinds parseLine accepts. paint has its own branch for every kind except photo, which
// takes its last branch. svgText draws only overlay, icon, symbol and band in their own way.
// product, layout, keys, bar, logo and photo all get its rounded-device drawing instead.
const QStringList kKinds = {QStringLiteral("product"), QStringLiteral("layout"), QStringLiteral("keys"),
                            QStringLiteral("bar"),
                            QStringLiteral("overlay"), QStringLiteral("icon"),   QStringLiteral("logo"),
                            QStringLiteral("band"),    QStringLiteral("photo"),  QStringLiteral("symbol")};

// --- Symbols: outlines drawn on a 24 × 24 grid, scaled to the picture ----------------------------------

// The outline of a line `width` wide along `path`.
QPainterPath strokeOf(const QPainterPath& path, double width)
{
    // Round caps and joins give the line soft ends and corners. createStroke returns the line's
    // outline as a fillable area, so stroked parts can be united with filled parts into one
    // outline.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

// A filled disc of radius r centred on (cx, cy).
QPainterPath circle(double cx, double cy, double r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

// A bell with its clapper.
QPainterPath bellSymbol()
{
    // The body runs from the top centre down the left side, out to the flared rim at y 17.2, and
    // back up the right side. The clapper is a half-round closed along y 18.4, just below the rim.
    QPainterPath body;
    body.moveTo(12, 3.5);
    body.cubicTo(8.4, 3.5, 6.5, 6.3, 6.5, 9.5);
    body.lineTo(6.5, 14);
    body.lineTo(4.2, 17.2);
    body.lineTo(19.8, 17.2);
    body.lineTo(17.5, 14);
    body.lineTo(17.5, 9.5);
    body.cubicTo(17.5, 6.3, 15.6, 3.5, 12, 3.5);
    body.closeSubpath();
    QPainterPath clapper;
    clapper.moveTo(9.6, 18.4);
    clapper.cubicTo(9.6, 21.6, 14.4, 21.6, 14.4, 18.4);
    clapper.closeSubpath();
    // The small circle at (12, 3.4) sits on the body's top as a knob. united merges all three
    // parts into a single outline.
    return body.united(clapper).united(circle(12, 3.4, 1.4));
}

// A head and shoulders.
QPainterPath personSymbol()
{
    // A dome from x 4 to x 20 whose top reaches y 13.6, closed along its base at y 21. The head
    // circle ends at y 11.8, which leaves a gap of 1.8 above the shoulders.
    QPainterPath shoulders;
    shoulders.moveTo(4, 21);
    shoulders.cubicTo(4, 15.8, 7.6, 13.6, 12, 13.6);
    shoulders.cubicTo(16.4, 13.6, 20, 15.8, 20, 21);
    shoulders.closeSubpath();
    return shoulders.united(circle(12, 7.6, 4.2));
}

// A gear wheel of eight teeth around a hole.
QPainterPath gearSymbol()
{
    // Each tooth is a 3.6 × 5 rounded rectangle centred on x 12, running from y 1.6 to 6.6. The
    // wheel's edge lies at y 5.2, so every tooth overlaps it by 1.4 and the union joins them.
    QPainterPath wheel = circle(12, 12, 6.8);
    for (int tooth = 0; tooth < 8; ++tooth) {
        QPainterPath rect;
        rect.addRoundedRect(QRectF(10.2, 1.6, 3.6, 5), 0.8, 0.8);
        // Translating to the centre, rotating and translating back turns the tooth about (12, 12).
        // Eight steps of 45° go all the way round.
        QTransform turn;
        turn.translate(12, 12);
        turn.rotate(tooth * 45.0);
        turn.translate(-12, -12);
        wheel = wheel.united(turn.map(rect));
    }
    // A hole of radius 3 is cut from the middle after all teeth are joined.
    return wheel.subtracted(circle(12, 12, 3));
}

// A ring with its right half filled: light and dark, the two looks.
QPainterPath contrastSymbol()
{
    QPainterPath half;
    half.moveTo(12, 3);
    // The arc's rectangle is a circle of radius 9 about (12, 12). It starts at 90° (the top, (12,
    // 3)) and sweeps −180°, passing the right edge (21, 12) and ending at the bottom. closeSubpath
    // then draws the straight edge back up the middle.
    half.arcTo(QRectF(3, 3, 18, 18), 90, -180);
    half.closeSubpath();
    // The ring, 1.8 wide about radius 8.6, covers radii 7.7 to 9.5. The half disc of radius 9
    // therefore ends inside the ring.
    return strokeOf(circle(12, 12, 8.6), 1.8).united(half);
}

// A globe: its outline, a meridian, the equator and two parallels.
QPainterPath globeSymbol()
{
    QPainterPath lines;
    // The narrow upright ellipse is the meridian.
    lines.addEllipse(QPointF(12, 12), 3.8, 8.6);
    for (const double y : {12.0, 7.6, 16.4}) {
        // Each line is a chord of the radius-8.6 outline, so it ends on the ring. At y 7.6: half =
        // √(73.96 − 19.36) ≈ 7.39, so the line runs from about 4.61 to 19.39.
        const double half = std::sqrt(8.6 * 8.6 - (y - 12) * (y - 12));
        lines.moveTo(12 - half, y);
        lines.lineTo(12 + half, y);
    }
    return strokeOf(circle(12, 12, 8.6), 1.8).united(strokeOf(lines, 1.4));
}

// A chevron pointing down (or, turned, right).
QPainterPath chevronSymbol(bool right)
{
    QPainterPath line;
    line.moveTo(5.5, 8.8);
    line.lineTo(12, 15.3);
    line.lineTo(18.5, 8.8);
    // The unturned V points down, with its tip at (12, 15.3).
    if (!right)
        return strokeOf(line, 2.6);
    // rotate(−90) maps a vector (x, y) to (y, −x). Downward (0, 1) becomes rightward (1, 0), and
    // the tip moves to (15.3, 12).
    QTransform turn;
    turn.translate(12, 12);
    turn.rotate(-90);
    turn.translate(-12, -12);
    return strokeOf(turn.map(line), 2.6);
}

// A tick.
QPainterPath checkSymbol()
{
    // A short leg down to (9.8, 17.4), then a long leg up to the right.
    QPainterPath line;
    line.moveTo(5, 12.6);
    line.lineTo(9.8, 17.4);
    line.lineTo(19, 7.2);
    return strokeOf(line, 2.6);
}

// A cross in a ring.
QPainterPath closeSymbol()
{
    QPainterPath cross;
    cross.moveTo(8.6, 8.6);
    cross.lineTo(15.4, 15.4);
    cross.moveTo(15.4, 8.6);
    cross.lineTo(8.6, 15.4);
    // The cross spans 8.6 to 15.4 on both axes, well inside the ring of radius 9.6, and is drawn
    // slightly thicker than the ring.
    return strokeOf(circle(12, 12, 9.6), 1.6).united(strokeOf(cross, 1.9));
}

// An arrow that turns back: undoing.
QPainterPath undoSymbol()
{
    // The shaft runs right from the arrow's tip, curves down round the right side, and comes back
    // left along y 21.
    QPainterPath line;
    line.moveTo(5.5, 9.5);
    line.lineTo(14, 9.5);
    line.cubicTo(17.3, 9.5, 20, 12.2, 20, 15.3);
    line.cubicTo(20, 18.6, 17.3, 21, 14, 21);
    line.lineTo(9.5, 21);
    QPainterPath head;
    // The head opens to the right, with its point at (5, 9.5) just beyond the shaft's start.
    head.moveTo(9.5, 5);
    head.lineTo(5, 9.5);
    head.lineTo(9.5, 14);
    return strokeOf(line, 2.4).united(strokeOf(head, 2.4));
}

// The symbol a label names, on the 24 × 24 grid; empty for an unknown name.
QPainterPath symbolPath(const QString& name)
{
    // Names are matched exactly and case matters. parseLine rejects a symbol row whose name gives
    // an empty path, so every name here must give a non-empty outline.
    if (name == QLatin1String("bell"))
        return bellSymbol();
    if (name == QLatin1String("person"))
        return personSymbol();
    if (name == QLatin1String("gear"))
        return gearSymbol();
    if (name == QLatin1String("contrast"))
        return contrastSymbol();
    if (name == QLatin1String("globe"))
        return globeSymbol();
    if (name == QLatin1String("chevron-down"))
        return chevronSymbol(false);
    if (name == QLatin1String("chevron-right"))
        return chevronSymbol(true);
    if (name == QLatin1String("check"))
        return checkSymbol();
    if (name == QLatin1String("close"))
        return closeSymbol();
    if (name == QLatin1String("undo"))
        return undoSymbol();
    return {};
}

// The symbol scaled from its grid to the picture, centred.
QPainterPath scaledSymbol(const Picture& p)
{
    // The shorter side sets the scale so the grid stays square. A 48 × 32 picture gives scale
    // 32/24 ≈ 1.33, a 32 × 32 symbol, and offsets of 8 across and 0 down. Points are scaled first
    // and then moved.
    const double scale = std::min(p.width, p.height) / 24.0;
    QTransform transform;
    transform.translate((p.width - 24 * scale) / 2, (p.height - 24 * scale) / 2);
    transform.scale(scale, scale);
    return transform.map(symbolPath(p.label));
}

// The outline as SVG path data.
QString svgPathData(const QPainterPath& path)
{
    // Five significant digits per number. No Z is written: an SVG fill closes each subpath itself,
    // and closed Qt subpaths already end with a line back to their start.
    QString data;
    QTextStream out(&data);
    out.setRealNumberPrecision(5);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            out << 'M' << e.x << ' ' << e.y << ' ';
        } else if (e.isLineTo()) {
            out << 'L' << e.x << ' ' << e.y << ' ';
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            out << 'C' << e.x << ' ' << e.y << ' ' << c2.x << ' ' << c2.y << ' ' << end.x << ' ' << end.y << ' ';
            i += 2;
        }
    }
    out.flush();
    // Removes the space left after the last command.
    return data.trimmed();
}

std::optional<Picture> parseLine(const QString& line, QString& error)
{
    static const QRegularExpression fields(
        QStringLiteral(R"(^(\S+)\s+([0-9.]+)\s+([0-9.]+)\s+(\S+)\s+(#[0-9a-fA-F]{6})\s*(.*)$)"));
    const QRegularExpressionMatch match = fields.match(line);
    if (!match.hasMatch()) {
        error = QStringLiteral("expected: path width height kind colour [label]");
        return std::nullopt;
    }
    Picture picture;
    picture.path = match.captured(1);
    picture.widthText = match.captured(2);
    picture.heightText = match.captured(3);
    bool widthOk = false;
    bool heightOk = false;
    picture.width = picture.widthText.toDouble(&widthOk);
    picture.height = picture.heightText.toDouble(&heightOk);
    picture.kind = match.captured(4);
    picture.colour = QColor(match.captured(5));
    picture.label = match.captured(6).trimmed();
    // A failed number conversion or a size outside 1 to 8192 rejects the row.
    if (!widthOk || !heightOk || picture.width < 1 || picture.height < 1 || picture.width > 8192 ||
        picture.height > 8192) {
        error = QStringLiteral("bad size");
        return std::nullopt;
    }
    if (!kKinds.contains(picture.kind)) {
        error = QStringLiteral("unknown kind ") + picture.kind;
        return std::nullopt;
    }
    // Rejects any path containing ".." or starting with '/'.
    if (picture.path.contains(QStringLiteral("..")) || picture.path.startsWith(QLatin1Char('/'))) {
        error = QStringLiteral("the path must stay inside the output folder");
        return std::nullopt;
    }
    // The label has already been trimmed, so surrounding spaces do not stop a symbol name from
    // matching.
    if (picture.kind == QLatin1String("symbol") && symbolPath(picture.label).isEmpty()) {
        error = QStringLiteral("unknown symbol ") + picture.label;
        return std::nullopt;
    }
    // Only a path ending in lower-case ".svg" counts as SVG; every other path becomes a PNG. paint
    // truncates sizes to int, so a PNG row needs whole numbers. 554.678 is accepted for an SVG but
    // rejected for a PNG.
    const bool svg = picture.path.endsWith(QStringLiteral(".svg"));
    if (!svg && (picture.width != std::floor(picture.width) || picture.height != std::floor(picture.height))) {
        error = QStringLiteral("a PNG has whole pixels");
        return std::nullopt;
    }
    return picture;
}

// The largest font of `family` at most `maxPixels` high whose `text` fits in `width`.
QFont fittedFont(const QString& family, const QString& text, double width, double maxPixels, bool bold)
{
    // Starts at maxPixels and shrinks by 10% until the text's advance fits the width or the size
    // reaches 1. With 40: 40, 36, 32.4, 29.16 (set as 29), and so on. Height is limited only by
    // maxPixels. The loop always ends, because the size falls towards 1.
    QFont font(family);
    font.setBold(bold);
    double pixels = std::max(1.0, maxPixels);
    for (;;) {
        font.setPixelSize(std::max(1, static_cast<int>(pixels)));
        if (pixels <= 1 || QFontMetricsF(font).horizontalAdvance(text) <= width)
            return font;
        pixels *= 0.9;
    }
}

// Moves each edge inward by a fraction of its own dimension. Inset 0.06 on a width of 100 moves
// each side by 6, leaving 88.
QRectF inset(const QRectF& rect, double fraction)
{
    const double dx = rect.width() * fraction;
    const double dy = rect.height() * fraction;
    return rect.adjusted(dx, dy, -dx, -dy);
}

// Draws nothing for an empty label. Otherwise the text is centred in the box in the largest
// fitting size.
void drawLabel(QPainter& painter, const QRectF& box, const QString& family, const QString& text, const QColor& colour,
               double maxPixels, bool bold = true)
{
    if (text.isEmpty())
        return;
    painter.setFont(fittedFont(family, text, box.width(), maxPixels, bold));
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
}

// A light ground (lightness over 0.6) gets dark text; any other ground gets white.
QColor textOn(const QColor& ground)
{
    return ground.lightnessF() > 0.6 ? QColor(0x13, 0x1c, 0x25) : QColor(Qt::white);
}

QImage paint(const Picture& p, const QString& family)
{
    const int width = static_cast<int>(p.width);
    const int height = static_cast<int>(p.height);
    // The image starts fully transparent, so whatever a kind leaves unpainted stays clear in the
    // PNG.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, width, height);
    const double shortSide = std::min(p.width, p.height);

    if (p.kind == QLatin1String("overlay")) {
        // A rounded button shape; its corners stay transparent for the pictures' hit tests.
        painter.setPen(Qt::NoPen);
        painter.setBrush(p.colour);
        // The corner radius is 35% of the short side: a 100 × 40 button gets radius 14.
        const double radius = shortSide * 0.35;
        painter.drawRoundedRect(all, radius, radius);
    } else if (p.kind == QLatin1String("product") || p.kind == QLatin1String("layout") || p.kind == QLatin1String("keys")) {
        // true for layout and keys, false for product.
        const bool picture = p.kind != QLatin1String("product");
        // A keyboard fills its picture nearly to the edges, with tight corners: the layouts place
        // its special keys up to its top row and its right end.
        const bool keyboard = p.kind == QLatin1String("keys");
        const QRectF body = keyboard ? all.adjusted(p.width * 0.01, p.height * 0.015, -p.width * 0.01, -p.height * 0.015)
                                     : inset(all, 0.06);
        // Corners are 8% of the body's short side for a keyboard and 30% for the others. The
        // outline pen is darker for a product (160) than for the others (140), and at least 1
        // pixel wide.
        const double radius = std::min(body.width(), body.height()) * (keyboard ? 0.08 : 0.3);
        painter.setPen(QPen(p.colour.darker(picture ? 140 : 160), std::max(1.0, shortSide / 80)));
        painter.setBrush(p.colour);
        painter.drawRoundedRect(body, radius, radius);
        if (p.kind == QLatin1String("layout")) {
            // The seam between the two main buttons (a keyboard has none).
            painter.drawLine(QPointF(body.center().x(), body.top()), QPointF(body.center().x(), body.center().y()));
        }
        if (picture) {
            // A device's name in its lower half; a keyboard's between its top row and its bottom
            // keys.
            const QRectF lower = keyboard ? QRectF(body.left(), p.height * 0.3, body.width(), p.height * 0.4)
                                          : QRectF(body.left(), body.center().y(), body.width(), body.height() / 2);
            // Layout and keyboard names are always grey, whatever the colour, at no more than 40%
            // of their band's height.
            drawLabel(painter, inset(lower, 0.12), family, p.label, QColor(0x95, 0x9e, 0xab), lower.height() * 0.4);
        } else {
            // A product's name is centred in the whole body, in a colour chosen to contrast with
            // the fill, at no more than 22% of the body's height.
            drawLabel(painter, inset(body, 0.08), family, p.label, textOn(p.colour), body.height() * 0.22);
        }
    } else if (p.kind == QLatin1String("bar")) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(p.colour);
        // A pill whose corner radius is 40% of the height.
        painter.drawRoundedRect(inset(all, 0.04), p.height * 0.4, p.height * 0.4);
        painter.setBrush(p.colour.lighter(150));
        // A lighter stripe, 80% of the width and 30% of the height, centred on the pill.
        painter.drawRoundedRect(QRectF(p.width * 0.1, p.height * 0.35, p.width * 0.8, p.height * 0.3), p.height * 0.15,
                                p.height * 0.15);
    } else if (p.kind == QLatin1String("icon")) {
        // The ring's stroke is a twelfth of the short side, at least 1 pixel, drawn around an 8%
        // inset.
        painter.setPen(QPen(p.colour, std::max(1.0, shortSide / 12)));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(inset(all, 0.08));
        drawLabel(painter, inset(all, 0.22), family, p.label, p.colour, shortSide * 0.6);
    } else if (p.kind == QLatin1String("symbol")) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(p.colour);
        painter.drawPath(scaledSymbol(p));
    } else if (p.kind == QLatin1String("logo")) {
        // Only the text, in the picture's colour, up to 80% of the height.
        drawLabel(painter, inset(all, 0.05), family, p.label, p.colour, p.height * 0.8);
    } else if (p.kind == QLatin1String("band")) {
        // Horizontal: full colour at the left edge, fading to the same colour with zero alpha at
        // the right.
        QLinearGradient gradient(0, 0, p.width, 0);
        gradient.setColorAt(0, p.colour);
        QColor end = p.colour;
        end.setAlpha(0);
        gradient.setColorAt(1, end);
        painter.fillRect(all, gradient);
    } else { // photo: flat areas, which keep the large pictures small
        // The whole picture is filled with the colour, then a light-grey floor covers the bottom
        // 20%.
        painter.fillRect(all, p.colour);
        painter.fillRect(QRectF(0, p.height * 0.8, p.width, p.height * 0.2), QColor(0xef, 0xef, 0xef));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 140));
        // A translucent white rounded device spans 35% to 65% across and 30% to 75% down.
        const QRectF device(p.width * 0.35, p.height * 0.3, p.width * 0.3, p.height * 0.45);
        painter.drawRoundedRect(device, device.width() * 0.3, device.width() * 0.3);
        // The name sits in a band across the top fifth.
        drawLabel(painter, QRectF(p.width * 0.05, p.height * 0.05, p.width * 0.9, p.height * 0.2), family, p.label,
                  textOn(p.colour), p.height * 0.12);
    }
    // Painting is finished before the image is handed back.
    painter.end();
    return image;
}

QString escapeXml(const QString& text)
{
    // toHtmlEscaped replaces <, >, & and the double quote, which is enough for label text placed
    // inside a text element.
    return text.toHtmlEscaped();
}

// The listed size strings are written unchanged, so fractional sizes survive exactly. Computed
// coordinates use six significant digits.
QString svgText(const Picture& p, const QString& family)
{
    const QString w = p.widthText;
    const QString h = p.heightText;
    const QString colour = p.colour.name();
    const double shortSide = std::min(p.width, p.height);
    QString body;
    QTextStream out(&body);
    out.setRealNumberPrecision(6);
    if (p.kind == QLatin1String("overlay")) {
        out << "  <rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h << "\" rx=\"" << shortSide * 0.35
            << "\" fill=\"" << colour << "\"/>\n";
    } else if (p.kind == QLatin1String("icon")) {
        // Radius 0.42 of the short side matches the PNG's ellipse inset by 8% (0.5 − 0.08) when
        // the picture is square. The text is not fitted: its size is half the short side and its
        // baseline sits at 68% of the height.
        out << "  <circle cx=\"" << p.width / 2 << "\" cy=\"" << p.height / 2 << "\" r=\"" << shortSide * 0.42
            << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << std::max(1.0, shortSide / 12) << "\"/>\n";
        out << "  <text x=\"" << p.width / 2 << "\" y=\"" << p.height * 0.68 << "\" font-family=\"" << family
            << "\" font-weight=\"bold\" font-size=\"" << shortSide * 0.5 << "\" text-anchor=\"middle\" fill=\"" << colour
            << "\">" << escapeXml(p.label) << "</text>\n";
    } else if (p.kind == QLatin1String("symbol")) {
        const QPainterPath symbol = scaledSymbol(p);
        // The fill rule is taken from the path itself, so the SVG fills the same areas QPainter
        // would.
        out << "  <path d=\"" << svgPathData(symbol) << "\" fill-rule=\""
            << (symbol.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero") << "\" fill=\"" << colour << "\"/>\n";
    } else if (p.kind == QLatin1String("band")) {
        // x1 to x2 use the rectangle's own bounding-box units, so 0 to 1 spans its whole width.
        // Each SVG file has only this one gradient, so the id "g" is unique within it.
        out << "  <defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"><stop offset=\"0\" stop-color=\""
            << colour << "\"/><stop offset=\"1\" stop-color=\"" << colour
            << "\" stop-opacity=\"0\"/></linearGradient></defs>\n";
        out << "  <rect x=\"0\" y=\"0\" width=\"" << w << "\" height=\"" << h << "\" fill=\"url(#g)\"/>\n";
    } else { // product, layout and the rest: a rounded device with its name
        const double x = p.width * 0.06;
        const double y = p.height * 0.06;
        const double bw = p.width * 0.88;
        const double bh = p.height * 0.88;
        // Mirrors the PNG body: inset 6%, corner radius 30% of the body's short side, and an
        // outline darkened by 140.
        out << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << bw << "\" height=\"" << bh << "\" rx=\""
            << std::min(bw, bh) * 0.3 << "\" fill=\"" << colour << "\" stroke=\"" << p.colour.darker(140).name()
            << "\" stroke-width=\"" << std::max(1.0, shortSide / 80) << "\"/>\n";
        if (!p.label.isEmpty()) {
            // The size is the smaller of 20% of the body's height and 1.4 × the body's width per
            // character. A body 88 wide with "Keyboard" (8 characters) gives 15.4, against 17.6
            // from the height, so 15.4 is used.
            const double size = std::min(bh * 0.2, bw * 1.4 / std::max<qsizetype>(1, p.label.size()));
            // Lowering the baseline by a third of the size roughly centres the letters vertically.
            out << "  <text x=\"" << p.width / 2 << "\" y=\"" << p.height / 2 + size / 3 << "\" font-family=\"" << family
                << "\" font-weight=\"bold\" font-size=\"" << size << "\" text-anchor=\"middle\" fill=\"#959eab\">"
                << escapeXml(p.label) << "</text>\n";
        }
    }
    out.flush();
    // The viewBox equals the size, so one unit is one pixel. The multi-argument arg fills %1, %2
    // and %3 in a single pass, so a percent sign inside the body is not replaced.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n"
                          "%3</svg>\n")
        .arg(w, h, body);
}

bool write(const Picture& picture, const QDir& output, const QString& family)
{
    const QString target = output.filePath(picture.path);
    // Creates any missing folders above the target first; failure to create them fails the
    // picture.
    if (!QDir().mkpath(QFileInfo(target).path()))
        return false;
    if (picture.path.endsWith(QStringLiteral(".svg"))) {
        // QSaveFile writes to a temporary file. commit replaces the target only if nothing went
        // wrong while writing, otherwise it returns false and the old file stays.
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(svgText(picture, family).toUtf8());
        return file.commit();
    }
    return paint(picture, family).save(target, "PNG", 0); // 0: the strongest compression
}

} // namespace

int main(int argc, char** argv)
{
    // Exits with 2 for wrong usage and 1 for every other failure.
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <table> <output folder> <font file>\n", argv[0]);
        return 2;
    }
    // The offscreen platform lets the program run without a display, unless the caller has already
    // chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const int fontId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[3]));
    // The font's first family name is used for all painted text and written into every SVG as its
    // font-family.
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (families.isEmpty()) {
        std::fprintf(stderr, "%s: cannot load the font %s\n", argv[0], argv[3]);
        return 1;
    }
    QFile table(QString::fromLocal8Bit(argv[1]));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    QTextStream in(&table);
    int lineNumber = 0;
    int written = 0;
    while (!in.atEnd()) {
        // Blank lines and lines starting with # are skipped but still counted, so error messages
        // give the table's own line numbers.
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString error;
        const std::optional<Picture> picture = parseLine(line, error);
        // The first bad row stops the run with exit code 1. Pictures written before it stay on
        // disk.
        if (!picture) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], lineNumber, qPrintable(error));
            return 1;
        }
        if (!write(*picture, output, families.first())) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(picture->path));
            return 1;
        }
        ++written;
    }
    // Reports the number of pictures written by this run.
    std::printf("%d pictures written to %s\n", written, argv[2]);
    return 0;
}
