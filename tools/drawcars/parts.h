// The pieces a car model is made of: solids given by their distance from a point
// (swept outlines, tubes, balls, discs), the marks painted on the body, and wheels.
#pragma once

#include "shape.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, double k)
{
    return {a.x * k, a.y * k, a.z * k};
}
inline double Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 Normalized(Vec3 a);

inline double Clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}
inline double Length2(double a, double b)
{
    return std::sqrt(a * a + b * b);
}
// Distance to a box of half sizes hx, hy centred on the origin, its corners rounded by r.
double RoundBox2(double x, double y, double hx, double hy, double r);

constexpr double Far = 1e9;

// Colours are kept as light (linear), not as the numbers a screen is sent.
struct Rgb {
    double r = 0, g = 0, b = 0;
};
inline Rgb Grey(double v)
{
    return {v, v, v};
}
// "#rrggbb"; false if the text is not one.
bool ParseColour(const std::string& text, Rgb& out);

// How a surface takes the light.
enum class Finish { Paint, Metallic, Matte, Glass, Clear, Chrome, Rubber, Lens };

struct Material {
    Finish finish = Finish::Paint;
    Rgb colour;
};

struct Box {
    Vec3 lo{Far, Far, Far}, hi{-Far, -Far, -Far};
    void Add(const Vec3& p);
    double Distance(const Vec3& p) const;
};

class Part {
public:
    virtual ~Part() = default;
    // Distance from p to the part's surface, negative inside; a fair bound elsewhere.
    virtual double Distance(const Vec3& p) const = 0;
    Material material;
    Box box;
    bool fender = false; // the wheel arches are cut out of it too
    bool moved = false;  // a door drawn open, which the car's figures leave out
};

// A flat outline in one plane swept along the third axis, every edge rounded.
// Axis y: an outline seen from the side, swept across the car from lo to hi (and
// mirrored to -hi..-lo). Axis z: an outline seen from above, swept upward. Axis x: an
// outline seen from the front, swept back. With mirror, the outline's y is |y|.
class SweptOutline : public Part {
public:
    SweptOutline(char axis, const Polygon& outline, double lo, double hi, double round, bool mirror);
    double Distance(const Vec3& p) const override;

private:
    Vec3 Place(double u, double v, double w) const;
    char axis_;
    DistanceGrid grid_;
    double lo_, hi_, round_;
    bool mirror_;
};

class Tube : public Part {
public:
    Tube(std::vector<Vec3> points, double radius, bool mirror);
    double Distance(const Vec3& p) const override;

private:
    std::vector<Vec3> points_;
    double radius_;
    bool mirror_;
};

class Ellipsoid : public Part {
public:
    Ellipsoid(Vec3 centre, Vec3 radii, bool mirror);
    double Distance(const Vec3& p) const override;
    double floor = -Far; // nothing of it below this height
    double blend = 0;    // a bulge's blending distance into the body

private:
    Vec3 c_, r_;
    bool mirror_;
};

// A round disc or short cylinder along one axis, its edges rounded.
class Disc : public Part {
public:
    Disc(char axis, Vec3 centre, double radius, double half, bool mirror);
    double Distance(const Vec3& p) const override;

private:
    char axis_;
    Vec3 c_;
    double radius_, half_;
    bool mirror_;
};

// A band across the side windows that stays paint: the line through a, along (dx, dz)
// of length len, carried on past both ends, and half its width either side.
struct Pillar {
    Point2 a;
    double dx = 0, dz = 0, len = 1, half = 0;
};

// Paint on the body, seen along one axis.
struct Mark {
    enum Face { Side, Front, Rear, Top, Any };
    enum Kind { Area, Spot, Seam, Windows, Screen, ArchTrim };
    Kind kind = Area;
    Face face = Side;
    Material material;
    Polygon shape;                      // Area: outline; Seam: the line
    double x = 0, y = 0, r = 0;         // Spot: centre and radius; Seam, ArchTrim: width
    double inner = -1;                  // Spot: a ring's inner radius
    double from = 0, to = 0, frame = 0; // Windows, Screen
    std::vector<Pillar> pillars;        // Windows

    bool Faces(const Vec3& n) const;
    // The mark's own two coordinates of a point on the car.
    Point2 Flat(const Vec3& p) const;
};

struct Wheel {
    double x = 0, z = 0, radius = 0, rim = 0, halfWidth = 0, y = 0;
};

// What the face of every wheel of a car looks like.
struct WheelLook {
    std::string style = "steel";
    int spokes = 0; // 0: the style's own number
    Rgb rim = {0.62, 0.64, 0.66};
    bool whitewall = false;
};

const std::vector<std::string>& WheelStyles();
// Distance to a wheel (tyre and rim); tyre tells which of the two is nearer.
double WheelDistance(const Wheel& w, const Vec3& p, bool* tyre);
Material WheelMaterial(const Wheel& w, const WheelLook& look, const Vec3& p, bool tyre);
