// drawcars, the generator of the sample data: tyre sizes as the sidewall writes them,
// the table's errors and refusals with the line they name, and output that is the same
// byte for byte whatever the number of threads. The tables are small ones written here.
#include "cartable.h"
#include "model.h"
#include "sampleset.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// A plain car every figure of which agrees with its drawing; its lines are numbered
// from 1 (car) to 14 (wheels).
const std::vector<std::string> kCar = {
    "car ",
    "make Test",
    "model Box",
    "maker Test Works",
    "year 1990",
    "about A plain two-box car on alloy wheels.",
    "size 4000 1700 1400",
    "wheelbase 2500",
    "overhang 700",
    "track 1450",
    "tyres 195/55R16",
    "colour #c03020",
    "body 0,300 0,800 1200,900 1600,1400 3200,1400 4000,900 4000,300",
    "wheels alloy5",
};

// Line changes to the plain car: the line starting with the key and a space is
// replaced (removed if the new text is empty); a key the car lacks is added at its end.
using Changes = std::vector<std::pair<std::string, std::string>>;

std::string Car(const std::string& name, const Changes& changes = {})
{
    std::vector<std::string> lines = kCar;
    lines[0] += name;
    for (const auto& [key, text] : changes) {
        const std::string start = key + " ";
        const auto line =
            std::find_if(lines.begin(), lines.end(), [&start](const std::string& l) { return l.rfind(start, 0) == 0; });
        if (line == lines.end())
            lines.push_back(text);
        else if (text.empty())
            lines.erase(line);
        else
            *line = text;
    }
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

// A table of a good car (lines 1 to 14), an empty line and the changed car from line 16.
constexpr int kSecondCar = 16;
std::string GoodThenChanged(const Changes& changes)
{
    return Car("abc") + "\n" + Car("bad", changes);
}

std::string WriteTable(const QTemporaryDir& dir, const std::string& text)
{
    const std::string path = dir.filePath(QStringLiteral("cars.def")).toStdString();
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        return {};
    return path;
}

// What drawcars says of the table: on reading it, then on making each car's model (as it
// does before drawing the car), which checks the drawing against the figures. Empty if
// all is well.
QString Refusal(const std::string& path)
{
    try {
        for (const CarDef& car : ReadTable(path))
            const CarModel model(car, path);
    } catch (const TableError& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

// The table, written to a cars.def of its own, is refused with "<path>:" and the message,
// or drawn when the message is empty.
void RefusedAs(const QByteArray& table, const QString& message)
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = WriteTable(dir, table.toStdString());
    QVERIFY(!path.empty());
    QCOMPARE(Refusal(path), message.isEmpty() ? message : QString::fromStdString(path) + ":" + message);
}

// Every file under a folder, by its path inside it.
std::map<QString, QByteArray> FilesUnder(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files[QDir(folder).relativeFilePath(file.fileName())] = file.readAll();
    }
    return files;
}

} // namespace

class TestDrawcars : public QObject {
    Q_OBJECT

private slots:
    void tyre_data();
    void tyre();
    void tableError_data();
    void tableError();
    void proportions_data();
    void proportions();
    void sameFilesWithOneThreadOrSeveral();
};

void TestDrawcars::tyre_data()
{
    QTest::addColumn<QString>("sidewall");
    QTest::addColumn<double>("diameter");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("rim");
    // Millimetres; an inch is 25.4. Empty for what no sidewall says.
    QTest::newRow("metric 195/55R16") << "195/55R16" << 620.9 << 195.0 << 406.4;
    QTest::newRow("metric with speed letter 275/40ZR17") << "275/40ZR17" << 651.8 << 275.0 << 431.8;
    QTest::newRow("metric 165/65R15") << "165/65R15" << 595.5 << 165.0 << 381.0;
    QTest::newRow("metric cross-ply 165/80-15") << "165/80-15" << 645.0 << 165.0 << 381.0;
    QTest::newRow("old radial, 82 per cent, 145SR10") << "145SR10" << 491.8 << 145.0 << 254.0;
    QTest::newRow("cross-ply inches 5.20-13") << "5.20-13" << 573.2272 << 132.08 << 330.2;
    QTest::newRow("cross-ply inches 6.00x16") << "6.00x16" << 686.816 << 152.4 << 406.4;
    QTest::newRow("Michelin millimetres 165x400") << "165x400" << 697.0 << 165.0 << 400.0;
    QTest::newRow("PAX 265/680ZR500A") << "265/680ZR500A" << 680.0 << 265.0 << 500.0;
    QTest::newRow("veteran 30x3.5") << "30x3.5" << 762.0 << 88.9 << 584.2;
    QTest::newRow("off-road 37x12.50R16.5") << "37x12.50R16.5" << 939.8 << 317.5 << 419.1;

    for (const char* malformed :
         {"", "195/55R", "195/55/16", "195-55R16", "19555R16", "195/5R16", "195/55r16", "R16", "195/55R16.",
          "195/55R16X", "5.20", "5.2-13", "15x3.5", "30x", "000/55R16", "195/00R16", "195/55R0", "20x12"})
        QTest::addRow("malformed \"%s\"", malformed) << malformed << 0.0 << 0.0 << 0.0;
}

