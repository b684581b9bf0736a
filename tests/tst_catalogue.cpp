// Catalogue reading: lines, columns, trimming, the year and decade rules, the failures,
// and the sort against the exchange sort it must reproduce.
#include "catalogue.h"
#include "catalogueline.h"
#include "modelorder.h"
#include "runtime.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <random>

using namespace std::string_literals;

namespace {

std::string Describe(const TCars& cars)
{
    std::string text;
    for (const TCar& car : cars)
        text += "[" + car.PicName + "|" + car.Make + "|" + car.Model + "|" + car.Manufacturer + "|" + car.Decade + "]";
    return text;
}

// The cars of the non-empty lines in file order, the bytes fed `piece` at a time.
TCars CarsInFileOrder(std::string_view file, std::size_t piece = std::string_view::npos)
{
    TCars cars;
    LineCutter cutter([&](const CatalogueLine& line) {
        if (line.length > 0)
            cars.push_back(ParseLine(line.bytes));
    });
    for (std::size_t i = 0; i < file.size(); i += piece)
        cutter.Feed(file.substr(i, piece));
    cutter.End();
    return cars;
}

// The exchange sort the catalogue's order is defined by.
void ReferenceSort(TCars& cars)
{
    for (std::size_t i = 0; i + 1 < cars.size(); ++i)
        for (std::size_t j = i + 1; j < cars.size(); ++j)
            if (cars[i].Model > cars[j].Model)
                std::swap(cars[i], cars[j]);
}

// The same order by the walk that explains it, for catalogues too large for the loop:
// for each model, in file order, a car of that model joins the back of a queue and a car
// of a smaller model moves the queue's front to its back. O(cars x models).
TCars QueueWalkSort(const TCars& cars)
{
    std::vector<std::string> models;
    for (const TCar& car : cars)
        models.push_back(car.Model);
    std::sort(models.begin(), models.end());
    models.erase(std::unique(models.begin(), models.end()), models.end());
    TCars sorted;
    for (const std::string& model : models) {
        std::deque<std::size_t> queue;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            if (cars[i].Model == model) {
                queue.push_back(i);
            } else if (cars[i].Model < model && !queue.empty()) {
                queue.push_back(queue.front());
                queue.pop_front();
            }
        }
        for (std::size_t i : queue)
            sorted.push_back(cars[i]);
    }
    return sorted;
}

// A fresh working folder for ReadCars, left again when the test ends, however it ends.
class WorkingFolder {
public:
    WorkingFolder() : previous_(QDir::currentPath()) { entered_ = folder_.isValid() && QDir::setCurrent(folder_.path()); }
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    bool Entered() const { return entered_; }
    bool Write(const QByteArray& carsTxt) const
    {
        QFile file("cars.txt");
        return file.open(QIODevice::WriteOnly) && file.write(carsTxt) == carsTxt.size();
    }

private:
    QTemporaryDir folder_;
    QString previous_;
    bool entered_ = false;
};

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void failure_data();
    void failure();
    void strToInt_data();
    void strToInt();
    void decade_data();
    void decade();
    void displayText_data();
    void displayText();
    void sortMatchesExchangeSort_data();
    void sortMatchesExchangeSort();
    void sortOrderIsByteOrder();
    void piecesOfAnySize();
    void largeCatalogueSortsTheSame_data();
    void largeCatalogueSortsTheSame();
    void readCarsFromWorkingDirectory();
    void readCarsOfALargeFile_data();
    void readCarsOfALargeFile();
    void readCarsFailures();
    void picturePath();
};

