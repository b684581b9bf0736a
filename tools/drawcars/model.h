// One car of the table as a solid: the side outline swept across the car's width and
// rounded, wheels placed from the published dimensions, and parts and painted marks
// from the drawing instructions. Millimetres; x runs from the front bumper backwards,
// y across (0 on the centre line), z up from the ground.
#pragma once

#include "cartable.h"
#include "shape.h"

#include <memory>
#include <string>
#include <vector>

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Normalized(Vec3 a);

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// How a surface takes the light.
enum class Finish { Paint, Metallic, Matte, Glass, Clear, Chrome, Rubber, Lens };

struct Material {
    Finish finish = Finish::Paint;
    Rgb colour;
};

// The camera's side of the car and how far round to the front it looks.
struct View {
    double azimuth = 90;    // degrees from straight ahead: 90 is a side view
    double elevation = 3;   // degrees above the horizon
    int side = -1;          // -1: the camera looks at the car's -y side, so the front points left
};

class Part;
class Mark;
struct Wheel;

class CarModel {
public:
    CarModel(const CarDef& car, const std::string& tablePath);
    ~CarModel();
    // Distance to the nearest surface; with solidOnly, see-through screens are left out.
    double Distance(const Vec3& p, bool solidOnly = false) const;
    Material MaterialAt(const Vec3& p, const Vec3& normal) const;
    // The normal as the light sees it: creases bend it near their lines.
    Vec3 Bend(const Vec3& p, const Vec3& normal) const;
    const View& Viewpoint() const { return view_; }
    // Points whose outline on the picture is the car's, for framing.
    std::vector<Vec3> Extent() const;
    double Length() const { return dims_.length; }
    double Height() const { return dims_.height; }
    double Width() const { return dims_.width; }

    // The side outline's half width at a point, before rounding.
    double HalfWidth(double x, double z) const;

private:
    [[noreturn]] void Fail(const DrawOp& op, const std::string& what) const;
    void Build(const CarDef& car);
    void AddOp(const DrawOp& op);
    void CheckProportions(const CarDef& car) const;
    double BodyDistance(const Vec3& p, bool* inArch) const;
    double ArchCut(const Vec3& p) const;   // > 0 inside a wheel arch's opening
    double BeltAt(double x) const;
    Material BodyMaterial(const Vec3& p, const Vec3& n) const;
    Material WheelFace(const Wheel& w, const Vec3& p) const;
    Material Named(const DrawOp& op, const std::string& name) const;

    std::string path_;
    std::string pic_;
    Dimensions dims_;
    View view_;
    Material paint_, paint2_;

    Polygon outline_;
    DistanceGrid profile_;
    Heights heights_;
    double round_ = 60, crown_ = 25, tumble_ = 120, tuck_ = 30, tuckHeight_ = 350;
    double bodyHalf_ = 0;           // half the body's width (the overall width unless set)
    bool open_ = false;             // drawn with the hood down: lower than its published height
    double noseLength_ = 0, noseInset_ = 0, tailLength_ = 0, tailInset_ = 0;
    Polygon belt_;
    double archGap_ = 30;
    bool squareArches_ = false;
    double skirt_ = -1;             // rear arch closed above this height if >= 0
    std::string wheelStyle_ = "steel";
    int spokes_ = 0;
    Rgb rim_ = {0.62, 0.64, 0.66};
    bool whitewall_ = false;

    std::vector<std::unique_ptr<Wheel>> wheels_;
    std::vector<std::unique_ptr<Part>> parts_;
    std::vector<std::unique_ptr<Part>> cuts_;   // hollows taken out of the body
    std::vector<std::unique_ptr<Part>> bulges_; // blended into the body, painted like it
    std::vector<std::unique_ptr<Mark>> marks_;
    std::vector<std::unique_ptr<Mark>> creases_;
};
