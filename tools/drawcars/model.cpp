#include "model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <cstdio>
#include <sstream>

namespace {

constexpr double Far = 1e9;

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

bool ToNumber(const std::string& text, double& v)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    return ec == std::errc() && ptr == end && std::isfinite(v);
}

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

double Length2(double a, double b) { return std::sqrt(a * a + b * b); }

// Distance to a box of half sizes h centred on the origin, rounded by r.
double RoundBox2(double x, double y, double hx, double hy, double r)
{
    const double qx = std::abs(x) - hx + r, qy = std::abs(y) - hy + r;
    return std::min(std::max(qx, qy), 0.0) + Length2(std::max(qx, 0.0), std::max(qy, 0.0)) - r;
}

// A flat shape's distance d swept along its axis between lo and hi, every edge
// rounded by r.
double Sweep(double d, double w, double lo, double hi, double r)
{
    const double mid = (lo + hi) / 2, half = (hi - lo) / 2;
    r = std::min(r, half * 0.999);
    const double a = d + r, b = std::abs(w - mid) - half + r;
    return std::min(std::max(a, b), 0.0) + Length2(std::max(a, 0.0), std::max(b, 0.0)) - r;
}

Rgb Hex(const std::string& text, bool& ok)
{
    ok = false;
    if (text.size() != 7 || text[0] != '#')
        return {};
    unsigned v = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + 1, text.data() + 7, v, 16);
    if (ec != std::errc() || ptr != text.data() + 7)
        return {};
    ok = true;
    // Shading works on light, not on the numbers a screen is sent.
    auto lin = [](unsigned c) { return std::pow(c / 255.0, 2.2); };
    return {lin((v >> 16) & 0xff), lin((v >> 8) & 0xff), lin(v & 0xff)};
}

Rgb Grey(double v) { return {v, v, v}; }

struct Box {
    Vec3 lo{Far, Far, Far}, hi{-Far, -Far, -Far};
    void Add(const Vec3& p)
    {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    double Distance(const Vec3& p) const
    {
        const double dx = std::max({lo.x - p.x, 0.0, p.x - hi.x});
        const double dy = std::max({lo.y - p.y, 0.0, p.y - hi.y});
        const double dz = std::max({lo.z - p.z, 0.0, p.z - hi.z});
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
};

} // namespace

Vec3 Normalized(Vec3 a)
{
    const double l = std::sqrt(Dot(a, a));
    return l > 0 ? a * (1 / l) : Vec3{0, 0, 1};
}

// ---------------------------------------------------------------------------- parts

class Part {
public:
    virtual ~Part() = default;
    virtual double Distance(const Vec3& p) const = 0;
    Material material;
    Box box;
    bool fender = false;   // the wheel arches are cut out of it too
    double blend = 0;      // a bulge's blending distance into the body
    bool moved = false;    // a door drawn open, which the car's figures leave out
};

namespace {

// A flat outline in one of the three planes, swept along the third axis.
// Plane "xz": outline in side view, swept across y (lo..hi, mirrored to -hi..-lo).
// Plane "xy": outline in plan (y mirrored), swept up z.  Plane "yz": outline seen
// from the front (y mirrored), swept along x.
class Sweep2 : public Part {
public:
    Sweep2(char axis, const Polygon& outline, double lo, double hi, double round, bool mirror)
        : axis_(axis), grid_(outline, 4, 40), lo_(lo), hi_(hi), round_(round), mirror_(mirror)
    {
        for (const auto& p : outline)
            for (double w : {lo, hi}) {
                Vec3 v = Place(p.x, p.y, w);
                box.Add(v);
                if (mirror)
                    box.Add({v.x, -v.y, v.z});
            }
    }
    double Distance(const Vec3& p) const override
    {
        const double y = mirror_ ? std::abs(p.y) : p.y;
        switch (axis_) {
        case 'y': return Sweep(grid_.At(p.x, p.z), y, lo_, hi_, round_);
        case 'z': return Sweep(grid_.At(p.x, y), p.z, lo_, hi_, round_);
        default: return Sweep(grid_.At(y, p.z), p.x, lo_, hi_, round_);
        }
    }

private:
    Vec3 Place(double u, double v, double w) const
    {
        switch (axis_) {
        case 'y': return {u, w, v};
        case 'z': return {u, v, w};
        default: return {w, u, v};
        }
    }
    char axis_;
    DistanceGrid grid_;
    double lo_, hi_, round_;
    bool mirror_;
};

class Tube : public Part {
public:
    Tube(std::vector<Vec3> points, double radius, bool mirror)
        : points_(std::move(points)), radius_(radius), mirror_(mirror)
    {
        for (const auto& p : points_) {
            box.Add(p - Vec3{radius, radius, radius});
            box.Add(p + Vec3{radius, radius, radius});
            if (mirror) {
                box.Add(Vec3{p.x, -p.y, p.z} - Vec3{radius, radius, radius});
                box.Add(Vec3{p.x, -p.y, p.z} + Vec3{radius, radius, radius});
            }
        }
    }
    double Distance(const Vec3& q) const override
    {
        const Vec3 p = mirror_ ? Vec3{q.x, std::abs(q.y), q.z} : q;
        double best = Far;
        for (size_t i = 1; i < points_.size(); ++i) {
            const Vec3 a = points_[i - 1], ab = points_[i] - a;
            const double t = Clamp01(Dot(p - a, ab) / std::max(Dot(ab, ab), 1e-9));
            const Vec3 d = p - (a + ab * t);
            best = std::min(best, std::sqrt(Dot(d, d)));
        }
        return best - radius_;
    }

private:
    std::vector<Vec3> points_;
    double radius_;
    bool mirror_;
};

class Ellipsoid : public Part {
public:
    Ellipsoid(Vec3 centre, Vec3 radii, bool mirror) : c_(centre), r_(radii), mirror_(mirror)
    {
        box.Add(c_ - r_);
        box.Add(c_ + r_);
        if (mirror) {
            box.Add(Vec3{c_.x, -c_.y, c_.z} - r_);
            box.Add(Vec3{c_.x, -c_.y, c_.z} + r_);
        }
    }
    double Distance(const Vec3& q) const override
    {
        const Vec3 p = (mirror_ ? Vec3{q.x, std::abs(q.y), q.z} : q) - c_;
        // A fair bound for moderately stretched ellipsoids.
        const Vec3 s{p.x / r_.x, p.y / r_.y, p.z / r_.z};
        const double k = std::sqrt(Dot(s, s));
        return std::max((k - 1) * std::min({r_.x, r_.y, r_.z}), floor - q.z);
    }
    double floor = -Far;   // nothing of it below this height

private:
    Vec3 c_, r_;
    bool mirror_;
};

// A round disc or short cylinder along one axis, its edges rounded.
class Disc : public Part {
public:
    Disc(char axis, Vec3 centre, double radius, double half, bool mirror)
        : axis_(axis), c_(centre), radius_(radius), half_(half), mirror_(mirror)
    {
        const Vec3 r{axis == 'x' ? half : radius, axis == 'y' ? half : radius, axis == 'z' ? half : radius};
        box.Add(c_ - r);
        box.Add(c_ + r);
        if (mirror) {
            box.Add(Vec3{c_.x, -c_.y, c_.z} - r);
            box.Add(Vec3{c_.x, -c_.y, c_.z} + r);
        }
    }
    double Distance(const Vec3& q) const override
    {
        const Vec3 p = (mirror_ ? Vec3{q.x, std::abs(q.y), q.z} : q) - c_;
        double along, across;
        if (axis_ == 'x') { along = p.x; across = Length2(p.y, p.z); }
        else if (axis_ == 'y') { along = p.y; across = Length2(p.x, p.z); }
        else { along = p.z; across = Length2(p.x, p.y); }
        return RoundBox2(across, along, radius_, half_, std::min(half_, radius_) * 0.5);
    }

private:
    char axis_;
    Vec3 c_;
    double radius_, half_;
    bool mirror_;
};

} // namespace

// ---------------------------------------------------------------------------- marks

class Mark {
public:
    enum Face { Side, Front, Rear, Top, Any };
    enum Kind { Area, Spot, Seam, Windows, Screen, ArchTrim };
    Kind kind = Area;
    Face face = Side;
    Material material;
    Polygon shape;           // Area: outline; Seam: the line
    double x = 0, y = 0, r = 0;   // Spot: centre and radius; Seam: half width
    double inner = -1;            // Spot: a ring's inner radius
    double from = 0, to = 0, frame = 0;   // Windows, Screen
    std::vector<std::pair<Point2, Point2>> pillars;   // Windows: bands that stay paint
    std::vector<double> pillarWidths;