void TestCatalogue::parse_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("expected");
    const std::string a = Line("aaa", "Audi", "Quattro", "Audi", "1980");
    const std::string b = Line("bbb", "BMW", "Isetta", "BMW", "1955");
    const auto row = [](const char* name, const std::string& file, const std::string& expected) {
        QTest::newRow(name) << QByteArray::fromStdString(file) << QByteArray::fromStdString(expected);
    };
    const std::string ab = "[bbb|BMW|Isetta|BMW|between 1950 and 1959][aaa|Audi|Quattro|Audi|between 1980 and 1989]";
    row("LF", a + "\n" + b + "\n", ab);
    row("CR LF", a + "\r\n" + b + "\r\n", ab);
    row("lone CR", a + "\r" + b, ab);
    row("no break after the last line", a + "\n" + b, ab);
    row("empty lines everywhere", "\n\r\n\r" + a + "\n\n\n" + b + "\n\n", ab);
    row("byte 26 ends the file", a + "\n\x1a" + b + "\n", "[aaa|Audi|Quattro|Audi|between 1980 and 1989]");
    row("byte 26 ends a line", a + "\x1a\n" + b, "[aaa|Audi|Quattro|Audi|between 1980 and 1989]");
    row("empty file", "", "");
    row("only byte 26", "\x1a\x1a", "");
    row("bytes after 98 ignored", a + "XYZ 12345\n", "[aaa|Audi|Quattro|Audi|between 1980 and 1989]");
    row("multi-byte text counted in bytes",
        "cit " + Pad("Citro\xc3\xabn", 20) + Pad("DS", 30) + Pad("Citro\xc3\xabn", 40) + "1955",
        "[cit|Citro\xc3\xabn|DS|Citro\xc3\xabn|between 1950 and 1959]");
    row("character cut at a column boundary", "cut " + Pad("", 19) + "\xc3\xab" + Pad("", 29) + Pad("M", 40) + "1955",
        "[cut|\xc3|\xab|M|between 1950 and 1959]");
    row("control bytes trimmed", Line("ctl", "\t\x01" "Fiat\x1f", " 500 \x7f", "\x02" "Fiat\t", "1957"),
        "[ctl|Fiat|500 \x7f|Fiat|between 1950 and 1959]");
    row("picture name keeps blanks", Line("7  ", "Make", "Model", "Maker", "2001"), "[7  |Make|Model|Maker|2000, and later]");
    row("group gives the brand", Line("p1 ", "Audi", "TT", "Volkswagen Group (Audi)", "1998"),
        "[p1 |Audi|TT|Audi|between 1990 and 1999]");
    row("unclosed parenthesis", Line("p2 ", "Audi", "TT", "Group (Audi", "1998"), "[p2 |Audi|TT||between 1990 and 1999]");
    row("parenthesis reversed", Line("p3 ", "Audi", "TT", "Group )Audi(", "1998"), "[p3 |Audi|TT||between 1990 and 1999]");
    row("blanks inside parentheses stay", Line("p4 ", "Audi", "TT", "Group ( Audi )", "1998"),
        "[p4 |Audi|TT| Audi |between 1990 and 1999]");
    row("no parenthesis", Line("p5 ", "Audi", "TT", "Audi", "1998"), "[p5 |Audi|TT|Audi|between 1990 and 1999]");
    row("three-byte year column", Line("y3 ", "A", "B", "C", "196"), "[y3 |A|B|C|before 1950]");
    row("blank then 999", Line("y4 ", "A", "B", "C", " 999"), "[y4 |A|B|C|before 1950]");
    row("negative year", Line("y5 ", "A", "B", "C", "-001"), "[y5 |A|B|C|before 1950]");
    row("hexadecimal year", Line("y6 ", "A", "B", "C", "$7D0"), "[y6 |A|B|C|2000, and later]");
}

void TestCatalogue::parse()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(Describe(ParseCars(file.toStdString()))), expected);
}

void TestCatalogue::failure_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    const std::string line = Line("aaa", "Audi", "Quattro", "Audi", "1980");
    const std::string good = line + "\n";
    QTest::newRow("short line") << QByteArray::fromStdString(good + "\n" + "abc Make only\n")
                                << QString("cars.txt, line 3: \"\" is an invalid integer");
    QTest::newRow("line of blanks") << QByteArray::fromStdString(good + "     \r\n")
                                    << QString("cars.txt, line 2: \"\" is an invalid integer");
    QTest::newRow("blank after digits") << QByteArray::fromStdString(Line("a", "b", "c", "d", "195 "))
                                        << QString("cars.txt, line 1: \"195 \" is an invalid integer");
    QTest::newRow("letter in the year") << QByteArray::fromStdString(line + "\r" + Line("a", "b", "c", "d", "19x5"))
                                        << QString("cars.txt, line 2: \"19x5\" is an invalid integer");
    QTest::newRow("column of blanks") << QByteArray::fromStdString(Line("a", "b", "c", "d", "    "))
                                      << QString("cars.txt, line 1: \"    \" is an invalid integer");
    QTest::newRow("NUL bytes in the year, kept in the text")
        << QByteArray::fromStdString(Line("a", "b", "c", "d", std::string("19\0\0", 4)))
        << QString::fromUtf8(QByteArray("cars.txt, line 1: \"19\0\0\" is an invalid integer", 46));
    QTest::newRow("line ends inside the make") << QByteArray("abc Mak")
                                               << QString("cars.txt, line 1: \"\" is an invalid integer");
    QTest::newRow("CR LF counts one line") << QByteArray::fromStdString(line + "\r\n\r\n" + Line("a", "b", "c", "d", "1x"))
                                           << QString("cars.txt, line 3: \"1x\" is an invalid integer");
}

