// The slideshow through the real window, its timer's ticks given by the test: the order
// and end of the show, boxes that stack while ticks go on, pause, stop, the interval
// rules, and the way back to the quiz.
#include "cars.h"
#include "catalogueline.h"
#include "windowtest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::vector<TestCar> Cars(int count)
{
    std::vector<TestCar> cars;
    for (int i = 0; i < count; ++i) {
        cars.push_back({Concat("s", TwoDigits(i)), "Make", Concat("Model ", TwoDigits(i)), "Maker", "1960"});
    }
    return cars;
}

} // namespace

class TestSlideshow : public WindowTestCase {
    Q_OBJECT
private slots:
    void showsEveryCarThenEnds();
    void emptyCatalogueEndsAtFirstTick();
    void boxesPileUpWithoutNesting_data();
    void boxesPileUpWithoutNesting();
    void missingPicturesStackBoxesAndGoOn();
    void undecodablePictureIsReportedAndShowGoesOn();
    void stop_data();
    void stop();
    void pauseAndResume();
    void intervalWhileRunning_data();
    void intervalWhileRunning();
    void intervalWhilePausedOrOff();
    void slideshowAgainWhileRunning();
    void quizCommandReturnsToQuiz_data();
    void quizCommandReturnsToQuiz();
    void abandonsAQuiz();

private:
    void End() override { folder.reset(); }
    void Start(TfCars& window);
    std::unique_ptr<CatalogueFolder> folder;
};

void TestSlideshow::Start(TfCars& window)
{
    window.tiSlideshow->setInterval(kNoTick);
    window.ui.mQuizSlideshow->trigger();
}

void TestSlideshow::showsEveryCarThenEnds()
{
    folder = std::make_unique<CatalogueFolder>(Cars(6));
    auto window = OpenWindow();
    QVERIFY(window);
    QStringList shown;
    connect(window->ui.edCar, &QLineEdit::textChanged, this, [&](const QString& text) {
        if (!text.isEmpty())
            shown << text;
    });
    Start(*window);
    QCOMPARE(window->ui.btStart->text(), QString("Stop"));
    QVERIFY(window->ui.btStart->isEnabled());
    QVERIFY(window->ui.btStart->hasFocus());
    QCOMPARE(window->ui.btPause->text(), QString("Pause"));
    QVERIFY(window->ui.btPause->isVisible());
    QVERIFY(window->ui.edCar->isVisible());
    QVERIFY(!window->ui.cobQuestions->isVisible() && !window->ui.laQuestion->isVisible() &&
            !window->ui.edEval->isVisible());
    for (int car = 1; car <= 6; ++car) {
        QVERIFY(Tick(window->tiSlideshow));
        QCOMPARE(window->Car, car);
        QVERIFY(window->tiSlideshow->isActive());
    }
    QVERIFY(boxes->seen.isEmpty());
    QVERIFY(Tick(window->tiSlideshow)); // six cars, then the tick that ends the show
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, QString("Slideshow end"));
    QCOMPARE(boxes->seen[0].text, QString("All cars have been shown. Slideshow terminated."));
    QCOMPARE(boxes->seen[0].icon, QMessageBox::Information);
    QCOMPARE(shown, QStringList({"Model 00", "Model 01", "Model 02", "Model 03", "Model 04", "Model 05"}));
    QVERIFY(!window->tiSlideshow->isActive());
    QCOMPARE(window->ui.btStart->text(), QString("Stop"));
    QVERIFY(!window->ui.btStart->isEnabled());
    QVERIFY(!window->ui.btPause->isVisible());
    QCOMPARE(window->ui.edCar->text(), QString("Model 05"));
    QVERIFY(!window->ui.cobQuestions->isVisible());
    QVERIFY(!window->ui.imCar->pixmap().isNull());
}

