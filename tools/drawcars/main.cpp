// drawcars: makes the sample data from the car table.
//   drawcars <cars.def> <data dir> [<icon dir>]
// writes <data dir>/cars.txt, <data dir>/pics/<name>.jpg for every car and, if an
// icon dir is given, torvane.svg, torvane.png and hicolor/<N>x<N>/torvane.png there.
//   drawcars --pictures <cars.def> <dir> <name>...
// draws only the named cars' pictures into <dir>, for working on the table.

#include "cartable.h"
#include "catalogue.h"
#include "icon.h"
#include "model.h"
#include "render.h"

#include <QDir>
#include <QImageWriter>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace {

// Fixed quality so that the same table always gives byte-identical pictures.
constexpr int JpegQuality = 85;

QImage Picture(const CarDef& car, const std::string& table)
{
    const CarModel model(car, table);
    return RenderCar(model, PictureWidth, PictureHeight);
}

void Save(const QImage& picture, const QString& file)
{
    QImageWriter writer(file, "jpeg");
    writer.setQuality(JpegQuality);
    if (!writer.write(picture))
        throw std::runtime_error(file.toStdString() + ": " + writer.errorString().toStdString());
}

int DrawSome(int argc, char** argv)
{
    const auto cars = ReadTable(argv[2]);
    for (int i = 4; i < argc; ++i) {
        const auto car = std::find_if(cars.begin(), cars.end(), [&](const CarDef& c) { return c.pic == argv[i]; });
        if (car == cars.end())
            throw std::runtime_error(std::string(argv[i]) + ": no such car in the table");
        Save(Picture(*car, argv[2]), QString::fromStdString(std::string(argv[3]) + "/" + car->pic + ".jpg"));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[1]) == "--pictures") {
        try {
            return DrawSome(argc, argv);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "drawcars: %s\n", e.what());
            return 1;
        }
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s <cars.def> <data dir> [<icon dir>]\n", argv[0]);
        return 2;
    }
    const std::string table = argv[1], data = argv[2];
    try {
        const auto cars = ReadTable(table);
        if (!QDir().mkpath(QString::fromStdString(data + "/pics")))
            throw std::runtime_error(data + "/pics: cannot create");
        WriteCatalogue(cars, data + "/cars.txt");
        std::map<std::string, int> decades;
        std::set<QString> written;
        for (const auto& car : cars) {
            Save(Picture(car, table), QString::fromStdString(data + "/pics/" + car.pic + ".jpg"));
            written.insert(QString::fromStdString(car.pic + ".jpg"));
            ++decades[DecadeText(std::stoi(car.year))]; // the reader's texts, as the quiz shows them
        }
        // Pictures of cars no longer in the table would confuse anyone adding their own.
        const QStringList present = QDir(QString::fromStdString(data + "/pics")).entryList({"*.jpg"}, QDir::Files);
        for (const auto& name : present)
            if (!written.count(name))
                std::fprintf(stderr, "warning: pics/%s is not in the table\n", qPrintable(name));
        if (argc == 4)
            WriteIcon(argv[3]);
        std::printf("%zu cars:", cars.size());
        for (const auto& [decade, count] : decades)
            std::printf(" %s %d;", decade.c_str(), count);
        std::printf("\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drawcars: %s\n", e.what());
        return 1;
    }
    return 0;
}