    bool Faces(const Vec3& n) const
    {
        switch (face) {
        case Side: return std::abs(n.y) > 0.5;
        case Front: return n.x < -0.45;
        case Rear: return n.x > 0.45;
        case Top: return n.z > 0.45;
        default: return true;
        }
    }
    // The mark's own two coordinates of a point on the car.
    Point2 Flat(const Vec3& p) const
    {
        switch (face) {
        case Front:
        case Rear: return {std::abs(p.y), p.z};
        case Top: return {p.x, std::abs(p.y)};
        default: return {p.x, p.z};
        }
    }
};

struct Wheel {
    double x = 0, z = 0, radius = 0, rim = 0, halfWidth = 0, y = 0;
};

// ---------------------------------------------------------------------------- model

CarModel::CarModel(const CarDef& car, const std::string& tablePath) : path_(tablePath), pic_(car.pic), dims_(car.dims)
{
    Build(car);
}

CarModel::~CarModel() = default;

void CarModel::Fail(const DrawOp& op, const std::string& what) const
{
    throw TableError(path_ + ":" + std::to_string(op.line) + ": " + op.key + ": " + what);
}

Material CarModel::Named(const DrawOp& op, const std::string& name) const
{
    if (name == "paint") return paint_;
    if (name == "paint2") return paint2_;
    if (name == "glass") return {Finish::Glass, Grey(0.02)};
    if (name == "clear") return {Finish::Clear, {0.82, 0.86, 0.88}};
    if (name == "chrome") return {Finish::Chrome, Grey(0.9)};
    if (name == "brass") return {Finish::Chrome, {0.95, 0.68, 0.28}};
    if (name == "black") return {Finish::Matte, Grey(0.012)};
    if (name == "dark") return {Finish::Matte, Grey(0.045)};
    if (name == "grey") return {Finish::Matte, Grey(0.16)};
    if (name == "silver") return {Finish::Metallic, Grey(0.5)};
    if (name == "rubber") return {Finish::Rubber, Grey(0.012)};
    if (name == "lamp") return {Finish::Lens, {0.85, 0.86, 0.84}};
    if (name == "tail") return {Finish::Lens, {0.55, 0.02, 0.02}};
    if (name == "amber") return {Finish::Lens, {0.85, 0.35, 0.03}};
    if (name == "grille") return {Finish::Matte, Grey(0.006)};
    if (name == "interior") return {Finish::Matte, {0.025, 0.022, 0.02}};
    if (name == "white") return {Finish::Paint, Grey(0.8)};
    if (name == "red") return {Finish::Paint, {0.6, 0.02, 0.02}};
    bool ok = false;
    for (const auto& [prefix, finish] : {std::pair{"matte", Finish::Matte}, {"metal", Finish::Metallic}, {"", Finish::Paint}}) {
        const std::string p = prefix;
        if (name.compare(0, p.size(), p) == 0) {
            const Rgb c = Hex(name.substr(p.size()), ok);
            if (ok)
                return {finish, c};
        }
    }
    Fail(op, "\"" + name + "\" is not a material");
}

double CarModel::BeltAt(double x) const
{
    if (belt_.empty())
        return Far;
    if (x <= belt_.front().x)
        return belt_.front().y;
    for (size_t i = 1; i < belt_.size(); ++i)
        if (x <= belt_[i].x) {
            const Point2 a = belt_[i - 1], b = belt_[i];
            return a.y + (b.y - a.y) * (x - a.x) / std::max(b.x - a.x, 1e-9);
        }
    return belt_.back().y;
}

double CarModel::HalfWidth(double x, double z) const
{
    double w = bodyHalf_;
    auto corner = [](double t, double inset) {   // t: 1 at the very end, 0 where the taper starts
        t = Clamp01(t);
        return inset * (1 - std::sqrt(1 - t * t));
    };
    if (noseLength_ > 0 && x < noseLength_)
        w -= corner((noseLength_ - x) / noseLength_, noseInset_);
    if (tailLength_ > 0 && x > dims_.length - tailLength_)
        w -= corner((x - (dims_.length - tailLength_)) / tailLength_, tailInset_);
    const double belt = BeltAt(x);
    if (z > belt)
        w -= tumble_ * Clamp01((z - belt) / std::max(dims_.height - belt, 1.0));
    if (z < tuckHeight_)
        w -= tuck_ * std::pow((tuckHeight_ - std::max(z, 0.0)) / tuckHeight_, 2);
    return std::max(w, 20.0);
}

double CarModel::ArchCut(const Vec3& p) const
{
    const double ay = std::abs(p.y);
    double open = -Far;
    for (const auto& wheel : wheels_) {
        const Wheel& wh = *wheel;
        const double reach = wh.radius + archGap_;
        double cut;
        if (squareArches_)
            cut = RoundBox2(p.x - wh.x, p.z - wh.z + reach * 0.5, reach, reach * 1.5, reach * 0.35);
        else
            cut = Length2(p.x - wh.x, p.z - wh.z) - reach;
        cut = std::max(cut, wh.y - wh.halfWidth - 40 - ay);
        if (skirt_ >= 0 && wh.x > dims_.length / 2)
            cut = std::max(cut, p.z - skirt_);
        open = std::max(open, -cut);
    }
    return open;
}

double CarModel::BodyDistance(const Vec3& p, bool* inArch) const
{
    const double d2 = profile_.At(p.x, p.z);
    const double w = HalfWidth(p.x, p.z);
    const double ay = std::abs(p.y);
    const double side = ay / w;
    const double a = d2 + crown_ * std::min(1.0, side * side) + round_;
    const double b = ay - (w - round_);
    double d = std::min(std::max(a, b), 0.0) + Length2(std::max(a, 0.0), std::max(b, 0.0)) - round_;
    for (const auto& bulge : bulges_) {
        // Blended in, so that a bonnet bulge or a wing crown rises out of the panel
        // instead of sitting on it.
        const double k = bulge->blend;
        if (bulge->box.Distance(p) >= d + k)
            continue;
        const double e = bulge->Distance(p);
        const double h = Clamp01(0.5 + 0.5 * (d - e) / k);
        d = d * (1 - h) + e * h - k * h * (1 - h);
    }
    const double open = ArchCut(p);
    if (inArch)
        *inArch = open > d;
    double out = std::max(d, open);
    for (const auto& cut : cuts_)
        if (cut->box.Distance(p) < -out + 1)
            out = std::max(out, -cut->Distance(p));
    return out;
}

namespace {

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

} // namespace

double CarModel::Distance(const Vec3& p, bool solidOnly) const
{
    double best = BodyDistance(p, nullptr);
    for (const auto& w : wheels_)
        best = std::min(best, WheelDistance(*w, p, nullptr));
    for (const auto& part : parts_) {
        if (part->box.Distance(p) >= best || (solidOnly && part->material.finish == Finish::Clear))
            continue;
        double d = part->Distance(p);
        if (part->fender)
            d = std::max(d, ArchCut(p));
        best = std::min(best, d);
    }
    return best;
}

Material CarModel::MaterialAt(const Vec3& p, const Vec3& n) const
{
    constexpr double Near = 1.5;
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it)
        if ((*it)->box.Distance(p) < Near && (*it)->Distance(p) < Near) {
            if ((*it)->fender && ArchCut(p) > -Near)
                return {Finish::Matte, Grey(0.008)};
            return (*it)->material;
        }
    for (const auto& w : wheels_) {
        bool tyre = false;
        if (WheelDistance(*w, p, &tyre) < Near) {
            if (tyre) {
                const double r = Length2(p.x - w->x, p.z - w->z);
                const double band = (r - w->rim) / (w->radius - w->rim);
                if (whitewall_ && band > 0.18 && band < 0.62 && std::abs(p.y) > w->y)
                    return {Finish::Matte, Grey(0.78)};
                return {Finish::Rubber, Grey(0.012)};
            }
            return WheelFace(*w, p);
        }
    }
    bool arch = false;
    const double body = BodyDistance(p, &arch);
    if (arch)
        return {Finish::Matte, Grey(0.008)};
    for (auto it = cuts_.rbegin(); it != cuts_.rend(); ++it)
        if ((*it)->box.Distance(p) < Near && std::abs(-(*it)->Distance(p) - body) < Near)
            return (*it)->material;
    return BodyMaterial(p, n);
}

