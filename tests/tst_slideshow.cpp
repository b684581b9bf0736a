// The slideshow through the real window and its real timer: the order and end of the
// show, boxes that stack while ticks go on, pause, stop, the interval rules, and the
// way back to the quiz.
#include "cars.h"
#include "catalogueline.h"
#include "windowtest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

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

constexpr int kFast = 20; // ms; the real intervals would only cost time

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
    void StartFast(TfCars& window);
    std::unique_ptr<CatalogueFolder> folder;
};

void TestSlideshow::StartFast(TfCars& window)
{
    window.tiSlideshow->setInterval(kFast);
    window.ui.mQuizSlideshow->trigger();
}

void TestSlideshow::showsEveryCarThenEnds()
{
    folder = std::make_unique<CatalogueFolder>(Cars(6));
    auto window = OpenWindow();
    QVERIFY(window);
    QSignalSpy ticks(window->tiSlideshow, &QTimer::timeout);
    QStringList shown;
    connect(window->ui.edCar, &QLineEdit::textChanged, this, [&](const QString& text) {
        if (!text.isEmpty())
            shown << text;
    });
    int ticksAtEnd = -1;
    boxes->onLook = [&](BoxWatcher& watcher) {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ticksAtEnd = ticksAtEnd < 0 ? int(ticks.count()) : ticksAtEnd;
            BoxWatcher::Answer(box);
        }
        (void)watcher;
    };
    StartFast(*window);
    QCOMPARE(window->ui.btStart->text(), QString("Stop"));
    QVERIFY(window->ui.btStart->isEnabled());
    QVERIFY(window->ui.btStart->hasFocus());
    QCOMPARE(window->ui.btPause->text(), QString("Pause"));
    QVERIFY(window->ui.btPause->isVisible());
    QVERIFY(window->ui.edCar->isVisible());
    QVERIFY(!window->ui.cobQuestions->isVisible() && !window->ui.laQuestion->isVisible() &&
            !window->ui.edEval->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(boxes->seen.size(), 1, 10000);
    QCOMPARE(boxes->seen[0].title, QString("Slideshow end"));
    QCOMPARE(boxes->seen[0].text, QString("All cars have been shown. Slideshow terminated."));
    QCOMPARE(boxes->seen[0].icon, QMessageBox::Information);
    QCOMPARE(ticksAtEnd, 7); // six cars, then the tick that ends the show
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
        << int(Picture::Text) << QStringList{"Error", "Cannot load picture ./pics/s00.jpg: not a JPEG picture"};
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
    // closed, newest first, as a player closes them. From the watcher's own timer, which
    // runs in whichever event loop runs.
    QStringList first;
    int piled = 0;
    boxes->onLook = [&](BoxWatcher& watcher) {
        QList<QPointer<QMessageBox>> open = watcher.openBoxes();
        if (open.size() < 80 || piled > 0)
            return;
        piled = int(open.size());
        window->tiSlideshow->stop();
        first = QStringList{open.first()->windowTitle(), open.first()->text()};
        for (auto box = open.rbegin(); box != open.rend(); ++box)
            BoxWatcher::Answer(*box);
    };
    StartFast(*window);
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
    QSignalSpy ticks(window->tiSlideshow, &QTimer::timeout);
    StartFast(*window);
    QTRY_COMPARE(boxes->seen.size(), 1);
    QCOMPARE(ticks.count(), 1);
    QCOMPARE(boxes->seen[0].text, QString("All cars have been shown. Slideshow terminated."));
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
    QStringList modelUnderBox;
    int openAtEnd = 0;
    boxes->onLook = [&](BoxWatcher& watcher) {
        const auto open = watcher.openBoxes();
        if (open.size() > modelUnderBox.size()) {
            modelUnderBox << window->ui.edCar->text();
            if (watcher.seen.last().title == "Slideshow end")
                openAtEnd = int(open.size());
        }
        if (openAtEnd > 0 && !open.isEmpty())
            BoxWatcher::Answer(open.last());
    };
    StartFast(*window);
    QTRY_COMPARE_WITH_TIMEOUT(boxes->seen.size(), 3, 10000);
    QTRY_VERIFY(NoBoxOpen());
    QCOMPARE(boxes->seen[0].title, QString("File error"));
    QCOMPARE(boxes->seen[0].text, QString("Picture file s02.jpg not found!"));
    QCOMPARE(boxes->seen[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes->seen[1].text, QString("Picture file s03.jpg not found!"));
    QCOMPARE(boxes->seen[2].title, QString("Slideshow end"));
    QCOMPARE(openAtEnd, 3);
    QCOMPARE(modelUnderBox.mid(0, 2), QStringList({"Model 02", "Model 03"}));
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
    bool timerRanBehindReport = false;
    boxes->onLook = [&](BoxWatcher& watcher) {
        const auto open = watcher.openBoxes();
        if (open.size() == 2 && watcher.seen.size() == 2)
            timerRanBehindReport = window->tiSlideshow->isActive();
        // Hold the reports until both are up, so the second comes while the first is open.
        if (watcher.seen.size() >= 2 && !open.isEmpty())
            BoxWatcher::Answer(open.last());
    };
    StartFast(*window);
    QTRY_COMPARE_WITH_TIMEOUT(boxes->seen.size(), 3, 10000);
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
    StartFast(*window);
    QTRY_VERIFY(window->Car >= 2);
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
    QTest::qWait(5 * kFast);
    QCOMPARE(window->Car, car);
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
    StartFast(*window);
    QTRY_VERIFY(window->Car >= 2);
    QTest::mouseClick(window->ui.btPause, Qt::LeftButton);
    const int car = window->Car;
    QVERIFY(!window->tiSlideshow->isActive());
    QCOMPARE(window->ui.btPause->text(), QString("Resume"));
    QTest::qWait(5 * kFast);
    QCOMPARE(window->Car, car);
    window->tiSlideshow->setInterval(400);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(window->ui.btPause, Qt::LeftButton);
    QCOMPARE(window->ui.btPause->text(), QString("Pause"));
    QVERIFY(window->tiSlideshow->isActive());
    QVERIFY(window->tiSlideshow->remainingTime() >= 400 - clock.elapsed() - 50); // one interval later
    QTRY_COMPARE(window->Car, car + 1);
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
    QTest::qWait(1000);
    QVERIFY(window->tiSlideshow->isActive());
    const int before = window->tiSlideshow->remainingTime();
    QElapsedTimer clock;
    clock.start();
    window->findChild<QAction*>(item)->trigger();
    const int after = window->tiSlideshow->remainingTime();
    QVERIFY(window->tiSlideshow->isActive());
    QCOMPARE(window->tiSlideshow->interval(), interval);
    if (restarted) // the next tick one full new interval after the command
        QVERIFY2(after >= interval - clock.elapsed() - 50, qPrintable(QString("%1 left").arg(after)));
    else
        QVERIFY2(after <= before, qPrintable(QString("%1 left, %2 before").arg(after).arg(before)));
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
    window->tiSlideshow->setInterval(300);
    window->ui.mQuizSlideshow->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(window->Car, 2, 2000);
    QTest::qWait(150);
    const int remaining = window->tiSlideshow->remainingTime();
    window->ui.mQuizSlideshow->trigger();
    QCOMPARE(window->Car, 0);
    QVERIFY(window->tiSlideshow->remainingTime() <= remaining); // not restarted
    QTRY_COMPARE(window->Car, 1);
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
    StartFast(*window);
    QTRY_VERIFY(window->Car >= 1);
    if (state == "paused")
        QTest::mouseClick(window->ui.btPause, Qt::LeftButton);
    if (state == "ended")
        QTRY_COMPARE(boxes->seen.size(), 1);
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
    QTest::qWait(5 * kFast);
    QCOMPARE(window->Car, car);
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
    StartFast(*window);
    QCOMPARE(window->ui.sgEval->item(0, 1)->text(), score); // the grid is not touched
    QTRY_COMPARE(boxes->seen.size(), 1);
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
