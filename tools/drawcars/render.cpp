#include "render.h"

#include "parallel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int Samples = 4; // per pixel in each direction

Rgb operator*(Rgb a, double k)
{
    return {a.r * k, a.g * k, a.b * k};
}
Rgb operator*(Rgb a, Rgb b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
Rgb operator+(Rgb a, Rgb b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Rgb Mix(Rgb a, Rgb b, double t)
{
    return a * (1 - t) + b * t;
}
double Smooth(double a, double b, double x)
{
    const double t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
Rgb Linear(double r, double g, double b)
{
    return {std::pow(r / 255, 2.2), std::pow(g / 255, 2.2), std::pow(b / 255, 2.2)};
}

struct Camera {
    Vec3 eye, forward, right, up;
    double x0 = 0, y0 = 0, scale = 1; // picture position of the view axis, pixels per unit

    Vec3 Ray(double px, double py) const
    {
        const double u = (px - x0) / scale, v = (y0 - py) / scale;
        return Normalized(forward + right * u + up * v);
    }
};

class Studio {
public:
    Studio(const CarModel& model, int width, int height) : model_(model), width_(width), height_(height) { Place(); }
    Rgb Pixel(int px, int py) const;

private:
    void Place();
    Rgb Trace(double px, double py) const;
    // py < 0: the ray does not come straight from the camera.
    Rgb March(const Vec3& from, const Vec3& dir, bool solidOnly, double py = -1) const;
    Rgb Shade(const Vec3& p, const Vec3& dir) const;
    Rgb Sky(const Vec3& dir) const;
    Rgb Backdrop(double py) const;
    Vec3 Normal(const Vec3& p) const;
    double Shadow(const Vec3& p, const Vec3& towards) const;
    double Occlusion(const Vec3& p, const Vec3& n) const;
    bool Enter(const Vec3& from, const Vec3& dir, double& t0, double& t1) const;

    const CarModel& model_;
    int width_, height_;
    Camera cam_;
    Vec3 light_;
    Box box_; // the car and a margin: rays meet nothing outside it
};

void Studio::Place()
{
    const View& v = model_.Viewpoint();
    const double az = v.azimuth * std::numbers::pi / 180, el = v.elevation * std::numbers::pi / 180;
    const double length = model_.Length();
    const Vec3 target{length / 2, 0, model_.Height() * 0.45};
    const Vec3 away{-std::cos(az) * std::cos(el), v.side * std::sin(az) * std::cos(el), std::sin(el)};
    cam_.eye = target + away * (length * 5.5);
    cam_.forward = Normalized(target - cam_.eye);
    cam_.right = Normalized(Cross(cam_.forward, {0, 0, 1}));
    cam_.up = Cross(cam_.right, cam_.forward);
    // Light from above, a little toward the camera and the front.
    light_ = Normalized(Vec3{-0.35, v.side * 0.45, 1.0});

    const auto extent = model_.Extent();
    double ul = 1e9, ur = -1e9, vb = 1e9, vt = -1e9;
    for (const auto& p : extent) {
        const Vec3 q = p - cam_.eye;
        const double depth = Dot(q, cam_.forward);
        const double u = Dot(q, cam_.right) / depth, w = Dot(q, cam_.up) / depth;
        ul = std::min(ul, u);
        ur = std::max(ur, u);
        vb = std::min(vb, w);
        vt = std::max(vt, w);
        box_.Add(p);
    }
    const Vec3 pad{60, 60, 60};
    box_.lo = box_.lo - pad;
    box_.hi = box_.hi + pad;
    box_.lo.z = std::max(box_.lo.z, -1.0);
    // Fill the frame: bigger cars a little more, so that a bubble car still looks small.
    const double fill = std::clamp(0.78 + 0.035 * (length / 1000 - 2.3), 0.78, 0.92);
    const double across = (ur - ul), tall = (vt - vb);
    cam_.scale = std::min(width_ * fill / across, (height_ * 0.74) / tall);
    cam_.x0 = width_ / 2.0 - cam_.scale * (ul + ur) / 2;
    // The car stands a little below the middle, leaving room for its shadow.
    const double bottom = height_ * 0.5 + cam_.scale * tall * 0.5 + height_ * 0.06;
    cam_.y0 = bottom + cam_.scale * vb;
}

bool Studio::Enter(const Vec3& from, const Vec3& dir, double& t0, double& t1) const
{
    t0 = 0;
    t1 = 1e12;
    const double o[3] = {from.x, from.y, from.z};
    const double d[3] = {dir.x, dir.y, dir.z};
    const double lo[3] = {box_.lo.x, box_.lo.y, box_.lo.z};
    const double hi[3] = {box_.hi.x, box_.hi.y, box_.hi.z};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12) {
            if (o[i] < lo[i] || o[i] > hi[i])
                return false;
            continue;
        }
        double a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    return t0 < t1;
}

Vec3 Studio::Normal(const Vec3& p) const
{
    constexpr double h = 1.0;
    const Vec3 a{1, -1, -1}, b{-1, -1, 1}, c{-1, 1, -1}, d{1, 1, 1};
    return Normalized(a * model_.Distance(p + a * h) + b * model_.Distance(p + b * h) + c * model_.Distance(p + c * h) +
                      d * model_.Distance(p + d * h));
}

double Studio::Shadow(const Vec3& p, const Vec3& towards) const
{
    double lit = 1, t = 8;
    for (int i = 0; i < 40 && t < 3000; ++i) {
        const double d = model_.Distance(p + towards * t, true);
        if (d < 0.5)
            return 0;
        lit = std::min(lit, 6 * d / t);
        t += std::clamp(d, 6.0, 200.0);
    }
    return Clamp01(lit);
}

double Studio::Occlusion(const Vec3& p, const Vec3& n) const
{
    double occ = 0, weight = 1;
    for (double h : {15.0, 45.0, 100.0, 200.0}) {
        occ += weight * std::max(0.0, h - model_.Distance(p + n * h, true)) / h;
        weight *= 0.6;
    }
    return Clamp01(1 - occ * 0.5);
}

Rgb Studio::Sky(const Vec3& dir) const
{
    // A pale sky with a soft box overhead and a darker floor: on paint this gives the
    // bright top, the horizon line along the flanks and the dark sill of a studio shot.
    static const Rgb horizon = Linear(236, 240, 244), zenith = Linear(150, 170, 192);
    static const Rgb floorDistant = Linear(40, 42, 46), floorBelow = Linear(105, 105, 103);
    if (dir.z >= 0) {
        Rgb c = Mix(horizon, zenith, std::sqrt(dir.z));
        const double box = Smooth(0.55, 0.75, dir.z) * Smooth(-0.9, -0.2, -std::abs(dir.x + 0.1));
        return c + Rgb{1.0, 1.0, 1.0} * (box * 0.6);
    }
    const double t = Smooth(0, 0.3, -dir.z);
    return Mix(floorDistant, floorBelow, t);
}

Rgb Studio::Backdrop(double py) const
{
    const double t = py / height_;
    struct Stop {
        double at;
        Rgb c;
    };
    static const Stop stops[] = {{0.0, Linear(0xbc, 0xcc, 0xdb)},
                                 {0.58, Linear(0xee, 0xf1, 0xf4)},
                                 {0.80, Linear(0xe4, 0xe5, 0xe3)},
                                 {1.0, Linear(0xc9, 0xca, 0xc6)}};
    for (size_t i = 1; i < std::size(stops); ++i)
        if (t <= stops[i].at)
            return Mix(stops[i - 1].c, stops[i].c, (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return stops[3].c;
}

Rgb Studio::Shade(const Vec3& p, const Vec3& dir) const
{
    const Vec3 shape = Normal(p);
    const Material m = model_.MaterialAt(p, shape);
    const Vec3 n = model_.Bend(p, shape);
    if (m.finish == Finish::Clear) {
        // An open car's screen: what lies behind it, dimmed, with the sky on its face.
        const Rgb behind = March(p + dir * 3, dir, true);
        const double fresnel = 0.05 + 0.95 * std::pow(1 - std::abs(Dot(n, dir)), 5);
        const Vec3 mirror = dir - n * (2 * Dot(dir, n));
        return behind * m.colour * (1 - fresnel * 0.6) + Sky(mirror) * (0.1 + fresnel * 0.6);
    }
    const Vec3 view = dir * -1;
    const double facing = Clamp01(Dot(n, view));
    const Vec3 reflect = dir - n * (2 * Dot(dir, n));
    const Rgb env = Sky(reflect);
    const double lit = Shadow(p + n * 3, light_);
    const double occ = Occlusion(p, n);
    const double diffuse = std::max(0.0, Dot(n, light_)) * (0.35 + 0.65 * lit);
    const double ambient = (0.55 + 0.45 * n.z) * occ;
    const double fresnel = 0.04 + 0.96 * std::pow(1 - facing, 5);
    const double specular = std::pow(std::max(0.0, Dot(reflect, light_)), 60) * lit;
    const Rgb c = m.colour;
    switch (m.finish) {
    case Finish::Paint:
    case Finish::Metallic: {
        Rgb base = c * (0.7 * diffuse + 0.32 * ambient);
        if (m.finish == Finish::Metallic)
            base = base * 0.6 + c * env * (0.7 * occ);
        // The clear coat mirrors the studio, a little tinted by the paint under it so
        // that the bonnet of a red car stays red against a white sky.
        const double coat = 0.15 + 0.5 * fresnel;
        const Rgb tint = Mix(Rgb{1, 1, 1}, c * (1 / std::max({c.r, c.g, c.b, 0.05})), 0.35);
        return base * (1 - coat * 0.5) + env * tint * (coat * occ) + Rgb{1, 1, 1} * (specular * 0.8);
    }
    case Finish::Matte:
        return c * (0.6 * diffuse + 0.5 * ambient) + env * (0.03 * occ);
    case Finish::Rubber:
        return c * (0.6 * diffuse + 0.5 * ambient) + env * (0.035 * occ + 0.05 * fresnel);
    case Finish::Glass:
    case Finish::Clear:
        return c * ambient + env * ((0.12 + 0.75 * fresnel) * occ) + Rgb{1, 1, 1} * (specular * 0.6);
    case Finish::Chrome:
        // A polished part that faced only the dark floor would read as grey paint.
        return (env * 0.75 + Rgb{0.14, 0.145, 0.15}) * c * (1 / 0.9) * (0.45 + 0.55 * occ) +
               Rgb{1, 1, 1} * (specular * 1.2);
    case Finish::Lens:
        return c * (0.55 + 0.45 * ambient) + env * (0.25 * occ) + Rgb{1, 1, 1} * (specular * 0.9);
    }
    return c;
}

Rgb Studio::Trace(double px, double py) const
{
    return March(cam_.eye, cam_.Ray(px, py), false, py);
}

Rgb Studio::March(const Vec3& from, const Vec3& dir, bool solidOnly, double py) const
{
    double t = 0, t1 = 0;
    if (Enter(from, dir, t, t1)) {
        for (int i = 0; i < 400 && t < t1; ++i) {
            const Vec3 p = from + dir * t;
            const double d = model_.Distance(p, solidOnly);
            if (d < 0.4)
                return Shade(p, dir);
            t += std::max(d * 0.8, 0.3);
        }
    }
    if (py < 0) {
        // Seen through a screen: the backdrop row where the ray would meet the picture.
        const Vec3 q = (from + dir * 1e4) - cam_.eye;
        py = cam_.y0 - cam_.scale * Dot(q, cam_.up) / Dot(q, cam_.forward);
    }
    Rgb back = Backdrop(std::clamp(py, 0.0, double(height_)));
    if (dir.z < 0) {
        // The floor: darkened where the car stands close above it.
        const Vec3 g = from + dir * (-from.z / dir.z);
        double occ = 0, weight = 1;
        for (double h : {25.0, 80.0, 180.0, 360.0}) {
            occ += weight * std::max(0.0, h - model_.Distance(g + Vec3{0, 0, h}, true)) / h;
            weight *= 0.7;
        }
        back = back * (1 - 0.55 * Clamp01(occ * 0.6));
    }
    return back;
}

Rgb Studio::Pixel(int px, int py) const
{
    Rgb sum;
    for (int sy = 0; sy < Samples; ++sy)
        for (int sx = 0; sx < Samples; ++sx)
            sum = sum + Trace(px + (sx + 0.5) / Samples, py + (sy + 0.5) / Samples);
    return sum * (1.0 / (Samples * Samples));
}

int Byte(double linear)
{
    return int(std::lround(255 * std::pow(Clamp01(linear), 1 / 2.2)));
}

} // namespace

QImage RenderCar(const CarModel& model, int width, int height, unsigned threads)
{
    const Studio studio(model, width, height);
    QImage image(width, height, QImage::Format_RGB32);
    // Taken here: scanLine() on the threads would each write the image's detach count.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    ForEachIndex(std::size_t(height), threads, [&](std::size_t y) {
        auto* line = reinterpret_cast<QRgb*>(bits + qsizetype(y) * stride);
        for (int x = 0; x < width; ++x) {
            const Rgb c = studio.Pixel(x, int(y));
            line[x] = qRgb(Byte(c.r), Byte(c.g), Byte(c.b));
        }
    });
    return image;
}
