// Hostile input through the real window: picture files that are not what their names
// say or names that lead elsewhere, in the quiz and in the slideshow; and catalogues
// that are huge, odd or broken, after which the window must still answer.
#include "cars.h"
#include "catalogueline.h"
#include "namedpipe.h"
#include "picture.h"
#include "runtime.h"
#include "textconversion.h"
#include "windowtest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <psapi.h>
#else
#include <sys/stat.h>
#endif

namespace {

// Writes a hostile picture at a path of any bytes, relative to the working folder.
using Writer = std::function<void(const std::string& file)>;

struct Hostile {
    const char* name;
    std::string pic;  // the picture name, bytes as in the catalogue
    std::string file; // what is written, relative to the working folder ("" for nothing)
    Writer write;
    QString quiz;        // "shown", "skipped" or "error"
    QString slideshow;   // "shown", "error" or the text of the "File error" box
    QString reason = {}; // for an error: the reason the message must give ("" for Qt's own)
    bool huge = false;   // a 2 GB file: the load must not hold it in memory
};

const QString kShown = QStringLiteral("shown");
const QString kSkipped = QStringLiteral("skipped");
const QString kError = QStringLiteral("error");

QString FileError(const QString& fileName)
{
    return QStringLiteral("Picture file ") + fileName + QStringLiteral(" not found!");
}

// Writes the picture of the kind under a name of any bytes.
Writer Kind(Picture kind)
{
    return [kind](const std::string& file) {
        WritePicture(QStringLiteral("hostile.tmp"), kind, Qt::green);
        std::filesystem::rename("hostile.tmp", file);
    };
}

constexpr std::uintmax_t k2GB = std::uintmax_t(2) << 30;

// Holes on disk: the file takes no room, but reads as zeros for its whole size.
void Sparse(const std::string& file)
{
    std::ofstream{file};
    std::filesystem::resize_file(file, k2GB);
}

// A good JPEG (with its end marker, or cut just before it) followed by a 2 GB tail.
Writer WithTail(bool ended)
{
    return [ended](const std::string& file) {
        Kind(Picture::Jpeg)(file);
        if (!ended)
            std::filesystem::resize_file(file, std::filesystem::file_size(file) - 2);
        std::filesystem::resize_file(file, k2GB);
    };
}

// A small progressive JPEG made here, its last scan repeated until it has this many
// scans; each repeat is a pass over the whole picture for the decoder. Where asked, a
// comment marker claiming no length comes first, which the decoder steps over.
Writer Scans(int scans, bool markerWithoutLength = false)
{
    return [scans, markerWithoutLength](const std::string& file) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::green);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        QVERIFY(writer.write(image));
        // Entropy-coded data never holds 0xFF 0xDA, so each one starts a scan.
        const QByteArray start("\xff\xda", 2);
        QVERIFY2(bytes.count(start) > 1 && bytes.endsWith("\xff\xd9"), "Qt wrote no progressive JPEG");
        const qsizetype last = bytes.lastIndexOf(start);
        const QByteArray scan = bytes.mid(last, bytes.size() - 2 - last);
        QByteArray more;
        for (qsizetype have = bytes.count(start); have < scans; ++have)
            more += scan;
        bytes.insert(bytes.size() - 2, more);
        if (markerWithoutLength)
            bytes.insert(2, QByteArray("\xff\xfe\x00\x00", 4));
        QFile out(QFile::decodeName(file.c_str()));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    };
}

// A good JPEG with one byte changed: the one `offset` bytes after its first marker of
// this kind (so 0xC0, 4 is the frame's sample precision, 0xC0, 1 its kind).
Writer Patched(unsigned char marker, int offset, unsigned char value)
{
    return [=](const std::string& file) {
        Kind(Picture::Jpeg)(file);
        QFile picture(QFile::decodeName(file.c_str()));
        QVERIFY(picture.open(QIODevice::ReadWrite));
        const qsizetype at = picture.readAll().indexOf(QByteArray("\xff") + char(marker));
        QVERIFY(at > 0);
        QVERIFY(picture.seek(at + offset) && picture.putChar(char(value)));
    };
}

const QString kTooManyScans = QStringLiteral("it has more than %1 scans, more than any encoder writes").arg(kMostScans);

