#include "model.h"

#include <numbers>

// The car as a solid: its distance from any point and the material where a ray meets
// it. What the table says is read into it by modeltable.cpp.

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
    auto corner = [](double t, double inset) { // t: 1 at the very end, 0 where the taper starts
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
    for (const Wheel& wh : wheels_) {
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

double CarModel::Distance(const Vec3& p, bool solidOnly) const
{
    double best = BodyDistance(p, nullptr);
    for (const Wheel& w : wheels_)
        best = std::min(best, WheelDistance(w, p, nullptr));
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
    for (const Wheel& w : wheels_) {
        bool tyre = false;
        if (WheelDistance(w, p, &tyre) < Near)
            return WheelMaterial(w, look_, p, tyre);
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

bool CarModel::MarkHit(const Mark& mark, const Vec3& p, const Vec3& n) const
{
    switch (mark.kind) {
    case Mark::Area:
    case Mark::Spot:
    case Mark::Seam: {
        if (!mark.Faces(n))
            return false;
        const Point2 f = mark.Flat(p);
        if (mark.kind == Mark::Area)
            return Inside(mark.shape, f.x, f.y);
        if (mark.kind == Mark::Spot) {
            const double r = Length2(f.x - mark.x, f.y - mark.y);
            return r < mark.r && r > mark.inner;
        }
        return DistanceToPolyline(mark.shape, f.x, f.y) < mark.r;
    }
    case Mark::Windows: {
        if (std::abs(n.y) < 0.45 || p.x < mark.from || p.x > mark.to || p.z < BeltAt(p.x) ||
            profile_.At(p.x, p.z) > -mark.frame)
            return false;
        for (const Pillar& pillar : mark.pillars) {
            const Point2 a = pillar.a;
            const double off = std::abs((p.x - a.x) * pillar.dz - (p.z - a.y) * pillar.dx) / pillar.len;
            if (off < pillar.half)
                return false;
        }
        return true;
    }
    case Mark::Screen:
        return std::abs(n.y) < 0.6 && p.x > mark.from && p.x < mark.to &&
               std::abs(p.y) < HalfWidth(p.x, p.z) - mark.frame;
    case Mark::ArchTrim:
        for (const Wheel& w : wheels_) {
            const double r = Length2(p.x - w.x, p.z - w.z) - w.radius - archGap_;
            if (r > -1 && r < mark.r)
                return true;
        }
        return false;
    }
    return false;
}

Material CarModel::BodyMaterial(const Vec3& p, const Vec3& n) const
{
    // Later marks paint over earlier ones.
    Material m = paint_;
    for (const Mark& mark : marks_)
        if (MarkHit(mark, p, n))
            m = mark.material;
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
    for (const Wheel& w : wheels_)
        for (int k = 0; k < 16; ++k) {
            const double a = k * std::numbers::pi / 8;
            for (double y : {w.y + w.halfWidth, -w.y - w.halfWidth})
                out.push_back({w.x + std::cos(a) * w.radius, y, w.z + std::sin(a) * w.radius});
        }
    for (const auto& part : parts_)
        for (int k = 0; k < 8; ++k)
            out.push_back({k & 1 ? part->box.hi.x : part->box.lo.x, k & 2 ? part->box.hi.y : part->box.lo.y,
                           k & 4 ? part->box.hi.z : part->box.lo.z});
    return out;
}

Vec3 CarModel::Bend(const Vec3& p, const Vec3& n) const
{
    // A crease is a ridge: above its line the panel turns a little toward the sky,
    // below it toward the floor, which shows as a light edge over a shadow.
    constexpr double Reach = 28;
    Vec3 out = n;
    for (const Mark& crease : creases_) {
        if (!crease.Faces(n))
            continue;
        const Point2 f = crease.Flat(p);
        const Polygon& line = crease.shape;
        for (size_t i = 1; i < line.size(); ++i) {
            const Point2 a = line[i - 1], b = line[i];
            if (f.x < std::min(a.x, b.x) || f.x > std::max(a.x, b.x) || a.x == b.x)
                continue;
            const double d = f.y - (a.y + (b.y - a.y) * (f.x - a.x) / (b.x - a.x));
            if (std::abs(d) < Reach) {
                const double k = 0.45 * (d > 0 ? 1 : -1) * (1 - std::abs(d) / Reach);
                out = crease.face == Mark::Top ? out + Vec3{0, (p.y > 0 ? 1 : -1) * k, 0} : out + Vec3{0, 0, k};
            }
            break;
        }
    }
    return Normalized(out);
}
