// Flat shapes for building a car: outlines with rounded corners, and the signed
// distance to an outline, kept on a grid so that a 3-D body can ask it quickly.
#pragma once

#include <vector>

struct Point2 {
    double x = 0, y = 0;
};

// A corner of an outline: where it is and how far back the rounding starts.
struct Corner {
    double x = 0, y = 0, r = 0;
};

using Polygon = std::vector<Point2>;

// The corners joined by straight lines, each corner cut back by up to its radius and
// joined by a curve through it, so one list can be sharp (a wedge) or soft (a bug).
Polygon RoundedOutline(const std::vector<Corner>& corners, bool closed);

bool Inside(const Polygon& polygon, double x, double y);
double DistanceToPolyline(const Polygon& line, double x, double y);

// Signed distance to a closed outline (negative inside), sampled every `cell`
// millimetres over its bounds plus a margin and read back by bilinear interpolation.
class DistanceGrid {
public:
    DistanceGrid() = default;
    DistanceGrid(const Polygon& outline, double cell, double margin);
    double At(double x, double y) const;

private:
    void MeasureDistances(const Polygon& outline);
    void SignInside(const Polygon& outline);
    double x0_ = 0, y0_ = 0, cell_ = 1;
    int nx_ = 0, ny_ = 0;
    std::vector<float> values_;
};

// Highest edge of an outline at each x, for heights such as "the roof above this
// point": sampled like the distance grid.
class Heights {
public:
    Heights() = default;
    Heights(const Polygon& outline, double cell);
    double Top(double x) const;

private:
    double x0_ = 0, cell_ = 1;
    std::vector<double> top_;
};
