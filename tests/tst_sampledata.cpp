// The sample data in data/ as the program reads it: the catalogue loads, every car has
// its picture in the size the quiz shows, and the set is varied enough to play.
#include "catalogue.h"

#include <algorithm>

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
    void decade_data();
    void decade();
    void variety_data();
    void variety();
    void pictureNamesAreUnique();

private:
    TCars cars_;
};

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

void TestSampleData::picture_data()
{
    QTest::addColumn<QString>("path");
    for (const auto& car : cars_)
        QTest::newRow((car.PicName + " " + car.Model).c_str()) << QString::fromStdString(PicturePath(car));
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

void TestSampleData::decade_data()
{
    QTest::addColumn<QString>("text");
    for (const char* text : {"before 1950", "between 1950 and 1959", "between 1960 and 1969",
                             "between 1970 and 1979", "between 1980 and 1989",
                             "between 1990 and 1999", "2000, and later"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void TestSampleData::decade()
{
    QFETCH(QString, text);
    const std::string wanted = text.toStdString();
    const auto count = std::count_if(cars_.begin(), cars_.end(),
                                     [&](const TCar& car) { return car.Decade == wanted; });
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