void TestDrawcars::tyre()
{
    QFETCH(QString, sidewall);
    QFETCH(double, diameter);
    QFETCH(double, width);
    QFETCH(double, rim);
    const Tyre tyre = ParseTyre(sidewall.toStdString());
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
    QVERIFY2(near(tyre.diameter, diameter), qPrintable(QString::number(tyre.diameter)));
    QVERIFY2(near(tyre.width, width), qPrintable(QString::number(tyre.width)));
    QVERIFY2(near(tyre.rim, rim), qPrintable(QString::number(tyre.rim)));
}

void TestDrawcars::tableError_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("message"); // after "<folder>/cars.def:"

    const auto row = [](const char* name, const Changes& changes, const QString& message) {
        QTest::newRow(name) << QByteArray::fromStdString(GoodThenChanged(changes)) << message;
    };
    const auto second = [](int line) { return QString::number(kSecondCar + line - 1) + ": "; };
    row("unknown keyword", {{"colour", "colur #c03020"}}, second(12) + "unknown key \"colur\"");
    row("misspelt wheel style", {{"wheels", "wheels aloy5"}}, second(14) + "wheels: unknown wheel style \"aloy5\"");
    row("wheel spokes past counting", {{"wheels", "wheels alloy99999999999"}},
        second(14) + "wheels: too many spokes in \"alloy99999999999\"");
    row("misspelt rim colour", {{"wheels", "wheels alloy5 rim=chrom"}},
        second(14) + "wheels: \"chrom\" is not a material");
    row("malformed tyre size", {{"tyres", "tyres 195/55R"}},
        second(11) + "tyre sizes are written like 185/70R13, 145SR10, 5.20-13, 165x400, 265/680ZR500A or 30x3.5");
    row("a figure that is no number", {{"wheelbase", "wheelbase 25OO"}}, second(8) + "\"25OO\" is not a number");
    row("too few figures", {{"size", "size 4000 1700"}}, second(7) + "needs 3 numbers");
    // A missing figure is found once the car is read, and named by the car's line.
    row("size missing", {{"size", ""}}, second(1) + "car bad: size must be length, width and height in millimetres");
    row("wheelbase missing", {{"wheelbase", ""}}, second(1) + "car bad: wheelbase is missing or longer than the car");
    row("overhang missing", {{"overhang", ""}},
        second(1) + "car bad: front overhang is missing or leaves no rear overhang");
    row("track missing", {{"track", ""}}, second(1) + "car bad: track is missing or wider than the car");
    row("tyres missing", {{"tyres", ""}}, second(1) + "car bad: tyres are missing");
    row("colour missing", {{"colour", ""}}, second(1) + "car bad: colour is missing");
    row("body missing", {{"body", ""}}, second(1) + "car bad: needs exactly one body outline");
    row("picture name used twice", {{"car", "car abc"}}, second(1) + "picture name \"abc\" is used twice");
    QTest::newRow("figure before the first car")
        << QByteArray::fromStdString("# a comment\nsize 4000 1700 1400\n" + Car("abc"))
        << "2: \"size\" before the first \"car\" line";
}

void TestDrawcars::tableError()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, message);
    RefusedAs(table, message);
}