// Kinds of picture that tst_slideshow already plays there (an empty file, a text file, a
// folder, a missing file) have no slideshow outcome here.
std::vector<Hostile> HostileCases()
{
    using namespace std::string_literals;
    const Writer nothing = [](const std::string&) {};
    return {
        {"empty file", "emp", "pics/emp.jpg", Kind(Picture::Empty), kError, ""},
        {"text file", "txt", "pics/txt.jpg", Kind(Picture::Text), kError, "", "not a JPEG picture"},
        {"PNG named .jpg", "png", "pics/png.jpg", Kind(Picture::Png), kError, kError, "not a JPEG picture"},
        {"truncated JPEG", "trc", "pics/trc.jpg", Kind(Picture::Truncated), kError, kError},
        {"declares 65000 x 65000", "big", "pics/big.jpg", Kind(Picture::Huge), kError, kError,
         "its size of 65000 x 65000 pixels is too large"},
        {"JPEG cut short still shows", "cut", "pics/cut.jpg", Kind(Picture::CutShort), kShown, kShown},
        {"../ leads to nothing", "../", "", nothing, kSkipped, FileError(".jpg")},
        {"../ leads to a folder", "../", ".jpg", Kind(Picture::Folder), kSkipped, FileError(".jpg")},
        {"../ leads to a text file", "../", ".jpg", Kind(Picture::Text), kError, kError, "not a JPEG picture"},
        {"../ leads to a JPEG", "../", ".jpg", Kind(Picture::Jpeg), kShown, kShown},
        {"trailing blanks kept", "7  ", "pics/7  .jpg", Kind(Picture::Jpeg), kShown, kShown},
        {"trailing blanks not dropped", "7  ", "pics/7.jpg", Kind(Picture::Jpeg), kSkipped, FileError("7  .jpg")},
        {"blank inside", "a b", "pics/a b.jpg", Kind(Picture::Jpeg), kShown, kShown},
        {"leading slash", "/zz", "pics/zz.jpg", Kind(Picture::Jpeg), kShown, kShown},
#ifndef _WIN32 // file names are UTF-16 there: none is raw bytes, and "?" is in none
        {"invalid UTF-8 name, file under the raw bytes", "\xff\xfe\xfd", "pics/\xff\xfe\xfd.jpg", Kind(Picture::Jpeg),
         kSkipped, FileError("???.jpg")},
        {"invalid UTF-8 name, file under its shown form", "\xff\xfe\xfd", "pics/???.jpg", Kind(Picture::Jpeg), kShown,
         kShown},
#endif
        // A NUL ends the name for the system: no file can have this name, so it is missing,
        // even when a file is named like the bytes before the NUL.
        {"NUL in the name, a file named like its start", "a\0b"s, "pics/a", Kind(Picture::Jpeg), kSkipped,
         FileError(QString("a") + QChar(0) + "b.jpg")},
        {"2 GB sparse file", "gig", "pics/gig.jpg", Sparse, kError, kError, "not a JPEG picture", true},
        {"JPEG followed by a 2 GB tail", "tal", "pics/tal.jpg", WithTail(true), kShown, kShown, "", true},
        // 64 MB for metadata and 16 bytes for each of its 400 x 300 x 3 samples.
        {"JPEG without its end, then a 2 GB tail", "end", "pics/end.jpg", WithTail(false), kError, kError,
         "it has no end within its first 69 MB", true},
        {"as many scans as any encoder writes", "scn", "pics/scn.jpg", Scans(kMostScans), kShown, kShown},
        {"more scans than any encoder writes", "scn", "pics/scn.jpg", Scans(kMostScans + 1), kError, kError,
         kTooManyScans},
        {"12-bit JPEG", "p12", "pics/p12.jpg", Patched(0xc0, 4, 12), kError, kError,
         "Unable to read image data: Unsupported JPEG data precision 12"},
        {"lossless JPEG", "lls", "pics/lls.jpg", Patched(0xc0, 1, 0xc3), kError, kError,
         "Unable to read image data: Unsupported JPEG process: SOF type 0xc3"},
        {"more scans, behind a marker that claims no length", "scn", "pics/scn.jpg", Scans(kMostScans + 1, true),
         kError, kError, "a marker claims a length of 0, less than its own two bytes"},
#ifdef _WIN32
        // Device names, in every folder and any case: no file can have them, and the
        // console or a printer must never be read as a picture.
        {"device name CON", "CON", "", nothing, kSkipped, FileError("CON.jpg")},
        {"device name nul, in small letters", "nul", "", nothing, kSkipped, FileError("nul.jpg")},
        {"device name AUX", "AUX", "", nothing, kSkipped, FileError("AUX.jpg")},
#endif
    };
}