Material CarModel::WheelFace(const Wheel& w, const Vec3& p) const
{
    const double dx = p.x - w.x, dz = p.z - w.z;
    const double r = Length2(dx, dz) / w.rim;
    const double turn = std::atan2(dz, dx) / (2 * std::numbers::pi) + 0.5;   // 0..1 round the wheel
    const Material chrome{Finish::Chrome, Grey(0.9)};
    const Material alloy{Finish::Metallic, Grey(0.42)};
    const Material hole{Finish::Matte, Grey(0.006)};
    const Material painted{Finish::Paint, rim_};
    auto spoke = [&](int n, double share, double twist) {
        double f = turn * n + twist * r;
        f -= std::floor(f);
        return std::abs(f - 0.5) < share / 2;
    };
    const std::string& s = wheelStyle_;
    if (s == "hubcap") {
        if (r > 0.93) return painted;
        if (r > 0.6 && r < 0.66) return {Finish::Metallic, Grey(0.18)};
        return chrome;
    }
    if (s == "steel") {
        if (r < 0.36) return chrome;
        const int n = spokes_ ? spokes_ : 6;
        if (r > 0.56 && r < 0.7 && spoke(n, 0.22, 0)) return hole;
        if (r > 0.86 && r < 0.9) return {Finish::Paint, {rim_.r * 0.5, rim_.g * 0.5, rim_.b * 0.5}};
        return painted;
    }
    if (s == "disc") {
        if (r < 0.2) return chrome;
        return painted;
    }
    if (s == "dish") {
        if (r > 0.68 || r < 0.22) return chrome;
        return painted;
    }
    if (s == "wire") {
        if (r > 0.88 || r < 0.2) return chrome;
        if (r < 0.26) return {Finish::Metallic, Grey(0.3)};
        const int n = spokes_ ? spokes_ : 36;
        if (spoke(n, 0.3, 0.5) || spoke(n, 0.3, -0.5)) return {Finish::Metallic, Grey(0.55)};
        return hole;
    }
    if (s == "artillery") {
        if (r < 0.22) return chrome;
        if (r > 0.86) return {Finish::Paint, {rim_.r * 0.6, rim_.g * 0.6, rim_.b * 0.6}};
        return spoke(spokes_ ? spokes_ : 12, 0.45, 0) ? painted : hole;
    }
    if (s == "dial") {
        if (r < 0.18) return {Finish::Metallic, Grey(0.2)};
        const int n = spokes_ ? spokes_ : 5;
        const double a = (std::floor(turn * n) + 0.5) / n * 2 * std::numbers::pi - std::numbers::pi;
        const double hx = std::cos(a) * 0.58, hz = std::sin(a) * 0.58;
        if (Length2(dx / w.rim - hx, dz / w.rim - hz) < 0.2) return hole;
        return Material{Finish::Metallic, rim_};
    }
    if (s == "mesh") {
        if (r > 0.9) return alloy;
        if (r < 0.18) return alloy;
        const int n = spokes_ ? spokes_ : 16;
        return spoke(n, 0.3, 0.9) || spoke(n, 0.3, -0.9) ? alloy : hole;
    }
    if (s == "fuchs") {
        if (r > 0.9) return {Finish::Metallic, Grey(0.55)};
        if (r < 0.2) return {Finish::Matte, Grey(0.02)};
        return spoke(5, 0.42 * (1.3 - r * 0.5), 0) ? Material{Finish::Metallic, Grey(0.55)} : Material{Finish::Matte, Grey(0.02)};
    }
    // alloy: spokes of the given count, dark between them.
    if (r > 0.9) return Material{Finish::Metallic, rim_};
    if (r < 0.16) return {Finish::Metallic, Grey(0.25)};
    const int n = spokes_ ? spokes_ : 5;
    return spoke(n, std::min(0.5, 1.8 / n), 0) ? Material{Finish::Metallic, rim_} : hole;
}

