// torvane-catalogue as a user meets it: the real executable run on quiz folders and
// spreadsheets made here, with the messages, exit status and files it leaves; and its
// spreadsheet reader and picture names on their own.
#include "catalogueline.h"
#include "csv.h"
#include "namedpipe.h"
#include "parallel.h"
#include "placefolder.h"
#include "sheet.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN // no "byte" of its own
#include <windows.h>
#else
#include <signal.h>
#include <sys/stat.h>
#endif

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#ifndef TORVANE_CATALOGUE_TOOL
#error "TORVANE_CATALOGUE_TOOL must name the tool's executable"
#endif

using namespace std::string_literals;

namespace {

struct ToolRun {
    int exitCode; // -1 when it crashed or hung
    QByteArray out, err;
};

ToolRun RunTool(const QStringList& arguments, const QString& folder = {},
                const QString& program = TORVANE_CATALOGUE_TOOL, const QString& outputFile = {})
{
    QProcess process;
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
    process.start();
    const bool finished = process.waitForFinished(300000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    const bool normal = finished && process.exitStatus() == QProcess::NormalExit;
    return {normal ? process.exitCode() : -1, process.readAllStandardOutput(), process.readAllStandardError()};
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(95);
    writer.write(image);
    return bytes;
}

QImage Filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Upright: the top half one colour, the bottom half another.
QImage TopAndBottom(QSize size, QColor top, QColor bottom)
{
    QImage image = Filled(size, bottom);
    QPainter(&image).fillRect(0, 0, size.width(), size.height() / 2, top);
    return image;
}

// A quarter of the width on each side one colour, the middle half another.
QImage SidesAndMiddle(QSize size, QColor sides, QColor middle)
{
    QImage image = Filled(size, sides);
    QPainter(&image).fillRect(size.width() / 4, 0, size.width() / 2, size.height(), middle);
    return image;
}

// The JPEG with an EXIF block saying how it is to be turned (1 upright, 3 upside down,
// 6 a quarter clockwise, 8 a quarter anticlockwise), as a phone writes it.
QByteArray WithOrientation(const QByteArray& jpeg, quint16 orientation)
{
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);                   // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, 1
    tiff += char(orientation >> 8) + QByteArray(1, char(orientation & 0xff)) + QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next directory
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    const auto length = exif.size() + 2;
    const QByteArray segment = QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + exif;
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// The JPEG with the size in its frame header changed, its data left as it is.
QByteArray WithDeclaredSize(QByteArray jpeg, int width, int height)
{
    for (qsizetype i = 2; i + 9 < jpeg.size();) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        const int length = (static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]);
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xff);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xff);
            return jpeg;
        }
        i += 2 + length;
    }
    return {};
}

bool Near(QRgb pixel, QColor colour)
{
    constexpr int kTolerance = 48; // JPEG's loss at a colour edge
    return std::abs(qRed(pixel) - colour.red()) < kTolerance && std::abs(qGreen(pixel) - colour.green()) < kTolerance &&
           std::abs(qBlue(pixel) - colour.blue()) < kTolerance;
}

// Every file under the folder with a hash of its bytes: what a run changed shows as a
// difference.
QStringList Listing(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            entries << relative + " -> " + info.symLinkTarget();
        else if (info.isDir())
            entries << relative + "/";
        else if (!info.isFile()) // a FIFO or a device: reading it would block or never end
            entries << relative + " (special)";
        else
            entries << relative + " " + QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Sha1).toHex();
    }
    entries.sort();
    return entries;
}

QStringList Without(QStringList entries, const QString& prefix)
{
    entries.removeIf([&](const QString& entry) { return entry.startsWith(prefix); });
    return entries;
}

// A quiz folder: its cars.txt lines and its pictures.
struct Folder {
    QList<QByteArray> lines;
    QByteArray lineEnd = "\n";
    std::map<QString, QByteArray> pictures; // name in pics/: bytes
    std::map<QString, QString> others;      // name in pics/: "fifo", "folder", or a link's target
    bool catalogue = true;

    bool WriteTo(const QString& path) const
    {
        QByteArray text;
        for (const QByteArray& line : lines)
            text += line + lineEnd;
        if (catalogue && !WriteFile(path + "/cars.txt", text))
            return false;
        QDir().mkpath(path + "/pics");
        for (const auto& [name, bytes] : pictures)
            if (!WriteFile(path + "/pics/" + name, bytes))
                return false;
        for (const auto& [name, kind] : others) {
            const QString at = path + "/pics/" + name;
            QFile::remove(at);
#ifdef _WIN32 // a device needs only its name; a FIFO or a link cannot be made here
            const bool made = kind == "device" || (kind == "folder" && QDir().mkpath(at));
#else
            const bool made = kind == "fifo"     ? ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0
                              : kind == "folder" ? QDir().mkpath(at)
                                                 : QFile::link(kind, at);
#endif
            if (!made)
                return false;
        }
        return true;
    }
};

QByteArray CarLine(const std::string& pic, const std::string& make, const std::string& model,
                   const std::string& manufacturer, const std::string& year)
{
    return QByteArray::fromStdString(Line(pic, make, model, manufacturer, year));
}

QByteArray QuizJpeg()
{
    static const QByteArray jpeg = Encoded(TopAndBottom(QSize(400, 300), Qt::darkBlue, Qt::lightGray), "jpeg");
    return jpeg;
}

// 25 cars, five for each decade from the 1950s to the 1990s, each with its picture: a
// folder with nothing wrong.
Folder GoodFolder()
{
    Folder folder;
    for (int i = 0; i < 25; ++i) {
        const std::string name = Concat("c", TwoDigits(i));
        folder.lines << CarLine(name, "Make " + std::to_string(i), "Model " + std::to_string(i), "Maker",
                                std::to_string(1950 + 10 * (i / 5) + i % 5));
        folder.pictures[QString::fromStdString(name) + ".jpg"] = QuizJpeg();
    }
    return folder;
}

// A row of the badInput table: the message must be exactly this text.
QString Exactly(const QString& text)
{
    return "^" + QRegularExpression::escape(text) + "$";
}

} // namespace

Q_DECLARE_METATYPE(Folder)
using Samples = std::vector<std::pair<QPoint, QColor>>;
Q_DECLARE_METATYPE(Samples)
using Photos = std::map<QString, QByteArray>;
Q_DECLARE_METATYPE(Photos)

class TestCatalogueTool : public QObject {
    Q_OBJECT
private slots:
    void csv_data();
    void csv();
    void csvError_data();
    void csvError();
    void csvField_data();
    void csvField();
    void sheetProblems_data();
    void sheetProblems();
    void pictureNames_data();
    void pictureNames();

    void check_data();
    void check();
    void checkOfTheShippedData();
    void buildFromAwkwardSheet();
    void pictureStyle_data();
    void pictureStyle();
    void roundTrip_data();
    void roundTrip();
    void badInput_data();
    void badInput();
    void spreadsheetForms_data();
    void spreadsheetForms();
    void howToPlay_data();
    void howToPlay();
    void disk_data();
    void disk();
    void outputThatCannotBeWritten_data();
    void outputThatCannotBeWritten();
    void forceReplacesOnlyWhatItBuilds();
    void heavyQuizPictureIsMadeAgain();
    void stoppedWhileDecoding();
    void memoryBudget();
    void placeFolder_data();
    void placeFolder();
    void usage_data();
    void usage();
    void manualPage();
    void installed();
};

// --- the spreadsheet reader -------------------------------------------------------

namespace {

QByteArray Describe(const std::vector<CsvRecord>& records)
{
    QByteArray text;
    for (const CsvRecord& record : records) {
        text += QByteArray::number(qulonglong(record.row)) + "@" + QByteArray::number(qulonglong(record.line)) + "[";
        for (std::size_t i = 0; i < record.fields.size(); ++i)
            text += (i > 0 ? "|" : "") + QByteArray::fromStdString(record.fields[i]);
        text += "]";
    }
    return text;
}

} // namespace

void TestCatalogueTool::csv_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("records"); // row@line[fields]
    QTest::newRow("LF") << QByteArray("a,b\nc,d\n") << QByteArray("1@1[a|b]2@2[c|d]");
    QTest::newRow("CR LF") << QByteArray("a,b\r\nc,d\r\n") << QByteArray("1@1[a|b]2@2[c|d]");
    QTest::newRow("CR alone") << QByteArray("a,b\rc,d") << QByteArray("1@1[a|b]2@2[c|d]");
    QTest::newRow("no line break at the end") << QByteArray("a,b\nc,d") << QByteArray("1@1[a|b]2@2[c|d]");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFphoto,year\n") << QByteArray("1@1[photo|year]");
    QTest::newRow("a mark only at the start") << QByteArray("a\n\xEF\xBB\xBF") << QByteArray("1@1[a]2@2[\xEF\xBB\xBF]");
    QTest::newRow("comma in quotes") << QByteArray("\"Ford, Inc\",x\n") << QByteArray("1@1[Ford, Inc|x]");
    QTest::newRow("doubled quotes") << QByteArray("\"Model T \"\"Tin Lizzie\"\"\"\n")
                                    << QByteArray("1@1[Model T \"Tin Lizzie\"]");
    QTest::newRow("line breaks in quotes move the lines on")
        << QByteArray("\"a\r\nb\",\"c\nd\re\"\nnext\n") << QByteArray("1@1[a\r\nb|c\nd\re]2@5[next]");
    QTest::newRow("empty fields") << QByteArray(",,\n\"\",x\n") << QByteArray("1@1[||]2@2[|x]");
    QTest::newRow("a comma at the end is one more field") << QByteArray("a,\n") << QByteArray("1@1[a|]");
    QTest::newRow("empty lines are rows without records") << QByteArray("a\n\n\r\nb\n") << QByteArray("1@1[a]4@4[b]");
    QTest::newRow("a quote inside an unquoted field is text")
        << QByteArray("12\" wheels,x\n") << QByteArray("1@1[12\" wheels|x]");
    QTest::newRow("blanks are kept") << QByteArray(" a , b \n") << QByteArray("1@1[ a | b ]");
    QTest::newRow("UTF-8 of every length") << QByteArray("Citro\xC3\xABn,\xE2\x82\xAC,\xF0\x9F\x9A\x97\n")
                                           << QByteArray("1@1[Citro\xC3\xABn|\xE2\x82\xAC|\xF0\x9F\x9A\x97]");
    QTest::newRow("empty file") << QByteArray() << QByteArray();
}