void TestCatalogue::failure()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    try {
        ParseCars(file.toStdString());
        QFAIL("no error");
    } catch (const CatalogueError& error) {
        QCOMPARE(QString::fromStdString(error.Text()), message);
    }
}

void TestCatalogue::strToInt_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << QByteArray("1964") << true << 1964;
    QTest::newRow("leading blanks and tab") << QByteArray(" \t 42") << true << 42;
    QTest::newRow("plus") << QByteArray("+199") << true << 199;
    QTest::newRow("minus") << QByteArray("-001") << true << -1;
    QTest::newRow("dollar hex") << QByteArray("$7cf") << true << 1999;
    QTest::newRow("x hex") << QByteArray("x7D0") << true << 2000;
    QTest::newRow("X hex") << QByteArray("X10") << true << 16;
    QTest::newRow("0x hex") << QByteArray("0x7D") << true << 125;
    QTest::newRow("0X hex") << QByteArray("0XFF") << true << 255;
    QTest::newRow("binary") << QByteArray("%111") << true << 7;
    QTest::newRow("octal") << QByteArray("&777") << true << 511;
    QTest::newRow("negative hex") << QByteArray("-$10") << true << -16;
    QTest::newRow("zero") << QByteArray("0") << true << 0;
    QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
    QTest::newRow("smallest") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("blanks only") << QByteArray("    ") << false << 0;
    QTest::newRow("sign only") << QByteArray("-") << false << 0;
    QTest::newRow("prefix only") << QByteArray("$") << false << 0;
    QTest::newRow("0x only") << QByteArray("0x") << false << 0;
    QTest::newRow("trailing blank") << QByteArray("195 ") << false << 0;
    QTest::newRow("blank inside") << QByteArray("19 5") << false << 0;
    QTest::newRow("binary digit 2") << QByteArray("%12") << false << 0;
    QTest::newRow("octal digit 8") << QByteArray("&8") << false << 0;
    QTest::newRow("hex digit in decimal") << QByteArray("19a5") << false << 0;
    QTest::newRow("nul byte") << QByteArray("19\0\0", 4) << false << 0;
    QTest::newRow("overflow") << QByteArray("2147483648") << false << 0;
    QTest::newRow("two signs") << QByteArray("+-1") << false << 0;
}

void TestCatalogue::strToInt()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const std::string bytes = text.toStdString();
    if (valid) {
        QCOMPARE(runtime::ParseInteger(bytes), value);
        return;
    }
    try {
        runtime::ParseInteger(bytes);
        QFAIL("accepted");
    } catch (const runtime::IntegerSyntaxError& error) {
        QCOMPARE(error.Text(), "\"" + bytes + "\" is an invalid integer");
    }
}

void TestCatalogue::decade_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("decade");
    QTest::newRow("-1") << -1 << "before 1950";
    QTest::newRow("1949") << 1949 << "before 1950";
    QTest::newRow("1950") << 1950 << "between 1950 and 1959";
    QTest::newRow("1959") << 1959 << "between 1950 and 1959";
    QTest::newRow("1960") << 1960 << "between 1960 and 1969";
    QTest::newRow("1975") << 1975 << "between 1970 and 1979";
    QTest::newRow("1980") << 1980 << "between 1980 and 1989";
    QTest::newRow("1999") << 1999 << "between 1990 and 1999";
    QTest::newRow("2000") << 2000 << "2000, and later";
    QTest::newRow("2024") << 2024 << "2000, and later";
}

void TestCatalogue::decade()
{
    QFETCH(int, year);
    QFETCH(QString, decade);
    QCOMPARE(QString::fromStdString(DecadeText(year)), decade);
}

void TestCatalogue::displayText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("ascii") << QByteArray("Golf GTI") << QByteArray("Golf GTI");
    QTest::newRow("two-byte") << QByteArray("Citro\xc3\xabn") << QByteArray("Citro\xc3\xabn");
    QTest::newRow("three-byte") << QByteArray("\xe2\x82\xac") << QByteArray("\xe2\x82\xac");
    QTest::newRow("four-byte") << QByteArray("\xf0\x9f\x9a\x97") << QByteArray("\xf0\x9f\x9a\x97");
    QTest::newRow("lone continuation") << QByteArray("a\x80z") << QByteArray("a?z");
    QTest::newRow("cut sequence, one ? per byte") << QByteArray("\xe2\x82z") << QByteArray("??z");
    QTest::newRow("sequence cut at the end") << QByteArray("ab\xc3") << QByteArray("ab?");
    QTest::newRow("overlong two-byte") << QByteArray("\xc0\x80") << QByteArray("??");
    QTest::newRow("overlong three-byte") << QByteArray("\xe0\x80\xaf") << QByteArray("???");
    QTest::newRow("overlong four-byte") << QByteArray("\xf0\x8f\xbf\xbf") << QByteArray("????");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("???");
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QByteArray("????");
    QTest::newRow("F5 and above") << QByteArray("\xf5\xff") << QByteArray("??");
    QTest::newRow("largest code point") << QByteArray("\xf4\x8f\xbf\xbf") << QByteArray("\xf4\x8f\xbf\xbf");
}

