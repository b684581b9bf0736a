// Hostile input through the real window: picture files that are not what their names
// say or names that lead elsewhere, in the quiz and in the slideshow; and catalogues
// that are huge, odd or broken, after which the window must still answer.
#include "cars.h"
#include "runtime.h"
#include "textconversion.h"
#include "windowtest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

#include <sys/stat.h>

namespace {

struct Hostile {
    const char* name;
    std::string pic;      // the picture name, bytes as in the catalogue
    std::string file;     // what is written, relative to the working folder ("" for nothing)
    Picture kind;
    QString quiz;         // "shown", "skipped", "error", or "" when tst_window already plays it
    QString slideshow;    // "shown", "error" or the text of the "File error" box
};

const QString kShown = QStringLiteral("shown");
const QString kSkipped = QStringLiteral("skipped");
const QString kError = QStringLiteral("error");

QString FileError(const QString& fileName)
{
    return QStringLiteral("Picture file ") + fileName + QStringLiteral(" not found!");
}

// Kinds of picture that tst_window and tst_slideshow already play are left out here
// (an empty file, a text file, a folder, a missing file; bad kinds in the quiz).
std::vector<Hostile> HostileCases()
{
    using namespace std::string_literals;
    return {
        {"PNG named .jpg", "png", "pics/png.jpg", Picture::Png, "", kError},
        {"truncated JPEG", "trc", "pics/trc.jpg", Picture::Truncated, "", kError},
        {"declares 65000 x 65000", "big", "pics/big.jpg", Picture::Huge, "", kError},
        {"JPEG cut short still shows", "cut", "pics/cut.jpg", Picture::CutShort, "", kShown},
        {"../ leads to nothing", "../", "", Picture::Missing, kSkipped, FileError(".jpg")},
        {"../ leads to a folder", "../", ".jpg", Picture::Folder, kSkipped, FileError(".jpg")},
        {"../ leads to a text file", "../", ".jpg", Picture::Text, kError, kError},
        {"../ leads to a JPEG", "../", ".jpg", Picture::Jpeg, kShown, kShown},
        {"trailing blanks kept", "7  ", "pics/7  .jpg", Picture::Jpeg, kShown, kShown},
        {"trailing blanks not dropped", "7  ", "pics/7.jpg", Picture::Jpeg, kSkipped, FileError("7  .jpg")},
        {"blank inside", "a b", "pics/a b.jpg", Picture::Jpeg, kShown, kShown},
        {"leading slash", "/zz", "pics/zz.jpg", Picture::Jpeg, kShown, kShown},
        {"invalid UTF-8 name, file under the raw bytes", "\xff\xfe\xfd", "pics/\xff\xfe\xfd.jpg", Picture::Jpeg,
         kSkipped, FileError("???.jpg")},
        {"invalid UTF-8 name, file under its shown form", "\xff\xfe\xfd", "pics/???.jpg", Picture::Jpeg, kShown,
         kShown},
        // A NUL ends the name for the system: no file can have this name, so it is missing,
        // even when a file is named like the bytes before the NUL.
        {"NUL in the name, a file named like its start", "a\0b"s, "pics/a", Picture::Jpeg, kSkipped,
         FileError(QString("a") + QChar(0) + "b.jpg")},
    };
}

// Writes the picture of the kind under a name of any bytes.
void WriteAt(const std::string& file, Picture kind)
{
    if (file.empty())
        return;
    WritePicture(QStringLiteral("hostile.tmp"), kind, Qt::green);
    std::filesystem::rename("hostile.tmp", file);
}

void AddHostileRows(bool slideshow)
{
    QTest::addColumn<QByteArray>("pic");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("outcome");
    for (const Hostile& row : HostileCases())
        if (!(slideshow ? row.slideshow : row.quiz).isEmpty())
            QTest::newRow(row.name) << QByteArray::fromStdString(row.pic) << QByteArray::fromStdString(row.file)
                                    << int(row.kind) << (slideshow ? row.slideshow : row.quiz);
}

// The catalogue of the picture tests: model "A" with a good picture, model "B" the hostile one.
std::unique_ptr<CatalogueFolder> TwoCars(const QByteArray& pic, const QByteArray& file, int kind)
{
    auto folder = std::make_unique<CatalogueFolder>(
        std::vector<TestCar>{{"god", "Good", "A", "Good", "1960"}, {"zzz", "Hostile", "B", "Hostile", "1970"}});
    // The second car's line is rewritten with the hostile picture name.
    const std::string text = CarLine({"god", "Good", "A", "Good", "1960"}) + "\n" +
                             CarLine({pic.toStdString(), "Hostile", "B", "Hostile", "1970"}) + "\n";
    std::ofstream("cars.txt", std::ios::binary | std::ios::trunc) << text;
    std::filesystem::remove("pics/zzz.jpg");
    WriteAt(file.toStdString(), Picture(kind));
    return folder;
}

QRgb Centre(const QPixmap& picture)
{
    return picture.isNull() ? 0 : picture.toImage().pixel(picture.width() / 2, picture.height() / 2);
}

// The hostile picture is green; the good one is not.
bool Greenish(QRgb colour)
{
    return qGreen(colour) > 150 && qRed(colour) < 100 && qBlue(colour) < 100;
}

// A big catalogue written straight to cars.txt.
void WriteCatalogue(const std::function<void(std::ofstream&)>& write)
{
    std::ofstream file("cars.txt", std::ios::binary | std::ios::trunc);
    write(file);
}

} // namespace

