// drawcars: makes the sample data from the car table.
//   drawcars <cars.def> <data dir> [<icon dir>]
// writes <data dir>/cars.txt, <data dir>/pics/<name>.jpg for every car and, if an
// icon dir is given, torvane.svg, torvane.png and hicolor/<N>x<N>/torvane.png there.

#include "catalogue.h"
#include "cartable.h"
#include "drawing.h"
#include "icon.h"

#include <QDir>
#include <QImageWriter>

#include <cstdio>
#include <map>
#include <set>

namespace {

// Fixed quality so that the same table always gives byte-identical pictures.
constexpr int JpegQuality = 85;

} // namespace

int main(int argc, char** argv)
{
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
            const QImage picture = DrawCar(car, table);
            const QString file = QString::fromStdString(data + "/pics/" + car.pic + ".jpg");
            QImageWriter writer(file, "jpeg");
            writer.setQuality(JpegQuality);
            if (!writer.write(picture))
                throw std::runtime_error(file.toStdString() + ": " + writer.errorString().toStdString());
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
