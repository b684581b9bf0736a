// Catalogue reading: lines, columns, trimming, the year and decade rules, the failures,
// the line cutter others build on, and files that are not what cars.txt should be.
#include "catalogue.h"
#include "catalogueline.h"
#include "namedpipe.h"
#include "runtime.h"
#include "sortcars.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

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

// What ReadCars leaves: the cars, or the error's text.
QByteArray ReadCarsOutcome()
{
    TCars cars{{"old", "", "", "", ""}};
    try {
        ReadCars(cars);
        return QByteArray::fromStdString(Describe(cars));
    } catch (const CatalogueError& error) {
        return cars.empty() ? QByteArray::fromStdString(error.Text()) : QByteArray("cars kept");
    }
}

// The same for a catalogue at another path, as ReadCars reads cars.txt.
QByteArray ReadCarsOutcome(const std::string& path)
{
    if (path == "cars.txt")
        return ReadCarsOutcome();
    std::string text;
    LineCutter cutter([&](const CatalogueLine& line) { text += std::string(line.bytes) + "\n"; });
    try {
        ReadCatalogueFile(path, cutter);
        return QByteArray::fromStdString(text);
    } catch (const CatalogueError& error) {
        return QByteArray::fromStdString(error.Text());
    }
}

// A fresh working folder for ReadCars, left again when the test ends, however it ends.
class WorkingFolder {
public:
    WorkingFolder() : previous_(QDir::currentPath())
    {
        entered_ = folder_.isValid() && QDir::setCurrent(folder_.path());
    }
    ~WorkingFolder() { QDir::setCurrent(previous_); }
    bool Entered() const { return entered_; }
    bool Write(const QByteArray& carsTxt, const char* name = "cars.txt") const
    {
        QFile file(name);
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
    void parseInteger_data();
    void parseInteger();
    void decade_data();
    void decade();
    void displayText_data();
    void displayText();
    void sortOrderIsByteOrder();
    void piecesOfAnySize();
    void lineCutter_data();
    void lineCutter();
    void readCarsFromWorkingDirectory();
    void readCarsMatchesParseCars_data();
    void readCarsMatchesParseCars();
    void readCarsFailures();
    void notARegularFile_data();
    void notARegularFile();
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
    row("control bytes trimmed",
        Line("ctl",
             "\t\x01"
             "Fiat\x1f",
             " 500 \x7f",
             "\x02"
             "Fiat\t",
             "1957"),
        "[ctl|Fiat|500 \x7f|Fiat|between 1950 and 1959]");
    row("picture name keeps blanks", Line("7  ", "Make", "Model", "Maker", "2001"),
        "[7  |Make|Model|Maker|2000, and later]");
    row("group gives the brand", Line("p1 ", "Audi", "TT", "Volkswagen Group (Audi)", "1998"),
        "[p1 |Audi|TT|Audi|between 1990 and 1999]");
    row("unclosed parenthesis", Line("p2 ", "Audi", "TT", "Group (Audi", "1998"),
        "[p2 |Audi|TT||between 1990 and 1999]");
    row("parenthesis reversed", Line("p3 ", "Audi", "TT", "Group )Audi(", "1998"),
        "[p3 |Audi|TT||between 1990 and 1999]");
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
    QTest::newRow("line ends inside the make")
        << QByteArray("abc Mak") << QString("cars.txt, line 1: \"\" is an invalid integer");
    QTest::newRow("CR LF counts one line")
        << QByteArray::fromStdString(line + "\r\n\r\n" + Line("a", "b", "c", "d", "1x"))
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

void TestCatalogue::parseInteger_data()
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
    QTest::newRow("hex fills 32 bits") << QByteArray("$FFFFFFFF") << true << -1;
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
    QTest::newRow("hex overflow") << QByteArray("$100000000") << false << 0;
    QTest::newRow("two signs") << QByteArray("+-1") << false << 0;
}

void TestCatalogue::parseInteger()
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
                     std::to_string(1930 + i)) +
                (i % 3 == 0   ? "\r\n"
                 : i % 3 == 1 ? "\r"
                              : "\n");
    const std::string whole = Describe(ParseCars(file));
    for (std::size_t piece : {1u, 2u, 97u, 98u, 99u, 1000u}) {
        TCars cars = CarsInFileOrder(file, piece);
        SortCars(cars);
        QCOMPARE(QByteArray::fromStdString(Describe(cars)), QByteArray::fromStdString(whole));
    }
}

