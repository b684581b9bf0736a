#include "sampleset.h"

#include "cartable.h"
#include "catalogue.h"
#include "icon.h"
#include "model.h"
#include "render.h"

#include <QDir>
#include <QImageWriter>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

// Fixed quality so that the same table always gives byte-identical pictures.
constexpr int JpegQuality = 85;

void DrawPicture(const CarDef& car, const std::string& table, const std::string& file, unsigned threads)
{
    const CarModel model(car, table);
    const QImage picture = RenderCar(model, PictureWidth, PictureHeight, threads);
    QImageWriter writer(QString::fromStdString(file), "jpeg");
    writer.setQuality(JpegQuality);
    if (!writer.write(picture))
        throw std::runtime_error(file + ": " + writer.errorString().toStdString());
}

} // namespace

SampleSet WriteSampleSet(const std::string& table, const std::string& data, const std::string& icons, unsigned threads)
{
    const auto cars = ReadTable(table);
    const QString pics = QString::fromStdString(data + "/pics");
    if (!QDir().mkpath(pics))
        throw std::runtime_error(data + "/pics: cannot create");
    WriteCatalogue(cars, data + "/cars.txt");
    SampleSet set;
    set.cars = cars.size();
    std::set<QString> written;
    for (const auto& car : cars) {
        DrawPicture(car, table, data + "/pics/" + car.pic + ".jpg", threads);
        written.insert(QString::fromStdString(car.pic + ".jpg"));
        ++set.decades[DecadeText(std::stoi(car.year))]; // the reader's texts, as the quiz shows them
    }
    // Pictures of cars no longer in the table would confuse anyone adding their own.
    for (const QString& name : QDir(pics).entryList({QStringLiteral("*.jpg")}, QDir::Files))
        if (!written.count(name))
            set.strays.push_back(name.toStdString());
    if (!icons.empty())
        WriteIcon(icons);
    return set;
}

void DrawPictures(const std::string& table, const std::string& dir, const std::vector<std::string>& names,
                  unsigned threads)
{
    const auto cars = ReadTable(table);
    for (const auto& name : names) {
        const auto car = std::find_if(cars.begin(), cars.end(), [&](const CarDef& c) { return c.pic == name; });
        if (car == cars.end())
            throw std::runtime_error(name + ": no such car in the table");
        DrawPicture(*car, table, dir + "/" + car->pic + ".jpg", threads);
    }
}
