#include "shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double SegmentDistance(const Point2& a, const Point2& b, double x, double y)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

Point2 Toward(const Corner& from, const Corner& to, double d)
{
    const double len = std::hypot(to.x - from.x, to.y - from.y);
    if (len <= 0)
        return {from.x, from.y};
    return {from.x + (to.x - from.x) * d / len, from.y + (to.y - from.y) * d / len};
}

} // namespace

Polygon RoundedOutline(const std::vector<Corner>& corners, bool closed)
{
    Polygon out;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const Corner& c = corners[i];
        const bool end = !closed && (i == 0 || i == n - 1);
        const Corner& prev = corners[(i + n - 1) % n];
        const Corner& next = corners[(i + 1) % n];
        double d = 0;
        if (!end && c.r > 0) {
            const double lp = std::hypot(prev.x - c.x, prev.y - c.y);
            const double ln = std::hypot(next.x - c.x, next.y - c.y);
            d = std::min({c.r, lp / 2, ln / 2});
        }
        if (d <= 0) {
            out.push_back({c.x, c.y});
            continue;
        }
        // A quadratic curve from one cut point to the other with the corner as its
        // control point; enough steps that the facets stay under a pixel.
        const Point2 a = Toward(c, prev, d), b = Toward(c, next, d);
        const int steps = std::clamp(int(d / 12), 4, 24);
        for (int s = 0; s <= steps; ++s) {
            const double t = double(s) / steps, u = 1 - t;
            out.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
        }
    }
    return out;
}

bool Inside(const Polygon& polygon, double x, double y)
{
    bool in = false;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point2& a = polygon[i];
        const Point2& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

double DistanceToPolyline(const Polygon& line, double x, double y)
{
    double best = std::numeric_limits<double>::max();
    for (size_t i = 1; i < line.size(); ++i)
        best = std::min(best, SegmentDistance(line[i - 1], line[i], x, y));
    return best;
}

DistanceGrid::DistanceGrid(const Polygon& outline, double cell, double margin) : cell_(cell)
{
    double left = outline[0].x, right = left, bottom = outline[0].y, top = bottom;
    for (const auto& p : outline) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    x0_ = left - margin;
    y0_ = bottom - margin;
    nx_ = int(std::ceil((right - left + 2 * margin) / cell)) + 1;
    ny_ = int(std::ceil((top - bottom + 2 * margin) / cell)) + 1;
    values_.assign(size_t(nx_) * ny_, 0.0f);
    MeasureDistances(outline);
    SignInside(outline);
}

void DistanceGrid::MeasureDistances(const Polygon& outline)
{
    const size_t n = outline.size();
    const double cell = cell_;
    // Blocks of 8 x 8 cells: only the edges that can be nearest to some cell of a block
    // (no farther from its centre than the nearest edge plus the block's diagonal) are
    // measured cell by cell.
    constexpr int Block = 8;
    const double reach = std::sqrt(2.0) * Block * cell;
    std::vector<size_t> near;
    std::vector<double> d(n);
    for (int by = 0; by < ny_; by += Block)
        for (int bx = 0; bx < nx_; bx += Block) {
            const double cx = x0_ + (bx + Block / 2.0) * cell, cy = y0_ + (by + Block / 2.0) * cell;
            double best = std::numeric_limits<double>::max();
            for (size_t i = 0; i < n; ++i) {
                d[i] = SegmentDistance(outline[i], outline[(i + 1) % n], cx, cy);
                best = std::min(best, d[i]);
            }
            near.clear();
            for (size_t i = 0; i < n; ++i)
                if (d[i] <= best + reach)
                    near.push_back(i);
            for (int iy = by; iy < std::min(by + Block, ny_); ++iy)
                for (int ix = bx; ix < std::min(bx + Block, nx_); ++ix) {
                    const double x = x0_ + ix * cell, y = y0_ + iy * cell;
                    double dist = std::numeric_limits<double>::max();
                    for (size_t i : near)
                        dist = std::min(dist, SegmentDistance(outline[i], outline[(i + 1) % n], x, y));
                    values_[size_t(iy) * nx_ + ix] = float(dist);
                }
        }
}

void DistanceGrid::SignInside(const Polygon& outline)
{
    // One row at a time, from the edges crossing it.
    const size_t n = outline.size();
    std::vector<double> crossings;
    for (int iy = 0; iy < ny_; ++iy) {
        const double y = y0_ + iy * cell_;
        crossings.clear();
        for (size_t i = 0; i < n; ++i) {
            const Point2& a = outline[i];
            const Point2& b = outline[(i + 1) % n];
            if ((a.y > y) != (b.y > y))
                crossings.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        size_t k = 0;
        for (int ix = 0; ix < nx_; ++ix) {
            const double x = x0_ + ix * cell_;
            while (k < crossings.size() && crossings[k] < x)
                ++k;
            if (k % 2 == 1)
                values_[size_t(iy) * nx_ + ix] = -values_[size_t(iy) * nx_ + ix];
        }
    }
}

double DistanceGrid::At(double x, double y) const
{
    // Outside the grid: the distance to the grid's edge plus the value there, which
    // overestimates a little and is only used far from the outline.
    const double fx = (x - x0_) / cell_, fy = (y - y0_) / cell_;
    const double cx = std::clamp(fx, 0.0, nx_ - 1.0), cy = std::clamp(fy, 0.0, ny_ - 1.0);
    const double outside = std::hypot(fx - cx, fy - cy) * cell_;
    const int ix = std::min(int(cx), nx_ - 2), iy = std::min(int(cy), ny_ - 2);
    const double tx = cx - ix, ty = cy - iy;
    const float* row = &values_[size_t(iy) * nx_ + ix];
    const double v = (row[0] * (1 - tx) + row[1] * tx) * (1 - ty) + (row[nx_] * (1 - tx) + row[nx_ + 1] * tx) * ty;
    return v + outside;
}

Heights::Heights(const Polygon& outline, double cell) : cell_(cell)
{
    double left = outline[0].x, right = left;
    for (const auto& p : outline) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    x0_ = left;
    const int n = int(std::ceil((right - left) / cell)) + 1;
    for (int i = 0; i < n; ++i) {
        const double x = std::min(left + i * cell, right - 0.01);
        double hi = 0;
        bool crossed = false;
        for (size_t k = 0; k < outline.size(); ++k) {
            const Point2& a = outline[k];
            const Point2& b = outline[(k + 1) % outline.size()];
            if ((a.x > x) != (b.x > x)) {
                const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
                hi = crossed ? std::max(hi, y) : y;
                crossed = true;
            }
        }
        top_.push_back(hi);
    }
}

double Heights::Top(double x) const
{
    const double last = double(top_.size() - 1);
    const double f = std::clamp((x - x0_) / cell_, 0.0, last);
    const size_t i = std::min(size_t(f), top_.size() - 2);
    const double t = f - double(i);
    return top_[i] * (1 - t) + top_[i + 1] * t;
}