void TestCatalogueTool::csv()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, records);
    try {
        QCOMPARE(Describe(ReadCsv(std::string_view(file.constData(), std::size_t(file.size())))), records);
    } catch (const CsvError& error) {
        QFAIL(error.what());
    }
}

void TestCatalogueTool::csvError_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("text");
    QTest::newRow("Latin-1 accent") << QByteArray("photo\np.jpg,Citro\xEBn\n") << 2 << 2 << 12
                                    << "byte 12 of the row (0xEB) is not UTF-8: save the spreadsheet as CSV in UTF-8";
    QTest::newRow("bad byte on the second line of a row")
        << QByteArray("a\n\"two\nli\x80nes\"\n") << 3 << 2 << 8
        << "byte 8 of the row (0x80) is not UTF-8: save the spreadsheet as CSV in UTF-8";
    QTest::newRow("overlong encoding") << QByteArray("\xC0\xAF\n") << 1 << 1 << 1
                                       << "byte 1 of the row (0xC0) is not UTF-8: save the spreadsheet as CSV in UTF-8";
    QTest::newRow("character cut at the end of the file")
        << QByteArray("ok\nab\xE2\x82") << 2 << 2 << 3
        << "byte 3 of the row (0xE2) is not UTF-8: save the spreadsheet as CSV in UTF-8";
    QTest::newRow("a quoted field that never ends")
        << QByteArray("a\nx,\"open\nmore") << 2 << 2 << 3
        << "the quoted field that begins at byte 3 never ends: a double quote is missing";
    QTest::newRow("a bad byte before the missing quote comes first")
        << QByteArray("x,\"open\xFF") << 1 << 1 << 8
        << "byte 8 of the row (0xFF) is not UTF-8: save the spreadsheet as CSV in UTF-8";
    QTest::newRow("text after the closing quote")
        << QByteArray("a\n\"Model \"T\",x\n") << 2 << 2 << 9
        << "text after the closing quote at byte 8: a double quote inside a quoted field is written twice";
}

void TestCatalogueTool::csvError()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(int, row);
    QFETCH(int, byte);
    QFETCH(QString, text);
    try {
        ReadCsv(std::string_view(file.constData(), std::size_t(file.size())));
        QFAIL("no error");
    } catch (const CsvError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), text);
        QCOMPARE(int(error.Line()), line);
        QCOMPARE(int(error.Row()), row);
        QCOMPARE(int(error.ByteInRow()), byte);
    }
}

void TestCatalogueTool::csvField_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("plain") << QByteArray("Model T") << QByteArray("Model T");
    QTest::newRow("comma") << QByteArray("Lancia, Fiat") << QByteArray("\"Lancia, Fiat\"");
    QTest::newRow("quote") << QByteArray("Stratos \"HF\"") << QByteArray("\"Stratos \"\"HF\"\"\"");
    QTest::newRow("line break") << QByteArray("a\nb") << QByteArray("\"a\nb\"");
    QTest::newRow("blanks at an end are kept in quotes") << QByteArray("7  ") << QByteArray("\"7  \"");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestCatalogueTool::csvField()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, field);
    const std::string written = CsvField(text.toStdString());
    QCOMPARE(QByteArray::fromStdString(written), field);
    const std::vector<CsvRecord> read = ReadCsv(written + ",end\n");
    QCOMPARE(read.size(), std::size_t(1));
    QCOMPARE(QByteArray::fromStdString(read[0].fields[0]), text);
}

// --- the spreadsheet as cars ------------------------------------------------------

namespace {

QByteArray DescribeProblems(const Problems& problems)
{
    QByteArray text;
    for (const Problem& problem : problems)
        text += QByteArray::fromStdString(FormatProblem("s.csv", problem)) + "\n";
    return text;
}

constexpr const char* kHeader = "photo,make,model,manufacturer,year\n";

} // namespace