void TestCatalogue::displayText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(runtime::DisplayText(bytes.toStdString())), shown);
    QCOMPARE(runtime::IsValidUtf8(bytes.toStdString()), bytes == shown);
}

void TestCatalogue::sortMatchesExchangeSort_data()
{
    QTest::addColumn<int>("cars");
    QTest::addColumn<int>("models");
    QTest::newRow("few cars, few models") << 8 << 3;
    QTest::newRow("many ties") << 60 << 4;
    QTest::newRow("one model") << 40 << 1;
    QTest::newRow("mostly distinct") << 200 << 150;
    QTest::newRow("two models, long") << 300 << 2;
}

void TestCatalogue::sortMatchesExchangeSort()
{
    QFETCH(int, cars);
    QFETCH(int, models);
    std::mt19937 random(static_cast<unsigned>(cars * 1000 + models));
    for (int round = 0; round < 300; ++round) {
        TCars catalogue;
        const int n = static_cast<int>(random() % static_cast<unsigned>(cars + 1));
        for (int i = 0; i < n; ++i) {
            // Models share prefixes, so a proper prefix must sort first.
            const int model = static_cast<int>(random() % static_cast<unsigned>(models));
            catalogue.push_back({std::to_string(i), "", std::string(static_cast<std::size_t>(model % 3), 'G') +
                                 std::to_string(model / 3), "", ""});
        }
        TCars expected = catalogue;
        ReferenceSort(expected);
        QCOMPARE(QByteArray::fromStdString(Describe(QueueWalkSort(catalogue))), QByteArray::fromStdString(Describe(expected)));
        SortCars(catalogue);
        QCOMPARE(QByteArray::fromStdString(Describe(catalogue)), QByteArray::fromStdString(Describe(expected)));
    }
}

void TestCatalogue::sortOrderIsByteOrder()
{
    std::string file;
    for (const char* model : {"golf", "Golf GTI", "\xc3\x89toile", "Golf", "Bentley", "BMW", "Z"})
        file += Line("p", "m", model, "x", "1990") + "\n";
    std::string models;
    for (const TCar& car : ParseCars(file))
        models += car.Model + ",";
    QCOMPARE(QByteArray::fromStdString(models), QByteArray("BMW,Bentley,Golf,Golf GTI,Z,golf,\xc3\x89toile,"));
}

void TestCatalogue::piecesOfAnySize()
{
    std::string file;
    for (int i = 0; i < 50; ++i)
        file += Line(std::to_string(i), "Make" + std::to_string(i % 7), "Model" + std::to_string(i % 5), "Maker",
                     std::to_string(1930 + i)) + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n");
    const std::string whole = Describe(ParseCars(file));
    for (std::size_t piece : {1u, 2u, 97u, 98u, 99u, 1000u}) {
        TCars cars = CarsInFileOrder(file, piece);
        SortCars(cars);
        QCOMPARE(QByteArray::fromStdString(Describe(cars)), QByteArray::fromStdString(whole));
    }
}

void TestCatalogue::largeCatalogueSortsTheSame_data()
{
    QTest::addColumn<int>("models");
    QTest::newRow("ten models") << 10;
    QTest::newRow("forty models") << 40;
    QTest::newRow("a model or two each") << 40000;
}

void TestCatalogue::largeCatalogueSortsTheSame()
{
    QFETCH(int, models);
    // Large enough that the work is shared by four threads where there are the cores.
    std::string file;
    std::mt19937 random(static_cast<unsigned>(models));
    for (int i = 0; i < 140000; ++i)
        file += Line(std::to_string(i % 1000), "Make", "Model" + std::to_string(random() % unsigned(models)), "Maker",
                     std::to_string(1900 + random() % 130)) + "\n";
    const TCars inFileOrder = CarsInFileOrder(file);
    const TCars sorted = ParseCars(file);
    if (models <= 40)
        QCOMPARE(QByteArray::fromStdString(Describe(sorted)), QByteArray::fromStdString(Describe(QueueWalkSort(inFileOrder))));
    TCars again = inFileOrder;
    SortCars(again);
    QCOMPARE(QByteArray::fromStdString(Describe(sorted)), QByteArray::fromStdString(Describe(again)));
}

