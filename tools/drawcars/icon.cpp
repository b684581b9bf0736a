#include "icon.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// Each shape is kept as SVG text, and the PNG is painted by reading that same
// text back, so the two files cannot drift apart.
struct Shape {
    const char* kind; // "circle" (data: cx cy r) or "path" (data: M/L/Q/C/Z, absolute)
    const char* data;
    const char* fill;   // "none" or #rrggbb
    const char* stroke; // "none" or #rrggbb
    double strokeWidth;
};

const std::vector<Shape>& Shapes()
{
    static const std::vector<Shape> shapes = {
        {"circle", "128 128 122", "#1d4f7c", "none", 0},
        {"circle", "128 128 108", "none", "#7fb0dc", 6},
        // A two-door coupe seen from the side, facing left.
        {"path",
         "M 34 168 L 34 150 Q 36 136 58 132 L 92 126 Q 110 98 140 94 L 162 94 "
         "Q 188 96 204 124 L 214 128 Q 224 134 222 150 L 222 168 Z",
         "#f3f6f9", "none", 0},
        // Side windows with the pillar between them.
        {"path", "M 104 126 Q 118 106 138 103 L 144 103 L 144 126 Z", "#1d4f7c", "none", 0},
        {"path", "M 152 126 L 152 103 L 160 103 Q 180 105 192 126 Z", "#1d4f7c", "none", 0},
        // Wheels: a gap in the background colour, then tyre and hub.
        {"circle", "76 168 24", "#1d4f7c", "none", 0},
        {"circle", "180 168 24", "#1d4f7c", "none", 0},
        {"circle", "76 168 17", "#f3f6f9", "none", 0},
        {"circle", "180 168 17", "#f3f6f9", "none", 0},
        {"circle", "76 168 6", "#1d4f7c", "none", 0},
        {"circle", "180 168 6", "#1d4f7c", "none", 0},
        // The road under the car.
        {"path", "M 62 200 L 194 200", "none", "#7fb0dc", 6},
    };
    return shapes;
}

std::vector<double> Numbers(const QStringList& tokens, qsizetype& i, int count)
{
    std::vector<double> v;
    for (int k = 0; k < count; ++k) {
        bool ok = false;
        if (i >= tokens.size())
            throw std::runtime_error("icon path ends too early");
        v.push_back(tokens[i++].toDouble(&ok));
        if (!ok)
            throw std::runtime_error("icon path has a bad number");
    }
    return v;
}

QPainterPath ParsePath(const char* data)
{
    const QStringList t = QString::fromLatin1(data).split(' ', Qt::SkipEmptyParts);
    QPainterPath path;
    for (qsizetype i = 0; i < t.size();) {
        const QString cmd = t[i++];
        if (cmd == "M") {
            auto v = Numbers(t, i, 2);
            path.moveTo(v[0], v[1]);
        } else if (cmd == "L") {
            auto v = Numbers(t, i, 2);
            path.lineTo(v[0], v[1]);
        } else if (cmd == "Q") {
            auto v = Numbers(t, i, 4);
            path.quadTo(v[0], v[1], v[2], v[3]);
        } else if (cmd == "C") {
            auto v = Numbers(t, i, 6);
            path.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else if (cmd == "Z")
            path.closeSubpath();
        else
            throw std::runtime_error("icon path has an unknown command " + cmd.toStdString());
    }
    return path;
}

QPainterPath ShapePath(const Shape& s)
{
    if (QString::fromLatin1(s.kind) == "path")
        return ParsePath(s.data);
    const QStringList t = QString::fromLatin1(s.data).split(' ', Qt::SkipEmptyParts);
    qsizetype i = 0;
    const auto v = Numbers(t, i, 3);
    QPainterPath path;
    path.addEllipse(QPointF(v[0], v[1]), v[2], v[2]);
    return path;
}

std::string Svg()
{
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    for (const auto& s : Shapes()) {
        const std::string paint =
            std::string(" fill=\"") + s.fill + "\" stroke=\"" + s.stroke + "\"" +
            (s.strokeWidth > 0
                 ? " stroke-width=\"" + QString::number(s.strokeWidth).toStdString() + "\" stroke-linecap=\"round\""
                 : std::string());
        if (std::string(s.kind) == "circle") {
            const QStringList t = QString::fromLatin1(s.data).split(' ');
            svg += "  <circle cx=\"" + t[0].toStdString() + "\" cy=\"" + t[1].toStdString() + "\" r=\"" +
                   t[2].toStdString() + "\"" + paint + "/>\n";
        } else {
            svg += std::string("  <path d=\"") + s.data + "\"" + paint + "/>\n";
        }
    }
    return svg + "</svg>\n";
}

} // namespace

namespace {

// Painted at the target size rather than scaled down from 256, so small icons stay sharp.
QImage PaintIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    for (const auto& s : Shapes()) {
        const QPainterPath path = ShapePath(s);
        const QString fill = QString::fromLatin1(s.fill), stroke = QString::fromLatin1(s.stroke);
        p.setBrush(fill == "none" ? QBrush(Qt::NoBrush) : QBrush(QColor::fromString(fill)));
        if (stroke == "none") {
            p.setPen(Qt::NoPen);
        } else {
            QPen pen(QColor::fromString(stroke), s.strokeWidth);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
        }
        p.drawPath(path);
    }
    p.end();
    return image;
}

void WritePng(const QImage& image, const std::string& file)
{
    QImageWriter writer(QString::fromStdString(file), "png");
    if (!writer.write(image))
        throw std::runtime_error(file + ": " + writer.errorString().toStdString());
}

} // namespace

void WriteIcon(const std::string& dir)
{
    WritePng(PaintIcon(256), dir + "/torvane.png");
    for (int size : {16, 32, 48, 64, 128}) {
        const std::string sub = dir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size);
        if (!QDir().mkpath(QString::fromStdString(sub)))
            throw std::runtime_error(sub + ": cannot create");
        WritePng(PaintIcon(size), sub + "/torvane.png");
    }
    std::ofstream out(dir + "/torvane.svg", std::ios::binary | std::ios::trunc);
    out << Svg();
    if (!out)
        throw std::runtime_error(dir + "/torvane.svg: cannot write");
}