void TestCatalogueTool::sheetProblems_data()
{
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QByteArray>("problems");
    QTest::addColumn<int>("cars");
    const auto row = [](const char* name, const QByteArray& sheet, const QByteArray& problems, int cars) {
        QTest::newRow(name) << sheet << problems << cars;
    };
    row("a good row", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,1908\n"), "", 1);
    row("an empty spreadsheet", "",
        "s.csv: error: the spreadsheet is empty: its first row names the columns photo, make, model, manufacturer and "
        "year\n",
        0);
    row("a header only", kHeader, "s.csv: error: the spreadsheet has no cars, only its header row\n", 0);
    // 36 x 36 x 36 names of letters and digits, less the four Windows keeps for devices.
    const auto rows = [](int count) {
        QByteArray sheet = kHeader;
        for (int i = 0; i < count; ++i)
            sheet += "p.jpg,Ford,Model T,Ford,1908\n";
        return sheet;
    };
    row("as many rows as there are picture names", rows(46652), "", 46652);
    row("more rows than there are picture names", rows(46653),
        "s.csv:2: error: row 2: the spreadsheet has 46653 rows, more than the 46652 picture names there are\n", 0);
    // What spreadsheets write where a comma is the decimal sign: the header row tells.
    row("columns apart by semicolons", "photo;make;model;manufacturer;year\np.jpg;Ford;\"Model T; A\";Ford;1908\n", "",
        1);
    row("columns apart by tabs", "photo\tmake\tmodel\tmanufacturer\tyear\np.jpg\tFord\tModel T, A\tFord\t1908\n", "",
        1);
    row("commas, with a semicolon in a column not read",
        "photo,make,model,manufacturer,year,notes;more\np.jpg,Ford,Model T,Ford,1908,a;b\n", "", 1);
    row("semicolons, and a field with one unquoted",
        "photo;make;model;manufacturer;year\np.jpg;Ford;Model T; A;Ford;1908\n",
        "s.csv:2: error: row 2: text after the last column (\"1908\"): a field with a semicolon needs double quotes "
        "around it\ns.csv:2: error: row 2: the year \"Ford\" is no whole number\n",
        0);
    row("no separator gives the columns", "photo|make|model|manufacturer|year\n",
        "s.csv:1: error: row 1: no column \"photo\": the header row names \"photo|make|model|manufacturer|year\"\n"
        "s.csv:1: error: row 1: no column \"make\": the header row names \"photo|make|model|manufacturer|year\"\n"
        "s.csv:1: error: row 1: no column \"model\": the header row names \"photo|make|model|manufacturer|year\"\n"
        "s.csv:1: error: row 1: no column \"manufacturer\": the header row names "
        "\"photo|make|model|manufacturer|year\"\n"
        "s.csv:1: error: row 1: no column \"year\": the header row names \"photo|make|model|manufacturer|year\"\n",
        0);
    row("a column twice", "photo,make,model,Model,manufacturer,year\n",
        "s.csv:1: error: row 1: the column \"model\" is there twice\n", 0);
    row("more fields than the header", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,1908,extra\n"),
        "s.csv:2: error: row 2: text after the last column (\"extra\"): a field with a comma needs double quotes "
        "around it\n",
        0);
    row("fewer fields than the header: the year is missing", kHeader + QByteArray("p.jpg,Ford,Model T,Ford\n"),
        "s.csv:2: error: row 2: the year is empty\n", 0);
    row("a year of five bytes", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,19080\n"),
        "s.csv:2: error: row 2: the year \"19080\" is longer than its 4 bytes\n", 0);
    row("a year that is no number", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,19O8\n"),
        "s.csv:2: error: row 2: the year \"19O8\" is no whole number\n", 0);
    // A whole number as spreadsheets export it, and what is no whole number.
    row("a year written 1955.0", kHeader + QByteArray("p.jpg,Citro\xC3\xABn,DS,Citro\xC3\xABn,1955.0\n"), "", 1);
    row("a year written 1955,00",
        "photo;make;model;manufacturer;year\np.jpg;Citro\xC3\xABn;DS;Citro\xC3\xABn;1955,00\n", "", 1);
    row("a year with a part after the point", kHeader + QByteArray("p.jpg,Citro\xC3\xABn,DS,Citro\xC3\xABn,1955.5\n"),
        "s.csv:2: error: row 2: the year \"1955.5\" is no whole number\n", 0);
    row("a year ending in a point", kHeader + QByteArray("p.jpg,Citro\xC3\xABn,DS,Citro\xC3\xABn,1955.\n"),
        "s.csv:2: error: row 2: the year \"1955.\" is no whole number\n", 0);
    row("a year of five digits and a zero decimal", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,19080.0\n"),
        "s.csv:2: error: row 2: the year \"19080.0\" is longer than its 4 bytes\n", 0);
    // Bytes a reader cannot see are shown, not left to cut the message or hide in it.
    row("a NUL in the year",
        kHeader + QByteArray("p.jpg,Ford,Model T,Ford,19\0"
                             "8\n",
                             29),
        "s.csv:2: error: row 2: the year \"19\\08\" is no whole number\n", 0);
    row("a byte-order mark twice", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + kHeader,
        "s.csv:1: error: row 1: no column \"photo\": the header row names \"\\uFEFFphoto\", \"make\", \"model\", "
        "\"manufacturer\", \"year\"\n",
        0);
    row("a year in the runtime's hexadecimal", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,$774\n"), "", 1);
    row("no photo", kHeader + QByteArray(",Ford,Model T,Ford,1908\n"), "s.csv:2: error: row 2: no photo\n", 0);
    row("a picture name of two bytes", "name," + QByteArray(kHeader) + "ab,p.jpg,Ford,Model T,Ford,1908\n",
        "s.csv:2: error: row 2: the picture name \"ab\" is not three bytes\n", 0);
    row("a picture name with a slash", "name," + QByteArray(kHeader) + "a/b,p.jpg,Ford,Model T,Ford,1908\n",
        "s.csv:2: error: row 2: the picture name \"a/b\" cannot name a file\n", 0);
    row("a picture name given twice",
        "name," + QByteArray(kHeader) + "abc,p.jpg,Ford,Model T,Ford,1908\nabc,q.jpg,Ford,Model A,Ford,1927\n",
        "s.csv:3: error: row 3: the picture name \"abc\" is row 2's too\n", 0);
    // Each of make, model and manufacturer is the answer of a quiz: none may be empty.
    row("an empty make", kHeader + QByteArray("p.jpg, ,Model T,Ford,1908\n"),
        "s.csv:2: error: row 2: the make is empty: it would be an empty answer in the make quiz\n", 0);
    row("an empty model", kHeader + QByteArray("p.jpg,Ford,\t,Ford,1908\n"),
        "s.csv:2: error: row 2: the model is empty: it would be an empty answer in the model quiz\n", 0);
    row("a manufacturer that shows as nothing", kHeader + QByteArray("p.jpg,Ford,Model T,Ford (,1908\n"),
        "s.csv:2: error: row 2: the manufacturer \"Ford (\" shows as nothing, an empty answer in the manufacturer "
        "quiz: \"Group (Brand)\" shows as \"Brand\", and a \"(\" with no \")\" after it as nothing\n",
        0);
    row("a tab in the model", kHeader + QByteArray("p.jpg,Ford,Model\tT,Ford,1908\n"),
        "s.csv:2: warning: row 2: the model holds line breaks or control bytes: each run is now a space\n", 1);
    row("a cut manufacturer loses its parenthesis",
        kHeader + QByteArray("p.jpg,Audi,Quattro,Volkswagen Aktiengesellschaft Group (Audi),1980\n"),
        "s.csv:2: error: row 2: the manufacturer \"Volkswagen Aktiengesellschaft Group (Audi)\" is 42 bytes, "
        "longer than its 40: cut to \"Volkswagen Aktiengesellschaft Group (Aud\", which the quiz shows as \"\", an "
        "empty answer in the manufacturer quiz; the longest text that fits and shows \"Audi\" is \"Volkswagen "
        "Aktiengesellschaft Gro (Audi)\"\n",
        0);
    row("a brand too long for its group",
        kHeader + QByteArray("p.jpg,Ford,Model T,Group (Ford Motor Company of the United States),1908\n"),
        "s.csv:2: error: row 2: the manufacturer \"Group (Ford Motor Company of the United States)\" is 47 bytes, "
        "longer than its 40: cut to \"Group (Ford Motor Company of the United\", which the quiz shows as \"\", an "
        "empty answer in the manufacturer quiz; the longest text that fits and shows \"Ford Motor Company of the "
        "United States\" is \"Ford Motor Company of the United States\"\n",
        0);
    row("a brand too long for its column",
        kHeader + QByteArray("p.jpg,Ford,Model T,Group (Ford Motor Company of the United States of America),1908\n"),
        "s.csv:2: error: row 2: the manufacturer \"Group (Ford Motor Company of the United States of America)\" is "
        "58 bytes, longer than its 40: cut to \"Group (Ford Motor Company of the United\", which the quiz shows as "
        "\"\", an empty answer in the manufacturer quiz: shorten it to 40 bytes\n",
        0);
    row("a cut that keeps the brand",
        kHeader + QByteArray("p.jpg,Audi,Quattro,Volkswagen Group (Audi) of Ingolstadt in Bavaria,1980\n"),
        "s.csv:2: warning: row 2: the manufacturer \"Volkswagen Group (Audi) of Ingolstadt in Bavaria\" is 48 bytes, "
        "longer than its 40: cut to \"Volkswagen Group (Audi) of Ingolstadt in\", which the quiz shows as \"Audi\"\n",
        1);
    row("every problem of every row", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,\n,Ford,Model A,Ford,1927\n"),
        "s.csv:2: error: row 2: the year is empty\ns.csv:3: error: row 3: no photo\n", 0);
}

void TestCatalogueTool::sheetProblems()
{
    QFETCH(QByteArray, sheet);
    QFETCH(QByteArray, problems);
    QFETCH(int, cars);
    const Sheet read = ReadSheet(sheet.toStdString());
    QCOMPARE(DescribeProblems(read.problems), problems);
    QCOMPARE(int(read.cars.size()), cars);
}

void TestCatalogueTool::pictureNames_data()
{
    QTest::addColumn<QByteArray>("rows"); // name,model,make
    QTest::addColumn<QByteArray>("names");
    QTest::newRow("from the model") << QByteArray(",Model T,Ford\n") << QByteArray("mod");
    QTest::newRow("the same start twice") << QByteArray(",Model T,Ford\n,Model A,Ford\n") << QByteArray("mod moe");
    QTest::newRow("a given name is never made again")
        << QByteArray(",Model T,Ford\nmod,Model A,Ford\n") << QByteArray("moe mod");
    QTest::newRow("nor in another case") << QByteArray("MOD,Model A,Ford\n,Model T,Ford\n") << QByteArray("MOD moe");
    QTest::newRow("a short model takes from the make") << QByteArray(",GT,Ford\n") << QByteArray("gtf");
    QTest::newRow("letters with accents are left out") << QByteArray(",\xC3\x89lan,Lotus\n") << QByteArray("lan");
    QTest::newRow("no Latin letters at all")
        << QByteArray(",\xE6\x97\xA5\xE7\x94\xA3,\xE6\x97\xA5\n") << QByteArray("car");
    QTest::newRow("a Windows device name is left out") << QByteArray(",Continental,Bentley\n") << QByteArray("cot");
    QTest::newRow("given names keep their bytes") << QByteArray("7  ,Golf,VW\n") << QByteArray("7  ");
}

void TestCatalogueTool::pictureNames()
{
    QFETCH(QByteArray, rows);
    QFETCH(QByteArray, names);
    QByteArray sheet = "name,model,make,photo,manufacturer,year\n";
    for (const QByteArray& row : rows.split('\n'))
        if (!row.isEmpty())
            sheet += row + ",p.jpg,-,1950\n"; // a manufacturer without letters, which names take nothing from
    const Sheet read = ReadSheet(sheet.toStdString());
    QVERIFY2(!read.Failed(), DescribeProblems(read.problems));
    QByteArrayList made;
    for (const SheetCar& car : read.cars)
        made << QByteArray::fromStdString(car.picName);
    QCOMPARE(made.join(' '), names);
}

// --- check ------------------------------------------------------------------------

void TestCatalogueTool::check_data()
{
    QTest::addColumn<Folder>("folder");
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QByteArray>("summary");
    QTest::addColumn<int>("exitCode");
    const Folder good = GoodFolder();
    const auto row = [&](const char* name, const std::function<void(Folder&)>& change, const QByteArray& messages,
                         const QByteArray& summary, int exitCode) {
        Folder folder = good;
        change(folder);
        QTest::newRow(name) << folder << messages << "cars.txt: " + summary + "\n" << exitCode;
    };
    const QByteArray allGood = "25 cars, 25 with pictures: ";
    row(
        "nothing wrong", [](Folder&) {}, "", allGood + "no problems", 0);
    // The quiz counts each as missing, but the one who made the folder needs to know why.
#ifdef _WIN32
    // On Windows a device is a name: line 12's picture is named CON.
    for (const auto& [kind, what] : {std::pair<QString, QByteArray>{"device", "a device"}, {"folder", "a folder"}}) {
        Folder folder = good;
        const QByteArray pic = kind == "device" ? "CON" : "c11";
        folder.lines[11].replace(0, 3, pic);
        folder.pictures.erase("c11.jpg");
        folder.others[pic + ".jpg"] = kind;
#else
    for (const auto& [kind, what] : {std::pair<QString, QByteArray>{"fifo", "a named pipe (FIFO)"},
                                     {"folder", "a folder"},
                                     {"/dev/zero", "a device"}}) {
        Folder folder = good;
        const QByteArray pic = "c11";
        folder.others["c11.jpg"] = kind;
#endif
        const QByteArray name = "a picture that is " + what;
        QTest::newRow(name.constData()) << folder
                                        << "cars.txt:12: error: the picture pics/" + pic + ".jpg is " + what +
                                               ", not a file, so the quiz counts it as missing\n"
                                        << QByteArray("cars.txt: 25 cars, 24 with pictures: 1 error, 0 "
                                                      "warnings\n")
                                        << 1;
    }
    row(
        "a year that is no integer", [](Folder& f) { f.lines[2].replace(94, 4, "19x2"); },
        "cars.txt:3: error: \"19x2\" is an invalid integer (the year, bytes 95-98)\n", allGood + "1 error, 0 warnings",
        1);
    row(
        "every problem, not only the first",
        [](Folder& f) {
            f.lines[1].replace(94, 4, "1951");
            f.lines[1][96] = ' ';
            f.lines[6].replace(94, 4, "$$$$");
        },
        "cars.txt:2: error: \"19 1\" is an invalid integer (the year, bytes 95-98)\n"
        "cars.txt:7: error: \"$$$$\" is an invalid integer (the year, bytes 95-98)\n",
        allGood + "2 errors, 0 warnings", 1);
    row(
        "a line too short for its year", [](Folder& f) { f.lines[3].truncate(60); },
        "cars.txt:4: error: the line is 60 bytes long, too short for its year in bytes 95-98: \"\" is an invalid "
        "integer\n",
        allGood + "1 error, 0 warnings", 1);
    row(
        "a line that ends inside its year", [](Folder& f) { f.lines[4].truncate(97); },
        "cars.txt:5: warning: the line ends inside its year (bytes 95-98): it is read as the year 195\n"
        "cars.txt: warning: the decade \"before 1950\" has only 1 car: fewer than 4 make a dull production start "
        "quiz\n",
        allGood + "0 errors, 2 warnings", 0);
    row(
        "a make that ends inside a character",
        [](Folder& f) {
            f.lines[5] = "c05 " + QByteArray("Automobiles   Citro\xC3") +
                         Pad("\xAB"
                             "n Traction",
                             30)
                             .c_str() +
                         Pad("Maker", 40).c_str() + "1960";
        },
        "cars.txt:6: warning: the make ends inside a character that goes on in byte 25: it shows as \"Automobiles   "
        "Citro?\"\n",
        allGood + "0 errors, 1 warning", 0);
    row(
        "a field that is not UTF-8", [](Folder& f) { f.lines[6].replace(54, 8, "Citro\xEBn "); },
        "cars.txt:7: warning: the manufacturer holds bytes that are not UTF-8: it shows as \"Citro?n\"\n",
        allGood + "0 errors, 1 warning", 0);
    row(
        "text in the separator", [](Folder& f) { f.lines[7][3] = 'x'; },
        "cars.txt:8: warning: text in byte 4, the separator (\"x\"), is ignored: is the picture name longer than three "
        "bytes?\n",
        allGood + "0 errors, 1 warning", 0);
    row(
        "bytes after byte 98", [](Folder& f) { f.lines[8] += "  extra"; },
        "cars.txt:9: warning: the line is 105 bytes long: the quiz ignores the 7 bytes after byte 98\n",
        allGood + "0 errors, 1 warning", 0);
    row(
        "a picture name used twice", [](Folder& f) { f.lines[9].replace(0, 3, "c00"); },
        "cars.txt:10: error: the picture name \"c00\" is line 1's too: both cars show pics/c00.jpg\n",
        allGood + "1 error, 0 warnings", 1);
    row(
        "a picture name twice in different case",
        [](Folder& f) {
            f.lines[10].replace(0, 3, "C00");
            f.pictures["C00.jpg"] = QuizJpeg();
        },
        "cars.txt:11: warning: the picture name \"C00\" differs from line 1's \"c00\" only in case: on Windows and "
        "macOS both are one file\n",
        allGood + "0 errors, 1 warning", 0);
    row(
        "a missing picture", [](Folder& f) { f.pictures.erase("c11.jpg"); },
        "cars.txt:12: error: the picture pics/c11.jpg is missing\n", "25 cars, 24 with pictures: 1 error, 0 warnings",
        1);
    row(
        "a picture that is no JPEG",
        [](Folder& f) { f.pictures["c12.jpg"] = Encoded(Filled(QSize(400, 300), Qt::red), "png"); },
        "cars.txt:13: error: the picture pics/c12.jpg is no JPEG but PNG\n",
        "25 cars, 24 with pictures: 1 error, 0 warnings", 1);
    row(
        "a picture that cannot be decoded", [](Folder& f) { f.pictures["c13.jpg"] = "\xff\xd8 not a picture"; },
        "cars.txt:14: error: the picture pics/c13.jpg cannot be decoded: Unable to read image data: Corrupt JPEG "
        "data: 14 extraneous bytes before marker 0xd9; JPEG datastream contains no image\n",
        "25 cars, 24 with pictures: 1 error, 0 warnings", 1);
    row(
        "a picture cut short", [](Folder& f) { f.pictures["c14.jpg"] = QuizJpeg().left(QuizJpeg().size() / 2); },
        "cars.txt:15: warning: the picture pics/c14.jpg made the decoder complain: Corrupt JPEG data: premature end "
        "of data segment\n",
        allGood + "0 errors, 1 warning", 0);
    row(
        "a picture larger than 400 x 300",
        [](Folder& f) { f.pictures["c15.jpg"] = Encoded(Filled(QSize(640, 480), Qt::red), "jpeg"); },
        "cars.txt:16: warning: the picture pics/c15.jpg is 640 x 480 pixels: the quiz shows its middle 400 x 300 and "
        "cuts off 240 of its 640 columns and 180 of its 480 rows\n",
        allGood + "0 errors, 1 warning", 0);
    row(
        "a picture wider than 400",
        [](Folder& f) { f.pictures["c16.jpg"] = Encoded(Filled(QSize(500, 300), Qt::red), "jpeg"); },
        "cars.txt:17: warning: the picture pics/c16.jpg is 500 x 300 pixels: the quiz shows its middle 400 x 300 and "
        "cuts off 100 of its 500 columns\n",
        allGood + "0 errors, 1 warning", 0);
    row(
        "a manufacturer that the parenthesis rule empties",
        [](Folder& f) { f.lines[17].replace(54, 12, "Group (Brand"); },
        "cars.txt:18: warning: the manufacturer \"Group (Brand\" shows as nothing: its \"(\" needs a \")\" after it\n",
        allGood + "0 errors, 1 warning", 0);
    row(
        "an empty make", [](Folder& f) { f.lines[18].replace(4, 20, QByteArray(20, ' ')); },
        "cars.txt:19: warning: the make is empty\n", allGood + "0 errors, 1 warning", 0);
    row(
        "a decade with fewer than 4 cars", [](Folder& f) { f.lines[19].replace(94, 4, "2001"); },
        "cars.txt: warning: the decade \"2000, and later\" has only 1 car: fewer than 4 make a dull production start "
        "quiz\n",
        allGood + "0 errors, 1 warning", 0);
    row(
        "fewer than 20 cars with pictures",
        [](Folder& f) {
            for (int i = 24; i >= 0; i -= 5)
                f.lines.removeAt(i);
            f.lines.removeLast();
            f.lines.removeLast();
            f.lines.removeLast();
            f.lines.removeLast();
        },
        "cars.txt: warning: only 16 cars have a picture the quiz can show: a quiz of 20 questions ends early\n",
        "16 cars, 16 with pictures: 0 errors, 1 warning", 0);
    row(
        "lines counted as the quiz counts them",
        [](Folder& f) {
            f.lineEnd = "\r\n";
            f.lines.insert(2, "");
            f.lines[3] += "\r";
            f.lines[4].replace(94, 4, "year");
            f.lines << "\x1A" + CarLine("zzz", "After", "The end", "Of the file", "what");
        },
        "cars.txt:6: error: \"year\" is an invalid integer (the year, bytes 95-98)\n", allGood + "1 error, 0 warnings",
        1);
    row(
        "no catalogue", [](Folder& f) { f.catalogue = false; }, "cars.txt: error: File not found\n",
        "0 cars, 0 with pictures: 1 error, 0 warnings", 1);
    row(
        "an empty catalogue", [](Folder& f) { f.lines.clear(); },
        "cars.txt: warning: there are no cars: the quiz has nothing to ask\n",
        "0 cars, 0 with pictures: 0 errors, 1 warning", 0);
}

void TestCatalogueTool::check()
{
    QFETCH(Folder, folder);
    QFETCH(QByteArray, messages);
    QFETCH(QByteArray, summary);
    QFETCH(int, exitCode);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(folder.WriteTo(dir.path()));
    const QStringList before = Listing(dir.path());
    const ToolRun run = RunTool({"check"}, dir.path());
#ifdef _WIN32 // the quiz's own picture paths, with the system's separator
    messages.replace("pics/", "pics\\");
#endif
    QCOMPARE(run.err, messages);
    QCOMPARE(run.out, summary);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(Listing(dir.path()), before);
}

void TestCatalogueTool::checkOfTheShippedData()
{
    const QString data = QStringLiteral(TORVANE_DATA_DIR);
    int cars = 0;
    for (const QByteArray& line : ReadFile(data + "/cars.txt").split('\n'))
        cars += line.isEmpty() ? 0 : 1;
    QVERIFY(cars >= 20);
    const ToolRun run = RunTool({"check", data});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, QString("%1/cars.txt: %2 cars, %2 with pictures: no problems\n").arg(data).arg(cars).toUtf8());
    QCOMPARE(run.exitCode, 0);
}

// --- build ------------------------------------------------------------------------

void TestCatalogueTool::buildFromAwkwardSheet()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An upright portrait, stored as a phone stores it: sideways, with the EXIF turn.
    const QImage upright = TopAndBottom(QSize(300, 400), Qt::red, Qt::blue);
    QVERIFY(WriteFile(dir.filePath("photos/tall.jpg"),
                      WithOrientation(Encoded(upright.transformed(QTransform().rotate(-90)), "jpeg"), 6)));
    QVERIFY(WriteFile(dir.filePath("photos/wide.png"),
                      Encoded(SidesAndMiddle(QSize(800, 300), Qt::green, Qt::magenta), "png")));
    QVERIFY(WriteFile(dir.filePath("photos/plain.jpg"), Encoded(Filled(QSize(1600, 1200), Qt::gray), "jpeg")));
    const QByteArray sheet = "\xEF\xBB\xBFYear,Model,Photo,Name,Manufacturer,Make\r\n"
                             "1934,Traction Avant,tall.jpg,trc,Soci\xC3\xA9t\xC3\xA9 Anonyme des Automobiles "
                             "Citro\xC3\xABn,Citro\xC3\xABn\r\n"
                             "1929,Bentley 4\xC2\xBD Litre Blower Single,wide.png,,Bentley Motors,Bentley\r\n"
                             "1908,\"Model T, \"\"Tin Lizzie\"\"\",plain.jpg,,Ford Motor Company,Ford\r\n"
                             ",,,,,\r\n"
                             "1938,\"Beetle\r\n(Type 1)\",plain.jpg,,Volkswagen Group (Volkswagen),Volkswagen\r\n"
                             " 1927 ,Model A,plain.jpg,,Ford Motor Company,Ford\r\n";
    QVERIFY(WriteFile(dir.filePath("sheet.csv"), sheet));
    const QStringList before = Listing(dir.path());

    const ToolRun run = RunTool({"build", "sheet.csv", "photos", "out"}, dir.path());
    QCOMPARE(run.err,
             QByteArray("sheet.csv:2: warning: row 2: the manufacturer \"Soci\xC3\xA9t\xC3\xA9 Anonyme des Automobiles "
                        "Citro\xC3\xABn\" is 42 bytes, longer than its 40: cut to \"Soci\xC3\xA9t\xC3\xA9 Anonyme des "
                        "Automobiles Citro\"\n"
                        "sheet.csv:3: warning: row 3: the model \"Bentley 4\xC2\xBD Litre Blower Single\" is 31 bytes, "
                        "longer than its 30: cut to \"Bentley 4\xC2\xBD Litre Blower Singl\"\n"
                        "sheet.csv:6: warning: row 6: the model holds line breaks or control bytes: each run is now a "
                        "space\n"
                        "out/cars.txt: warning: only 5 cars have a picture the quiz can show: a quiz of 20 questions "
                        "ends early\n"));
    QCOMPARE(run.out, QByteArray("out/cars.txt: 5 cars, 5 with pictures: 0 errors, 1 warning\n"
                                 "To play it: cd out && torvane\n"));
    QCOMPARE(run.exitCode, 0);

    const QByteArray expected =
        CarLine("trc", "Citro\xC3\xABn", "Traction Avant", "Soci\xC3\xA9t\xC3\xA9 Anonyme des Automobiles Citro",
                "1934") +
        "\n" + CarLine("ben", "Bentley", "Bentley 4\xC2\xBD Litre Blower Singl", "Bentley Motors", "1929") + "\n" +
        CarLine("mod", "Ford", "Model T, \"Tin Lizzie\"", "Ford Motor Company", "1908") + "\n" +
        CarLine("bee", "Volkswagen", "Beetle (Type 1)", "Volkswagen Group (Volkswagen)", "1938") + "\n" +
        CarLine("moe", "Ford", "Model A", "Ford Motor Company", "1927") + "\n";
    QCOMPARE(ReadFile(dir.filePath("out/cars.txt")), expected);
    const QStringList pictures = QDir(dir.filePath("out/pics")).entryList(QDir::Files, QDir::Name);
    QCOMPARE(pictures, QStringList({"bee.jpg", "ben.jpg", "mod.jpg", "moe.jpg", "trc.jpg"}));
    for (const QString& picture : pictures) {
        QImageReader reader(dir.filePath("out/pics/" + picture));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(400, 300));
    }
    // Nothing but the new folder is new, and no input has changed.
    QCOMPARE(Without(Listing(dir.path()), "out/"), before);
}