void TestCatalogue::readCarsFromWorkingDirectory()
{
    WorkingFolder folder;
    QVERIFY(folder.Entered());
    QVERIFY(folder.Write(QByteArray::fromStdString(Line("bbb", "B", "Zeta", "B", "1990") + "\n" +
                                                   Line("aaa", "A", "Alpha", "A", "1970"))));
    TCars cars{{"old", "", "", "", ""}};
    ReadCars(cars);
    QCOMPARE(QByteArray::fromStdString(Describe(cars)),
             QByteArray("[aaa|A|Alpha|A|between 1970 and 1979][bbb|B|Zeta|B|between 1990 and 1999]"));
}

void TestCatalogue::readCarsOfALargeFile_data()
{
    // Over 8 MB, so that the file is read as two halves at once.
    QTest::addColumn<QByteArray>("file");
    const int lines = 88000;
    const auto make = [&](const char* lineEnd, int badLine, int endLine) {
        std::string file;
        for (int i = 0; i < lines; ++i) {
            if (i == endLine)
                file += "\x1a";
            file += Line(std::to_string(i % 997), "Make", "Model" + std::to_string(i % 37), "Maker",
                         i == badLine ? "19x" : std::to_string(1930 + i % 90)) + lineEnd;
        }
        return QByteArray::fromStdString(file);
    };
    QTest::newRow("LF") << make("\n", -1, -1);
    QTest::newRow("CR LF") << make("\r\n", -1, -1);
    QTest::newRow("CR only, no cut") << make("\r", -1, -1);
    QTest::newRow("bad year in the second half") << make("\n", 70000, -1);
    QTest::newRow("bad years in both halves") << make("\n", 20000, -1) + make("\n", 30000, -1);
    QTest::newRow("byte 26 in the first half") << make("\n", -1, 30000) + make("\n", 10, -1);
    QTest::newRow("byte 26 in the second half") << make("\n", -1, 80000);
    QByteArray last = make("\n", -1, -1);
    last.chop(1);
    QTest::newRow("no break after the last line") << last;
}

void TestCatalogue::readCarsOfALargeFile()
{
    QFETCH(QByteArray, file);
    const auto outcome = [](const std::function<TCars()>& read) {
        try {
            return QByteArray::fromStdString(Describe(read()));
        } catch (const CatalogueError& error) {
            return QByteArray::fromStdString(error.Text());
        }
    };
    WorkingFolder folder;
    QVERIFY(folder.Entered());
    QVERIFY(folder.Write(file));
    const QByteArray read = outcome([] {
        TCars cars;
        ReadCars(cars);
        return cars;
    });
    // The same as one parse of the whole file from memory.
    QCOMPARE(read, outcome([&] { return ParseCars(file.toStdString()); }));
}

void TestCatalogue::readCarsFailures()
{
    WorkingFolder folder;
    QVERIFY(folder.Entered());
    const auto failure = [] {
        TCars cars{{"old", "", "", "", ""}};
        try {
            ReadCars(cars);
        } catch (const CatalogueError& error) {
            return cars.empty() ? QString::fromStdString(error.what()) : QString("cars kept");
        }
        return QString("no error");
    };
    const QString missing = failure();
    QDir().mkdir("cars.txt"); // a folder cannot be read as the catalogue
    const QString folderNamed = failure();
    QDir().rmdir("cars.txt");
    QVERIFY(folder.Write(QByteArray::fromStdString(Line("aaa", "A", "Alpha", "A", "1970") + "\nabc\n")));
    const QString bad = failure();
    QCOMPARE(missing, QString("cars.txt: File not found"));
    QCOMPARE(folderNamed, QString("cars.txt: Access denied"));
    QCOMPARE(bad, QString("cars.txt, line 2: \"\" is an invalid integer"));
}

void TestCatalogue::picturePath()
{
    QCOMPARE(QString::fromStdString(PicturePath({"7  ", "", "", "", ""})), QDir::toNativeSeparators("./pics/7  .jpg"));
    QCOMPARE(QString::fromStdString(PicturePath({"a\xff" "b", "", "", "", ""})), QDir::toNativeSeparators("./pics/a?b.jpg"));
    QCOMPARE(QString::fromStdString(runtime::FileNamePart(PicturePath({"abc", "", "", "", ""}))), QString("abc.jpg"));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