void TestCatalogue::lineCutter_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArrayList>("lines"); // "number length bytes"
    QTest::addColumn<bool>("ended");
    QTest::newRow("LF, CR LF and a lone CR end lines")
        << QByteArray("a\nbb\r\nc\rd") << QByteArrayList{"1 1 a", "2 2 bb", "3 1 c", "4 1 d"} << false;
    QTest::newRow("empty lines, each counted")
        << QByteArray("\n\r\n\rx\n\n") << QByteArrayList{"1 0 ", "2 0 ", "3 0 ", "4 1 x", "5 0 "} << false;
    QTest::newRow("a break at the very end adds no line") << QByteArray("a\r\n") << QByteArrayList{"1 1 a"} << false;
    QTest::newRow("LF then CR is two breaks")
        << QByteArray("a\n\rb") << QByteArrayList{"1 1 a", "2 0 ", "3 1 b"} << false;
    QTest::newRow("byte 26 ends the input, its line kept") << QByteArray("a\nbc\x1a"
                                                                         "d\ne")
                                                           << QByteArrayList{"1 1 a", "2 2 bc"} << true;
    QTest::newRow("byte 26 at the start of a line") << QByteArray("a\n\x1a\nb") << QByteArrayList{"1 1 a"} << true;
    QTest::newRow("a long line keeps 98 bytes and its whole length")
        << QByteArray(200, 'x') + "\ny" << QByteArrayList{"1 200 " + QByteArray(98, 'x'), "2 1 y"} << false;
    QTest::newRow("NUL is an ordinary byte")
        << QByteArray("a\0b", 3) << QByteArrayList{QByteArray("1 3 a\0b", 7)} << false;
    QTest::newRow("empty input") << QByteArray() << QByteArrayList{} << false;
}

void TestCatalogue::lineCutter()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArrayList, lines);
    QFETCH(bool, ended);
    for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(97), input.size() + 1}) {
        QByteArrayList seen;
        LineCutter cutter([&](const CatalogueLine& line) {
            seen << QByteArray::number(qulonglong(line.number)) + " " + QByteArray::number(qulonglong(line.length)) +
                        " " + QByteArray(line.bytes.data(), qsizetype(line.bytes.size()));
        });
        for (qsizetype i = 0; i < input.size(); i += piece)
            cutter.Feed(std::string_view(input.constData() + i, std::size_t(std::min(piece, input.size() - i))));
        cutter.End();
        cutter.End(); // a second end ends nothing more
        QCOMPARE(seen, lines);
        QCOMPARE(cutter.Ended(), ended);
    }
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

void TestCatalogue::readCarsMatchesParseCars_data()
{
    // Several times the size of one read, so that lines and line breaks are cut between reads.
    QTest::addColumn<QByteArray>("file");
    const int lines = 3000;
    const auto make = [&](const char* lineEnd, int badLine, int endLine) {
        std::string file;
        for (int i = 0; i < lines; ++i) {
            if (i == endLine)
                file += "\x1a";
            file += Line(std::to_string(i % 997), "Make", "Model" + std::to_string(i % 37), "Maker",
                         i == badLine ? "19x" : std::to_string(1930 + i % 90)) +
                    std::string(std::size_t(i % 7), '+') + lineEnd;
        }
        return QByteArray::fromStdString(file);
    };
    QTest::newRow("LF") << make("\n", -1, -1);
    QTest::newRow("CR LF") << make("\r\n", -1, -1);
    QTest::newRow("CR only") << make("\r", -1, -1);
    QTest::newRow("bad year late in the file") << make("\n", 2500, -1);
    QTest::newRow("two bad years, the first is reported") << make("\n", 200, -1) + make("\n", 300, -1);
    QTest::newRow("byte 26 ahead of a bad year") << make("\n", -1, 1000) + make("\n", 10, -1);
    QTest::newRow("byte 26 late in the file") << make("\n", -1, 2800);
    QByteArray last = make("\n", -1, -1);
    last.chop(1);
    QTest::newRow("no break after the last line") << last;
    // The first line's CR ends one read of 64 KiB and its LF begins the next.
    const std::string first = Line("cut", "Make", "Long", "Maker", "1999");
    QTest::newRow("CR LF cut between two reads")
        << QByteArray::fromStdString(first + std::string(65535 - first.size(), '+') + "\r\n") + make("\r\n", -1, -1);
    QTest::newRow("a line longer than many reads")
        << QByteArray::fromStdString(first + std::string(300000, '+') + "\n") + make("\n", -1, -1);
}

