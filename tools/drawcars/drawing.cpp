#include "drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

// Coordinates in the table are in "units": one hundredth of the car's length, for
// both x and y, so proportions read straight off a photo. x = 0 is the front of the
// car, x = 100 the back, y = 0 the ground and y grows upwards.

namespace {

struct Pt {
    double x = 0, y = 0, r = 0;
};

struct Wheel {
    double x = 0, r = 0;
    QString style = "hubcap";
    int count = 0;           // spokes; 0 means the style's own default
    bool whitewall = false;
    double tyre = 0.30;      // sidewall height as a fraction of the radius
    QColor rim;              // invalid = the style's own colour
    double arch = 1.12;      // arch radius as a multiple of the wheel radius
    bool squareArch = false;
    bool noArch = false;     // for separate fenders, drawn as parts
    double skirt = -1;       // if >= 0 the arch is only open below this height
};

class Drawer {
public:
    Drawer(const CarDef& car, const std::string& tablePath) : car_(car), path_(tablePath) {}
    QImage Draw();

private:
    [[noreturn]] void Fail(const DrawOp& op, const QString& what) const
    {
        throw TableError(path_ + ":" + std::to_string(op.line) + ": " + op.key + ": " + what.toStdString());
    }
    double Num(const DrawOp& op, const QString& token) const;
    Pt Point(const DrawOp& op, const QString& token, double defaultRadius) const;
    std::vector<Pt> Points(const DrawOp& op, const QStringList& tokens, double defaultRadius) const;
    QColor Colour(const DrawOp& op, const QString& token) const;
    bool IsChrome(const QString& token) const { return token == "chrome"; }
    QBrush Shaded(const QColor& c, const QRectF& box, double strength) const;
    QBrush Chrome(const QRectF& box) const;
    QBrush FillFor(const DrawOp& op, const QString& token, const QRectF& box, double strength) const;

    void Prepare();
    void DrawBackground(QPainter& p);
    void DrawShadow(QPainter& p);
    void DrawBody(QPainter& p);
    void DrawWheel(QPainter& p, const Wheel& w, double cy);
    void DrawInBodyOp(QPainter& p, const DrawOp& op);
    void DrawGlass(QPainter& p);
    void DrawOuterOp(QPainter& p, const DrawOp& op);
    void DrawPart(QPainter& p, const DrawOp& op);
    void DrawBar(QPainter& p, const DrawOp& op);
    void DrawLamp(QPainter& p, const DrawOp& op);
    void DrawEllipse(QPainter& p, const DrawOp& op);
    void DrawStrakes(QPainter& p, const DrawOp& op);
    void Outline(QPainter& p, const QPainterPath& path, const QColor& c, double alpha = 0.85);

