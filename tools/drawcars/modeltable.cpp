#include "model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

// Reading one car's drawing instructions from the table into its model. The syntax is
// described at the top of tools/cars/cars.def.

namespace {

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// The words of an instruction, with a trailing "once" (a part on one side only) taken off.
struct Args {
    std::vector<std::string> words;
    bool once = false;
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

[[noreturn]] void FailAt(const std::string& path, const DrawOp& op, const std::string& what)
{
    throw TableError(path + ":" + std::to_string(op.line) + ": " + op.key + ": " + what);
}

// Reads numbers and points for one instruction, failing with its table line.
class Reader {
public:
    Reader(const std::string& path, const DrawOp& op) : path_(path), op_(op) {}
    [[noreturn]] void Fail(const std::string& what) const { FailAt(path_, op_, what); }
    double Number(const std::string& text) const
    {
        double v = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, v);
        if (ec != std::errc() || ptr != end || !std::isfinite(v))
            Fail("\"" + text + "\" is not a number");
        return v;
    }
    Corner Point(const std::string& text, double defaultRadius) const
    {
        const auto comma = text.find(','), colon = text.find(':');
        if (comma == std::string::npos)
            Fail("\"" + text + "\" is not a point u,v or u,v:radius");
        const auto second = colon == std::string::npos ? std::string::npos : colon - comma - 1;
        return {Number(text.substr(0, comma)), Number(text.substr(comma + 1, second)),
                colon == std::string::npos ? defaultRadius : Number(text.substr(colon + 1))};
    }
    Vec3 Point3(const std::string& text) const
    {
        const auto a = text.find(','), b = text.find(',', a + 1);
        if (a == std::string::npos || b == std::string::npos)
            Fail("\"" + text + "\" is not a point x,y,z");
        return {Number(text.substr(0, a)), Number(text.substr(a + 1, b - a - 1)), Number(text.substr(b + 1))};
    }
    // mirror: which coordinate is the distance from the centre line (0 u, 1 v, -1 none).
    // A corner on that line is the middle of a shape the mirror completes, so rounding
    // it would cut a notch there.
    Polygon Outline(const std::vector<std::string>& w, size_t first, bool closed, int mirror = -1) const
    {
        std::vector<Corner> corners;
        for (size_t i = first; i < w.size(); ++i) {
            Corner c = Point(w[i], closed ? 4 : 0);
            if ((mirror == 0 && c.x <= 0) || (mirror == 1 && c.y <= 0))
                c.r = 0;
            corners.push_back(c);
        }
        if (corners.size() < (closed ? 3u : 2u))
            Fail(closed ? "an outline needs at least three points" : "a line needs at least two points");
        return RoundedOutline(corners, closed);
    }
    // "key=value" words; value is empty for a bare key.
    std::map<std::string, std::string> Settings() const
    {
        std::map<std::string, std::string> out;
        for (const auto& w : Words(op_.args)) {
            const auto eq = w.find('=');
            out[w.substr(0, eq)] = eq == std::string::npos ? std::string() : w.substr(eq + 1);
        }
        return out;
    }
    std::pair<double, double> Pair(const std::string& text) const
    {
        const Corner c = Point(text, 0);
        return {c.x, c.y};
    }

private:
    const std::string& path_;
    const DrawOp& op_;
};

Mark::Face FaceNamed(const Reader& in, const std::string& w)
{
    if (w == "side")
        return Mark::Side;
    if (w == "front")
        return Mark::Front;
    if (w == "rear")
        return Mark::Rear;
    if (w == "top")
        return Mark::Top;
    in.Fail("\"" + w + "\" is not a face (side, front, rear, top)");
}

void Need(const Reader& in, const std::vector<std::string>& w, size_t n, const char* usage)
{
    if (w.size() < n)
        in.Fail(std::string("write ") + usage);
}

} // namespace

CarModel::CarModel(const CarDef& car, const std::string& tablePath) : path_(tablePath), dims_(car.dims)
{
    Build(car);
}