void TestCatalogueTool::pictureStyle_data()
{
    QTest::addColumn<QString>("photoName");
    QTest::addColumn<QByteArray>("photo");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<Samples>("samples");
    const QImage portrait = TopAndBottom(QSize(300, 400), Qt::red, Qt::blue);
    const QImage landscape = TopAndBottom(QSize(400, 300), Qt::red, Qt::blue);
    // A portrait fitted into 400 x 300 is 225 wide, between bars.
    const Samples portraitFitted = {
        {{200, 30}, Qt::red}, {{200, 270}, Qt::blue}, {{20, 150}, Qt::black}, {{380, 150}, Qt::black}};
    QTest::newRow("EXIF 6: a quarter clockwise")
        << "p.jpg" << WithOrientation(Encoded(portrait.transformed(QTransform().rotate(-90)), "jpeg"), 6)
        << QStringList() << portraitFitted;
    QTest::newRow("EXIF 8: a quarter anticlockwise")
        << "p.jpg" << WithOrientation(Encoded(portrait.transformed(QTransform().rotate(90)), "jpeg"), 8)
        << QStringList() << portraitFitted;
    QTest::newRow("EXIF 3: upside down, already 400 x 300")
        << "p.jpg" << WithOrientation(Encoded(landscape.transformed(QTransform().rotate(180)), "jpeg"), 3)
        << QStringList() << Samples{{{200, 30}, Qt::red}, {{200, 270}, Qt::blue}, {{5, 5}, Qt::red}};
    QTest::newRow("a wide PNG fits between bars")
        << "p.png" << Encoded(SidesAndMiddle(QSize(800, 300), Qt::green, Qt::magenta), "png") << QStringList()
        << Samples{{{200, 150}, Qt::magenta}, {{20, 150}, Qt::green}, {{200, 40}, Qt::black}, {{200, 260}, Qt::black}};
    QTest::newRow("--fill keeps the middle of a wide PNG")
        << "p.png" << Encoded(SidesAndMiddle(QSize(800, 300), Qt::green, Qt::magenta), "png") << QStringList{"--fill"}
        << Samples{{{200, 150}, Qt::magenta}, {{5, 5}, Qt::magenta}, {{394, 294}, Qt::magenta}};
    QTest::newRow("--fill of a portrait cuts its top and bottom")
        << "p.jpg" << Encoded(portrait, "jpeg") << QStringList{"--fill"}
        << Samples{{{5, 5}, Qt::red}, {{394, 294}, Qt::blue}};
    QTest::newRow("--background colours the bars")
        << "p.jpg" << Encoded(portrait, "jpeg") << QStringList{"--background", "white"}
        << Samples{{{200, 30}, Qt::red}, {{20, 150}, Qt::white}, {{380, 150}, Qt::white}};
    QImage halfClear = Filled(QSize(400, 300), Qt::transparent);
    QPainter(&halfClear).fillRect(200, 0, 200, 300, Qt::blue);
    QTest::newRow("a clear part shows the background")
        << "p.png" << Encoded(halfClear, "png") << QStringList{"--background", "#00ff00"}
        << Samples{{{100, 150}, Qt::green}, {{300, 150}, Qt::blue}};
    QTest::newRow("a small photo is scaled up") << "p.png" << Encoded(Filled(QSize(40, 30), Qt::red), "png")
                                                << QStringList() << Samples{{{3, 3}, Qt::red}, {{396, 296}, Qt::red}};
}

