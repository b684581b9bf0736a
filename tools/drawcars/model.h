// One car of the table as a solid: the side outline swept across the car's width and
// rounded, wheels placed from the published dimensions, and parts and painted marks
// from the drawing instructions. Millimetres; x runs from the front bumper backwards,
// y across (0 on the centre line), z up from the ground.
#pragma once

#include "cartable.h"
#include "parts.h"
#include "shape.h"

#include <memory>
#include <string>
#include <vector>

// The camera's side of the car and how far round to the front it looks.
struct View {
    double azimuth = 90;  // degrees from straight ahead: 90 is a side view
    double elevation = 3; // degrees above the horizon
    int side = -1;        // -1: the camera looks at the car's -y side, so the front points left
};

class CarModel {
public:
    // Throws TableError naming the table line of a bad instruction, or the car's line
    // if the drawing does not match the car's figures.
    CarModel(const CarDef& car, const std::string& tablePath);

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

private:
    // Reading the table (modeltable.cpp).
    [[noreturn]] void Fail(const DrawOp& op, const std::string& what) const;
    Material Named(const DrawOp& op, const std::string& name) const;
    void Build(const CarDef& car);
    void ReadSetting(const DrawOp& op);
    void ReadBody(const DrawOp& op);
    void ReadView(const DrawOp& op);
    void ReadWheels(const DrawOp& op);
    void PlaceWheels();
    void AddCrowns();
    void AddOp(const DrawOp& op);
    void AddPart(const DrawOp& op);
    void AddMark(const DrawOp& op);
    void AddGlass(const DrawOp& op);
    void CheckProportions(const CarDef& car) const;

    // The solid (model.cpp).
    double HalfWidth(double x, double z) const; // before rounding
    double BeltAt(double x) const;
    double ArchCut(const Vec3& p) const; // > 0 inside a wheel arch's opening
    double BodyDistance(const Vec3& p, bool* inArch) const;
    Material BodyMaterial(const Vec3& p, const Vec3& n) const;
    bool MarkHit(const Mark& mark, const Vec3& p, const Vec3& n) const;

    std::string path_;
    Dimensions dims_;
    View view_;
    Material paint_, paint2_;

    Polygon outline_;
    DistanceGrid profile_;
    Heights heights_;
    double round_ = 60, crown_ = 25, tumble_ = 120, tuck_ = 30, tuckHeight_ = 350;
    double bodyHalf_ = 0; // half the body's width (the overall width unless set)
    bool open_ = false;   // drawn with the hood down: lower than its published height
    double noseLength_ = 0, noseInset_ = 0, tailLength_ = 0, tailInset_ = 0;
    Polygon belt_;
    double archGap_ = 30;
    bool squareArches_ = false;
    double skirt_ = -1; // rear arch closed above this height if >= 0
    WheelLook look_;

    std::vector<Wheel> wheels_;
    std::vector<std::unique_ptr<Part>> parts_;
    std::vector<std::unique_ptr<Part>> cuts_;        // hollows taken out of the body
    std::vector<std::unique_ptr<Ellipsoid>> bulges_; // blended into the body, painted like it
    std::vector<Mark> marks_;
    std::vector<Mark> creases_;
};