Material CarModel::BodyMaterial(const Vec3& p, const Vec3& n) const
{
    Material m = paint_;
    for (const auto& markPtr : marks_) {
        const Mark& mark = *markPtr;
        bool hit = false;
        switch (mark.kind) {
        case Mark::Area:
        case Mark::Spot:
        case Mark::Seam: {
            if (!mark.Faces(n))
                break;
            const Point2 f = mark.Flat(p);
            if (mark.kind == Mark::Area) hit = Inside(mark.shape, f.x, f.y);
            else if (mark.kind == Mark::Spot) {
                const double r = Length2(f.x - mark.x, f.y - mark.y);
                hit = r < mark.r && r > mark.inner;
            }
            else hit = DistanceToPolyline(mark.shape, f.x, f.y) < mark.r;
            break;
        }
        case Mark::Windows: {
            if (std::abs(n.y) < 0.45 || p.x < mark.from || p.x > mark.to || p.z < BeltAt(p.x)
                || profile_.At(p.x, p.z) > -mark.frame)
                break;
            hit = true;
            for (size_t i = 0; i < mark.pillars.size() && hit; ++i) {
                const auto& [a, b] = mark.pillars[i];
                // Distance to the pillar's centre line, carried on past both ends.
                const double dx = b.x - a.x, dz = b.y - a.y, len = Length2(dx, dz);
                const double off = std::abs((p.x - a.x) * dz - (p.z - a.y) * dx) / std::max(len, 1e-9);
                if (off < mark.pillarWidths[i] / 2)
                    hit = false;
            }
            break;
        }
        case Mark::Screen:
            hit = std::abs(n.y) < 0.6 && p.x > mark.from && p.x < mark.to
                  && std::abs(p.y) < HalfWidth(p.x, p.z) - mark.frame;
            break;
        case Mark::ArchTrim:
            for (const auto& w : wheels_) {
                const double r = Length2(p.x - w->x, p.z - w->z) - w->radius - archGap_;
                hit = hit || (r > -1 && r < mark.r);
            }
            break;
        }
        if (hit)
            m = mark.material;
    }
    return m;
}