void TestCatalogueTool::pictureStyle()
{
    QFETCH(QString, photoName);
    QFETCH(QByteArray, photo);
    QFETCH(QStringList, options);
    QFETCH(Samples, samples);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(WriteFile(dir.filePath("photos/" + photoName), photo));
    QVERIFY(WriteFile(dir.filePath("sheet.csv"), kHeader + photoName.toUtf8() + ",Make,Model,Maker,1990\n"));
    const ToolRun run = RunTool(QStringList{"build"} + options + QStringList{"sheet.csv", "photos", "out"}, dir.path());
    QVERIFY2(run.exitCode == 0, run.err);
    const QImage picture(dir.filePath("out/pics/mod.jpg"));
    QCOMPARE(picture.size(), QSize(400, 300));
    for (const auto& [at, colour] : samples)
        QVERIFY2(Near(picture.pixel(at), colour),
                 qPrintable(QString("(%1, %2) is %3, not %4")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(QColor(picture.pixel(at)).name(), colour.name())));
}

void TestCatalogueTool::roundTrip_data()
{
    QTest::addColumn<QString>("folder"); // empty: the awkward one made here
    QTest::addColumn<QByteArray>("csv"); // the export expected, when given
    QTest::newRow("the shipped data") << QStringLiteral(TORVANE_DATA_DIR) << QByteArray();
    QTest::newRow("an awkward catalogue")
        << QString()
        << QByteArray("\xEF\xBB\xBFname,photo,make,model,manufacturer,year\r\n"
                      "\"7  \",pics/7  .jpg,\xC5\xA0koda,Octavia,\xC5\xA0koda Auto,1959\r\n"
                      "ABC,pics/ABC.jpg,Volkswagen,Golf GTI,Volkswagen Group (Volkswagen),1976\r\n"
#ifdef _WIN32 // no file name holds a quote there
                      "\"q,'\",\"pics/q,'.jpg\",Lancia,\"Stratos \"\"HF\"\"\",\"Lancia, Fiat\",973\r\n"
#else
                      "\"q,\"\"\",\"pics/q,\"\".jpg\",Lancia,\"Stratos \"\"HF\"\"\",\"Lancia, Fiat\",973\r\n"
#endif
                      "hex,pics/hex.jpg,Ford,Mustang,Ford,$7A8\r\n");
}

void TestCatalogueTool::roundTrip()
{
#ifdef _WIN32
    const char* const kQuoted = "q,'";
#else
    const char* const kQuoted = "q,\"";
#endif
    QFETCH(QString, folder);
    QFETCH(QByteArray, csv);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (folder.isEmpty()) {
        folder = dir.filePath("awkward");
        Folder awkward;
        awkward.lines << CarLine("7  ", "\xC5\xA0koda", "Octavia", "\xC5\xA0koda Auto", "1959")
                      << CarLine("ABC", "Volkswagen", "Golf GTI", "Volkswagen Group (Volkswagen)", "1976")
                      << CarLine(kQuoted, "Lancia", "Stratos \"HF\"", "Lancia, Fiat", " 973")
                      << CarLine("hex", "Ford", "Mustang", "Ford", "$7A8");
        for (const char* name : {"7  ", "ABC", kQuoted, "hex"})
            awkward.pictures[QString(name) + ".jpg"] = QuizJpeg();
        QVERIFY(awkward.WriteTo(folder));
    }
    const ToolRun exported = RunTool({"export", folder});
    QCOMPARE(exported.err, QByteArray());
    QCOMPARE(exported.exitCode, 0);
    if (!csv.isEmpty())
        QCOMPARE(exported.out, csv);
    QVERIFY(WriteFile(dir.filePath("sheet.csv"), exported.out));
    const ToolRun built = RunTool({"build", dir.filePath("sheet.csv"), folder, dir.filePath("out")});
    QVERIFY2(built.exitCode == 0, built.err);
    QCOMPARE(ReadFile(dir.filePath("out/cars.txt")), ReadFile(folder + "/cars.txt"));
    // Pictures already fit for the quiz come back byte for byte.
    QCOMPARE(Listing(dir.filePath("out/pics")), Listing(folder + "/pics"));
}