class TestHostile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pictureInTheQuiz_data();
    void pictureInTheQuiz();
    void pictureInTheSlideshow_data();
    void pictureInTheSlideshow();

    void oddCatalogue_data();
    void oddCatalogue();
    void millionCars();
    void catalogueNotARegularFile_data();
    void catalogueNotARegularFile();

private:
    void StaysResponsive(TfCars& window);
    std::unique_ptr<BoxWatcher> boxes;
};

void TestHostile::init()
{
    boxes = std::make_unique<BoxWatcher>();
}

void TestHostile::cleanup()
{
    boxes.reset();
    QVERIFY2(NoBoxOpen(), "a message box was left open");
}

void TestHostile::pictureInTheQuiz_data()
{
    AddHostileRows(false);
}

void TestHostile::pictureInTheQuiz()
{
    QFETCH(QByteArray, pic);
    QFETCH(QByteArray, file);
    QFETCH(int, kind);
    QFETCH(QString, outcome);
    auto folder = TwoCars(pic, file, kind);
    auto window = OpenWindow();
    QVERIFY(window);
    QCOMPARE(window->NCars, 2);
    QCOMPARE(window->Cars[1].PicName, pic.toStdString());
    SeedFirstDraw(0, 2); // the good car first
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QCOMPARE(window->ui.btStart->text(), QString("Question"));
    const QImage before = window->ui.imCar->pixmap().toImage();
    QVERIFY(!before.isNull());
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton); // the hostile car, or none left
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
}

void TestHostile::pictureInTheSlideshow_data()
{
    AddHostileRows(true);
}

void TestHostile::pictureInTheSlideshow()
{
    QFETCH(QByteArray, pic);
    QFETCH(QByteArray, file);
    QFETCH(int, kind);
    QFETCH(QString, outcome);
    auto folder = TwoCars(pic, file, kind);
    auto window = OpenWindow();
    QVERIFY(window);
    if (Picture(kind) == Picture::CutShort)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Corrupt JPEG data.*"));
    // Each box is answered once seen; what the window showed when it came is kept.
    QList<bool> timerRunning;
    QStringList modelUnder;
    QList<QRgb> pictureUnder;
    boxes->onLook = [&](BoxWatcher& watcher) {
        while (timerRunning.size() < watcher.seen.size()) {
            timerRunning << window->tiSlideshow->isActive();
            modelUnder << window->ui.edCar->text();
            pictureUnder << Centre(window->ui.imCar->pixmap());
        }
        for (const auto& box : watcher.openBoxes())
            BoxWatcher::Answer(box);
    };
    QStringList shown;
    QList<QRgb> pictures;
    connect(window->ui.edCar, &QLineEdit::textChanged, this, [&](const QString& text) {
        if (!text.isEmpty())
            shown << text;
    });
    window->tiSlideshow->setInterval(30);
    window->ui.mQuizSlideshow->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!boxes->seen.isEmpty() && boxes->seen.last().title == "Slideshow end", 10000);
    QTRY_VERIFY(NoBoxOpen());
    QCOMPARE(shown, QStringList({"A", "B"}));
    const QRgb last = Centre(window->ui.imCar->pixmap());
    if (outcome == kShown) {
        QCOMPARE(boxes->seen.size(), 1);
        QVERIFY(Greenish(last));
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
        QVERIFY2(timerRunning[0], "the timer keeps running behind the error report");
    } else {
        QCOMPARE(boxes->seen[0].title, QString("File error"));
        QCOMPARE(boxes->seen[0].text, outcome);
        QVERIFY(timerRunning[0]);
    }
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
    QTest::newRow("NUL in a bad year") << "nul year" << 0 << QString("cars.txt, line 2: \"19") + QChar(0) +
                                                                QChar(0) + "\" is an invalid integer"
                                       << QStringList{};
}

void TestHostile::oddCatalogue()
{
    QFETCH(QString, kind);
    QFETCH(int, cars);
    QFETCH(QString, report);
    QFETCH(QStringList, makes);
    CatalogueFolder folder;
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
    CatalogueFolder folder;
    constexpr int kCars = 1'000'000;
    WriteCatalogue([&](std::ofstream& file) {
        std::string chunk;
        for (int i = 0; i < kCars; ++i) {
            const std::string n = std::to_string(kCars - 1 - i); // file order is the reverse of the sort
            chunk += CarLine({"m" + n.substr(0, 2), "Make " + std::to_string(i % 50), "Model " + std::string(7 - n.size(), '0') + n,
                                    "Group (Maker " + std::to_string(i % 7) + ")", std::to_string(1900 + i % 130)}) +
                     "\n";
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
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to /dev/zero") << "/dev/zero";
    QTest::newRow("folder") << "folder";
}

void TestHostile::catalogueNotARegularFile()
{
    // Each would keep the window from ever appearing if it were opened and read: a FIFO
    // waits for a writer, /dev/zero never ends.
    QFETCH(QString, kind);
    CatalogueFolder folder;
    if (kind == "fifo")
        QCOMPARE(::mkfifo("cars.txt", 0600), 0);
    else if (kind == "folder")
        std::filesystem::create_directory("cars.txt");
    else
        std::filesystem::create_symlink(kind.toStdString(), "cars.txt");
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

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    TestHostile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostile.moc"
