// torvane_benchdata DIR CARS MIX PICTURES [JPEG]
// Writes DIR/cars.txt with CARS generated cars (MIX: distinct or repeated) whose
// picture names cycle through PICTURES names, and DIR/pics/<name>.jpg for each name:
// copies of JPEG when given, else 400x300 pictures drawn here, all different.
#include "catalogue_gen.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <exception>
#include <string>

namespace {

QImage DrawPicture(std::size_t i)
{
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor::fromHsv(int(i * 37 % 360), 90, 250));
    sky.setColorAt(1, QColor::fromHsv(int(i * 53 % 360), 160, 90));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(int(i * 97 % 360), 200, 200));
    painter.drawRoundedRect(QRectF(60 + double(i % 7) * 5, 140, 280, 70), 25, 25);
    painter.setBrush(QColor(30, 30, 30));
    painter.drawEllipse(QPointF(120, 215), 28, 28);
    painter.drawEllipse(QPointF(280, 215), 28, 28);
    painter.setBrush(QColor(200, 230, 255));
    painter.drawRoundedRect(QRectF(130, 100, 140, 50), 15, 15);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || argc > 6) {
        std::fprintf(stderr, "usage: %s DIR CARS distinct|repeated PICTURES [JPEG]\n", argv[0]);
        return 2;
    }
    // Offscreen: the pictures need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    try {
        const QString dir = QString::fromLocal8Bit(argv[1]);
        const std::size_t cars = std::stoul(argv[2]);
        const ModelMix mix = ModelMixFromName(argv[3]);
        const std::size_t pictures = std::stoul(argv[4]);
        if (!QDir().mkpath(dir + "/pics"))
            throw std::runtime_error("cannot create " + dir.toStdString() + "/pics");
        const std::string text = CatalogueText(cars, mix, pictures);
        QFile catalogue(dir + "/cars.txt");
        if (!catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            catalogue.write(text.data(), qint64(text.size())) != qint64(text.size()))
            throw std::runtime_error("cannot write " + catalogue.fileName().toStdString());
        catalogue.close();
        for (std::size_t i = 0; i < (pictures == 0 ? 1000 : pictures); ++i) {
            const QString file = dir + "/pics/" + QString::fromStdString(BenchPicName(i, pictures)) + ".jpg";
            QFile::remove(file);
            if (argc == 6) {
                if (!QFile::copy(QString::fromLocal8Bit(argv[5]), file))
                    throw std::runtime_error("cannot copy to " + file.toStdString());
            } else if (!DrawPicture(i).save(file, "JPEG", 85)) {
                throw std::runtime_error("cannot write " + file.toStdString());
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "torvane_benchdata: %s\n", error.what());
        return 1;
    }
    return 0;
}