void TestCatalogueTool::badInput_data()
{
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<Photos>("photos");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("messages"); // a pattern for the whole of standard error
    const QByteArray photo = Encoded(Filled(QSize(800, 600), Qt::red), "jpeg");
    const Photos one = {{"p.jpg", photo}};
    const auto row = [](const char* name, const QByteArray& sheet, const Photos& photos, const QString& messages,
                        const QStringList& options = {}) {
        QTest::newRow(name) << sheet << photos << options << messages;
    };
    row("a spreadsheet that is not UTF-8", kHeader + QByteArray("p.jpg,Citro\xEBn,2CV,Citro\xEBn,1948\n"), one,
        Exactly("sheet.csv:2: error: row 2: byte 12 of the row (0xEB) is not UTF-8: save the spreadsheet as CSV in "
                "UTF-8\n"));
    row("a missing column", "photo,make,model,manufacturer\np.jpg,Ford,Model T,Ford\n", one,
        Exactly("sheet.csv:1: error: row 1: no column \"year\": the header row names \"photo\", \"make\", \"model\", "
                "\"manufacturer\"\n"));
    row("an empty year", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,\n"), one,
        Exactly("sheet.csv:2: error: row 2: the year is empty\n"));
    row("a missing photo", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,1908\nnone.jpg,Ford,Model A,Ford,1927\n"), one,
        Exactly("sheet.csv:3: error: row 3: the photo photos/none.jpg is missing\n"));
    // Qt's own reason is translated: only the tool's part of the text is given.
    row("a photo that is no picture", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,1908\n"),
        {{"p.jpg", "this is text"}},
        "^sheet.csv:2: error: row 2: the photo photos/p.jpg is no picture the tool can read \\(.+\\)\n$");
    row("a photo that cannot be decoded", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,1908\n"),
        {{"p.jpg", "\xff\xd8\xff\xe0 broken"}},
        "^sheet.csv:2: error: row 2: the photo photos/p.jpg cannot be decoded: .+\n$");
    row("a photo of 30000 x 30000 pixels", kHeader + QByteArray("huge.jpg,Ford,Model T,Ford,1908\n"),
        {{"huge.jpg", WithDeclaredSize(photo, 30000, 30000)}},
        Exactly("sheet.csv:2: error: row 2: the photo photos/huge.jpg is 30000 x 30000 pixels: too large to read (at "
                "most 268 million pixels)\n"));
    row("every bad photo, not only the first",
        kHeader + QByteArray("a.jpg,Ford,Model T,Ford,1908\np.jpg,Ford,Model A,Ford,1927\nb.jpg,Ford,Model B,Ford,"
                             "1932\n"),
        one,
        Exactly("sheet.csv:2: error: row 2: the photo photos/a.jpg is missing\n"
                "sheet.csv:4: error: row 4: the photo photos/b.jpg is missing\n"));
    // Never taken for the photo named: the sheet is to say which file it means. (On
    // Windows the file system itself takes either name for the file.)
#ifndef _WIN32
    row("a photo named in another case", kHeader + QByteArray("p1.jpg,Ford,Model T,Ford,1908\n"), {{"P1.JPG", photo}},
        Exactly("sheet.csv:2: error: row 2: the photo photos/p1.jpg is missing: did you mean photos/P1.JPG?\n"));
    row("a folder in another case, and two files it could be",
        kHeader + QByteArray("Sub/p.jpg,Ford,Model T,Ford,1908\n"), {{"sub/P.jpg", photo}, {"sub/p.JPG", photo}},
        Exactly("sheet.csv:2: error: row 2: the photo photos/Sub/p.jpg is missing: did you mean photos/sub/P.jpg or "
                "photos/sub/p.JPG?\n"));
#endif
#ifdef _WIN32
    const QByteArray otherCase;
#else
    const QByteArray otherCase =
        "sheet.csv:4: error: row 4: the photo photos/p1.jpg is missing: did you mean photos/P1.JPG?\n";
#endif
    // One run tells all: no kind of problem waits for another to be mended.
    row("every kind of problem in one run",
        kHeader + QByteArray("p.jpg,Ford,Model T,Ford,19S5\n"
                             "none.jpg,Ford,Model A,Ford,1927\n"
                             "p1.jpg,Ford,Model B,Ford,1932\n"
                             "broken.jpg,Ford,Model C,Ford,1933\n"
                             "p.jpg,,Model D,Ford,1934\n"
                             "p.jpg,Audi,Quattro,Volkswagen Aktiengesellschaft Group (Audi),1980\n"
                             ",Ford,Model E,Ford,1935\n"
                             "p.jpg,Ford,Model F,Ford,1936,extra\n"),
        {{"p.jpg", photo}, {"P1.JPG", photo}, {"broken.jpg", "\xff\xd8\xff\xe0 broken"}},
        "^" +
            QRegularExpression::escape("sheet.csv:2: error: row 2: the year \"19S5\" is no whole number\n"
                                       "sheet.csv:3: error: row 3: the photo photos/none.jpg is missing\n" +
                                       otherCase) +
            "sheet\\.csv:5: error: row 5: the photo photos/broken\\.jpg cannot be decoded: [^\n]+\n" +
            QRegularExpression::escape(
                "sheet.csv:6: error: row 6: the make is empty: it would be an empty answer in the make quiz\n"
                "sheet.csv:7: error: row 7: the manufacturer \"Volkswagen Aktiengesellschaft Group (Audi)\" is 42 "
                "bytes, longer than its 40: cut to \"Volkswagen Aktiengesellschaft Group (Aud\", which the quiz shows "
                "as \"\", an empty answer in the manufacturer quiz; the longest text that fits and shows \"Audi\" is "
                "\"Volkswagen Aktiengesellschaft Gro (Audi)\"\n"
                "sheet.csv:8: error: row 8: no photo\n"
                "sheet.csv:9: error: row 9: text after the last column (\"extra\"): a field with a comma needs double "
                "quotes around it\n") +
            "$");
    row("an output folder that is there", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,1908\n"), one,
        Exactly("out: error: the folder is there: build into a new one, or give --force to replace its cars.txt and "
                "pics/\n"),
        {"--existing-output"});
    row("building over the folder of its own photos", kHeader + QByteArray("pics/p.jpg,Ford,Model T,Ford,1908\n"), {},
        Exactly("out: error: its pics/ holds the photo out/pics/p.jpg, which building replaces: build into another "
                "folder\n"),
        {"--force", "--photos-in-output"});
    // Each would block the read or never end it; each is refused at once.
#ifdef _WIN32
    // On Windows: a named pipe, and device names, in any case and with an extension.
    const std::string pipe = "\\\\.\\pipe\\torvane-sheet-" + std::to_string(GetCurrentProcessId());
    for (const auto& [option, file, what] :
         {std::tuple<std::string, std::string, const char*>{"--sheet-pipe", pipe, "a named pipe (FIFO)"},
          {"--sheet=NUL", "NUL", "a device"},
          {"--sheet=com1.csv", "com1.csv", "a device"},
          {"--sheet-folder", "sheet.csv", "a folder"}}) {
#else
    for (const auto& [option, file, what] :
         {std::tuple<std::string, std::string, const char*>{"--sheet-fifo", "sheet.csv", "a named pipe (FIFO)"},
          {"--sheet-device", "sheet.csv", "a device"},
          {"--sheet-folder", "sheet.csv", "a folder"}}) {
#endif
        const QByteArray name = QByteArray("a spreadsheet that is ") + what;
        row(name.constData(), {}, one,
            Exactly(QString("%1: error: is %2, not a file\n").arg(QString::fromStdString(file), what)),
            {QString::fromStdString(option)});
    }
    row("a photo of 200 MB without its end", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,1908\n"), one,
        "^sheet.csv:2: error: row 2: the photo photos/p.jpg cannot be decoded: it has no end within its first "
        "[0-9]+ MB\n$",
        {"--photo-sparse"});
#ifdef _WIN32
    row("a photo that is a device", kHeader + QByteArray("aux.jpg,Ford,Model T,Ford,1908\n"), {},
        Exactly("sheet.csv:2: error: row 2: the photo photos/aux.jpg is a device, not a file\n"), {});
#else
    row("a photo that is a named pipe", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,1908\n"), {},
        Exactly("sheet.csv:2: error: row 2: the photo photos/p.jpg is a named pipe (FIFO), not a file\n"),
        {"--photo-fifo"});
    row("--force into a link to a quiz folder", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,1908\n"), one,
        Exactly("out: error: it is a link: name the folder itself\n"), {"--force", "--output-link"});
#endif
    row("--force into a folder that is no quiz folder", kHeader + QByteArray("p.jpg,Ford,Model T,Ford,1908\n"), one,
        Exactly("out: error: the folder holds no cars.txt, so it is no quiz folder that --force may replace\n"),
        {"--force", "--output-not-quiz"});
}

void TestCatalogueTool::badInput()
{
    QFETCH(QByteArray, sheet);
    QFETCH(Photos, photos);
    QFETCH(QStringList, options);
    QFETCH(QString, messages);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(WriteFile(dir.filePath("sheet.csv"), sheet));
    QDir().mkpath(dir.filePath("photos"));
    for (const auto& [name, bytes] : photos)
        QVERIFY(WriteFile(dir.filePath("photos/" + name), bytes));
    QString photoFolder = "photos";
    if (options.removeAll("--existing-output") > 0)
        QVERIFY(GoodFolder().WriteTo(dir.filePath("out")));
    const QByteArray sheetPath = QFile::encodeName(dir.filePath("sheet.csv"));
    QString sheetArgument = "sheet.csv";
#ifdef _WIN32
    std::optional<NamedPipe> pipe;
    if (options.removeAll("--sheet-pipe") > 0) {
        pipe.emplace("torvane-sheet");
        QVERIFY(pipe->IsOpen());
        sheetArgument = QString::fromStdString(pipe->Path());
    }
    for (const QString& option : options.filter(QRegularExpression("^--sheet=")))
        sheetArgument = option.mid(8);
    options.removeIf([](const QString& option) { return option.startsWith("--sheet="); });
#else
    if (options.removeAll("--sheet-fifo") > 0)
        QVERIFY(QFile::remove(sheetPath) && ::mkfifo(sheetPath.constData(), 0600) == 0);
    if (options.removeAll("--sheet-device") > 0)
        QVERIFY(QFile::remove(sheetPath) && QFile::link("/dev/zero", sheetPath));
#endif
    if (options.removeAll("--sheet-folder") > 0)
        QVERIFY(QFile::remove(sheetPath) && QDir().mkpath(sheetPath));
    if (options.removeAll("--photo-sparse") > 0) { // holes on disk, but 200 MB to read
        const QString photo = dir.filePath("photos/p.jpg");
        QVERIFY(QFile::resize(photo, QFileInfo(photo).size() - 2) && QFile::resize(photo, qint64(200) << 20));
    }
#ifndef _WIN32
    if (options.removeAll("--photo-fifo") > 0)
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("photos/p.jpg")).constData(), 0600) == 0);
    if (options.removeAll("--output-link") > 0) {
        QVERIFY(GoodFolder().WriteTo(dir.filePath("quiz")));
        QVERIFY(QFile::link("quiz", dir.filePath("out")));
    }
#endif
    if (options.removeAll("--output-not-quiz") > 0)
        QVERIFY(WriteFile(dir.filePath("out/holiday.jpg"), "mine"));
    if (options.removeAll("--photos-in-output") > 0) {
        QVERIFY(GoodFolder().WriteTo(dir.filePath("out")));
        QVERIFY(WriteFile(dir.filePath("out/pics/p.jpg"), Encoded(Filled(QSize(400, 300), Qt::red), "jpeg")));
        photoFolder = "out";
    }
    const QStringList before = Listing(dir.path());
    const ToolRun run =
        RunTool(QStringList{"build"} + options + QStringList{sheetArgument, photoFolder, "out"}, dir.path());
    QVERIFY2(QRegularExpression(messages).match(QString::fromUtf8(run.err)).hasMatch(), run.err);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.exitCode, 1);
    // No partial output, no folder left from the build, no input changed.
    QCOMPARE(Listing(dir.path()), before);
}