void AddHostileRows(bool slideshow)
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("outcome");
    const std::vector<Hostile> rows = HostileCases();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QString outcome = slideshow ? rows[i].slideshow : rows[i].quiz;
        if (!outcome.isEmpty())
            QTest::newRow(rows[i].name) << int(i) << outcome;
    }
}

// QTemporaryDir removes through QString names and leaves behind a file whose name is
// not UTF-8; what the working folder holds goes first, by the bytes of its names.
class Emptied {
public:
    explicit Emptied(const QString& folder) : folder_(QFile::encodeName(folder).toStdString()) {}
    Emptied(const Emptied&) = delete;
    Emptied& operator=(const Emptied&) = delete;
    ~Emptied()
    {
        std::error_code failed;
        std::vector<std::filesystem::path> entries;
        for (std::filesystem::directory_iterator entry(folder_, failed), end; !failed && entry != end;
             entry.increment(failed))
            entries.push_back(entry->path());
        for (const auto& entry : entries)
            std::filesystem::remove_all(entry, failed);
    }

private:
    std::filesystem::path folder_;
};

// A working folder that leaves nothing behind.
struct Folder {
    template <class... Arguments>
    explicit Folder(Arguments&&... arguments)
        : catalogue(std::forward<Arguments>(arguments)...), emptied(catalogue.path())
    {
    }
    CatalogueFolder catalogue;
    Emptied emptied; // runs before the catalogue folder's own removal
};

// The catalogue of the picture tests: model "A" with a good picture, model "B" the hostile one.
std::unique_ptr<Folder> TwoCars(const Hostile& hostile)
{
    auto folder = std::make_unique<Folder>(
        std::vector<TestCar>{{"god", "Good", "A", "Good", "1960"}, {"zzz", "Hostile", "B", "Hostile", "1970"}});
    // The second car's line is rewritten with the hostile picture name.
    const std::string text = CarLine({"god", "Good", "A", "Good", "1960"}) + "\n" +
                             CarLine({hostile.pic, "Hostile", "B", "Hostile", "1970"}) + "\n";
    std::ofstream("cars.txt", std::ios::binary | std::ios::trunc) << text;
    std::filesystem::remove("pics/zzz.jpg");
    if (!hostile.file.empty())
        hostile.write(hostile.file);
    return folder;
}

// The process's peak resident memory so far, in KiB.
long PeakKiB()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#endif
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Far below the file's 2 GB: only reading the whole file could cross it.
constexpr long kSmallGrowthKiB = 256 * 1024;

QRgb Centre(const QPixmap& picture)
{
    return picture.isNull() ? 0 : picture.toImage().pixel(picture.width() / 2, picture.height() / 2);
}

// The hostile picture is green; the good one is not.
bool Greenish(QRgb colour)
{
    return qGreen(colour) > 150 && qRed(colour) < 100 && qBlue(colour) < 100;
}

// The load's message for the hostile car, as the window words it.
QString Message(const TfCars& window, const QString& reason)
{
    return QStringLiteral("Cannot load picture ") + QtText(PicturePath(window.Cars[1])) + QStringLiteral(": ") + reason;
}

// A big catalogue written straight to cars.txt.
void WriteCatalogue(const std::function<void(std::ofstream&)>& write)
{
    std::ofstream file("cars.txt", std::ios::binary | std::ios::trunc);
    write(file);
}

} // namespace

class TestHostile : public WindowTestCase {
    Q_OBJECT
private slots:
    void pictureInTheQuiz_data();
    void pictureInTheQuiz();
    void pictureInTheSlideshow_data();
    void pictureInTheSlideshow();

    void oddCatalogue_data();
    void oddCatalogue();
    void millionCars();
    void catalogueNotARegularFile_data();
    void catalogueNotARegularFile();
    void pictureSwappedForNoFile_data();
    void pictureSwappedForNoFile();

private:
    void StaysResponsive(TfCars& window);
    void Answers(TfCars& window);
};

void TestHostile::pictureInTheQuiz_data()
{
    AddHostileRows(false);
}