std::vector<Vec3> CarModel::Extent() const
{
    std::vector<Vec3> out;
    for (const auto& c : outline_) {
        const double w = HalfWidth(c.x, c.y);
        out.push_back({c.x, w, c.y});
        out.push_back({c.x, -w, c.y});
    }
    for (const auto& w : wheels_)
        for (int k = 0; k < 16; ++k) {
            const double a = k * std::numbers::pi / 8;
            for (double y : {w->y + w->halfWidth, -w->y - w->halfWidth})
                out.push_back({w->x + std::cos(a) * w->radius, y, w->z + std::sin(a) * w->radius});
        }
    for (const auto& part : parts_)
        for (int k = 0; k < 8; ++k)
            out.push_back({k & 1 ? part->box.hi.x : part->box.lo.x, k & 2 ? part->box.hi.y : part->box.lo.y,
                           k & 4 ? part->box.hi.z : part->box.lo.z});
    return out;
}

namespace {

struct Args {
    std::vector<std::string> words;
    bool once = false;   // a part on one side only
};

Args Split(const DrawOp& op)
{
    Args a;
    a.words = Words(op.args);
    if (!a.words.empty() && a.words.back() == "once") {
        a.once = true;
        a.words.pop_back();
    }
    return a;
}

} // namespace

void CarModel::Build(const CarDef& car)
{
    const DrawOp carLine{"car", car.pic, car.line};
    paint_ = Named(carLine, car.colour.rfind("metal", 0) == 0 ? car.colour : car.colour);
    paint2_ = car.roof.empty() ? paint_ : Named(carLine, car.roof);
    bodyHalf_ = dims_.width / 2;
    tuckHeight_ = dims_.height * 0.3;

    auto num = [&](const DrawOp& op, const std::string& w) {
        double v = 0;
        if (!ToNumber(w, v))
            Fail(op, "\"" + w + "\" is not a number");
        return v;
    };
    auto settings = [&](const DrawOp& op, auto&& use) {
        for (const auto& w : Words(op.args)) {
            const auto eq = w.find('=');
            use(w.substr(0, eq), eq == std::string::npos ? std::string() : w.substr(eq + 1));
        }
    };
    for (const auto& op : car.ops) {
        const auto w = Words(op.args);
        if (op.key == "body") {
            std::vector<Corner> corners;
            for (const auto& t : w) {
                const auto colon = t.find(':'), comma = t.find(',');
                if (comma == std::string::npos)
                    Fail(op, "\"" + t + "\" is not a point x,z or x,z:radius");
                Corner c;
                c.x = num(op, t.substr(0, comma));
                c.y = num(op, t.substr(comma + 1, colon == std::string::npos ? std::string::npos : colon - comma - 1));
                c.r = colon == std::string::npos ? 8 : num(op, t.substr(colon + 1));
                corners.push_back(c);
            }
            if (corners.size() < 3)
                Fail(op, "an outline needs at least three points");
            outline_ = RoundedOutline(corners, true);
        } else if (op.key == "view") {
            if (w.empty())
                Fail(op, "write \"view side\", \"view front <degrees>\" or \"view rear <degrees>\"");
            if (w[0] == "side") view_.azimuth = 90;
            else if (w[0] == "front" && w.size() >= 2) view_.azimuth = num(op, w[1]);
            else if (w[0] == "rear" && w.size() >= 2) view_.azimuth = 180 - num(op, w[1]);
            else Fail(op, "write \"view side\", \"view front <degrees>\" or \"view rear <degrees>\"");
            for (size_t i = 1; i < w.size(); ++i) {
                if (w[i] == "right") view_.side = 1;
                else if (w[i].rfind("up=", 0) == 0) view_.elevation = num(op, w[i].substr(3));
            }
        } else if (op.key == "shape") {
            settings(op, [&](const std::string& k, const std::string& v) {
                if (k == "round") round_ = num(op, v);
                else if (k == "crown") crown_ = num(op, v);
                else if (k == "tumble") tumble_ = num(op, v);
                else if (k == "tuck") tuck_ = num(op, v);
                else if (k == "tuckz") tuckHeight_ = num(op, v);
                else if (k == "width") bodyHalf_ = num(op, v) / 2;
                else if (k == "open") open_ = true;
                else Fail(op, "unknown setting \"" + k + "\"");
            });
        } else if (op.key == "plan") {
            settings(op, [&](const std::string& k, const std::string& v) {
                const auto comma = v.find(',');
                if (comma == std::string::npos)
                    Fail(op, "write front=<length>,<inset> rear=<length>,<inset>");
                const double len = num(op, v.substr(0, comma)), inset = num(op, v.substr(comma + 1));
                if (k == "front") { noseLength_ = len; noseInset_ = inset; }
                else if (k == "rear") { tailLength_ = len; tailInset_ = inset; }
                else Fail(op, "unknown setting \"" + k + "\"");
            });
        } else if (op.key == "belt") {
            for (const auto& t : w) {
                const auto comma = t.find(',');
                if (comma == std::string::npos)
                    Fail(op, "\"" + t + "\" is not a point x,z");
                belt_.push_back({num(op, t.substr(0, comma)), num(op, t.substr(comma + 1))});
            }
        } else if (op.key == "arches") {
            settings(op, [&](const std::string& k, const std::string& v) {
                if (k == "gap") archGap_ = num(op, v);
                else if (k == "square") squareArches_ = true;
                else if (k == "skirt") skirt_ = num(op, v);
                else Fail(op, "unknown setting \"" + k + "\"");
            });
        } else if (op.key == "wheels") {
            for (const auto& t : w) {
                if (t == "ww") whitewall_ = true;
                else if (t.rfind("rim=", 0) == 0) rim_ = Named(op, t.substr(4)).colour;
                else {
                    size_t digits = t.size();
                    while (digits > 0 && std::isdigit(static_cast<unsigned char>(t[digits - 1])))
                        --digits;
                    static const std::vector<std::string> styles = {"hubcap", "steel", "wire", "artillery", "alloy",
                                                                    "disc", "dish", "mesh", "dial", "fuchs"};
                    if (std::find(styles.begin(), styles.end(), t.substr(0, digits)) == styles.end())
                        Fail(op, "unknown wheel style \"" + t + "\"");
                    wheelStyle_ = t.substr(0, digits);
                    spokes_ = digits < t.size() ? std::stoi(t.substr(digits)) : 0;
                }
            }
        }
    }
    if (outline_.empty())
        throw TableError(path_ + ":" + std::to_string(car.line) + ": car " + car.pic + " has no body outline");
    profile_ = DistanceGrid(outline_, 5, 400);
    heights_ = Heights(outline_, 10);

    for (int i = 0; i < 2; ++i) {
        auto w = std::make_unique<Wheel>();
        const Tyre& t = i == 0 ? dims_.front : dims_.rear;
        w->x = dims_.frontOverhang + i * dims_.wheelbase;
        w->radius = t.diameter / 2;
        w->z = w->radius;
        w->rim = t.rim / 2;
        w->halfWidth = t.width / 2;
        w->y = (i == 0 ? dims_.frontTrack : dims_.rearTrack) / 2;
        wheels_.push_back(std::move(w));
    }

    // A low bonnet or deck would leave the top of a wheel arch open to the sky; a real
    // car raises its wing there, so a crown is blended over any wheel standing that high.
    for (const auto& w : wheels_) {
        const double skin = w->z + w->radius + archGap_ + 45;
        if (heights_.Top(w->x) >= skin)
            continue;
        const double reach = w->radius + archGap_ + 40;
        const double across = std::min(w->halfWidth + 90, bodyHalf_ * 0.45);
        const Vec3 centre{w->x, std::min(w->y, bodyHalf_ - across * 0.7), w->z};
        auto crown = std::make_unique<Ellipsoid>(centre, Vec3{reach * 1.5, across, reach}, true);
        crown->blend = 90;
        crown->floor = w->z + w->radius * 0.3;
        bulges_.push_back(std::move(crown));
    }

    for (const auto& op : car.ops)
        AddOp(op);
    CheckProportions(car);
}