void CarModel::Fail(const DrawOp& op, const std::string& what) const
{
    FailAt(path_, op, what);
}

Material CarModel::Named(const DrawOp& op, const std::string& name) const
{
    static const std::map<std::string, Material> named = {
        {"glass", {Finish::Glass, Grey(0.02)}},       {"clear", {Finish::Clear, {0.82, 0.86, 0.88}}},
        {"chrome", {Finish::Chrome, Grey(0.9)}},      {"brass", {Finish::Chrome, {0.95, 0.68, 0.28}}},
        {"black", {Finish::Matte, Grey(0.012)}},      {"dark", {Finish::Matte, Grey(0.045)}},
        {"grey", {Finish::Matte, Grey(0.16)}},        {"silver", {Finish::Metallic, Grey(0.5)}},
        {"rubber", {Finish::Rubber, Grey(0.012)}},    {"lamp", {Finish::Lens, {0.85, 0.86, 0.84}}},
        {"tail", {Finish::Lens, {0.55, 0.02, 0.02}}}, {"amber", {Finish::Lens, {0.85, 0.35, 0.03}}},
        {"grille", {Finish::Matte, Grey(0.006)}},     {"interior", {Finish::Matte, {0.025, 0.022, 0.02}}},
        {"white", {Finish::Paint, Grey(0.8)}},        {"red", {Finish::Paint, {0.6, 0.02, 0.02}}},
    };
    if (name == "paint")
        return paint_;
    if (name == "paint2")
        return paint2_;
    if (const auto it = named.find(name); it != named.end())
        return it->second;
    for (const auto& [prefix, finish] :
         {std::pair{"matte", Finish::Matte}, {"metal", Finish::Metallic}, {"", Finish::Paint}}) {
        const std::string p = prefix;
        Rgb c;
        if (name.compare(0, p.size(), p) == 0 && ParseColour(name.substr(p.size()), c))
            return {finish, c};
    }
    Fail(op, "\"" + name + "\" is not a material");
}

void CarModel::Build(const CarDef& car)
{
    const DrawOp carLine{"car", car.pic, car.line};
    paint_ = Named(carLine, car.colour);
    paint2_ = car.roof.empty() ? paint_ : Named(carLine, car.roof);
    bodyHalf_ = dims_.width / 2;
    tuckHeight_ = dims_.height * 0.3;
    // The body and its settings first: marks and parts depend on them.
    for (const auto& op : car.ops)
        ReadSetting(op);
    if (outline_.empty())
        throw TableError(path_ + ":" + std::to_string(car.line) + ": car " + car.pic + " has no body outline");
    profile_ = DistanceGrid(outline_, 5, 400);
    heights_ = Heights(outline_, 10);
    PlaceWheels();
    AddCrowns();
    for (const auto& op : car.ops)
        AddOp(op);
    CheckProportions(car);
}

void CarModel::ReadSetting(const DrawOp& op)
{
    const Reader in(path_, op);
    if (op.key == "body") {
        ReadBody(op);
    } else if (op.key == "view") {
        ReadView(op);
    } else if (op.key == "wheels") {
        ReadWheels(op);
    } else if (op.key == "belt") {
        for (const auto& t : Words(op.args)) {
            const auto [x, z] = in.Pair(t);
            belt_.push_back({x, z});
        }
    } else if (op.key == "shape") {
        for (const auto& [k, v] : in.Settings()) {
            if (k == "round")
                round_ = in.Number(v);
            else if (k == "crown")
                crown_ = in.Number(v);
            else if (k == "tumble")
                tumble_ = in.Number(v);
            else if (k == "tuck")
                tuck_ = in.Number(v);
            else if (k == "tuckz")
                tuckHeight_ = in.Number(v);
            else if (k == "width")
                bodyHalf_ = in.Number(v) / 2;
            else if (k == "open")
                open_ = true;
            else
                in.Fail("unknown setting \"" + k + "\"");
        }
    } else if (op.key == "plan") {
        for (const auto& [k, v] : in.Settings()) {
            const auto [length, inset] = in.Pair(v);
            if (k == "front") {
                noseLength_ = length;
                noseInset_ = inset;
            } else if (k == "rear") {
                tailLength_ = length;
                tailInset_ = inset;
            } else
                in.Fail("unknown setting \"" + k + "\"");
        }
    } else if (op.key == "arches") {
        for (const auto& [k, v] : in.Settings()) {
            if (k == "gap")
                archGap_ = in.Number(v);
            else if (k == "square")
                squareArches_ = true;
            else if (k == "skirt")
                skirt_ = in.Number(v);
            else
                in.Fail("unknown setting \"" + k + "\"");
        }
    }
}