// What spreadsheet programs save: each builds the same quiz as a plain CSV file would.
void TestCatalogueTool::spreadsheetForms_data()
{
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QByteArray>("catalogue");
    const QByteArray ds = CarLine("dsc", "Citro\xC3\xABn", "DS", "Citro\xC3\xABn", "1955") + "\n";
    QTest::newRow("commas, a year written 1955.0")
        << QByteArray("photo,make,model,manufacturer,year\r\np.jpg,Citro\xC3\xABn,DS,Citro\xC3\xABn,1955.0\r\n") << ds;
    QTest::newRow("semicolons, a year written 1955,0")
        << QByteArray("\xEF\xBB\xBFphoto;make;model;manufacturer;year\r\n"
                      "p.jpg;Citro\xC3\xABn;DS;Citro\xC3\xABn;1955,0\r\n"
                      "p.jpg;Ford;\"Model T; \"\"Tin Lizzie\"\"\";Ford, Inc;1908\r\n")
        << ds + CarLine("mod", "Ford", "Model T; \"Tin Lizzie\"", "Ford, Inc", "1908") + "\n";
    QTest::newRow("tabs") << QByteArray("year\tphoto\tmake\tmodel\tmanufacturer\n"
                                        "1955\tp.jpg\tCitro\xC3\xABn\tDS\tCitro\xC3\xABn\n"
                                        "1908\tp.jpg\tFord\tModel T, 1908\tFord; Inc\n")
                          << ds + CarLine("mod", "Ford", "Model T, 1908", "Ford; Inc", "1908") + "\n";
}

void TestCatalogueTool::spreadsheetForms()
{
    QFETCH(QByteArray, sheet);
    QFETCH(QByteArray, catalogue);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(WriteFile(dir.filePath("photos/p.jpg"), QuizJpeg()));
    QVERIFY(WriteFile(dir.filePath("sheet.csv"), sheet));
    const ToolRun run = RunTool({"build", "sheet.csv", "photos", "out"}, dir.path());
    QVERIFY2(run.exitCode == 0, run.err);
    QVERIFY2(!run.err.contains("sheet.csv"), run.err); // not even a warning
    QCOMPARE(ReadFile(dir.filePath("out/cars.txt")), catalogue);
}

// The quiz reads the folder it is started in: a good build says how to start it there,
// in words a shell reads back as the folder, whatever its name.
void TestCatalogueTool::howToPlay_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("a plain name") << "myquiz" << QByteArray("cd myquiz && torvane");
    QTest::newRow("a folder inside another") << "quizzes/first/" << QByteArray("cd quizzes/first && torvane");
    QTest::newRow("letters beyond ASCII") << "voitures-fran\u00E7aises"
                                          << QByteArray("cd voitures-fran\xC3\xA7"
                                                        "aises && torvane");
    QTest::newRow("a space") << "my quiz" << QByteArray("cd 'my quiz' && torvane");
    QTest::newRow("a quote") << "Jo's cars" << QByteArray("cd 'Jo'\\''s cars' && torvane");
    QTest::newRow("what a shell expands") << "$HOME *~" << QByteArray("cd '$HOME *~' && torvane");
    QTest::newRow("what looks like an option") << "./-quiz" << QByteArray("cd ./-quiz && torvane");
}

void TestCatalogueTool::howToPlay()
{
#ifdef _WIN32
    QSKIP("the command printed is a POSIX shell's, which Windows has not");
#endif
    QFETCH(QString, output);
    QFETCH(QByteArray, command);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath("quizzes")));
    QVERIFY(WriteFile(dir.filePath("photos/p.jpg"), QuizJpeg()));
    QVERIFY(WriteFile(dir.filePath("sheet.csv"), kHeader + QByteArray("p.jpg,Ford,Model T,Ford,1908\n")));
    const ToolRun run = RunTool({"build", "sheet.csv", "photos", output}, dir.path());
    QVERIFY2(run.exitCode == 0, run.err);
    QVERIFY2(run.out.endsWith("\nTo play it: " + command + "\n"), run.out);
    // bash runs the words as printed, with a torvane that tells where it was started.
    QVERIFY(WriteFile(dir.filePath("bin/torvane"), "#!/bin/sh\npwd -P\n"));
    QVERIFY(QFile::setPermissions(dir.filePath("bin/torvane"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", dir.filePath("bin") + ":" + environment.value("PATH"));
    environment.insert("HOME", dir.filePath("home"));
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(dir.path());
    shell.start("bash", {"-c", QString::fromUtf8(command)});
    QVERIFY(shell.waitForFinished(60000));
    QCOMPARE(shell.readAllStandardError(), QByteArray());
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()).trimmed(),
             QFileInfo(dir.filePath(output)).canonicalFilePath());
}

// Disks that refuse what the build writes, each mounted in a mount namespace of this
// test's own, as any user may: the message gives the system's own reason.
void TestCatalogueTool::disk_data()
{
    QTest::addColumn<QString>("mountOptions");
    QTest::addColumn<QByteArray>("messages");
    QTest::newRow("read-only") << "ro"
                               << QByteArray(
                                      "disk/out: error: cannot make a folder beside it: Read-only file system\n");
    // Room for the catalogue, not for its picture.
    QTest::newRow("full") << "size=4k"
                          << QByteArray(
                                 "sheet.csv:2: error: row 2: cannot write its picture pics/mod.jpg: No space left "
                                 "on device\n");
}

void TestCatalogueTool::disk()
{
    QFETCH(QString, mountOptions);
    QFETCH(QByteArray, messages);
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty())
        QSKIP("needs unshare (util-linux)");
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(WriteFile(dir.filePath("sheet.csv"), kHeader + QByteArray("p.jpg,Ford,Model T,Ford,1908\n")));
    QVERIFY(WriteFile(dir.filePath("photos/p.jpg"), QuizJpeg()));
    QVERIFY(QDir().mkpath(dir.filePath("disk")));
    const ToolRun probe = RunTool({"-rm", "true"}, dir.path(), unshare);
    if (probe.exitCode != 0)
        QSKIP("this system allows no mount namespace: " + probe.err);
    const ToolRun run =
        RunTool({"-rm", "sh", "-c", "mount -t tmpfs -o " + mountOptions + " tmpfs disk || exit 99; exec \"$0\" \"$@\"",
                 TORVANE_CATALOGUE_TOOL, "build", "sheet.csv", "photos", "disk/out"},
                dir.path(), unshare);
    QVERIFY2(run.exitCode != 99, run.err);
    QCOMPARE(run.err, messages);
    QCOMPARE(run.exitCode, 1);
}

// What a command writes to standard output is its result: where it cannot be written,
// the command fails and says why.
void TestCatalogueTool::outputThatCannotBeWritten_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("export") << QStringList{"export", TORVANE_DATA_DIR};
    QTest::newRow("check") << QStringList{"check", TORVANE_DATA_DIR};
}

void TestCatalogueTool::outputThatCannotBeWritten()
{
    QFETCH(QStringList, arguments);
    if (!QFileInfo("/dev/full").exists())
        QSKIP("needs /dev/full");
    const ToolRun run = RunTool(arguments, {}, TORVANE_CATALOGUE_TOOL, "/dev/full");
    QCOMPARE(run.err, QByteArray("torvane-catalogue: cannot write to standard output: No space left on device\n"));
    QCOMPARE(run.exitCode, 1);
}

// Ctrl+C twice while a photo is being decoded, as an impatient user does: the build ends
// at once, as stopped, and leaves nothing behind, the folder it was building included.
void TestCatalogueTool::stoppedWhileDecoding()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage large(4096, 4096, QImage::Format_RGBA64); // 128 MB a photo to decode
    large.fill(Qt::darkCyan);
    QVERIFY(QDir().mkpath(dir.filePath("photos")));
    QVERIFY(large.save(dir.filePath("photos/p0.png"), "png"));
    QByteArray sheet = kHeader;
    for (int i = 0; i < 16; ++i) {
        QVERIFY(i == 0 || QFile::copy(dir.filePath("photos/p0.png"), dir.filePath(QString("photos/p%1.png").arg(i))));
        sheet += QString("p%1.png,Ford,Model %1,Ford,1908\n").arg(i).toUtf8();
    }
    QVERIFY(WriteFile(dir.filePath("sheet.csv"), sheet));
    const QStringList before = Listing(dir.path());
    QProcess process;
    process.setWorkingDirectory(dir.path());
#ifdef _WIN32
    // Ctrl+Break (Ctrl+C cannot be sent to one program alone) to a group of its own, on
    // a console the two share.
    if (!GetConsoleWindow())
        AllocConsole();
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* arguments) { arguments->flags |= CREATE_NEW_PROCESS_GROUP; });
    const auto interrupt = [&] { return GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, DWORD(process.processId())) != 0; };
#else
    const auto interrupt = [&] { return ::kill(pid_t(process.processId()), SIGINT) == 0; };
#endif
    process.start(TORVANE_CATALOGUE_TOOL, {"build", "-j1", "sheet.csv", "photos", "out"});
    QVERIFY(process.waitForStarted());
    // Once the folder being built is there, the photos are being decoded.
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(dir.path()).entryList({".out.building-*"}, QDir::Dirs | QDir::Hidden).isEmpty(),
                             60000);
#ifdef _WIN32
    if (!interrupt()) // as under Wine, whose consoles take no control events from a program
        QSKIP("this system sends no console control event");
#else
    QVERIFY(interrupt());
#endif
    QVERIFY(interrupt());
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    QCOMPARE(Listing(dir.path()), before);
}