void CarModel::CheckProportions(const CarDef& car) const
{
    // The drawing must be the car its figures describe: the outline and parts together
    // as long as the car, and no taller. An open car may be drawn lower than its
    // published height, which is taken with the hood up.
    double front = Far, back = -Far, top = -Far;
    for (const auto& c : outline_) {
        front = std::min(front, c.x);
        back = std::max(back, c.x);
        top = std::max(top, c.y);
    }
    for (const auto& part : parts_) {
        if (part->moved)
            continue;
        front = std::min(front, part->box.lo.x);
        back = std::max(back, part->box.hi.x);
        top = std::max(top, part->box.hi.z);
    }
    double wide = bodyHalf_ * 2;
    for (const auto& w : wheels_)
        wide = std::max(wide, 2 * (w->y + w->halfWidth));
    if (wide > dims_.width * 1.01)
        throw TableError(path_ + ":" + std::to_string(car.line) + ": car " + car.pic + ": body or wheels "
                         + std::to_string(int(wide)) + " mm wide, the car " + std::to_string(int(dims_.width)));
    const double length = (back - front) / dims_.length, height = top / dims_.height;
    const double lowest = open_ ? 0.8 : 0.97;
    if (std::abs(length - 1) > 0.02 || height > 1.02 || height < lowest) {
        char what[160];
        std::snprintf(what, sizeof what, "the drawing is %.0f mm long and %.0f mm high, the car %.0f and %.0f",
                      back - front, top, dims_.length, dims_.height);
        throw TableError(path_ + ":" + std::to_string(car.line) + ": car " + car.pic + ": " + what);
    }
}