void CarModel::ReadBody(const DrawOp& op)
{
    const Reader in(path_, op);
    std::vector<Corner> corners;
    for (const auto& t : Words(op.args))
        corners.push_back(in.Point(t, 8));
    if (corners.size() < 3)
        in.Fail("an outline needs at least three points");
    outline_ = RoundedOutline(corners, true);
}

void CarModel::ReadView(const DrawOp& op)
{
    const Reader in(path_, op);
    const auto w = Words(op.args);
    const char* usage = "write \"view side\", \"view front <degrees>\" or \"view rear <degrees>\"";
    if (w.empty())
        in.Fail(usage);
    if (w[0] == "side")
        view_.azimuth = 90;
    else if (w[0] == "front" && w.size() >= 2)
        view_.azimuth = in.Number(w[1]);
    else if (w[0] == "rear" && w.size() >= 2)
        view_.azimuth = 180 - in.Number(w[1]);
    else
        in.Fail(usage);
    for (size_t i = 1; i < w.size(); ++i) {
        if (w[i] == "right")
            view_.side = 1;
        else if (w[i].rfind("up=", 0) == 0)
            view_.elevation = in.Number(w[i].substr(3));
    }
}

void CarModel::ReadWheels(const DrawOp& op)
{
    const Reader in(path_, op);
    for (const auto& t : Words(op.args)) {
        if (t == "ww") {
            look_.whitewall = true;
        } else if (t.rfind("rim=", 0) == 0) {
            look_.rim = Named(op, t.substr(4)).colour;
        } else {
            size_t digits = t.size();
            while (digits > 0 && std::isdigit(static_cast<unsigned char>(t[digits - 1])))
                --digits;
            const auto& styles = WheelStyles();
            if (std::find(styles.begin(), styles.end(), t.substr(0, digits)) == styles.end())
                in.Fail("unknown wheel style \"" + t + "\"");
            look_.style = t.substr(0, digits);
            look_.spokes = 0;
            if (digits < t.size() &&
                std::from_chars(t.data() + digits, t.data() + t.size(), look_.spokes).ec != std::errc())
                in.Fail("too many spokes in \"" + t + "\"");
        }
    }
}

void CarModel::PlaceWheels()
{
    for (int i = 0; i < 2; ++i) {
        const Tyre& t = i == 0 ? dims_.front : dims_.rear;
        Wheel w;
        w.x = dims_.frontOverhang + i * dims_.wheelbase;
        w.radius = t.diameter / 2;
        w.z = w.radius;
        w.rim = t.rim / 2;
        w.halfWidth = t.width / 2;
        w.y = (i == 0 ? dims_.frontTrack : dims_.rearTrack) / 2;
        wheels_.push_back(w);
    }
}

void CarModel::AddCrowns()
{
    // A low bonnet or deck would leave the top of a wheel arch open to the sky; a real
    // car raises its wing there, so a crown is blended over any wheel standing that high.
    for (const Wheel& w : wheels_) {
        const double skin = w.z + w.radius + archGap_ + 45;
        if (heights_.Top(w.x) >= skin)
            continue;
        const double reach = w.radius + archGap_ + 35;
        const double across = std::min(w.halfWidth + 140, bodyHalf_ * 0.5);
        const Vec3 centre{w.x, std::min(w.y, bodyHalf_ - across * 0.7), w.z};
        auto crown = std::make_unique<Ellipsoid>(centre, Vec3{reach * 1.6, across, reach}, true);
        crown->blend = 120;
        crown->floor = w.z + w.radius * 0.3;
        bulges_.push_back(std::move(crown));
    }
}