// Without good pictures, every slide opens a box while the ones before are still open:
// the boxes pile up on the screen, one on top of the other, but the stack must not grow
// with them, or a long show of a large catalogue ends in a crash.
void TestSlideshow::boxesPileUpWithoutNesting_data()
{
    QTest::addColumn<int>("picture");
    QTest::addColumn<QStringList>("firstBox");
    QTest::newRow("missing pictures") << int(Picture::Missing)
                                      << QStringList{"File error", "Picture file s00.jpg not found!"};
    QTest::newRow("pictures that are no JPEG")
        << int(Picture::Text)
        << QStringList{"Error",
                       "Cannot load picture " + QDir::toNativeSeparators("./pics/s00.jpg") + ": not a JPEG picture"};
}

void TestSlideshow::boxesPileUpWithoutNesting()
{
    QFETCH(int, picture);
    QFETCH(QStringList, firstBox);
    std::vector<TestCar> cars = Cars(99);
    for (TestCar& car : cars)
        car.picture = Picture(picture);
    folder = std::make_unique<CatalogueFolder>(cars);
    auto window = OpenWindow();
    QVERIFY(window);
    // Where the event loop that delivers each tick runs: inside the newest box's, if
    // boxes nest, deeper with every box.
    std::vector<std::uintptr_t> depths;
    connect(
        window->tiSlideshow, &QTimer::timeout, this,
        // The frame itself, not a local: a sanitizer may keep locals apart from the stack.
        [&] { depths.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))); }, Qt::QueuedConnection);
    // Nobody answers until 80 boxes are open; then the slides stop and the boxes are
    // closed, newest first, as a player closes them. Ticks and answers both come from
    // the watcher's own timer, which runs in whichever event loop runs, as the slideshow
    // timer's ticks would.
    QStringList first;
    int piled = 0;
    boxes->onLook = [&](BoxWatcher& watcher) {
        QList<QPointer<QMessageBox>> open = watcher.openBoxes();
        if (piled > 0)
            return;
        if (open.size() < 80) {
            QueueTick(window->tiSlideshow);
            return;
        }
        piled = int(open.size());
        window->tiSlideshow->stop();
        first = QStringList{open.first()->windowTitle(), open.first()->text()};
        for (auto box = open.rbegin(); box != open.rend(); ++box)
            BoxWatcher::Answer(*box);
    };
    Start(*window);
    QTRY_VERIFY_WITH_TIMEOUT(piled > 0 && NoBoxOpen(), 60000);
    QCOMPARE(first, firstBox);
    const auto [deepest, shallowest] = std::minmax_element(depths.begin(), depths.end());
    QVERIFY2(*shallowest - *deepest < 16 * 1024,
             qPrintable(QString("the stack grew by %1 bytes over %2 boxes").arg(*shallowest - *deepest).arg(piled)));
    boxes->onLook = nullptr;
    window->ui.btStart->click(); // Stop, with its box answered
    QTRY_VERIFY(NoBoxOpen());
}

void TestSlideshow::emptyCatalogueEndsAtFirstTick()
{
    folder = std::make_unique<CatalogueFolder>(QByteArray());
    auto window = OpenWindow();
    QVERIFY(window);
    Start(*window);
    QVERIFY(Tick(window->tiSlideshow));
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].text, QString("All cars have been shown. Slideshow terminated."));
    QVERIFY(!window->tiSlideshow->isActive());
}

