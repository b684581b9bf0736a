// The sample data in data/ as the program reads it: the catalogue loads, every car has
// its picture in the size the quiz shows, whole and large enough to be made out, and the
// set is varied enough to play.
#include "catalogue.h"

#include <algorithm>
#include <cstdlib>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTest>

#ifndef TORVANE_DATA_DIR
#error "TORVANE_DATA_DIR must name the data folder"
#endif

class TestSampleData : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyCarIsComplete();
    void picture_data();
    void picture();
    void framing_data();
    void framing();
    void decade_data();
    void decade();
    void variety_data();
    void variety();
    void pictureNamesAreUnique();

private:
    void pictureRows();
    TCars cars_;
};

namespace {

int Difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

void TestSampleData::initTestCase()
{
    // The reader takes "cars.txt" and "pics/" from the working directory, as the program does.
    QVERIFY2(QDir::setCurrent(QStringLiteral(TORVANE_DATA_DIR)), TORVANE_DATA_DIR);
    try {
        ReadCars(cars_);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QVERIFY(!cars_.empty());
}

void TestSampleData::everyCarIsComplete()
{
    // An empty field means a column slipped or a "Group (Brand)" lost its bracket.
    for (const auto& car : cars_) {
        const QByteArray who = QByteArray::fromStdString(car.PicName + " " + car.Model);
        QVERIFY2(!car.Make.empty(), who);
        QVERIFY2(!car.Model.empty(), who);
        QVERIFY2(!car.Manufacturer.empty(), who);
        QVERIFY2(car.Manufacturer.find_first_of("()") == std::string::npos, who);
    }
}

void TestSampleData::pictureRows()
{
    QTest::addColumn<QString>("path");
    for (const auto& car : cars_)
        QTest::newRow((car.PicName + " " + car.Model).c_str()) << QString::fromStdString(PicturePath(car));
}

void TestSampleData::picture_data()
{
    pictureRows();
}

void TestSampleData::picture()
{
    QFETCH(QString, path);
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    // Forcing the JPEG reader catches a PNG or anything else saved under a .jpg name.
    QImageReader reader(path, "jpeg");
    reader.setDecideFormatFromContent(false);
    QVERIFY2(reader.canRead(), qPrintable(path + ": " + reader.errorString()));
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(path + ": " + reader.errorString()));
    QCOMPARE(image.size(), QSize(400, 300));
}

void TestSampleData::framing_data()
{
    pictureRows();
}

void TestSampleData::framing()
{
    // The backdrop changes only from top to bottom, so a row's edge pixel is its
    // backdrop colour; a car cut off by the frame, or drawn too small to be made out,
    // shows against it.
    QFETCH(QString, path);
    const QImage image = QImage(path, "jpeg").convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!image.isNull(), qPrintable(path));
    constexpr int Car = 40; // well above JPEG noise on a smooth gradient
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb back = image.pixel(0, y);
        QVERIFY2(Difference(back, image.pixel(image.width() - 1, y)) < 12,
                 qPrintable(QString("row %1: the car reaches a side of the picture").arg(y)));
        for (int x = 0; x < image.width(); ++x) {
            if (Difference(image.pixel(x, y), back) <= Car)
                continue;
            QVERIFY2(y >= 6 && y < image.height() - 10,
                     qPrintable(QString("row %1: the car reaches the top or bottom of the picture").arg(y)));
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    const double share = double(right - left + 1) / image.width();
    QVERIFY2(share >= 0.6, qPrintable(QString("the car spans only %1% of the width").arg(int(share * 100))));
}

void TestSampleData::decade_data()
{
    QTest::addColumn<QString>("text");
    for (const char* text : {"before 1950", "between 1950 and 1959", "between 1960 and 1969", "between 1970 and 1979",
                             "between 1980 and 1989", "between 1990 and 1999", "2000, and later"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void TestSampleData::decade()
{
    QFETCH(QString, text);
    const std::string wanted = text.toStdString();
    const auto count = std::count_if(cars_.begin(), cars_.end(), [&](const TCar& car) { return car.Decade == wanted; });
    QVERIFY2(count > 0, "no car of this decade");
}

void TestSampleData::variety_data()
{
    QTest::addColumn<int>("field");
    QTest::newRow("makes") << 0;
    QTest::newRow("manufacturers") << 1;
}

void TestSampleData::variety()
{
    QFETCH(int, field);
    QSet<QString> distinct;
    for (const auto& car : cars_)
        distinct.insert(QString::fromStdString(field == 0 ? car.Make : car.Manufacturer));
    // Fewer than five would leave the quiz too few wrong answers to offer.
    QVERIFY2(distinct.size() >= 5, qPrintable(QString::number(distinct.size())));
}

void TestSampleData::pictureNamesAreUnique()
{
    // Compared without case, because two names differing only in case are one file on
    // Windows and macOS.
    QSet<QString> seen;
    for (const auto& car : cars_) {
        const QString name = QString::fromStdString(car.PicName).toLower();
        QVERIFY2(!seen.contains(name), qPrintable("picture " + name + " is used twice"));
        seen.insert(name);
    }
}

QTEST_GUILESS_MAIN(TestSampleData)
#include "tst_sampledata.moc"