void CarModel::AddOp(const DrawOp& op)
{
    static const std::vector<std::string> settings = {"body", "view", "shape", "plan", "belt", "arches", "wheels"};
    static const std::vector<std::string> parts = {"part", "fender", "cut",   "door", "tube",
                                                   "ball", "scoop",  "bulge", "disc"};
    static const std::vector<std::string> marks = {"mark", "dot", "ring", "seam", "crease", "archtrim"};
    static const std::vector<std::string> glass = {"windows", "pillar", "screen", "backlight"};
    auto among = [&](const std::vector<std::string>& keys) {
        return std::find(keys.begin(), keys.end(), op.key) != keys.end();
    };
    if (among(parts))
        AddPart(op);
    else if (among(marks))
        AddMark(op);
    else if (among(glass))
        AddGlass(op);
    else if (!among(settings))
        Fail(op, "is not an instruction for a drawing");
}

void CarModel::AddPart(const DrawOp& op)
{
    const Reader in(path_, op);
    const Args args = Split(op);
    const auto& w = args.words;
    std::unique_ptr<Part> part;
    if (op.key == "bulge") {
        Need(in, w, 2, "bulge <x,y,z> <rx,ry,rz>");
        const Vec3 centre = in.Point3(w[0]), radii = in.Point3(w[1]);
        auto bulge = std::make_unique<Ellipsoid>(centre, radii, !args.once);
        bulge->blend = std::min({radii.x, radii.y, radii.z}) * 0.8;
        // Only the upper half: a wing's swelling stops at the wheel's middle.
        bulge->floor = centre.z;
        bulges_.push_back(std::move(bulge));
        return;
    }
    if (op.key == "tube") {
        Need(in, w, 4, "tube <material> <radius> <x,y,z> <x,y,z>...");
        std::vector<Vec3> points;
        for (size_t i = 2; i < w.size(); ++i)
            points.push_back(in.Point3(w[i]));
        part = std::make_unique<Tube>(points, in.Number(w[1]), !args.once);
    } else if (op.key == "ball" || op.key == "scoop") {
        Need(in, w, 3, "ball|scoop <material> <x,y,z> <rx,ry,rz>");
        part = std::make_unique<Ellipsoid>(in.Point3(w[1]), in.Point3(w[2]), !args.once);
    } else if (op.key == "disc") {
        Need(in, w, 5, "disc <material> <axis x|y|z> <x,y,z> <radius> <half thickness>");
        if (w[1] != "x" && w[1] != "y" && w[1] != "z")
            in.Fail("the axis is x, y or z");
        part = std::make_unique<Disc>(w[1][0], in.Point3(w[2]), in.Number(w[3]), in.Number(w[4]), !args.once);
    } else {
        Need(in, w, 7, "part <material> <sweep axis x|y|z> <from> <to> <rounding> <points>");
        if (w[1] != "x" && w[1] != "y" && w[1] != "z")
            in.Fail("the sweep axis is x, y or z");
        const int across = args.once ? -1 : w[1] == "x" ? 0 : w[1] == "z" ? 1 : -1;
        part = std::make_unique<SweptOutline>(w[1][0], in.Outline(w, 5, true, across), in.Number(w[2]), in.Number(w[3]),
                                              in.Number(w[4]), !args.once);
        part->fender = op.key == "fender";
        part->moved = op.key == "door";
    }
    part->material = Named(op, w[0]);
    (op.key == "cut" || op.key == "scoop" ? cuts_ : parts_).push_back(std::move(part));
}