void TestSlideshow::missingPicturesStackBoxesAndGoOn()
{
    std::vector<TestCar> cars = Cars(5);
    cars[2].picture = Picture::Missing;
    cars[3].picture = Picture::Folder; // a folder is not a picture file
    folder = std::make_unique<CatalogueFolder>(cars);
    auto window = OpenWindow();
    QVERIFY(window);
    // Leave every box open until the end box is there, then answer them top first.
    int openAtEnd = 0;
    boxes->onLook = [&](BoxWatcher& watcher) {
        const auto open = watcher.openBoxes();
        if (watcher.seen.isEmpty() || watcher.seen.last().title != "Slideshow end")
            return;
        openAtEnd = std::max(openAtEnd, int(open.size()));
        if (!open.isEmpty())
            BoxWatcher::Answer(open.last());
    };
    Start(*window);
    QStringList modelUnderBox;
    for (int car = 1; car <= 5; ++car) { // the timer goes on behind the boxes
        QVERIFY(Tick(window->tiSlideshow));
        if (boxes->openBoxes().size() > modelUnderBox.size())
            modelUnderBox << window->ui.edCar->text();
    }
    QCOMPARE(boxes->openBoxes().size(), 2);
    QVERIFY(Tick(window->tiSlideshow)); // the end comes while both are open
    QTRY_VERIFY(NoBoxOpen());
    QCOMPARE(boxes->seen[0].title, QString("File error"));
    QCOMPARE(boxes->seen[0].text, QString("Picture file s02.jpg not found!"));
    QCOMPARE(boxes->seen[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes->seen[1].text, QString("Picture file s03.jpg not found!"));
    QCOMPARE(boxes->seen[2].title, QString("Slideshow end"));
    QCOMPARE(openAtEnd, 3);
    QCOMPARE(modelUnderBox, QStringList({"Model 02", "Model 03"}));
    QCOMPARE(window->ui.edCar->text(), QString("Model 04"));
    QVERIFY(!window->ui.btStart->isEnabled());
}

void TestSlideshow::undecodablePictureIsReportedAndShowGoesOn()
{
    std::vector<TestCar> cars = Cars(5);
    cars[1].picture = Picture::Text;
    cars[2].picture = Picture::Empty;
    folder = std::make_unique<CatalogueFolder>(cars);
    auto window = OpenWindow();
    QVERIFY(window);
    // Hold the reports until both are up, so the second comes while the first is open.
    boxes->onLook = [&](BoxWatcher& watcher) {
        const auto open = watcher.openBoxes();
        if (watcher.seen.size() >= 2 && !open.isEmpty())
            BoxWatcher::Answer(open.last());
    };
    Start(*window);
    QVERIFY(Tick(window->tiSlideshow));
    QVERIFY(Tick(window->tiSlideshow));
    QCOMPARE(boxes->openBoxes().size(), 1);
    QVERIFY(Tick(window->tiSlideshow));
    QCOMPARE(boxes->openBoxes().size(), 2);
    const bool timerRanBehindReport = window->tiSlideshow->isActive();
    for (int tick = 4; tick <= 6; ++tick)
        QVERIFY(Tick(window->tiSlideshow));
    QTRY_VERIFY(NoBoxOpen());
    QCOMPARE(boxes->seen[0].title, QString("Error"));
    QVERIFY(boxes->seen[0].text.contains("s01.jpg"));
    QCOMPARE(boxes->seen[1].title, QString("Error"));
    QVERIFY(boxes->seen[1].text.contains("s02.jpg"));
    QVERIFY(timerRanBehindReport);
    QCOMPARE(boxes->seen[2].title, QString("Slideshow end"));
    QCOMPARE(window->ui.edCar->text(), QString("Model 04"));
}

void TestSlideshow::stop_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("while running") << false;
    QTest::newRow("while paused") << true;
}

void TestSlideshow::stop()
{
    QFETCH(bool, paused);
    folder = std::make_unique<CatalogueFolder>(Cars(50));
    auto window = OpenWindow();
    QVERIFY(window);
    Start(*window);
    QVERIFY(Tick(window->tiSlideshow));
    QVERIFY(Tick(window->tiSlideshow));
    QVERIFY(QueueTick(window->tiSlideshow)); // a tick just before, its handler still queued
    if (paused) {
        QTest::mouseClick(window->ui.btPause, Qt::LeftButton);
        QCOMPARE(window->ui.btPause->text(), QString("Resume"));
    }
    const int car = window->Car;
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, QString("Slideshow end"));
    QCOMPARE(boxes->seen[0].text, QString("The slideshow has been terminated by the user."));
    QVERIFY(!window->tiSlideshow->isActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCOMPARE(window->Car, car); // the queued tick was dropped
    QCOMPARE(window->ui.btStart->text(), QString("Stop"));
    QVERIFY(!window->ui.btStart->isEnabled());
    QVERIFY(!window->ui.btPause->isVisible());
    QVERIFY(window->ui.edCar->isVisible());
    QCOMPARE(window->ui.edCar->text(), QString::asprintf("Model %02d", car - 1));
}