void TestHostile::pictureInTheQuiz()
{
    QFETCH(int, row);
    QFETCH(QString, outcome);
    const Hostile hostile = HostileCases()[std::size_t(row)];
    auto folder = TwoCars(hostile);
    if (QTest::currentTestFailed())
        return;
    auto window = OpenWindow();
    QVERIFY(window);
    QCOMPARE(window->NCars, 2);
    QCOMPARE(window->Cars[1].PicName, hostile.pic);
    if (hostile.name == std::string_view("JPEG cut short still shows"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Corrupt JPEG data.*"));
    SeedFirstDraw(0, 2); // the good car first
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QCOMPARE(window->ui.btStart->text(), QString("Question"));
    const QImage before = window->ui.imCar->pixmap().toImage();
    QVERIFY(!before.isNull());
    const long peakBefore = PeakKiB();
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton); // the hostile car, or none left
    if (hostile.huge)
        QVERIFY2(PeakKiB() - peakBefore < kSmallGrowthKiB,
                 qPrintable(QString("peak grew by %1 KiB").arg(PeakKiB() - peakBefore)));
    QVERIFY(window->CarsDone[1]);
    if (outcome == kShown) {
        QVERIFY2(boxes->seen.isEmpty(), qPrintable(boxes->seen.value(0).text));
        QCOMPARE(window->Question, 2);
        QVERIFY(Greenish(Centre(window->ui.imCar->pixmap())));
        QCOMPARE(window->Answer, std::string("Hostile"));
        QCOMPARE(window->ui.btStart->text(), QString("Answer"));
    } else if (outcome == kSkipped) {
        // Left out without a word; with no car left the quiz ends, the question uncounted.
        QCOMPARE(boxes->seen.size(), 1);
        QCOMPARE(boxes->seen[0].title, QString("Quiz end"));
        QCOMPARE(window->Question, 1);
        QCOMPARE(window->ui.btStart->text(), QString("Start"));
        QVERIFY(!window->ui.btStart->isEnabled());
    } else {
        QCOMPARE(boxes->seen.size(), 1);
        QCOMPARE(boxes->seen[0].title, QString("Error"));
        QCOMPARE(boxes->seen[0].icon, QMessageBox::Warning);
        QVERIFY2(boxes->seen[0].text.contains(QtText(PicturePath(window->Cars[1]))), qPrintable(boxes->seen[0].text));
        if (!hostile.reason.isEmpty())
            QCOMPARE(boxes->seen[0].text, Message(*window, hostile.reason));
        QCOMPARE(window->Question, 2);
        QCOMPARE(window->ui.imCar->pixmap().toImage(), before);
        QCOMPARE(window->Answer, std::string("Good"));
        QCOMPARE(window->ui.btStart->text(), QString("Question"));
        // The failed question stays counted; the next finds no car left.
        QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
        QCOMPARE(boxes->seen.size(), 2);
        QCOMPARE(boxes->seen[1].title, QString("Quiz end"));
        QCOMPARE(window->Question, 2);
    }
    Answers(*window);
}

void TestHostile::pictureInTheSlideshow_data()
{
    AddHostileRows(true);
}

void TestHostile::pictureInTheSlideshow()
{
    QFETCH(int, row);
    QFETCH(QString, outcome);
    const Hostile hostile = HostileCases()[std::size_t(row)];
    auto folder = TwoCars(hostile);
    if (QTest::currentTestFailed())
        return;
    auto window = OpenWindow();
    QVERIFY(window);
    if (hostile.name == std::string_view("JPEG cut short still shows"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Corrupt JPEG data.*"));
    // What the window showed when each box came is kept; the boxes are answered after.
    QList<bool> timerRunning;
    QStringList modelUnder;
    QList<QRgb> pictureUnder;
    const auto keep = [&] {
        while (timerRunning.size() < boxes->openBoxes().size()) {
            timerRunning << window->tiSlideshow->isActive();
            modelUnder << window->ui.edCar->text();
            pictureUnder << Centre(window->ui.imCar->pixmap());
        }
    };
    QStringList shown;
    QList<QRgb> pictures;
    connect(window->ui.edCar, &QLineEdit::textChanged, this, [&](const QString& text) {
        if (!text.isEmpty())
            shown << text;
    });
    window->tiSlideshow->setInterval(kNoTick);
    const long peakBefore = PeakKiB();
    window->ui.mQuizSlideshow->trigger();
    QVERIFY(Tick(window->tiSlideshow));
    keep();
    QVERIFY(Tick(window->tiSlideshow));
    keep();
    QVERIFY(Tick(window->tiSlideshow)); // the end
    QCOMPARE(boxes->seen.last().title, QString("Slideshow end"));
    QTRY_VERIFY(NoBoxOpen());
    if (hostile.huge)
        QVERIFY2(PeakKiB() - peakBefore < kSmallGrowthKiB,
                 qPrintable(QString("peak grew by %1 KiB").arg(PeakKiB() - peakBefore)));
    QCOMPARE(shown, QStringList({"A", "B"}));
    const QRgb last = Centre(window->ui.imCar->pixmap());
    if (outcome == kShown) {
        QCOMPARE(boxes->seen.size(), 1);
        QVERIFY(Greenish(last));
        Answers(*window);
        return;
    }
    QCOMPARE(boxes->seen.size(), 2);
    QVERIFY2(!Greenish(last), "the previous picture stays");
    QCOMPARE(modelUnder[0], QString("B"));
    QVERIFY(!Greenish(pictureUnder[0]));
    QCOMPARE(boxes->seen[0].icon, QMessageBox::Warning);
    if (outcome == kError) {
        QCOMPARE(boxes->seen[0].title, QString("Error"));
        QVERIFY2(boxes->seen[0].text.contains(QtText(PicturePath(window->Cars[1]))), qPrintable(boxes->seen[0].text));
        if (!hostile.reason.isEmpty())
            QCOMPARE(boxes->seen[0].text, Message(*window, hostile.reason));
        QVERIFY2(timerRunning[0], "the timer keeps running behind the error report");
    } else {
        QCOMPARE(boxes->seen[0].title, QString("File error"));
        QCOMPARE(boxes->seen[0].text, outcome);
        QVERIFY(timerRunning[0]);
    }
    Answers(*window);
}

// Right after a load the window takes events again: a queued call runs and a key does
// what it does.
void TestHostile::Answers(TfCars& window)
{
    bool ran = false;
    QTimer::singleShot(0, &window, [&] { ran = true; });
    QTRY_VERIFY(ran);
    window.activateWindow(); // shortcuts go to the active window
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto before = boxes->seen.size();
    QTest::keyClick(&window, Qt::Key_F1);
    QTRY_COMPARE(boxes->seen.size(), before + 1);
    QCOMPARE(boxes->seen.last().title, QString("\"Torvane\" help"));
    QTRY_VERIFY(NoBoxOpen());
}

void TestHostile::StaysResponsive(TfCars& window)
{
    // Every quiz list opens and closes its popup; the event loop keeps running.
    for (QAction* command :
         {window.ui.mQuizMakes, window.ui.mQuizModels, window.ui.mQuizManufacturers, window.ui.mQuizProduction}) {
        command->trigger();
        if (window.ui.cobQuestions->count() == 0)
            continue; // an empty list has no popup
        window.ui.cobQuestions->showPopup();
        QTRY_VERIFY(window.ui.cobQuestions->view()->isVisible());
        window.ui.cobQuestions->hidePopup();
        QTRY_VERIFY(!window.ui.cobQuestions->view()->isVisible());
    }
    bool ran = false;
    QTimer::singleShot(0, &window, [&] { ran = true; });
    QTRY_VERIFY(ran);
    // No catalogue here has pictures: Start runs through every car and ends the quiz.
    const auto before = boxes->seen.size();
    QTest::mouseClick(window.ui.btStart, Qt::LeftButton);
    QCOMPARE(boxes->seen.size(), before + 1);
    QCOMPARE(boxes->seen.last().title, QString("Quiz end"));
    QVERIFY(!window.ui.btStart->isEnabled());
    window.ui.mQuizMakes->trigger();
    QVERIFY(window.ui.btStart->isEnabled());
}

void TestHostile::oddCatalogue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("cars");
    QTest::addColumn<QString>("report"); // the error box's text, empty for none
    QTest::addColumn<QStringList>("makes");
    const std::string good = CarLine({"aaa", "Fiat", "500", "Fiat", "1957"});
    QTest::newRow("one line of 100 MB") << "long line" << 1 << "" << QStringList{"Fiat"};
    QTest::newRow("100 MB of blanks") << "long blanks" << 0 << "cars.txt, line 1: \"    \" is an invalid integer"
                                      << QStringList{};
    QTest::newRow("a million empty lines") << "empty lines" << 0 << "" << QStringList{};
    QTest::newRow("control bytes only") << "control" << 0 << "cars.txt, line 1: \"\" is an invalid integer"
                                        << QStringList{};
    QTest::newRow("control bytes, then a year") << "control year" << 1 << "" << QStringList{""};
    QTest::newRow("only byte 26") << "ctrl-z" << 0 << "" << QStringList{};
    QTest::newRow("byte 26 ahead of a bad line") << "ctrl-z bad" << 1 << "" << QStringList{"Fiat"};
    QTest::newRow("invalid UTF-8 in every column") << "utf8" << 2 << "" << QStringList{"?(??", "Ab?"};
    QTest::newRow("NUL in a bad year") << "nul year" << 0
                                       << QString("cars.txt, line 2: \"19") + QChar(0) + QChar(0) +
                                              "\" is an invalid integer"
                                       << QStringList{};
}

void TestHostile::oddCatalogue()
{
    QFETCH(QString, kind);
    QFETCH(int, cars);
    QFETCH(QString, report);
    QFETCH(QStringList, makes);
    Folder folder;
    const std::string good = CarLine({"aaa", "Fiat", "500", "Fiat", "1957"});
    constexpr std::size_t k100MB = 100u << 20;
    WriteCatalogue([&](std::ofstream& file) {
        if (kind == "long line") {
            file << good << std::string(k100MB, 'x');
        } else if (kind == "long blanks") {
            file << std::string(k100MB, ' ') << "\n";
        } else if (kind == "empty lines") {
            file << std::string(1'000'000, '\n');
        } else if (kind == "control") {
            for (int line = 0; line < 100; ++line) {
                for (char c = 1; c < 32; ++c)
                    if (c != '\n' && c != '\r' && c != 26)
                        file << c;
                file << "\n";
            }
        } else if (kind == "control year") {
            std::string line;
            for (std::size_t i = 0; i < 94; ++i)
                line += char(1 + i % 9);
            file << line << "1960\r\n";
        } else if (kind == "ctrl-z") {
            file << '\x1a';
        } else if (kind == "ctrl-z bad") {
            file << good << "\n\x1a" << CarLine({"bad", "A", "B", "C", "19x5"}) << "\n";
        } else if (kind == "utf8") {
            file << CarLine({"\xff\xfe\x80", "\xc3(\xa0\xa1", "\xe2\x82\xff", "\xed\xa0\x80 (\xf8\x88)", "1960"})
                 << "\n"
                 << CarLine({"\xc3\xa9\xc3", "Ab\xff", "\xf0\x9f\x9a", "\xc0\xaf", "2001"}) << "\n";
        } else if (kind == "nul year") {
            file << good << "\n" << CarLine({"nul", "A", "B", "C", std::string("19\0\0", 4)}) << "\n";
        }
    });
    auto window = OpenWindow();
    QVERIFY(window);
    QCOMPARE(window->NCars, cars);
    if (report.isEmpty()) {
        QVERIFY2(boxes->seen.isEmpty(), qPrintable(boxes->seen.value(0).text));
    } else {
        QCOMPARE(boxes->seen.size(), 1);
        QCOMPARE(boxes->seen[0].title, QString("Error"));
        QCOMPARE(boxes->seen[0].text, report);
    }
    window->ui.mQuizMakes->trigger();
    QStringList items;
    for (int i = 0; i < window->ui.cobQuestions->count(); ++i)
        items << window->ui.cobQuestions->itemText(i);
    QCOMPARE(items, makes);
    StaysResponsive(*window);
}

void TestHostile::millionCars()
{
    Folder folder;
    constexpr int kCars = 1'000'000;
    WriteCatalogue([&](std::ofstream& file) {
        std::string chunk;
        for (int i = 0; i < kCars; ++i) {
            const std::string n = std::to_string(kCars - 1 - i); // file order is the reverse of the sort
            chunk += CarLine({Concat("m", n.substr(0, 2)), Concat("Make ", std::to_string(i % 50)),
                              Concat("Model ", std::string(7 - n.size(), '0'), n),
                              Concat("Group (Maker ", std::to_string(i % 7), ")"), std::to_string(1900 + i % 130)});
            chunk += '\n';
            if (chunk.size() > (1u << 20)) {
                file << chunk;
                chunk.clear();
            }
        }
        file << chunk;
    });
    auto window = OpenWindow();
    QVERIFY(window);
    QVERIFY(boxes->seen.isEmpty());
    QCOMPARE(window->NCars, kCars);
    QCOMPARE(window->Cars.front().Model, std::string("Model 0000000"));
    QCOMPARE(window->Cars.back().Model, std::string("Model 0999999"));
    QCOMPARE(window->ui.cobQuestions->count(), 50);
    window->ui.mQuizModels->trigger();
    QCOMPARE(window->ui.cobQuestions->count(), kCars);
    QCOMPARE(window->ui.cobQuestions->currentText(), QString("Model 0000000"));
    window->ui.mQuizProduction->trigger();
    QCOMPARE(window->ui.cobQuestions->count(), 7);
    StaysResponsive(*window);
}

void TestHostile::catalogueNotARegularFile_data()
{
    QTest::addColumn<QString>("kind");
#ifndef _WIN32 // cars.txt is no device name, and MinGW's library makes no links
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to /dev/zero") << "/dev/zero";
#endif
    QTest::newRow("folder") << "folder";
}

void TestHostile::catalogueNotARegularFile()
{
    // Each would keep the window from ever appearing if it were opened and read: a FIFO
    // waits for a writer, /dev/zero never ends.
    QFETCH(QString, kind);
    Folder folder;
    if (kind == "folder")
        std::filesystem::create_directory("cars.txt");
#ifndef _WIN32
    else if (kind == "fifo")
        QCOMPARE(::mkfifo("cars.txt", 0600), 0);
    else
        std::filesystem::create_symlink(kind.toStdString(), "cars.txt");
#endif
    auto window = OpenWindow();
    QVERIFY(window);
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, QString("Error"));
    QCOMPARE(boxes->seen[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes->seen[0].text, QString("cars.txt: Access denied"));
    QCOMPARE(window->NCars, 0);
    QCOMPARE(window->ui.cobQuestions->count(), 0);
    StaysResponsive(*window);
}

// What stands at a picture's path once the window has seen a file there: the load must
// refuse it at once, never wait for a FIFO's writer or read a device without end.
void TestHostile::pictureSwappedForNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
#ifdef _WIN32
    // A named pipe waits for its writer; a device name opens the console or a port.
    QTest::newRow("named pipe") << "pipe"
                                << "it is a named pipe (FIFO), not a file";
    QTest::newRow("device name CON") << "CON.jpg"
                                     << "it is a device, not a file";
    QTest::newRow("device name nul, in small letters") << "nul.jpg"
                                                       << "it is a device, not a file";
#else
    QTest::newRow("FIFO") << "fifo"
                          << "it is a named pipe (FIFO), not a file";
    QTest::newRow("link to /dev/zero") << "/dev/zero"
                                       << "it is a device, not a file";
#endif
    QTest::newRow("folder") << "folder"
                            << "it is a folder, not a file";
}

void TestHostile::pictureSwappedForNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::string path = QFile::encodeName(dir.filePath("car.jpg")).toStdString();
    if (kind == "folder")
        QVERIFY(QDir().mkdir(dir.filePath("car.jpg")));
#ifdef _WIN32
    std::optional<NamedPipe> pipe;
    if (kind == "pipe") {
        pipe.emplace("torvane-hostile");
        QVERIFY(pipe->IsOpen());
        path = pipe->Path();
    } else if (kind != "folder") {
        path = QFile::encodeName(QDir::toNativeSeparators(dir.filePath(kind))).toStdString();
    }
#else
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    else
        QVERIFY(QFile::link(kind, dir.filePath("car.jpg")));
#endif
    // On a thread of its own, so that a load that blocks fails the test instead of hanging it.
    auto promise = std::make_shared<std::promise<std::string>>();
    std::future<std::string> loaded = promise->get_future();
    std::thread([promise, path] {
        try {
            ReadPicture(path);
            promise->set_value("loaded");
        } catch (const PictureError& error) {
            promise->set_value(std::string(error.what()) + "\n" + error.Reason()); // the message, and its reason alone
        }
    }).detach();
    QVERIFY2(loaded.wait_for(std::chrono::seconds(10)) == std::future_status::ready, "the load did not return");
    QCOMPARE(QString::fromStdString(loaded.get()),
             "Cannot load picture " + QString::fromStdString(path) + ": " + reason + "\n" + reason);
}

int main(int argc, char* argv[])
{
    // Without a runtime folder Qt makes /tmp/runtime-<user> and leaves it; this one goes at the end.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    TestHostile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostile.moc"