void TestCatalogue::readCarsMatchesParseCars()
{
    QFETCH(QByteArray, file);
    WorkingFolder folder;
    QVERIFY(folder.Entered());
    QVERIFY(folder.Write(file));
    QByteArray parsed;
    try {
        parsed = QByteArray::fromStdString(Describe(ParseCars(file.toStdString())));
    } catch (const CatalogueError& error) {
        parsed = QByteArray::fromStdString(error.Text());
    }
    // The same as one parse of the whole file from memory.
    QCOMPARE(ReadCarsOutcome(), parsed);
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

void TestCatalogue::notARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("outcome");
    const QByteArray refused("cars.txt: Access denied");
#ifdef _WIN32
    // What stands for a FIFO or a device on Windows: a name of the device namespace,
    // which opening would read from the console or a port, and a named pipe, which
    // would wait for its writer. (Links are left to POSIX: MinGW's library makes none.)
    QTest::newRow("named pipe") << "pipe" << refused;
    QTest::newRow("device NUL") << "device NUL" << refused;
    QTest::newRow("device CON") << "device CON" << refused;
    QTest::newRow("device COM1") << "device COM1" << refused;
    QTest::newRow("device name in any case, with an extension") << "device cOnIn$.txt" << refused;
    QTest::newRow("device name in a folder") << "device pics\\aux .jpg" << refused;
    QTest::newRow("device namespace") << "device \\\\.\\PhysicalDrive0" << refused;
#else
    QTest::newRow("FIFO") << "fifo" << refused;
    QTest::newRow("link to a FIFO") << "link to fifo" << refused;
    QTest::newRow("link to /dev/zero") << "link to /dev/zero" << refused;
    QTest::newRow("link to /dev/null") << "link to /dev/null" << refused;
#endif
    QTest::newRow("folder") << "folder" << refused;
#ifndef _WIN32
    QTest::newRow("link to a folder") << "link to folder" << refused;
    QTest::newRow("link to nothing") << "dangling link" << QByteArray("cars.txt: File not found");
#endif
    // Holes on disk: no room taken, but 20 GB to read.
    QTest::newRow("sparse 20 GB file") << "sparse" << QByteArray("cars.txt: File too large (over 512 MB)");
#ifndef _WIN32
    QTest::newRow("link to a regular file works")
        << "link to file" << QByteArray("[aaa|A|Alpha|A|between 1970 and 1979]");
#endif
}

void TestCatalogue::notARegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, outcome);
    WorkingFolder folder;
    QVERIFY(folder.Entered());
    namespace fs = std::filesystem;
    // The catalogue is read from this path: cars.txt, or what stands in its place.
    std::string path = "cars.txt";
#ifdef _WIN32
    std::optional<NamedPipe> pipe;
    if (kind == "pipe") {
        pipe.emplace("torvane-test");
        QVERIFY(pipe->IsOpen());
        path = pipe->Path();
    }
    if (kind.startsWith("device "))
        path = kind.mid(7).toStdString();
#else
    if (kind == "fifo" || kind == "link to fifo")
        QCOMPARE(::mkfifo(kind == "fifo" ? "cars.txt" : "target", 0600), 0);
#endif
    if (kind == "folder")
        fs::create_directory("cars.txt");
    if (kind == "sparse") {
        QVERIFY(folder.Write(QByteArray::fromStdString(Line("aaa", "A", "Alpha", "A", "1970"))));
        fs::resize_file("cars.txt", std::uintmax_t(20) << 30);
    }
    if (kind == "link to folder")
        fs::create_directory("target");
    if (kind == "link to file")
        QVERIFY(folder.Write(QByteArray::fromStdString(Line("aaa", "A", "Alpha", "A", "1970")), "target"));
    if (kind.startsWith("link to /dev/"))
        fs::create_symlink(kind.mid(8).toStdString(), "cars.txt");
    else if (kind.startsWith("link") || kind == "dangling link")
        fs::create_symlink("target", "cars.txt");
    // On a thread of its own, so that a read that blocks or never ends fails the test
    // instead of hanging it; the call should return at once, 10 s is only a backstop.
    auto promise = std::make_shared<std::promise<QByteArray>>();
    std::future<QByteArray> read = promise->get_future();
    std::thread([promise, path] { promise->set_value(ReadCarsOutcome(path)); }).detach();
    QVERIFY2(read.wait_for(std::chrono::seconds(10)) == std::future_status::ready, "ReadCars did not return");
    QCOMPARE(read.get(), outcome);
}

void TestCatalogue::picturePath()
{
    QCOMPARE(QString::fromStdString(PicturePath({"7  ", "", "", "", ""})), QDir::toNativeSeparators("./pics/7  .jpg"));
    QCOMPARE(QString::fromStdString(PicturePath({"a\xff"
                                                 "b",
                                                 "", "", "", ""})),
             QDir::toNativeSeparators("./pics/a?b.jpg"));
    QCOMPARE(QString::fromStdString(runtime::FileNamePart(PicturePath({"abc", "", "", "", ""}))), QString("abc.jpg"));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