void TestSlideshow::pauseAndResume()
{
    folder = std::make_unique<CatalogueFolder>(Cars(50));
    auto window = OpenWindow();
    QVERIFY(window);
    Start(*window);
    QVERIFY(Tick(window->tiSlideshow));
    QVERIFY(Tick(window->tiSlideshow));
    QVERIFY(QueueTick(window->tiSlideshow)); // a tick just before, its handler still queued
    QTest::mouseClick(window->ui.btPause, Qt::LeftButton);
    const int car = window->Car;
    QVERIFY(!window->tiSlideshow->isActive());
    QCOMPARE(window->ui.btPause->text(), QString("Resume"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCOMPARE(window->Car, car); // the queued tick was dropped
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(window->ui.btPause, Qt::LeftButton);
    QCOMPARE(window->ui.btPause->text(), QString("Pause"));
    QVERIFY(window->tiSlideshow->isActive());
    QCOMPARE(window->tiSlideshow->interval(), kNoTick);
    const int left = window->tiSlideshow->remainingTime();
    // One interval later; Windows' dispatcher rounds the time left down, Linux's up.
    QVERIFY2(left >= kNoTick - clock.elapsed() - 1, qPrintable(QString("%1 left").arg(left)));
    QVERIFY(Tick(window->tiSlideshow));
    QCOMPARE(window->Car, car + 1);
    QVERIFY(boxes->seen.isEmpty());
}

void TestSlideshow::intervalWhileRunning_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("restarted");
    QTest::newRow("3,0 sec restarts") << "mSettingsSlideshow4" << 3000 << true;
    QTest::newRow("1,0 sec restarts") << "mSettingsSlideshow1" << 1000 << true;
    QTest::newRow("1,5 sec, already in force") << "mSettingsSlideshow2" << 1500 << false;
}

void TestSlideshow::intervalWhileRunning()
{
    QFETCH(QString, item);
    QFETCH(int, interval);
    QFETCH(bool, restarted);
    folder = std::make_unique<CatalogueFolder>(Cars(3));
    auto window = OpenWindow();
    QVERIFY(window);
    window->ui.mQuizSlideshow->trigger(); // the real 1,5 s
    // The interval goes by with no event loop to deliver the tick: that tick is due.
    QThread::msleep(1500);
    QVERIFY(window->tiSlideshow->isActive());
    QCOMPARE(window->tiSlideshow->remainingTime(), 0);
    QElapsedTimer clock;
    clock.start();
    window->findChild<QAction*>(item)->trigger();
    const int after = window->tiSlideshow->remainingTime();
    QVERIFY(window->tiSlideshow->isActive());
    QCOMPARE(window->tiSlideshow->interval(), interval);
    if (restarted) // the due tick dropped, the next one full new interval after the command
        QVERIFY2(after >= interval - clock.elapsed() - 1, qPrintable(QString("%1 left").arg(after)));
    else // untouched: its tick still due
        QCOMPARE(after, 0);
    for (QAction* other : window->ui.mSettingsSlideshow->actions())
        QCOMPARE(other->isChecked(), other->objectName() == item);
    window->ui.mQuizMakes->trigger();
}

void TestSlideshow::intervalWhilePausedOrOff()
{
    folder = std::make_unique<CatalogueFolder>(Cars(3));
    auto window = OpenWindow();
    QVERIFY(window);
    window->ui.mSettingsSlideshow3->trigger(); // off
    QVERIFY(!window->tiSlideshow->isActive());
    QCOMPARE(window->tiSlideshow->interval(), 2000);
    QVERIFY(window->ui.mSettingsSlideshow3->isChecked() && !window->ui.mSettingsSlideshow2->isChecked());
    window->ui.mQuizSlideshow->trigger();
    QTest::mouseClick(window->ui.btPause, Qt::LeftButton);
    window->ui.mSettingsSlideshow1->trigger(); // paused
    QVERIFY(!window->tiSlideshow->isActive());
    QCOMPARE(window->tiSlideshow->interval(), 1000);
    QCOMPARE(window->ui.btPause->text(), QString("Resume"));
    window->ui.mSettingsSlideshow1->trigger(); // the checked one again keeps its mark
    QVERIFY(window->ui.mSettingsSlideshow1->isChecked());
    QVERIFY(!window->tiSlideshow->isActive());
    window->ui.mQuizMakes->trigger();
}

void TestSlideshow::slideshowAgainWhileRunning()
{
    folder = std::make_unique<CatalogueFolder>(Cars(30));
    auto window = OpenWindow();
    QVERIFY(window);
    window->ui.mSettingsSlideshow1->trigger();
    window->ui.mQuizSlideshow->trigger();
    QVERIFY(Tick(window->tiSlideshow));
    QVERIFY(Tick(window->tiSlideshow));
    // The interval goes by with no event loop to deliver the tick: that tick is due.
    QThread::msleep(1000);
    QCOMPARE(window->tiSlideshow->remainingTime(), 0);
    window->ui.mQuizSlideshow->trigger();
    QCOMPARE(window->Car, 0);
    QVERIFY(window->tiSlideshow->isActive());
    QCOMPARE(window->tiSlideshow->remainingTime(), 0); // not restarted: its tick still due
    QVERIFY(Tick(window->tiSlideshow));
    QCOMPARE(window->Car, 1);
    QCOMPARE(window->ui.edCar->text(), QString("Model 00"));
    window->ui.mQuizMakes->trigger();
}

void TestSlideshow::quizCommandReturnsToQuiz_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("running") << "running";
    QTest::newRow("paused") << "paused";
    QTest::newRow("ended") << "ended";
}

