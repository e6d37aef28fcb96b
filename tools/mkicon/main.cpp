// Draws Korvane's application icon: a plate on a green tile with a falling
// trend line. Writes the scalable SVG and PNG renderings at the usual sizes
// from one set of shapes, so the two never drift apart.
//
//   korvane-mkicon OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/korvane.svg and OUTPUT_FOLDER/<N>/korvane.png for N in
// 16, 24, 32, 48, 64, 128, 256 and 512.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>

#include <cstdio>

namespace {

// The design, on a 256-unit square.
constexpr double Side = 256;
// Corner radius of the tile in the 256-unit design, used both as the SVG rx and in
// drawRoundedRect.
constexpr double TileRadius = 52;
const QColor TileTop(0x1B, 0x5E, 0x20);
const QColor TileBottom(0x4C, 0xAF, 0x50);
// Plate and rim share the centre (128, 128). The rim's stroke of width 7 is centred on radius 68,
// so it covers 64.5 to 71.5, well inside the plate's edge at 88.
constexpr double PlateRadius = 88;
const QColor Plate(0xFA, 0xFA, 0xF5);
constexpr double RimRadius = 68;
constexpr double RimWidth = 7;
const QColor Rim(0xC8, 0xE6, 0xC9);
// Design-unit points of the trend, drawn with round caps and joins in both outputs.
const QPointF Trend[] = {{74, 104}, {106, 134}, {136, 118}, {162, 148}};
constexpr double TrendWidth = 14;
const QColor TrendColor(0xEF, 0x6C, 0x00);
// The arrow head at the trend's end, pointing along its last segment.
const QPointF Head[] = {{182, 171}, {152, 160}, {174, 139}};

// Gives #rrggbb with alpha dropped, the form used for the SVG stop-color, fill and stroke values.
QString Hex(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// Gives space-separated "x,y" pairs for SVG points attributes; Trend becomes "74,104 106,134
// 136,118 162,148".
QString Points(const QPointF *points, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("%1,%2").arg(points[i].x()).arg(points[i].y());
    return list.join(u' ');
}

// Emits the same shapes in the same order as Png paints them, so later shapes cover earlier ones
// the same way. The gradient's 0 to 1 runs down the tile's own box, like QLinearGradient from 0 to
// Side.
QString Svg()
{
    QString s;
    QTextStream out(&s);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Side << "\" height=\"" << Side << "\" viewBox=\"0 0 "
        << Side << ' ' << Side << "\">\n"
        << "  <title>Korvane</title>\n"
        << "  <defs>\n"
        << "    <linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << Hex(TileTop) << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << Hex(TileBottom) << "\"/>\n"
        << "    </linearGradient>\n"
        << "  </defs>\n"
        << "  <rect x=\"0\" y=\"0\" width=\"" << Side << "\" height=\"" << Side << "\" rx=\"" << TileRadius
        << "\" fill=\"url(#tile)\"/>\n"
        << "  <circle cx=\"" << Side / 2 << "\" cy=\"" << Side / 2 << "\" r=\"" << PlateRadius << "\" fill=\""
        << Hex(Plate) << "\"/>\n"
        << "  <circle cx=\"" << Side / 2 << "\" cy=\"" << Side / 2 << "\" r=\"" << RimRadius
        << "\" fill=\"none\" stroke=\"" << Hex(Rim) << "\" stroke-width=\"" << RimWidth << "\"/>\n"
        << "  <polyline points=\"" << Points(Trend, 4) << "\" fill=\"none\" stroke=\"" << Hex(TrendColor)
        << "\" stroke-width=\"" << TrendWidth << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n"
        << "  <polygon points=\"" << Points(Head, 3) << "\" fill=\"" << Hex(TrendColor) << "\"/>\n"
        << "</svg>\n";
    return s;
}

// Paints in design units scaled by size/Side: at 16 pixels the factor is 0.0625, so TrendWidth 14
// becomes 0.875 pixels. The transparent fill leaves the area outside the rounded corners clear.
QImage Png(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / Side, size / Side);

    QLinearGradient tile(0, 0, 0, Side);
    tile.setColorAt(0, TileTop);
    tile.setColorAt(1, TileBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0, 0, Side, Side), TileRadius, TileRadius);

    const QPointF centre(Side / 2, Side / 2);
    p.setBrush(Plate);
    p.drawEllipse(centre, PlateRadius, PlateRadius);
    // The rim is a stroke only: the brush is cleared and the pen carries its colour and width.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Rim, RimWidth));
    p.drawEllipse(centre, RimRadius, RimRadius);

    p.setPen(QPen(TrendColor, TrendWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(Trend, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(TrendColor);
    p.drawPolygon(Head, 3);
    // Painting is finished before the image is returned.
    p.end();
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvane-mkicon OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QFile svg(folder + QStringLiteral("/korvane.svg"));
    // Failing to create the folder, open the file or write to it stops with status 1; mkpath also
    // succeeds when the folder already exists.
    if (!QDir().mkpath(folder) || !svg.open(QIODevice::WriteOnly)
        || svg.write(Svg().toUtf8()) < 0) {
        std::fprintf(stderr, "korvane-mkicon: cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    // Each size gets its own subfolder, such as OUTPUT_FOLDER/48/korvane.png.
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const QString dir = folder + QStringLiteral("/%1").arg(size);
        if (!QDir().mkpath(dir) || !Png(size).save(dir + QStringLiteral("/korvane.png"))) {
            std::fprintf(stderr, "korvane-mkicon: cannot write the %d pixel icon\n", size);
            return 1;
        }
    }
    return 0;
}
