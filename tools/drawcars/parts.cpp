#include "parts.h"

#include <charconv>
#include <numbers>

Vec3 Normalized(Vec3 a)
{
    const double l = std::sqrt(Dot(a, a));
    return l > 0 ? a * (1 / l) : Vec3{0, 0, 1};
}

double RoundBox2(double x, double y, double hx, double hy, double r)
{
    const double qx = std::abs(x) - hx + r, qy = std::abs(y) - hy + r;
    return std::min(std::max(qx, qy), 0.0) + Length2(std::max(qx, 0.0), std::max(qy, 0.0)) - r;
}

bool ParseColour(const std::string& text, Rgb& out)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    unsigned v = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + 1, text.data() + 7, v, 16);
    if (ec != std::errc() || ptr != text.data() + 7)
        return false;
    auto light = [](unsigned c) { return std::pow(c / 255.0, 2.2); };
    out = {light((v >> 16) & 0xff), light((v >> 8) & 0xff), light(v & 0xff)};
    return true;
}

void Box::Add(const Vec3& p)
{
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

double Box::Distance(const Vec3& p) const
{
    const double dx = std::max({lo.x - p.x, 0.0, p.x - hi.x});
    const double dy = std::max({lo.y - p.y, 0.0, p.y - hi.y});
    const double dz = std::max({lo.z - p.z, 0.0, p.z - hi.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

namespace {

// A flat shape's distance d swept along its axis w between lo and hi, every edge
// rounded by r.
double Sweep(double d, double w, double lo, double hi, double r)
{
    const double mid = (lo + hi) / 2, half = (hi - lo) / 2;
    r = std::min(r, half * 0.999);
    const double a = d + r, b = std::abs(w - mid) - half + r;
    return std::min(std::max(a, b), 0.0) + Length2(std::max(a, 0.0), std::max(b, 0.0)) - r;
}

Vec3 Mirrored(const Vec3& p)
{
    return {p.x, -p.y, p.z};
}

// The box around centre +- reach, and around its mirror image across y = 0 too.
void AddAround(Box& box, const Vec3& centre, const Vec3& reach, bool mirror)
{
    box.Add(centre - reach);
    box.Add(centre + reach);
    if (mirror) {
        box.Add(Mirrored(centre) - reach);
        box.Add(Mirrored(centre) + reach);
    }
}

// A mirrored part is measured on the side of positive y.
Vec3 Folded(const Vec3& q, bool mirror)
{
    return mirror ? Vec3{q.x, std::abs(q.y), q.z} : q;
}

} // namespace

SweptOutline::SweptOutline(char axis, const Polygon& outline, double lo, double hi, double round, bool mirror)
    : axis_(axis), grid_(outline, 4, 40), lo_(lo), hi_(hi), round_(round), mirror_(mirror)
{
    for (const auto& p : outline)
        for (double w : {lo, hi}) {
            const Vec3 v = Place(p.x, p.y, w);
            box.Add(v);
            if (mirror)
                box.Add(Mirrored(v));
        }
}

Vec3 SweptOutline::Place(double u, double v, double w) const
{
    switch (axis_) {
    case 'y':
        return {u, w, v};
    case 'z':
        return {u, v, w};
    default:
        return {w, u, v};
    }
}

double SweptOutline::Distance(const Vec3& p) const
{
    const double y = mirror_ ? std::abs(p.y) : p.y;
    switch (axis_) {
    case 'y':
        return Sweep(grid_.At(p.x, p.z), y, lo_, hi_, round_);
    case 'z':
        return Sweep(grid_.At(p.x, y), p.z, lo_, hi_, round_);
    default:
        return Sweep(grid_.At(y, p.z), p.x, lo_, hi_, round_);
    }
}

Tube::Tube(std::vector<Vec3> points, double radius, bool mirror)
    : points_(std::move(points)), radius_(radius), mirror_(mirror)
{
    for (const auto& p : points_)
        AddAround(box, p, {radius, radius, radius}, mirror);
}

double Tube::Distance(const Vec3& q) const
{
    const Vec3 p = Folded(q, mirror_);
    double best = Far;
    for (size_t i = 1; i < points_.size(); ++i) {
        const Vec3 a = points_[i - 1], ab = points_[i] - a;
        const double t = Clamp01(Dot(p - a, ab) / std::max(Dot(ab, ab), 1e-9));
        const Vec3 d = p - (a + ab * t);
        best = std::min(best, std::sqrt(Dot(d, d)));
    }
    return best - radius_;
}

Ellipsoid::Ellipsoid(Vec3 centre, Vec3 radii, bool mirror) : c_(centre), r_(radii), mirror_(mirror)
{
    AddAround(box, c_, r_, mirror);
}

double Ellipsoid::Distance(const Vec3& q) const
{
    const Vec3 p = Folded(q, mirror_) - c_;
    // A fair bound for moderately stretched ellipsoids.
    const Vec3 s{p.x / r_.x, p.y / r_.y, p.z / r_.z};
    const double k = std::sqrt(Dot(s, s));
    return std::max((k - 1) * std::min({r_.x, r_.y, r_.z}), floor - q.z);
}

Disc::Disc(char axis, Vec3 centre, double radius, double half, bool mirror)
    : axis_(axis), c_(centre), radius_(radius), half_(half), mirror_(mirror)
{
    const Vec3 r{axis == 'x' ? half : radius, axis == 'y' ? half : radius, axis == 'z' ? half : radius};
    AddAround(box, c_, r, mirror);
}

double Disc::Distance(const Vec3& q) const
{
    const Vec3 p = Folded(q, mirror_) - c_;
    double along, across;
    if (axis_ == 'x') {
        along = p.x;
        across = Length2(p.y, p.z);
    } else if (axis_ == 'y') {
        along = p.y;
        across = Length2(p.x, p.z);
    } else {
        along = p.z;
        across = Length2(p.x, p.y);
    }
    return RoundBox2(across, along, radius_, half_, std::min(half_, radius_) * 0.5);
}

bool Mark::Faces(const Vec3& n) const
{
    switch (face) {
    case Side:
        return std::abs(n.y) > 0.5;
    case Front:
        return n.x < -0.45;
    case Rear:
        return n.x > 0.45;
    case Top:
        return n.z > 0.45;
    default:
        return true;
    }
}

Point2 Mark::Flat(const Vec3& p) const
{
    switch (face) {
    case Front:
    case Rear:
        return {std::abs(p.y), p.z};
    case Top:
        return {p.x, std::abs(p.y)};
    default:
        return {p.x, p.z};
    }
}

const std::vector<std::string>& WheelStyles()
{
    static const std::vector<std::string> styles = {"hubcap", "steel", "wire", "artillery", "alloy", "disc",
                                                    "dish",   "mesh",  "dial", "fuchs",     "hollow"};
    return styles;
}

double WheelDistance(const Wheel& w, const Vec3& p, bool* tyre)
{
    const double r = Length2(p.x - w.x, p.z - w.z);
    const double a = std::abs(p.y) - w.y;
    const double tread = (w.radius - w.rim) / 2;
    const double t = RoundBox2(r - (w.rim + tread), a, tread, w.halfWidth, std::min(tread, w.halfWidth) * 0.8);
    // The wheel's face sits a little inside the tyre's outer wall.
    const double dish = std::min(w.halfWidth * 0.35, 28.0);
    const double rim = std::max(r - w.rim - 4, std::abs(a + dish / 2) - (w.halfWidth - dish / 2));
    if (tyre)
        *tyre = t < rim;
    return std::min(t, rim);
}

namespace {

// Where a point of a wheel's face lies: its radius as a share of the rim's, and how far
// round the wheel it is (0 to 1).
struct OnFace {
    double r = 0, turn = 0, dx = 0, dz = 0;
    bool Spoke(int n, double share, double twist) const
    {
        double f = turn * n + twist * r;
        f -= std::floor(f);
        return std::abs(f - 0.5) < share / 2;
    }
};

const Material Chrome{Finish::Chrome, Grey(0.9)};
const Material Hole{Finish::Matte, Grey(0.006)};

// Pressed and painted wheels, and hubcaps.
bool PaintedFace(const OnFace& f, const WheelLook& look, Material& out)
{
    const Material painted{Finish::Paint, look.rim};
    const std::string& s = look.style;
    if (s == "hubcap")
        out = f.r > 0.93 ? painted : f.r > 0.6 && f.r < 0.66 ? Material{Finish::Metallic, Grey(0.18)} : Chrome;
    else if (s == "steel") {
        const int n = look.spokes ? look.spokes : 6;
        if (f.r < 0.36)
            out = Chrome;
        else if (f.r > 0.56 && f.r < 0.7 && f.Spoke(n, 0.22, 0))
            out = Hole;
        else if (f.r > 0.86 && f.r < 0.9)
            out = {Finish::Paint, {look.rim.r * 0.5, look.rim.g * 0.5, look.rim.b * 0.5}};
        else
            out = painted;
    } else if (s == "disc")
        out = f.r < 0.2 ? Chrome : painted;
    else if (s == "dish")
        out = f.r > 0.68 || f.r < 0.22 ? Chrome : painted;
    else if (s == "artillery") {
        if (f.r < 0.22)
            out = Chrome;
        else if (f.r > 0.86)
            out = {Finish::Paint, {look.rim.r * 0.6, look.rim.g * 0.6, look.rim.b * 0.6}};
        else
            out = f.Spoke(look.spokes ? look.spokes : 12, 0.45, 0) ? painted : Hole;
    } else
        return false;
    return true;
}

// Spoked and cast wheels.
Material SpokedFace(const OnFace& f, const Wheel& w, const WheelLook& look)
{
    const Material alloy{Finish::Metallic, Grey(0.42)};
    const Material rim{Finish::Metallic, look.rim};
    const std::string& s = look.style;
    if (s == "wire") {
        if (f.r > 0.88 || f.r < 0.2)
            return Chrome;
        if (f.r < 0.26)
            return {Finish::Metallic, Grey(0.3)};
        const int n = look.spokes ? look.spokes : 36;
        return f.Spoke(n, 0.3, 0.5) || f.Spoke(n, 0.3, -0.5) ? Material{Finish::Metallic, Grey(0.55)} : Hole;
    }
    if (s == "dial") {
        // A disc with round holes, like an old telephone dial.
        if (f.r < 0.18)
            return {Finish::Metallic, Grey(0.2)};
        const int n = look.spokes ? look.spokes : 5;
        const double a = (std::floor(f.turn * n) + 0.5) / n * 2 * std::numbers::pi - std::numbers::pi;
        return Length2(f.dx / w.rim - std::cos(a) * 0.58, f.dz / w.rim - std::sin(a) * 0.58) < 0.2 ? Hole : rim;
    }
    if (s == "mesh") {
        if (f.r > 0.9 || f.r < 0.18)
            return alloy;
        const int n = look.spokes ? look.spokes : 16;
        return f.Spoke(n, 0.3, 0.9) || f.Spoke(n, 0.3, -0.9) ? alloy : Hole;
    }
    if (s == "fuchs") {
        const Material polished{Finish::Metallic, Grey(0.55)}, dark{Finish::Matte, Grey(0.02)};
        if (f.r > 0.9)
            return polished;
        if (f.r < 0.2)
            return dark;
        return f.Spoke(5, 0.42 * (1.3 - f.r * 0.5), 0) ? polished : dark;
    }
    if (s == "hollow") {
        // A closed centre with a ring of short spokes round its edge.
        if (f.r > 0.9 || (f.r > 0.18 && f.r < 0.56))
            return rim;
        if (f.r <= 0.18)
            return {Finish::Metallic, Grey(0.25)};
        return f.Spoke(look.spokes ? look.spokes : 10, 0.5, 0) ? rim : Hole;
    }
    // alloy: spokes of the given count, dark between them.
    if (f.r > 0.9)
        return rim;
    if (f.r < 0.16)
        return {Finish::Metallic, Grey(0.25)};
    const int n = look.spokes ? look.spokes : 5;
    return f.Spoke(n, std::min(0.5, 1.8 / n), 0) ? rim : Hole;
}

Material RimFace(const Wheel& w, const WheelLook& look, const Vec3& p)
{
    OnFace f;
    f.dx = p.x - w.x;
    f.dz = p.z - w.z;
    f.r = Length2(f.dx, f.dz) / w.rim;
    f.turn = std::atan2(f.dz, f.dx) / (2 * std::numbers::pi) + 0.5;
    Material out;
    if (PaintedFace(f, look, out))
        return out;
    return SpokedFace(f, w, look);
}

} // namespace

Material WheelMaterial(const Wheel& w, const WheelLook& look, const Vec3& p, bool tyre)
{
    if (!tyre)
        return RimFace(w, look, p);
    const double r = Length2(p.x - w.x, p.z - w.z);
    const double band = (r - w.rim) / (w.radius - w.rim);
    if (look.whitewall && band > 0.18 && band < 0.62 && std::abs(p.y) > w.y)
        return {Finish::Matte, Grey(0.78)};
    return {Finish::Rubber, Grey(0.012)};
}