void CarModel::AddOp(const DrawOp& op)
{
    auto num = [&](const std::string& w) {
        double v = 0;
        if (!ToNumber(w, v))
            Fail(op, "\"" + w + "\" is not a number");
        return v;
    };
    auto point = [&](const std::string& t, double defaultRadius) {
        const auto comma = t.find(','), colon = t.find(':');
        if (comma == std::string::npos)
            Fail(op, "\"" + t + "\" is not a point u,v or u,v:radius");
        return Corner{num(t.substr(0, comma)),
                      num(t.substr(comma + 1, colon == std::string::npos ? std::string::npos : colon - comma - 1)),
                      colon == std::string::npos ? defaultRadius : num(t.substr(colon + 1))};
    };
    auto point3 = [&](const std::string& t) {
        const auto a = t.find(','), b = t.find(',', a + 1);
        if (a == std::string::npos || b == std::string::npos)
            Fail(op, "\"" + t + "\" is not a point x,y,z");
        return Vec3{num(t.substr(0, a)), num(t.substr(a + 1, b - a - 1)), num(t.substr(b + 1))};
    };
    // mirror: which coordinate of the outline is the distance from the centre line (0 u,
    // 1 v, -1 none). A corner on that line is the middle of a shape that the mirror
    // completes, so rounding it would cut a notch there.
    auto outline = [&](const std::vector<std::string>& w, size_t first, bool closed, int mirror = -1) {
        std::vector<Corner> corners;
        for (size_t i = first; i < w.size(); ++i) {
            Corner c = point(w[i], closed ? 4 : 0);
            if ((mirror == 0 && c.x <= 0) || (mirror == 1 && c.y <= 0))
                c.r = 0;
            corners.push_back(c);
        }
        if (corners.size() < (closed ? 3u : 2u))
            Fail(op, closed ? "an outline needs at least three points" : "a line needs at least two points");
        return RoundedOutline(corners, closed);
    };
    auto face = [&](const std::string& w) {
        if (w == "side") return Mark::Side;
        if (w == "front") return Mark::Front;
        if (w == "rear") return Mark::Rear;
        if (w == "top") return Mark::Top;
        Fail(op, "\"" + w + "\" is not a face (side, front, rear, top)");
    };
    const Args args = Split(op);
    const auto& w = args.words;
    auto need = [&](size_t n, const char* usage) {
        if (w.size() < n)
            Fail(op, std::string("write ") + usage);
    };
    if (op.key == "part" || op.key == "fender" || op.key == "cut" || op.key == "door") {
        need(7, "part <material> <sweep axis x|y|z> <from> <to> <rounding> <points>");
        if (w[1] != "x" && w[1] != "y" && w[1] != "z")
            Fail(op, "the sweep axis is x, y or z");
        const int across = args.once ? -1 : w[1] == "x" ? 0 : w[1] == "z" ? 1 : -1;
        auto part = std::make_unique<Sweep2>(w[1][0], outline(w, 5, true, across), num(w[2]), num(w[3]), num(w[4]), !args.once);
        part->material = Named(op, w[0]);
        part->fender = op.key == "fender";
        part->moved = op.key == "door";
        (op.key == "cut" ? cuts_ : parts_).push_back(std::move(part));
    } else if (op.key == "tube") {
        need(4, "tube <material> <radius> <x,y,z> <x,y,z>...");
        std::vector<Vec3> pts;
        for (size_t i = 2; i < w.size(); ++i)
            pts.push_back(point3(w[i]));
        auto part = std::make_unique<Tube>(pts, num(w[1]), !args.once);
        part->material = Named(op, w[0]);
        parts_.push_back(std::move(part));
    } else if (op.key == "ball" || op.key == "scoop") {
        need(3, "ball|scoop <material> <x,y,z> <rx,ry,rz>");
        auto part = std::make_unique<Ellipsoid>(point3(w[1]), point3(w[2]), !args.once);
        part->material = Named(op, w[0]);
        (op.key == "scoop" ? cuts_ : parts_).push_back(std::move(part));
    } else if (op.key == "bulge") {
        need(2, "bulge <x,y,z> <rx,ry,rz>");
        const Vec3 radii = point3(w[1]);
        auto part = std::make_unique<Ellipsoid>(point3(w[0]), radii, !args.once);
        part->blend = std::min({radii.x, radii.y, radii.z}) * 0.8;
        // Only the upper half: a wing's swelling stops at the wheel's middle.
        part->floor = point3(w[0]).z;
        bulges_.push_back(std::move(part));
    } else if (op.key == "disc") {
        need(5, "disc <material> <axis x|y|z> <x,y,z> <radius> <half thickness>");
        if (w[1] != "x" && w[1] != "y" && w[1] != "z")
            Fail(op, "the axis is x, y or z");
        auto part = std::make_unique<Disc>(w[1][0], point3(w[2]), num(w[3]), num(w[4]), !args.once);
        part->material = Named(op, w[0]);
        parts_.push_back(std::move(part));
    } else if (op.key == "mark" || op.key == "dot" || op.key == "ring" || op.key == "seam") {
        auto mark = std::make_unique<Mark>();
        if (op.key == "mark") {
            need(5, "mark <face> <material> <points>");
            mark->face = face(w[0]);
            mark->material = Named(op, w[1]);
            mark->shape = outline(w, 2, true, mark->face == Mark::Side ? -1 : mark->face == Mark::Top ? 1 : 0);
        } else if (op.key == "dot" || op.key == "ring") {
            need(op.key == "ring" ? 5 : 4, "dot|ring <face> <material> <u,v> <radius> [ring width]");
            mark->kind = Mark::Spot;
            mark->inner = op.key == "ring" ? num(w[3]) - num(w[4]) : -1;
            mark->face = face(w[0]);
            mark->material = Named(op, w[1]);
            const Corner c = point(w[2], 0);
            mark->x = c.x;
            mark->y = c.y;
            mark->r = num(w[3]);
        } else {
            need(3, "seam <face> <points>");
            mark->kind = Mark::Seam;
            mark->face = face(w[0]);
            mark->material = {Finish::Matte, {paint_.colour.r * 0.12, paint_.colour.g * 0.12, paint_.colour.b * 0.12}};
            mark->shape = outline(w, 1, false);
            mark->r = 4;
        }
        marks_.push_back(std::move(mark));
    } else if (op.key == "windows" || op.key == "screen" || op.key == "backlight") {
        need(3, "<from x> <to x> <frame width> [material]");
        auto mark = std::make_unique<Mark>();
        mark->kind = op.key == "windows" ? Mark::Windows : Mark::Screen;
        mark->face = Mark::Any;
        mark->from = num(w[0]);
        mark->to = num(w[1]);
        mark->frame = num(w[2]);
        mark->material = Named(op, w.size() > 3 ? w[3] : "glass");
        marks_.push_back(std::move(mark));
    } else if (op.key == "archtrim") {
        need(2, "archtrim <material> <width>");
        auto mark = std::make_unique<Mark>();
        mark->kind = Mark::ArchTrim;
        mark->face = Mark::Side;
        mark->material = Named(op, w[0]);
        mark->r = num(w[1]);
        marks_.push_back(std::move(mark));
    } else if (op.key == "crease") {
        need(3, "crease side|front|rear|top <points>");
        auto mark = std::make_unique<Mark>();
        mark->face = face(w[0]);
        mark->shape = outline(w, 1, false);
        creases_.push_back(std::move(mark));
    } else if (op.key == "pillar") {
        need(3, "pillar <x,z> <x,z> <width>");
        Mark* windows = nullptr;
        for (auto it = marks_.rbegin(); it != marks_.rend() && !windows; ++it)
            if ((*it)->kind == Mark::Windows)
                windows = it->get();
        if (!windows)
            Fail(op, "a pillar needs \"windows\" before it");
        const Corner a = point(w[0], 0), b = point(w[1], 0);
        windows->pillars.push_back({{a.x, a.y}, {b.x, b.y}});
        windows->pillarWidths.push_back(num(w[2]));
    } else {
        static const std::vector<std::string> settled = {"body", "view", "shape", "plan", "belt", "arches", "wheels"};
        if (std::find(settled.begin(), settled.end(), op.key) == settled.end())
            Fail(op, "is not an instruction for a solid drawing");
    }
}

Vec3 CarModel::Bend(const Vec3& p, const Vec3& n) const
{
    // A crease is a ridge: above its line the panel turns a little toward the sky,
    // below it toward the floor, which shows as a light edge over a shadow.
    constexpr double Reach = 28;
    Vec3 out = n;
    for (const auto& crease : creases_) {
        if (!crease->Faces(n))
            continue;
        const Point2 f = crease->Flat(p);
        const Polygon& line = crease->shape;
        for (size_t i = 1; i < line.size(); ++i) {
            const Point2 a = line[i - 1], b = line[i];
            if (f.x < std::min(a.x, b.x) || f.x > std::max(a.x, b.x) || a.x == b.x)
                continue;
            const double d = f.y - (a.y + (b.y - a.y) * (f.x - a.x) / (b.x - a.x));
            if (std::abs(d) < Reach) {
                const double k = 0.45 * (d > 0 ? 1 : -1) * (1 - std::abs(d) / Reach);
                out = crease->face == Mark::Top ? out + Vec3{0, (p.y > 0 ? 1 : -1) * k, 0} : out + Vec3{0, 0, k};
            }
            break;
        }
    }
    return Normalized(out);
}