void TestSlideshow::quizCommandReturnsToQuiz()
{
    QFETCH(QString, state);
    folder = std::make_unique<CatalogueFolder>(Cars(3));
    auto window = OpenWindow();
    QVERIFY(window);
    Start(*window);
    QVERIFY(Tick(window->tiSlideshow));
    if (state == "paused")
        QTest::mouseClick(window->ui.btPause, Qt::LeftButton);
    if (state == "ended") {
        for (int tick = 2; tick <= 4; ++tick)
            QVERIFY(Tick(window->tiSlideshow));
        QCOMPARE(boxes->seen.size(), 1);
    }
    // Where the timer runs, a tick just before the command, its handler still queued.
    QCOMPARE(QueueTick(window->tiSlideshow), state == "running");
    window->ui.mQuizManufacturers->trigger();
    QVERIFY(!window->tiSlideshow->isActive());
    QVERIFY(!window->ui.edCar->isVisible());
    QVERIFY(window->ui.cobQuestions->isVisible() && window->ui.laQuestion->isVisible() &&
            window->ui.edEval->isVisible());
    QVERIFY(window->ui.imCar->pixmap().isNull());
    QVERIFY(!window->ui.btPause->isVisible());
    QCOMPARE(window->ui.btPause->text(), QString("Pause"));
    QCOMPARE(window->ui.btStart->text(), QString("Start"));
    QVERIFY(window->ui.btStart->isEnabled());
    const int car = window->Car;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCOMPARE(window->Car, car); // the queued tick was dropped
    QCOMPARE(boxes->seen.size(), state == "ended" ? 1 : 0);
}

void TestSlideshow::abandonsAQuiz()
{
    folder = std::make_unique<CatalogueFolder>(Cars(3));
    auto window = OpenWindow();
    QVERIFY(window);
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    const QString score = window->ui.sgEval->item(0, 1)->text();
    Start(*window);
    QCOMPARE(window->ui.sgEval->item(0, 1)->text(), score); // the grid is not touched
    for (int tick = 1; tick <= 4; ++tick)
        QVERIFY(Tick(window->tiSlideshow));
    QCOMPARE(boxes->seen.size(), 1);
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton); // disabled: nothing happens
    QCOMPARE(boxes->seen.size(), 1);
    window->ui.mQuizMakes->trigger();
    QCOMPARE(window->ui.btStart->text(), QString("Start"));
    QVERIFY(window->ui.btStart->isEnabled());
}

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    TestSlideshow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_slideshow.moc"