// A 400 x 300 JPEG is kept byte for byte only where it is light: one that carries
// megabytes of comments is made again, as the quiz may refuse it.
void TestCatalogueTool::heavyQuizPictureIsMadeAgain()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QByteArray heavy = QuizJpeg();
    const QByteArray comment = QByteArray("\xff\xfe\xff\xff", 4) + QByteArray(0xffff - 2, 'x');
    for (int i = 0; i < 48; ++i) // 3 MB
        heavy.insert(2, comment);
    QVERIFY(WriteFile(dir.filePath("photos/p.jpg"), heavy));
    QVERIFY(WriteFile(dir.filePath("photos/q.jpg"), QuizJpeg()));
    QVERIFY(WriteFile(dir.filePath("sheet.csv"),
                      kHeader + QByteArray("p.jpg,Ford,Model T,Ford,1908\nq.jpg,Ford,Model A,Ford,1927\n")));
    const ToolRun run = RunTool({"build", "sheet.csv", "photos", "out"}, dir.path());
    QVERIFY2(run.exitCode == 0, run.err);
    const QByteArray made = ReadFile(dir.filePath("out/pics/mod.jpg"));
    QVERIFY2(made.size() < 1 << 20, QByteArray::number(made.size()));
    QCOMPARE(QImage::fromData(made).size(), QSize(400, 300));
    QCOMPARE(ReadFile(dir.filePath("out/pics/moe.jpg")), QuizJpeg()); // the light one, as it was
}

// Photos decoded at once share a budget: a share waits while others hold too much,
// and one alone goes on whatever it needs.
void TestCatalogueTool::memoryBudget()
{
    MemoryBudget budget(100);
    auto first = std::make_unique<MemoryBudget::Share>(budget, 80);
    {
        const MemoryBudget::Share more(budget, 20);
    } // what is left is there to take
    std::atomic<bool> taken{false};
    std::thread second([&] {
        const MemoryBudget::Share share(budget, 50);
        taken = true;
    });
    QTest::qWait(100);
    QVERIFY2(!taken, "a share was taken while the budget was held");
    first.reset();
    second.join();
    QVERIFY(taken);
    {
        const MemoryBudget::Share alone(budget, 1000);
    } // more than all: alone, it goes on
}

void TestCatalogueTool::forceReplacesOnlyWhatItBuilds()
{
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Folder old = GoodFolder();
    old.pictures["old.jpg"] = QuizJpeg();
    QVERIFY(old.WriteTo(dir.filePath("out")));
    QVERIFY(WriteFile(dir.filePath("out/notes.txt"), "mine"));
    QVERIFY(WriteFile(dir.filePath("photos/p.jpg"), QuizJpeg()));
    QVERIFY(WriteFile(dir.filePath("sheet.csv"), kHeader + QByteArray("p.jpg,Ford,Model T,Ford,1908\n")));
    const QStringList before = Listing(dir.path());
    const ToolRun run = RunTool({"build", "--force", "sheet.csv", "photos", "out"}, dir.path());
    QVERIFY2(run.exitCode == 0, run.err);
    QCOMPARE(ReadFile(dir.filePath("out/cars.txt")), CarLine("mod", "Ford", "Model T", "Ford", "1908") + "\n");
    QCOMPARE(QDir(dir.filePath("out/pics")).entryList(QDir::Files), QStringList{"mod.jpg"});
    QCOMPARE(ReadFile(dir.filePath("out/notes.txt")), QByteArray("mine"));
    QCOMPARE(Without(Listing(dir.path()), "out/"), Without(before, "out/"));
}

// The build's last step, where the output may have appeared or changed since the build
// began: it must never replace what it was not told to.
void TestCatalogueTool::placeFolder_data()
{
    QTest::addColumn<QString>("output"); // what is at the output when the build is done
    QTest::addColumn<bool>("replace");   // whether the build was told to replace a quiz folder
    QTest::addColumn<bool>("placed");
    QTest::newRow("nothing, as at the start") << "nothing" << false << true;
    QTest::newRow("a folder that appeared") << "folder" << false << false;
    QTest::newRow("an empty folder that appeared") << "empty" << false << false;
    QTest::newRow("a file that appeared") << "file" << false << false;
    QTest::newRow("a quiz folder, to replace") << "folder" << true << true;
    QTest::newRow("a quiz folder without pics/, to replace") << "cars only" << true << true;
    QTest::newRow("no quiz folder any more, to replace") << "empty" << true << false;
    QTest::newRow("a link to a quiz folder, to replace") << "link" << true << false;
    QTest::newRow("gone, to replace") << "nothing" << true << false;
}

void TestCatalogueTool::placeFolder()
{
    QFETCH(QString, output);
    QFETCH(bool, replace);
    QFETCH(bool, placed);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(WriteFile(dir.filePath("built/cars.txt"), "new\n"));
    QVERIFY(WriteFile(dir.filePath("built/pics/new.jpg"), "new"));
    const QString out = output == "link" ? dir.filePath("quiz") : dir.filePath("out");
    if (output == "folder" || output == "link")
        QVERIFY(WriteFile(out + "/pics/holiday.jpg", "mine"));
    if (output == "folder" || output == "cars only" || output == "link")
        QVERIFY(WriteFile(out + "/cars.txt", "mine\n"));
    if (output == "empty")
        QVERIFY(QDir().mkpath(out));
    if (output == "file")
        QVERIFY(WriteFile(out, "mine"));
    if (output == "link")
        QVERIFY(QFile::link("quiz", dir.filePath("out")));
    const QStringList before = Listing(dir.path());

    std::error_code error;
    try {
        PlaceFolder(QFile::encodeName(dir.filePath("built")).toStdString(),
                    QFile::encodeName(dir.filePath("out")).toStdString(), replace);
    } catch (const std::filesystem::filesystem_error& failure) {
        error = failure.code();
    }
    QCOMPARE(!error, placed);
    if (!placed) {
        QCOMPARE(error, std::make_error_code(std::errc::file_exists));
        QCOMPARE(Listing(dir.path()), before);
        return;
    }
    QCOMPARE(ReadFile(dir.filePath("out/cars.txt")), QByteArray("new\n"));
    QCOMPARE(QDir(dir.filePath("out/pics")).entryList(QDir::Files), QStringList{"new.jpg"});
    // The old pictures wait in the build's folder, which is removed after.
    if (output == "folder")
        QCOMPARE(ReadFile(dir.filePath("built/pics.old/holiday.jpg")), QByteArray("mine"));
}

void TestCatalogueTool::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    const QByteArray more = "\nTry 'torvane-catalogue --help' for more.\n";
    QTest::newRow("no command") << QStringList() << 2 << QByteArray()
                                << "torvane-catalogue: a command is missing: check, build or export" + more;
    QTest::newRow("an unknown command") << QStringList{"make"} << 2 << QByteArray()
                                        << "torvane-catalogue: no command \"make\": check, build or export" + more;
    QTest::newRow("an unknown option") << QStringList{"check", "--quick"} << 2 << QByteArray()
                                       << "torvane-catalogue: Unknown option 'quick'." + more;
    QTest::newRow("check of two folders") << QStringList{"check", "a", "b"} << 2 << QByteArray()
                                          << "torvane-catalogue: check takes one folder at most" + more;
    QTest::newRow("build without its output")
        << QStringList{"build", "a.csv", "photos"} << 2 << QByteArray()
        << "torvane-catalogue: build takes a spreadsheet, a folder of photos and an output folder" + more;
    QTest::newRow("a build option for check")
        << QStringList{"check", "--fill"} << 2 << QByteArray() << "torvane-catalogue: --fill is for build only" + more;
    QTest::newRow("jobs that are no number") << QStringList{"check", "--jobs", "many"} << 2 << QByteArray()
                                             << "torvane-catalogue: --jobs needs a whole number, not \"many\"" + more;
    QTest::newRow("a colour that is none")
        << QStringList{"build", "--background", "sky", "a.csv", "p", "o"} << 2 << QByteArray()
        << "torvane-catalogue: --background needs a colour such as white or #336699, not \"sky\"" + more;
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QByteArray("torvane-catalogue " TORVANE_VERSION "\n")
                               << QByteArray();
}

void TestCatalogueTool::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const ToolRun run = RunTool(arguments, dir.path());
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(Listing(dir.path()), QStringList());
}

void TestCatalogueTool::manualPage()
{
#ifdef _WIN32
    QSKIP("the manual page is the Linux install's, and man a Linux program");
#endif
    // man's own check of the page, then: every command and option --help names is in it.
    const QString man = QStandardPaths::findExecutable("man");
    QVERIFY2(!man.isEmpty(), "needs man (man-db)");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MANWIDTH", "80");
    process.setProcessEnvironment(environment);
    process.start(man, {"--warnings", "-E", "UTF-8", "-l", TORVANE_MAN_PAGE});
    QVERIFY(process.waitForFinished(60000));
    const QString page = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.exitCode(), 0);
    const ToolRun help = RunTool({"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("build SPREADSHEET PHOTOS OUTPUT"));
    const QRegularExpression named("(?:^|[\\s,])(--[a-z-]+|-[a-z])\\b");
    int options = 0;
    for (auto match = named.globalMatch(QString::fromUtf8(help.out)); match.hasNext();) {
        const QString option = match.next().captured(1);
        if (option.startsWith("--help"))
            continue; // Qt's own
        ++options;
        QVERIFY2(page.contains(option), qPrintable(option + " is not in the manual page"));
    }
    QVERIFY(options >= 6);
    for (const char* usage : {"check [FOLDER]", "build [OPTIONS] SPREADSHEET PHOTOS OUTPUT", "export [FOLDER]"})
        QVERIFY2(page.contains(usage), usage);
}

void TestCatalogueTool::installed()
{
#ifdef _WIN32
    QSKIP("on Windows the installer installs the tool: installer_check tests it");
#endif
    const QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QProcess install;
    install.start(CMAKE_COMMAND, {"--install", TORVANE_BUILD_DIR, "--prefix", prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError());
    QVERIFY(QFileInfo(prefix.filePath("share/man/man1/torvane-catalogue.1.gz")).isFile());
    const ToolRun version = RunTool({"--version"}, prefix.path(), prefix.filePath("bin/torvane-catalogue"));
    QCOMPARE(version.out, QByteArray("torvane-catalogue " TORVANE_VERSION "\n"));
}

QTEST_GUILESS_MAIN(TestCatalogueTool)
#include "tst_catalogue_tool.moc"