void TestDrawcars::proportions_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("message"); // after "<folder>/cars.def:"; empty if drawn

    const auto row = [](const char* name, const Changes& changes, const QString& message) {
        QTest::newRow(name) << QByteArray::fromStdString(GoodThenChanged(changes)) << message;
    };
    const QString car = QString::number(kSecondCar) + ": car bad: ";
    row("as the figures say", {}, {});
    row("too short", {{"body", "body 0,300 0,800 1200,900 1600,1400 3000,1400 3800,900 3800,300"}},
        car + "the drawing is 3800 mm long and 1400 mm high, the car 4000 and 1400");
    row("too long", {{"body", "body 0,300 0,800 1200,900 1600,1400 3200,1400 4200,900 4200,300"}},
        car + "the drawing is 4200 mm long and 1400 mm high, the car 4000 and 1400");
    row("too tall", {{"body", "body 0,300 0,800 1200,900 1600,1460 3200,1460 4000,900 4000,300"}},
        car + "the drawing is 4000 mm long and 1460 mm high, the car 4000 and 1400");
    row("a part too tall", {{"part", "part black y 300 500 10 2000,1400 2800,1400 2800,1500 2000,1500"}},
        car + "the drawing is 4000 mm long and 1500 mm high, the car 4000 and 1400");
    row("too low", {{"body", "body 0,300 0,800 1200,900 1600,1300 3200,1300 4000,900 4000,300"}},
        car + "the drawing is 4000 mm long and 1300 mm high, the car 4000 and 1400");
    // The published height of an open car is with its hood up.
    row("an open car drawn lower",
        {{"body", "body 0,300 0,800 1200,900 1600,1200 3200,1200 4000,900 4000,300"}, {"shape", "shape open"}}, {});
    row("an open car drawn too low",
        {{"body", "body 0,300 0,800 1200,900 1600,1000 3200,1000 4000,900 4000,300"}, {"shape", "shape open"}},
        car + "the drawing is 4000 mm long and 1000 mm high, the car 4000 and 1400");
    row("body too wide", {{"shape", "shape width=1800"}}, car + "body or wheels 1800 mm wide, the car 1700");
    row("wheels too wide", {{"track", "track 1600"}}, car + "body or wheels 1795 mm wide, the car 1700");
}

void TestDrawcars::proportions()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, message);
    RefusedAs(table, message);
}

void TestDrawcars::sameFilesWithOneThreadOrSeveral()
{
    // One car, as the rows fall to the threads the same way for every car: seen from
    // ahead, with glass, paint marks, a lamp and wire wheels. One thread draws it in
    // about a minute under the sanitizers, so one car it is.
    const std::string table = Car("xyz", {{"view", "view front 50 up=6"},
                                          {"colour", "colour metal#2a5c8a"},
                                          {"wheels", "wheels wire60 ww"},
                                          {"belt", "belt 0,900 4000,900"},
                                          {"windows", "windows 1250 3600 40"},
                                          {"screen", "screen 1150 1600 60"},
                                          {"mark", "mark side chrome 400,600 3600,600 3600,640 400,640"},
                                          {"disc", "disc lamp x 10,600,700 90 8"}});
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = WriteTable(dir, table);
    QVERIFY(!path.empty());
    std::map<QString, QByteArray> runs[2];
    const unsigned threads[2] = {1, 4};
    for (int run = 0; run < 2; ++run) {
        const QString out = dir.filePath(QString::number(threads[run]));
        QVERIFY(QDir().mkpath(out + "/icons"));
        try {
            WriteSampleSet(path, (out + "/data").toStdString(), (out + "/icons").toStdString(), threads[run]);
        } catch (const std::exception& error) {
            QFAIL(error.what());
        }
        runs[run] = FilesUnder(out);
    }
    for (const char* name : {"data/cars.txt", "data/pics/xyz.jpg", "icons/torvane.svg", "icons/torvane.png",
                             "icons/hicolor/16x16/torvane.png"})
        QVERIFY2(runs[0].count(QString::fromLatin1(name)), name);
    QCOMPARE(QImage::fromData(runs[0][QStringLiteral("data/pics/xyz.jpg")], "jpeg").size(), QSize(400, 300));
    for (const auto& [name, bytes] : runs[0])
        QVERIFY2(runs[1].count(name) && runs[1][name] == bytes, qPrintable(name + " differs"));
    QCOMPARE(runs[1].size(), runs[0].size());
}

QTEST_GUILESS_MAIN(TestDrawcars)
#include "tst_drawcars.moc"