void CarModel::AddMark(const DrawOp& op)
{
    const Reader in(path_, op);
    const auto w = Words(op.args);
    Mark mark;
    if (op.key == "mark") {
        Need(in, w, 5, "mark <face> <material> <points>");
        mark.face = FaceNamed(in, w[0]);
        mark.material = Named(op, w[1]);
        mark.shape = in.Outline(w, 2, true, mark.face == Mark::Side ? -1 : mark.face == Mark::Top ? 1 : 0);
    } else if (op.key == "dot" || op.key == "ring") {
        Need(in, w, op.key == "ring" ? 5 : 4, "dot|ring <face> <material> <u,v> <radius> [ring width]");
        mark.kind = Mark::Spot;
        mark.face = FaceNamed(in, w[0]);
        mark.material = Named(op, w[1]);
        const Corner c = in.Point(w[2], 0);
        mark.x = c.x;
        mark.y = c.y;
        mark.r = in.Number(w[3]);
        mark.inner = op.key == "ring" ? mark.r - in.Number(w[4]) : -1;
    } else if (op.key == "seam" || op.key == "crease") {
        Need(in, w, 3, "seam|crease <face> <points>");
        mark.kind = Mark::Seam;
        mark.face = FaceNamed(in, w[0]);
        mark.material = {Finish::Matte, {paint_.colour.r * 0.12, paint_.colour.g * 0.12, paint_.colour.b * 0.12}};
        mark.shape = in.Outline(w, 1, false);
        mark.r = 4;
        if (op.key == "crease") {
            creases_.push_back(mark);
            return;
        }
    } else {
        Need(in, w, 2, "archtrim <material> <width>");
        mark.kind = Mark::ArchTrim;
        mark.material = Named(op, w[0]);
        mark.r = in.Number(w[1]);
    }
    marks_.push_back(mark);
}

void CarModel::AddGlass(const DrawOp& op)
{
    const Reader in(path_, op);
    const auto w = Words(op.args);
    if (op.key == "pillar") {
        Need(in, w, 3, "pillar <x,z> <x,z> <width>");
        const auto windows =
            std::find_if(marks_.rbegin(), marks_.rend(), [](const Mark& m) { return m.kind == Mark::Windows; });
        if (windows == marks_.rend())
            in.Fail("a pillar needs \"windows\" before it");
        const Corner a = in.Point(w[0], 0), b = in.Point(w[1], 0);
        const double dx = b.x - a.x, dz = b.y - a.y;
        windows->pillars.push_back({{a.x, a.y}, dx, dz, std::max(Length2(dx, dz), 1e-9), in.Number(w[2]) / 2});
        return;
    }
    Need(in, w, 3, "<from x> <to x> <frame width> [material]");
    Mark mark;
    mark.kind = op.key == "windows" ? Mark::Windows : Mark::Screen;
    mark.face = Mark::Any;
    mark.from = in.Number(w[0]);
    mark.to = in.Number(w[1]);
    mark.frame = in.Number(w[2]);
    mark.material = Named(op, w.size() > 3 ? w[3] : "glass");
    marks_.push_back(mark);
}

void CarModel::CheckProportions(const CarDef& car) const
{
    // The drawing must be the car its figures describe: the outline and parts together
    // as long as the car and as tall, nothing wider. An open car may be drawn lower than
    // its published height, which is taken with the hood up.
    auto fail = [&](const std::string& what) {
        throw TableError(path_ + ":" + std::to_string(car.line) + ": car " + car.pic + ": " + what);
    };
    double wide = bodyHalf_ * 2;
    for (const Wheel& w : wheels_)
        wide = std::max(wide, 2 * (w.y + w.halfWidth));
    if (wide > dims_.width * 1.01)
        fail("body or wheels " + std::to_string(int(wide)) + " mm wide, the car " + std::to_string(int(dims_.width)));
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
    const double length = (back - front) / dims_.length, height = top / dims_.height;
    if (std::abs(length - 1) > 0.02 || height > 1.02 || height < (open_ ? 0.8 : 0.97)) {
        char what[160];
        std::snprintf(what, sizeof what, "the drawing is %.0f mm long and %.0f mm high, the car %.0f and %.0f",
                      back - front, top, dims_.length, dims_.height);
        fail(what);
    }
}