    const CarDef& car_;
    std::string path_;
    QColor body_, roof_;
    QPainterPath bodyFull_, bodyCut_, glass_, inside_, arches_;
    std::vector<Wheel> wheels_;
    bool faceRight_ = false;
    double scale_ = 3.4;
    QTransform toPixels_;
};

constexpr double GroundY = 250;   // pixel row of the ground line

QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
QColor Light(const QColor& c, double t) { return Mix(c, Qt::white, t); }
QColor Dark(const QColor& c, double t) { return Mix(c, Qt::black, t); }

// Rounds each corner by cutting it back by up to its radius and joining with a curve
// through the corner, so one list of points can be sharp (a wedge) or soft (a bug).
QPainterPath Rounded(const std::vector<Pt>& pts, bool closed)
{
    QPainterPath path;
    const size_t n = pts.size();
    if (n < 2)
        return path;
    auto at = [&](size_t i) { return QPointF(pts[i].x, pts[i].y); };
    auto cutPoint = [&](size_t i, size_t towards, double d) {
        QPointF a = at(i), b = at(towards);
        const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
        return len <= 0 ? a : a + (b - a) * (d / len);
    };
    auto cut = [&](size_t i, size_t prev, size_t next) {
        const double lp = std::hypot(at(prev).x() - at(i).x(), at(prev).y() - at(i).y());
        const double ln = std::hypot(at(next).x() - at(i).x(), at(next).y() - at(i).y());
        return std::min({pts[i].r, lp / 2, ln / 2});
    };
    for (size_t i = 0; i < n; ++i) {
        const bool end = !closed && (i == 0 || i == n - 1);
        const size_t prev = (i + n - 1) % n, next = (i + 1) % n;
        const double d = end ? 0 : cut(i, prev, next);
        if (d <= 0) {
            if (i == 0) path.moveTo(at(i)); else path.lineTo(at(i));
            continue;
        }
        const QPointF from = cutPoint(i, prev, d), to = cutPoint(i, next, d);
        if (i == 0) path.moveTo(from); else path.lineTo(from);
        path.quadTo(at(i), to);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

QPainterPath Circle(double x, double y, double r)
{
    QPainterPath p;
    p.addEllipse(QPointF(x, y), r, r);
    return p;
}

QPainterPath Thick(const QPainterPath& line, double width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line).simplified();
}

} // namespace

double Drawer::Num(const DrawOp& op, const QString& token) const
{
    bool ok = false;
    const double v = token.toDouble(&ok);   // QString parses in the C locale whatever the system's
    if (!ok || !std::isfinite(v))
        Fail(op, "\"" + token + "\" is not a number");
    return v;
}

Pt Drawer::Point(const DrawOp& op, const QString& token, double defaultRadius) const
{
    const QStringList radius = token.split(':');
    const QStringList xy = radius[0].split(',');
    if (xy.size() != 2 || radius.size() > 2)
        Fail(op, "\"" + token + "\" is not a point x,y or x,y:radius");
    return {Num(op, xy[0]), Num(op, xy[1]), radius.size() == 2 ? Num(op, radius[1]) : defaultRadius};
}

std::vector<Pt> Drawer::Points(const DrawOp& op, const QStringList& tokens, double defaultRadius) const
{
    std::vector<Pt> pts;
    for (const auto& t : tokens)
        pts.push_back(Point(op, t, defaultRadius));
    if (pts.size() < 2)
        Fail(op, "needs at least two points");
    return pts;
}

QColor Drawer::Colour(const DrawOp& op, const QString& token) const
{
    if (token == "body") return body_;
    if (token == "roof") return roof_;
    if (token == "trim") return Dark(body_, 0.35);
    if (token == "black") return QColor(0x24, 0x24, 0x26);
    if (token == "dark") return QColor(0x3a, 0x3c, 0x40);
    if (token == "grey") return QColor(0x8c, 0x90, 0x94);
    if (token == "chrome") return QColor(0xc8, 0xcc, 0xd0);
    if (token == "glass") return QColor(0x3a, 0x4a, 0x5a);
    if (token == "red") return QColor(0xc0, 0x1c, 0x1c);
    if (token == "amber") return QColor(0xe8, 0x8a, 0x1a);
    if (token == "white") return QColor(0xf2, 0xf2, 0xee);
    if (token == "lens") return QColor(0xf4, 0xf1, 0xdc);
    const QColor c = QColor::fromString(token);
    if (!token.startsWith('#') || !c.isValid())
        Fail(op, "\"" + token + "\" is not a colour");
    return c;
}

QBrush Drawer::Shaded(const QColor& c, const QRectF& box, double strength) const
{
    // y grows upwards, so the box's "bottom" is the top of the part.
    QLinearGradient g(0, box.bottom(), 0, box.top());
    g.setColorAt(0.0, Light(c, 0.30 * strength));
    g.setColorAt(0.35, Light(c, 0.12 * strength));
    g.setColorAt(0.5, c);
    g.setColorAt(0.56, Dark(c, 0.12 * strength));
    g.setColorAt(1.0, Dark(c, 0.40 * strength));
    return g;
}

QBrush Drawer::Chrome(const QRectF& box) const
{
    QLinearGradient g(0, box.bottom(), 0, box.top());
    g.setColorAt(0.0, QColor(0xf6, 0xf8, 0xfa));
    g.setColorAt(0.42, QColor(0xb4, 0xbb, 0xc3));
    g.setColorAt(0.5, QColor(0x5a, 0x61, 0x69));
    g.setColorAt(0.68, QColor(0xcf, 0xd4, 0xd9));
    g.setColorAt(1.0, QColor(0x88, 0x8e, 0x96));
    return g;
}

QBrush Drawer::FillFor(const DrawOp& op, const QString& token, const QRectF& box, double strength) const
{
    return IsChrome(token) ? Chrome(box) : Shaded(Colour(op, token), box, strength);
}

void Drawer::Outline(QPainter& p, const QPainterPath& path, const QColor& c, double alpha)
{
    QColor line = Dark(c, 0.6);
    line.setAlphaF(float(alpha));
    QPen pen(line, 1.0);
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void Drawer::Prepare()
{
    DrawOp fake{"colour", car_.colour, car_.line};
    body_ = Colour(fake, QString::fromStdString(car_.colour));
    roof_ = car_.roof.empty() ? body_ : Colour(fake, QString::fromStdString(car_.roof));

    for (const auto& op : car_.ops) {
        const QStringList t = QString::fromStdString(op.args).split(' ', Qt::SkipEmptyParts);
        if (op.key == "body") {
            bodyFull_ = Rounded(Points(op, t, 0.4), true).simplified();
        } else if (op.key == "face") {
            if (t.size() != 1 || (t[0] != "right" && t[0] != "left"))
                Fail(op, "write \"face left\" or \"face right\"");
            faceRight_ = t[0] == "right";
        } else if (op.key == "wheel" || op.key == "wheels") {
            const int axles = op.key == "wheels" ? 2 : 1;
            if (t.size() < axles + 1)
                Fail(op, "needs the axle position(s) and the radius");
            Wheel w;
            w.r = Num(op, t[axles]);
            for (int i = axles + 1; i < t.size(); ++i) {
                const QString& o = t[i];
                if (o == "ww") w.whitewall = true;
                else if (o == "sq") w.squareArch = true;
                else if (o == "noarch") w.noArch = true;
                else if (o.startsWith("tyre=")) w.tyre = Num(op, o.mid(5));
                else if (o.startsWith("arch=")) w.arch = Num(op, o.mid(5));
                else if (o.startsWith("skirt=")) w.skirt = Num(op, o.mid(6));
                else if (o.startsWith("rim=")) w.rim = Colour(op, o.mid(4));
                else {
                    static const QStringList styles = {"hubcap", "steel", "wire", "artillery", "alloy", "disc", "dish", "mesh", "dial"};
                    qsizetype digits = o.size();
                    while (digits > 0 && o[digits - 1].isDigit())
                        --digits;
                    if (!styles.contains(o.left(digits)))
                        Fail(op, "unknown wheel option \"" + o + "\"");
                    w.style = o.left(digits);
                    w.count = digits < o.size() ? o.mid(digits).toInt() : 0;
                }
            }
            for (int i = 0; i < axles; ++i) {
                Wheel one = w;
                one.x = Num(op, t[i]);
                // A skirt covers only the rear arch.
                if (axles == 2 && i == 0)
                    one.skirt = -1;
                wheels_.push_back(one);
            }
        }
    }
    if (wheels_.empty())
        throw TableError(path_ + ":" + std::to_string(car_.line) + ": car " + car_.pic + " has no wheels");

    for (const auto& w : wheels_) {
        if (w.noArch)
            continue;
        const double R = w.r * w.arch;
        QPainterPath hole;
        if (w.squareArch)
            hole.addRoundedRect(QRectF(w.x - R, -R, 2 * R, w.r + 2 * R), R * 0.3, R * 0.3);
        else
            hole = Circle(w.x, w.r, R);
        if (w.skirt >= 0) {
            QPainterPath below;
            below.addRect(QRectF(w.x - 2 * R, -2 * R, 4 * R, 2 * R + w.skirt));
            hole = hole.intersected(below);
        }
        arches_ = arches_.united(hole);
    }

    bodyCut_ = bodyFull_.subtracted(arches_);

    // Glass first, because the paint and panel lines must stay off the windows.
    for (const auto& op : car_.ops) {
        const QStringList t = QString::fromStdString(op.args).split(' ', Qt::SkipEmptyParts);
        if (op.key == "glass") {
            if (t.size() < 4 || t.size() > 5)
                Fail(op, "write x0 x1 belt-height-at-x0 belt-height-at-x1 [pillar width]");
            const double x0 = Num(op, t[0]), x1 = Num(op, t[1]);
            const double b0 = Num(op, t[2]), b1 = Num(op, t[3]);
            const double pillar = t.size() == 5 ? Num(op, t[4]) : 1.1;
            QPainterPath region;
            region.moveTo(x0, b0);
            region.lineTo(x1, b1);
            region.lineTo(x1, 200);
            region.lineTo(x0, 200);
            region.closeSubpath();
            const QPainterPath house = bodyFull_.intersected(region);
            glass_ = glass_.united(house.subtracted(Thick(house, 2 * pillar)));
        } else if (op.key == "window") {
            glass_ = glass_.united(Rounded(Points(op, t, 0.5), true));
        }
    }
    for (const auto& op : car_.ops) {
        if (op.key != "pillar")
            continue;
        const QStringList t = QString::fromStdString(op.args).split(' ', Qt::SkipEmptyParts);
        if (t.size() != 3)
            Fail(op, "write bottom-point top-point width");
        const Pt a = Point(op, t[0], 0), b = Point(op, t[1], 0);
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len <= 0)
            Fail(op, "the two points are the same");
        QPainterPath bar;
        bar.moveTo(a.x - dx / len * 30, a.y - dy / len * 30);
        bar.lineTo(b.x + dx / len * 30, b.y + dy / len * 30);
        glass_ = glass_.subtracted(Thick(bar, Num(op, t[2]), Qt::FlatCap));
    }
    inside_ = bodyCut_.subtracted(glass_);

    // Bigger cars are drawn bigger, but within the frame.
    scale_ = std::clamp(2.30 + 0.25 * car_.lengthMetres, 2.8, 3.65);
    QRectF extent = bodyFull_.boundingRect();
    const double top = std::max(extent.bottom(), 1.0);
    scale_ = std::min(scale_, (GroundY - 22) / top);
    const double left = (PictureWidth - 100 * scale_) / 2;
    toPixels_ = QTransform();
    toPixels_.translate(left, GroundY);
    toPixels_.scale(scale_, -scale_);
    if (faceRight_) {
        QTransform mirror;
        mirror.translate(PictureWidth, 0);
        mirror.scale(-1, 1);
        toPixels_ = toPixels_ * mirror;
    }
}

void Drawer::DrawBackground(QPainter& p)
{
    QLinearGradient g(0, 0, 0, PictureHeight);
    g.setColorAt(0.0, QColor(0xbc, 0xcc, 0xdb));
    g.setColorAt(0.58, QColor(0xee, 0xf1, 0xf4));
    g.setColorAt(0.80, QColor(0xe4, 0xe5, 0xe3));
    g.setColorAt(1.0, QColor(0xc9, 0xca, 0xc6));
    p.fillRect(QRect(0, 0, PictureWidth, PictureHeight), g);
}

void Drawer::DrawShadow(QPainter& p)
{
    const QRectF extent = bodyFull_.boundingRect();
    p.save();
    p.setPen(Qt::NoPen);
    // A soft ellipse under the whole car, flattened to read as lying on the ground.
    p.translate(extent.center().x(), 0);
    p.scale(extent.width() / 2 + 4, 3.2);
    QRadialGradient g(QPointF(0, 0), 1.0);
    g.setColorAt(0.0, QColor(0, 0, 0, 110));
    g.setColorAt(0.7, QColor(0, 0, 0, 60));
    g.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    p.restore();
    for (const auto& w : wheels_) {
        p.save();
        p.translate(w.x, 0);
        p.scale(w.r * 1.1, 1.1);
        QRadialGradient c(QPointF(0, 0), 1.0);
        c.setColorAt(0.0, QColor(0, 0, 0, 150));
        c.setColorAt(1.0, QColor(0, 0, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
        p.restore();
    }
}

void Drawer::DrawBody(QPainter& p)
{
    const QRectF box = bodyFull_.boundingRect();
    p.setPen(Qt::NoPen);
    QLinearGradient g(0, box.bottom(), 0, 0);
    g.setColorAt(0.0, Light(body_, 0.32));
    g.setColorAt(0.30, Light(body_, 0.16));
    g.setColorAt(0.50, Light(body_, 0.05));
    g.setColorAt(0.54, Dark(body_, 0.10));
    g.setColorAt(0.80, Dark(body_, 0.18));
    g.setColorAt(1.0, Dark(body_, 0.45));
    p.setBrush(g);
    p.drawPath(bodyCut_);

    // The dark inside of each wheel arch.
    for (const auto& w : wheels_) {
        if (w.noArch)
            continue;
        QPainterPath well = bodyFull_.subtracted(bodyCut_).intersected(Circle(w.x, w.r, w.r * w.arch * 1.6));
        QRadialGradient wg(QPointF(w.x, w.r), w.r * w.arch);
        wg.setColorAt(0.0, QColor(0x10, 0x10, 0x10));
        wg.setColorAt(0.85, QColor(0x1c, 0x1c, 0x1e));
        wg.setColorAt(1.0, QColor(0x30, 0x30, 0x32));
        p.setBrush(wg);
        p.drawPath(well);
    }
}

void Drawer::DrawWheel(QPainter& p, const Wheel& w, double cy)
{
    const QPointF c(w.x, cy);
    const double r = w.r, rr = r * (1 - w.tyre);
    p.setPen(Qt::NoPen);
    QRadialGradient tyre(c, r);
    tyre.setColorAt(0.0, QColor(0x30, 0x30, 0x30));
    tyre.setColorAt(1 - w.tyre, QColor(0x26, 0x26, 0x27));
    tyre.setColorAt(0.93, QColor(0x1a, 0x1a, 0x1b));
    tyre.setColorAt(1.0, QColor(0x0e, 0x0e, 0x0e));
    p.setBrush(tyre);
    p.drawEllipse(c, r, r);
    if (w.whitewall) {
        p.setBrush(QColor(0xee, 0xee, 0xea));
        QPainterPath ring = Circle(c.x(), c.y(), rr + (r - rr) * 0.62).subtracted(Circle(c.x(), c.y(), rr + (r - rr) * 0.12));
        p.drawPath(ring);
    }
    const QRectF box(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr);
    auto metal = [&](double radius) {
        QRadialGradient g(c + QPointF(-radius * 0.25, radius * 0.3), radius * 1.2);
        g.setColorAt(0.0, QColor(0xf4, 0xf6, 0xf8));
        g.setColorAt(0.6, QColor(0xb8, 0xbe, 0xc4));
        g.setColorAt(1.0, QColor(0x70, 0x76, 0x7c));
        return QBrush(g);
    };
    auto spokes = [&](int n, double inner, double outer, double width, const QBrush& brush, double twist) {
        QPainterPath all;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * i / n + 0.3;
            QPainterPath s;
            s.moveTo(c + QPointF(std::cos(a) * inner, std::sin(a) * inner));
            s.lineTo(c + QPointF(std::cos(a + twist) * outer, std::sin(a + twist) * outer));
            all = all.united(Thick(s, width, Qt::FlatCap));
        }
        p.setBrush(brush);
        p.drawPath(all);
    };
    const QString& s = w.style;
    if (s == "hubcap") {
        p.setBrush(metal(rr));
        p.drawEllipse(c, rr, rr);
        p.setBrush(QColor(0x60, 0x66, 0x6c));
        p.drawPath(Circle(c.x(), c.y(), rr * 0.72).subtracted(Circle(c.x(), c.y(), rr * 0.64)));
        p.setBrush(metal(rr * 0.3));
        p.drawEllipse(c, rr * 0.3, rr * 0.3);
    } else if (s == "steel" || s == "disc") {
        const QColor base = w.rim.isValid() ? w.rim : QColor(0x9a, 0xa0, 0xa6);
        p.setBrush(Shaded(base, box, 1.0));
        p.drawEllipse(c, rr, rr);
        p.setBrush(Dark(base, 0.35));
        p.drawPath(Circle(c.x(), c.y(), rr * 0.86).subtracted(Circle(c.x(), c.y(), rr * 0.80)));
        if (s == "steel") {
            const int n = w.count ? w.count : 6;
            p.setBrush(Dark(base, 0.55));
            for (int i = 0; i < n; ++i) {
                const double a = 2 * std::numbers::pi * i / n;
                p.drawEllipse(c + QPointF(std::cos(a) * rr * 0.62, std::sin(a) * rr * 0.62), rr * 0.08, rr * 0.08);
            }
            p.setBrush(metal(rr * 0.42));
            p.drawEllipse(c, rr * 0.42, rr * 0.42);
        } else {
            p.setBrush(Dark(base, 0.2));
            p.drawEllipse(c, rr * 0.2, rr * 0.2);
        }
    } else if (s == "wire") {
        p.setBrush(QColor(0x2a, 0x2a, 0x2c));
        p.drawEllipse(c, rr, rr);
        spokes(w.count ? w.count : 28, rr * 0.22, rr * 0.9, rr * 0.035, QBrush(QColor(0xd8, 0xdc, 0xe0)), 0.35);
        p.setBrush(metal(rr));
        p.drawPath(Circle(c.x(), c.y(), rr).subtracted(Circle(c.x(), c.y(), rr * 0.88)));
        p.setBrush(metal(rr * 0.28));
        p.drawEllipse(c, rr * 0.26, rr * 0.26);
        spokes(2, 0, rr * 0.38, rr * 0.09, metal(rr * 0.38), 0);
    } else if (s == "artillery") {
        const QColor wood = w.rim.isValid() ? w.rim : QColor(0x7a, 0x52, 0x30);
        p.setBrush(QColor(0x1e, 0x1e, 0x1e));
        p.drawEllipse(c, rr, rr);
        spokes(w.count ? w.count : 12, rr * 0.2, rr * 0.92, rr * 0.14, Shaded(wood, box, 0.8), 0);
        p.setBrush(Dark(wood, 0.3));
        p.drawPath(Circle(c.x(), c.y(), rr).subtracted(Circle(c.x(), c.y(), rr * 0.86)));
        p.setBrush(metal(rr * 0.3));
        p.drawEllipse(c, rr * 0.28, rr * 0.28);
    } else if (s == "alloy" || s == "mesh") {
        const QColor base = w.rim.isValid() ? w.rim : QColor(0xb8, 0xbd, 0xc2);
        p.setBrush(QColor(0x22, 0x22, 0x24));
        p.drawEllipse(c, rr, rr);
        if (s == "alloy") {
            const int n = w.count ? w.count : 5;
            spokes(n, 0, rr * 0.95, rr * std::min(0.55, 2.4 / n), Shaded(base, box, 0.8), 0);
        } else {
            spokes(w.count ? w.count : 16, rr * 0.25, rr * 0.95, rr * 0.07, Shaded(base, box, 0.8), 0.25);
            spokes(w.count ? w.count : 16, rr * 0.25, rr * 0.95, rr * 0.07, Shaded(base, box, 0.8), -0.25);
        }
        p.setBrush(Shaded(Light(base, 0.2), box, 0.8));
        p.drawPath(Circle(c.x(), c.y(), rr).subtracted(Circle(c.x(), c.y(), rr * 0.9)));
        p.setBrush(Dark(base, 0.25));
        p.drawEllipse(c, rr * 0.22, rr * 0.22);
    } else if (s == "dial") {
        // A disc with round holes, like an old telephone dial.
        const QColor base = w.rim.isValid() ? w.rim : QColor(0xb8, 0xbd, 0xc2);
        p.setBrush(Shaded(base, box, 0.8));
        p.drawEllipse(c, rr, rr);
        const int n = w.count ? w.count : 5;
        p.setBrush(QColor(0x22, 0x22, 0x24));
        for (int i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * i / n + 0.3;
            p.drawEllipse(c + QPointF(std::cos(a) * rr * 0.6, std::sin(a) * rr * 0.6), rr * 0.22, rr * 0.22);
        }
        p.setBrush(Dark(base, 0.25));
        p.drawEllipse(c, rr * 0.2, rr * 0.2);
    } else if (s == "dish") {
        // A deep chrome rim around a painted centre, as on old sports and racing cars.
        const QColor base = w.rim.isValid() ? w.rim : QColor(0x3a, 0x3a, 0x3c);
        p.setBrush(metal(rr));
        p.drawEllipse(c, rr, rr);
        p.setBrush(Shaded(base, box, 0.8));
        p.drawEllipse(c, rr * 0.7, rr * 0.7);
        p.setBrush(metal(rr * 0.25));
        p.drawEllipse(c, rr * 0.25, rr * 0.25);
    }
    // Brake-dust edge between tyre and rim keeps the rim from looking pasted on.
    QPen edge(QColor(0, 0, 0, 120), 1.0);
    edge.setCosmetic(true);
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, rr, rr);
}

void Drawer::DrawStrakes(QPainter& p, const DrawOp& op)
{
    const QStringList t = QString::fromStdString(op.args).split(' ', Qt::SkipEmptyParts);
    if (t.size() != 5)
        Fail(op, "write x0 x1 y0 y1 count");
    const double x0 = Num(op, t[0]), x1 = Num(op, t[1]), y0 = Num(op, t[2]), y1 = Num(op, t[3]);
    const int n = t[4].toInt();
    if (n < 1 || n > 20)
        Fail(op, "count must be 1 to 20");
    p.save();
    p.setClipPath(inside_);
    const double step = (y1 - y0) / n;
    for (int i = 0; i < n; ++i) {
        const double y = y0 + step * i;
        p.fillRect(QRectF(x0, y + step * 0.45, x1 - x0, step * 0.55), QColor(0x18, 0x18, 0x1a));
        p.fillRect(QRectF(x0, y + step * 0.3, x1 - x0, step * 0.15), Light(body_, 0.25));
    }
    p.restore();
}

void Drawer::DrawInBodyOp(QPainter& p, const DrawOp& op)
{
    const QStringList t = QString::fromStdString(op.args).split(' ', Qt::SkipEmptyParts);
    if (op.key == "paint") {
        if (t.size() < 3)
            Fail(op, "write a colour and at least two points");
        const QPainterPath area = Rounded(Points(op, t.mid(1), 0.3), true);
        p.save();
        p.setClipPath(inside_);
        p.setPen(Qt::NoPen);
        p.setBrush(FillFor(op, t[0], bodyFull_.boundingRect(), 1.0));
        p.drawPath(area);
        p.restore();
    } else if (op.key == "line" || op.key == "crease") {
        const QPainterPath line = Rounded(Points(op, t, 0.6), false);
        p.save();
        p.setClipPath(inside_);
        p.setBrush(Qt::NoBrush);
        if (op.key == "crease") {
            // A light edge above a shadow reads as a fold in the metal.
            QPen light(Light(body_, 0.45), 1.0);
            light.setCosmetic(true);
            p.setPen(light);
            p.drawPath(line.translated(0, 0.25));
            QPen dark(Dark(body_, 0.3), 1.0);
            dark.setCosmetic(true);
            p.setPen(dark);
            p.drawPath(line.translated(0, -0.25));
        } else {
            QColor ink = Dark(body_, 0.65);
            ink.setAlpha(190);
            QPen pen(ink, 1.0);
            pen.setCosmetic(true);
            p.setPen(pen);
            p.drawPath(line);
        }
        p.restore();
    } else if (op.key == "strakes") {
        DrawStrakes(p, op);
    }
}

void Drawer::DrawGlass(QPainter& p)
{
    if (glass_.isEmpty())
        return;
    const QRectF box = glass_.boundingRect();
    QLinearGradient g(0, box.bottom(), 0, box.top());
    g.setColorAt(0.0, QColor(0x9a, 0xb0, 0xc2));
    g.setColorAt(0.45, QColor(0x4c, 0x60, 0x72));
    g.setColorAt(1.0, QColor(0x1c, 0x25, 0x2e));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(glass_);
    // One slanted sky reflection, so the windows read as glass rather than holes.
    QPainterPath band;
    const double x = box.left() + box.width() * 0.35, w = std::max(3.0, box.width() * 0.12);
    band.moveTo(x, box.top());
    band.lineTo(x + w, box.top());
    band.lineTo(x + w + box.height() * 0.7, box.bottom());
    band.lineTo(x + box.height() * 0.7, box.bottom());
    band.closeSubpath();
    p.setBrush(QColor(255, 255, 255, 38));
    p.drawPath(band.intersected(glass_));
    Outline(p, glass_, QColor(0x20, 0x28, 0x30), 0.6);
}

void Drawer::DrawPart(QPainter& p, const DrawOp& op)
{
    const QStringList t = QString::fromStdString(op.args).split(' ', Qt::SkipEmptyParts);
    if (t.size() < 3)
        Fail(op, "write a colour and at least two points");
    QPainterPath part = Rounded(Points(op, t.mid(1), 0.4), true);
    if (op.key == "fender")
        part = part.subtracted(arches_);
    const QRectF box = part.boundingRect();
    p.setPen(Qt::NoPen);
    p.setBrush(FillFor(op, t[0], box, t[0] == "body" || t[0] == "roof" ? 1.0 : 0.7));
    p.drawPath(part);
    Outline(p, part, IsChrome(t[0]) ? QColor(0x70, 0x78, 0x80) : Colour(op, t[0]));
}

void Drawer::DrawBar(QPainter& p, const DrawOp& op)
{
    const QStringList t = QString::fromStdString(op.args).split(' ', Qt::SkipEmptyParts);
    if (t.size() < 4)
        Fail(op, "write a colour, at least two points and a width");
    const QPainterPath line = Rounded(Points(op, t.mid(1, t.size() - 2), 0.5), false);
    const QPainterPath bar = Thick(line, Num(op, t.last()));
    p.setPen(Qt::NoPen);
    p.setBrush(FillFor(op, t[0], bar.boundingRect(), 0.8));
    p.drawPath(bar);
    Outline(p, bar, IsChrome(t[0]) ? QColor(0x80, 0x88, 0x90) : Colour(op, t[0]), 0.6);
}

void Drawer::DrawEllipse(QPainter& p, const DrawOp& op)
{
    const QStringList t = QString::fromStdString(op.args).split(' ', Qt::SkipEmptyParts);
    if (t.size() != 5)
        Fail(op, "write a colour, centre x, centre y, radius x and radius y");
    const QPointF c(Num(op, t[1]), Num(op, t[2]));
    const double rx = Num(op, t[3]), ry = Num(op, t[4]);
    const QRectF box(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    p.setPen(Qt::NoPen);
    p.setBrush(FillFor(op, t[0], box, 0.8));
    p.drawEllipse(c, rx, ry);
    QPainterPath e;
    e.addEllipse(c, rx, ry);
    Outline(p, e, IsChrome(t[0]) ? QColor(0x80, 0x88, 0x90) : Colour(op, t[0]), 0.7);
}

void Drawer::DrawLamp(QPainter& p, const DrawOp& op)
{
    const QStringList t = QString::fromStdString(op.args).split(' ', Qt::SkipEmptyParts);
    if (t.size() != 5)
        Fail(op, "write kind (head, tail, amber), centre x, centre y, radius x and radius y");
    const QPointF c(Num(op, t[1]), Num(op, t[2]));
    const double rx = Num(op, t[3]), ry = Num(op, t[4]);
    QColor lens;
    if (t[0] == "head") lens = QColor(0xf6, 0xf4, 0xe6);
    else if (t[0] == "tail") lens = QColor(0xc8, 0x16, 0x16);
    else if (t[0] == "amber") lens = QColor(0xf0, 0x96, 0x20);
    else Fail(op, "unknown lamp kind \"" + t[0] + "\"");
    p.setPen(Qt::NoPen);
    p.setBrush(Chrome(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry)));
    p.drawEllipse(c, rx, ry);
    QRadialGradient g(c + QPointF(-rx * 0.3, ry * 0.3), std::max(rx, ry));
    g.setColorAt(0.0, Light(lens, 0.6));
    g.setColorAt(0.6, lens);
    g.setColorAt(1.0, Dark(lens, 0.3));
    p.setBrush(g);
    p.drawEllipse(c, rx * 0.8, ry * 0.8);
}

void Drawer::DrawOuterOp(QPainter& p, const DrawOp& op)
{
    if (op.key == "part" || op.key == "fender") DrawPart(p, op);
    else if (op.key == "bar") DrawBar(p, op);
    else if (op.key == "lamp") DrawLamp(p, op);
    else if (op.key == "ellipse") DrawEllipse(p, op);
}

QImage Drawer::Draw()
{
    Prepare();
    QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawBackground(p);
    p.setTransform(toPixels_);
    DrawShadow(p);
    for (const auto& op : car_.ops)
        if (op.key == "back")
            DrawPart(p, op);
    DrawBody(p);
    for (const auto& w : wheels_)
        DrawWheel(p, w, w.r);
    for (const auto& op : car_.ops)
        DrawInBodyOp(p, op);
    DrawGlass(p);
    Outline(p, bodyCut_, body_);
    for (const auto& op : car_.ops)
        DrawOuterOp(p, op);
    p.end();
    return image;
}

QImage DrawCar(const CarDef& car, const std::string& tablePath)
{
    return Drawer(car, tablePath).Draw();
}
