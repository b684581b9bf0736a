// The main window as a user meets it: start-up, the menus, the quiz lists, Help, About,
// Exit, a failed load, and whole quizzes played through the real buttons and boxes.
#include "cars.h"
#include "runtime.h"
#include "windowicon.h"
#include "windowtest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIcon>
#include <QImageWriter>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

namespace {

std::vector<TestCar> SomeCars(int count, Picture picture = Picture::Jpeg)
{
    std::vector<TestCar> cars;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        cars.push_back({std::string(i < 10 ? "p0" : "p") + n, "Make" + std::to_string(i % 4), "Model " + n,
                        "Maker " + std::to_string(i % 3), std::to_string(1940 + 3 * i), picture});
    }
    return cars;
}

QStringList ListItems(const TfCars& window)
{
    QStringList items;
    for (int i = 0; i < window.ui.cobQuestions->count(); ++i)
        items << window.ui.cobQuestions->itemText(i);
    return items;
}

QStringList GridValues(const TfCars& window)
{
    QStringList values;
    for (int row = 0; row < 4; ++row)
        values << window.ui.sgEval->item(row, 1)->text();
    return values;
}

QColor PictureColour(const TfCars& window)
{
    const QPixmap picture = window.ui.imCar->pixmap();
    if (picture.isNull())
        return {};
    return picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
}

} // namespace

class TestWindow : public WindowTestCase {
    Q_OBJECT
private slots:
    void startUp();
    void separatorIsALine();
    void placeOnScreen_data();
    void placeOnScreen();
    void windowFitsOnItsScreen();
    void windowIconHasItsSizes();
    void quizCommands_data();
    void quizCommands();
    void invalidUtf8InTheLists();
    void emptyCatalogue();
    void sameQuizTwiceClearsTheScore();
    void failedLoad_data();
    void failedLoad();
    void helpAndAbout();
    void exitClosesTheWindow();

    void wholeQuiz();
    void startResetsQuestionDoesNot();
    void selectionIsKept();
    void duplicateModelsBothCorrect();
    void missingPicturesAreSkipped();
    void noCarLeftEndsTheQuiz();
    void picturesOfOtherKinds_data();
    void picturesOfOtherKinds();
};

void TestWindow::startUp()
{
    CatalogueFolder folder(std::vector<TestCar>{{"aaa", "Fiat", "500", "Fiat", "1957"},
                                                {"bbb", "Audi", "Quattro", "Volkswagen (Audi)", "1980"},
                                                {"ccc", "Fiat", "Panda", "Fiat", "1980"}});
    auto window = OpenWindow();
    QVERIFY(window);
    QCOMPARE(window->objectName(), QString("fCars"));
    QCOMPARE(fCars, window.get());
    QCOMPARE(window->windowTitle(), QString("Torvane"));
    QCOMPARE(window->centralWidget()->size(), QSize(611, 451));
    QCOMPARE(window->font().pixelSize(), 18);
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));

    const auto geometry = [&](const char* name) { return window->findChild<QWidget*>(name)->geometry(); };
    QCOMPARE(geometry("imCar"), QRect(10, 10, 400, 300));
    QCOMPARE(geometry("btStart"), QRect(493, 408, 94, 33));
    QCOMPARE(geometry("btPause"), QRect(493, 360, 94, 33));
    QCOMPARE(geometry("stQuiz"), QRect(424, 10, 328, 21));
    QCOMPARE(geometry("sgEval"), QRect(424, 48, 177, 120));
    QCOMPARE(geometry("cobQuestions"), QRect(10, 360, 300, 33));
    QCOMPARE(geometry("edEval"), QRect(328, 360, 82, 33));
    QCOMPARE(geometry("edCar"), QRect(10, 360, 300, 33));
    QCOMPARE(window->ui.stQuiz->text(), QString("Famous roze reze."));
    QVERIFY(window->ui.stQuiz->font().bold());
    QCOMPARE(window->ui.stQuiz->font().pixelSize(), 17);
    QVERIFY(QFontInfo(window->ui.sgEval->font()).fixedPitch());
    QCOMPARE(window->ui.sgEval->columnWidth(0), 109);
    QCOMPARE(window->ui.sgEval->columnWidth(1), 64);
    QCOMPARE(window->ui.sgEval->item(0, 0)->text() + window->ui.sgEval->item(1, 0)->text() +
                 window->ui.sgEval->item(2, 0)->text() + window->ui.sgEval->item(3, 0)->text(),
             QString("QuestionsCorrectFalseScore"));
    QCOMPARE(GridValues(*window), QStringList({"", "", "", ""}));
    QVERIFY(!(window->ui.sgEval->item(0, 1)->flags() & Qt::ItemIsEditable));

    // The car-makes quiz is ready.
    QCOMPARE(window->Quiz, 0);
    QCOMPARE(window->NCars, 3);
    QCOMPARE(window->NQuestions, 20);
    QCOMPARE(window->ui.laQuestion->text(), QString("Find the car make"));
    QCOMPARE(ListItems(*window), QStringList({"Audi", "Fiat"}));
    QCOMPARE(window->ui.cobQuestions->currentIndex(), 0);
    QVERIFY(!window->ui.cobQuestions->isEditable());
    QVERIFY(window->ui.imCar->pixmap().isNull());
    QCOMPARE(window->ui.btStart->text(), QString("Start"));
    QVERIFY(window->ui.btStart->isEnabled());
    QVERIFY(window->ui.btStart->hasFocus());
    QVERIFY(!window->ui.btPause->isVisible());
    QVERIFY(!window->ui.edCar->isVisible());
    QVERIFY(window->ui.cobQuestions->isVisible());
    QVERIFY(window->ui.edEval->isReadOnly() && window->ui.edCar->isReadOnly());
    QCOMPARE(window->ui.cobQuestions->focusPolicy() & Qt::TabFocus, 0);
    QCOMPARE(window->ui.btPause->focusPolicy() & Qt::TabFocus, 0);

    auto* timer = window->findChild<QTimer*>("tiSlideshow");
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->interval(), 1500);

    // Menus: captions in order, the separator first in Options, one check mark.
    QStringList captions;
    for (QAction* menu : window->ui.mMenu->actions()) {
        captions << menu->text() + ":";
        for (QAction* item : menu->menu()->actions())
            captions << (item->isSeparator() ? QString("-") : item->text());
    }
    QCOMPARE(captions,
             QStringList({"Quiz:", "Car makes quiz", "Car models quiz", "Manufacturers quiz", "Production start quiz",
                          "Slideshow", "Exit", "Options:", "-", "Slideshow interval", "Help:", "Help", "About"}));
    QStringList intervals;
    for (QAction* item : window->ui.mSettingsSlideshow->actions())
        intervals << item->text() + (item->isChecked() ? "*" : "");
    QCOMPARE(intervals, QStringList({"1,0 sec", "1,5 sec*", "2,0 sec", "3,0 sec"}));
    QVERIFY(!window->ui.mSettingsSlideshow1->actionGroup());
    for (const char* name :
         {"mQuizMakes", "mQuizModels", "mQuizManufacturers", "mQuizProduction", "mQuizSlideshow", "mQuizExit",
          "MenuItem1", "mSettingsSlideshow1", "mSettingsSlideshow4", "mHelpHelp", "mHelpAbout"})
        QVERIFY2(window->findChild<QAction*>(name), name);

    // Resizing moves nothing.
    window->resize(900, 700);
    QTest::qWait(20);
    QCOMPARE(geometry("btStart"), QRect(493, 408, 94, 33));
}

void TestWindow::separatorIsALine()
{
    CatalogueFolder folder(SomeCars(2));
    auto window = OpenWindow();
    QVERIFY(window);
    QAction* separator = window->ui.MenuItem1;
    QVERIFY(separator->isSeparator());
    QCOMPARE(separator->text(), QString()); // a separator with text is drawn as a titled section
    QMenu* options = window->ui.mSettings;
    QCOMPARE(options->actions().first(), separator);
    // Drawn as a line: far lower than the item below it, and seen: its middle row differs
    // from the menu's ground just above.
    const QRect line = options->actionGeometry(separator);
    const int item = options->actionGeometry(window->ui.mSettingsSlideshow->menuAction()).height();
    QVERIFY2(line.height() > 0 && 2 * line.height() < item,
             qPrintable(QString("separator %1 px, item %2 px").arg(line.height()).arg(item)));
    options->popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(options));
    const QImage menu = options->grab().toImage();
    options->hide();
    const int x = line.center().x();
    QVERIFY(line.center().y() - 2 > line.top());
    QVERIFY2(menu.pixelColor(x, line.center().y()) != menu.pixelColor(x, line.center().y() - 2), "no line to be seen");
}

void TestWindow::placeOnScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");
    const QRect screen(0, 0, 1280, 1024);
    QTest::newRow("fits: stays") << QRect(121, 107, 611, 476) << screen << QPoint(121, 107);
    QTest::newRow("fits exactly at the corner") << QRect(669, 548, 611, 476) << screen << QPoint(669, 548);
    QTest::newRow("too far right: just far enough left") << QRect(700, 107, 611, 476) << screen << QPoint(669, 107);
    QTest::newRow("too low: just far enough up") << QRect(121, 600, 611, 476) << screen << QPoint(121, 548);
    QTest::newRow("scaled twice on 1280x1024") << QRect(121, 107, 613, 493) << QRect(0, 0, 640, 512) << QPoint(27, 19);
    QTest::newRow("taller than the screen: top edge")
        << QRect(121, 107, 611, 700) << QRect(0, 0, 800, 600) << QPoint(121, 0);
    QTest::newRow("larger than the screen: top left")
        << QRect(121, 107, 900, 700) << QRect(0, 0, 800, 600) << QPoint(0, 0);
    QTest::newRow("a panel on top: below it") << QRect(121, 10, 611, 476) << QRect(0, 32, 1280, 992) << QPoint(121, 32);
    QTest::newRow("a panel on the left: beside it")
        << QRect(20, 107, 611, 476) << QRect(64, 0, 1216, 1024) << QPoint(64, 107);
    QTest::newRow("a second screen on the right")
        << QRect(1400, 107, 611, 476) << QRect(1280, 0, 800, 600) << QPoint(1400, 107);
    QTest::newRow("off a second screen's bottom")
        << QRect(1400, 300, 611, 476) << QRect(1280, 0, 800, 600) << QPoint(1400, 124);
}

void TestWindow::placeOnScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    QCOMPARE(PlaceOnScreen(frame, available), placed);
}

// Run a second time by CTest on a screen too small for the window (a scale factor),
// with TORVANE_WINDOW_MUST_MOVE set.
void TestWindow::windowFitsOnItsScreen()
{
    CatalogueFolder folder(SomeCars(2));
    auto window = OpenWindow();
    QVERIFY(window);
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const bool ownPlaceFits = available.contains(QRect(QPoint(121, 107), frame.size()));
    qInfo("screen area %dx%d, window frame %dx%d", available.width(), available.height(), frame.width(),
          frame.height());
    QCOMPARE(ownPlaceFits, !qEnvironmentVariableIsSet("TORVANE_WINDOW_MUST_MOVE"));
    if (ownPlaceFits) {
        QCOMPARE(frame.topLeft(), QPoint(121, 107));
        return;
    }
    QVERIFY2(available.contains(frame) || frame.size().width() > available.width() ||
                 frame.size().height() > available.height(),
             "part of the window is off the screen");
    // Moved no further than needed: touching the edge it would have crossed.
    QVERIFY(frame.x() == 121 || frame.right() == available.right() || frame.x() == available.x());
    QVERIFY(frame.y() == 107 || frame.bottom() == available.bottom() || frame.y() == available.y());
    QVERIFY(window->ui.btStart->rect().translated(window->ui.btStart->mapToGlobal(QPoint(0, 0))).intersects(available));
    QVERIFY(available.contains(window->ui.btStart->rect().translated(window->ui.btStart->mapToGlobal(QPoint(0, 0)))));
}

void TestWindow::windowIconHasItsSizes()
{
    const QIcon icon = WindowIcon();
    for (const int size : {16, 32, 48, 64}) {
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.pixelColor(size / 2, size / 2).alpha() > 0); // drawn, not blank
    }
}

void TestWindow::quizCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("quiz");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("makes") << "mQuizMakes" << 0 << "Find the car make"
                           << QStringList{"BMW", "Bentley", "Citro\u00ebn", "smart"};
    QTest::newRow("models") << "mQuizModels" << 1 << "Find the car model"
                            << QStringList{"2CV", "Arnage", "Golf", "Golf", "Golf GTI", "Isetta", "fortwo"};
    QTest::newRow("manufacturers") << "mQuizManufacturers" << 2 << "Find the car manufacturer"
                                   << QStringList{"", "BMW", "Bentley", "Citro\u00ebn", "Volkswagen", "smart"};
    QTest::newRow("decades") << "mQuizProduction" << 3 << "Find this model's production start decade"
                             << QStringList{"before 1950", "between 1950 and 1959", "between 1970 and 1979",
                                            "between 1990 and 1999", "2000, and later"};
}

void TestWindow::quizCommands()
{
    QFETCH(QString, command);
    QFETCH(int, quiz);
    QFETCH(QString, label);
    QFETCH(QStringList, items);
    CatalogueFolder folder(std::vector<TestCar>{{"c01", "Citro\xc3\xabn", "2CV", "Citro\xc3\xabn", "1948"},
                                                {"c02", "Bentley", "Arnage", "Volkswagen Group (Bentley)", "1998"},
                                                {"c03", "BMW", "Golf GTI", "Volkswagen", "1976"},
                                                {"c04", "BMW", "Golf", "BMW (unclosed", "2003"},
                                                {"c05", "BMW", "Isetta", "BMW", "1955"},
                                                {"c06", "smart", "fortwo", "smart", "1998"},
                                                {"c07", "Bentley", "Golf", "Volkswagen", "1974"}});
    auto window = OpenWindow();
    QVERIFY(window);
    window->ui.cobQuestions->setCurrentIndex(1);
    window->findChild<QAction*>(command)->trigger();
    QCOMPARE(window->Quiz, quiz);
    QCOMPARE(window->ui.laQuestion->text(), label);
    QVERIFY(window->ui.laQuestion->width() >= window->ui.laQuestion->sizeHint().width());
    QCOMPARE(ListItems(*window), items);
    QCOMPARE(window->ui.cobQuestions->currentIndex(), 0);
}

void TestWindow::invalidUtf8InTheLists()
{
    // Bytes that are not UTF-8 show as "?"; such text is never taken for a repeat.
    CatalogueFolder folder(std::vector<TestCar>{{"i01", "Ab\xff", "M1", "X", "1960"},
                                                {"i02", "Ab\xff", "M2", "X", "1960"},
                                                {"i03", "Ab?", "M3", "X", "1960"},
                                                {"i04", "Ab?", "M4", "X", "1960"}});
    auto window = OpenWindow();
    QVERIFY(window);
    QCOMPARE(ListItems(*window), QStringList({"Ab?", "Ab?"}));
    // An answer with such bytes is never matched by what the list gives back.
    runtime::SeedRandom(3);
    for (int question = 0; question < 4; ++question) {
        QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
        QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
        const bool valid = window->Answer == "Ab?";
        QCOMPARE(window->ui.edEval->text(), QString(valid ? "Correct" : "False!"));
    }
}

void TestWindow::emptyCatalogue()
{
    CatalogueFolder folder(QByteArray(""));
    auto window = OpenWindow();
    QVERIFY(window);
    QCOMPARE(window->NCars, 0);
    for (QAction* command : {window->ui.mQuizMakes, window->ui.mQuizModels, window->ui.mQuizManufacturers}) {
        command->trigger();
        QCOMPARE(window->ui.cobQuestions->count(), 0);
        QCOMPARE(window->ui.cobQuestions->currentIndex(), -1);
        QCOMPARE(window->ui.cobQuestions->currentText(), QString());
    }
    window->ui.mQuizProduction->trigger();
    QCOMPARE(ListItems(*window), QStringList({"2000, and later"}));
    QCOMPARE(window->ui.cobQuestions->currentIndex(), 0);
}

void TestWindow::sameQuizTwiceClearsTheScore()
{
    CatalogueFolder folder(SomeCars(5));
    auto window = OpenWindow();
    QVERIFY(window);
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QCOMPARE(window->ui.btStart->text(), QString("Question"));
    QVERIFY(!window->ui.edEval->text().isEmpty());
    QVERIFY(!GridValues(*window).first().isEmpty());
    const QStringList items = ListItems(*window);
    const QColor colour = window->ui.edEval->palette().color(QPalette::Text);
    window->ui.mQuizMakes->trigger();
    QCOMPARE(ListItems(*window), items);
    QCOMPARE(window->ui.edEval->text(), QString());
    QCOMPARE(window->ui.edEval->palette().color(QPalette::Text), colour); // kept until the next answer
    QCOMPARE(GridValues(*window), QStringList({"", "", "", ""}));
    QVERIFY(window->ui.imCar->pixmap().isNull());
    QCOMPARE(window->ui.btStart->text(), QString("Start"));
}

void TestWindow::failedLoad_data()
{
    QTest::addColumn<QByteArray>("carsTxt");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("report");
    const std::string good = CarLine({"aaa", "Fiat", "500", "Fiat", "1957"}) + "\n";
    QTest::newRow("bad year on line 3") << QByteArray::fromStdString(good + "\n" +
                                                                     CarLine({"bbb", "A", "B", "C", "19x5"}))
                                        << true << "cars.txt, line 3: \"19x5\" is an invalid integer";
    QTest::newRow("missing file") << QByteArray() << false << "cars.txt: File not found";
}

void TestWindow::failedLoad()
{
    QFETCH(QByteArray, carsTxt);
    QFETCH(bool, present);
    QFETCH(QString, report);
    auto folder = present ? std::make_unique<CatalogueFolder>(carsTxt) : std::make_unique<CatalogueFolder>();
    auto window = OpenWindow();
    QVERIFY(window);
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, QString("Error"));
    QCOMPARE(boxes->seen[0].text, report);
    QCOMPARE(boxes->seen[0].icon, QMessageBox::Warning);
    // The window opens as with an empty catalogue, no half-read cars kept.
    QCOMPARE(window->NCars, 0);
    QVERIFY(window->Cars.empty());
    QCOMPARE(window->NQuestions, 20);
    QCOMPARE(window->ui.laQuestion->text(), QString("Find the car make"));
    QCOMPARE(window->ui.cobQuestions->count(), 0);
    QCOMPARE(window->ui.btStart->text(), QString("Start"));
    QVERIFY(window->ui.btStart->isEnabled());
}

void TestWindow::helpAndAbout()
{
    CatalogueFolder folder(SomeCars(2));
    auto window = OpenWindow();
    QVERIFY(window);
    window->ui.mHelpHelp->trigger();
    window->ui.mHelpAbout->trigger();
    QCOMPARE(boxes->seen.size(), 2);
    QCOMPARE(boxes->seen[0].title, QString("\"Torvane\" help"));
    QCOMPARE(boxes->seen[0].icon, QMessageBox::Information);
    QCOMPARE(boxes->seen[0].text,
             QString("Do do a quiz (20 questions), choose one of the 4 quizzes from the \"Quiz\" menu. Push the "
                     "\"Start\" button to begin. For the car picture displayed, choose the make, model, "
                     "manufacturer, or decade where the production of the car model began from the combobox, and "
                     "push the \"Answer\" button. To display the next car picture push the \"Question\" "
                     "button.\r\nTo run the slideshow, select a time interval from the \"Options\" menu, then "
                     "choose \"Slideshow\" from the \"Quiz\" menu."));
    QCOMPARE(boxes->seen[1].title, QString("About \"Torvane\""));
    QCOMPARE(boxes->seen[1].icon, QMessageBox::Information);
    QVERIFY(boxes->seen[1].text.startsWith("Famous roze reze (plus slideshow).\r\n\r\nVersion 1.0, "));
    QCOMPARE(boxes->seen[1].text.count("\r\n"), 2);
    // Neither touches the quiz.
    QCOMPARE(window->ui.btStart->text(), QString("Start"));
}

void TestWindow::exitClosesTheWindow()
{
    CatalogueFolder folder(SomeCars(2));
    auto window = OpenWindow();
    QVERIFY(window);
    window->ui.mQuizExit->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(boxes->seen.isEmpty());
}

void TestWindow::wholeQuiz()
{
    const std::vector<TestCar> cars = SomeCars(25);
    CatalogueFolder folder(cars);
    auto window = OpenWindow();
    QVERIFY(window);
    runtime::SeedRandom(2024);
    // Which car each picture shows, told apart by its colour.
    std::vector<QColor> colours;
    for (const TestCar& car : cars)
        colours.push_back(QImage(QString::fromStdString("pics/" + car.pic + ".jpg")).pixelColor(200, 150));
    const auto shownCar = [&] {
        const QColor shown = PictureColour(*window);
        std::size_t best = 0;
        int bestDistance = 1 << 30;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const int distance = std::abs(colours[i].red() - shown.red()) +
                                 std::abs(colours[i].green() - shown.green()) +
                                 std::abs(colours[i].blue() - shown.blue());
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return cars[best];
    };

    std::set<std::string> asked;
    int correct = 0;
    for (int question = 1; question <= 20; ++question) {
        QCOMPARE(window->ui.btStart->text(), QString(question == 1 ? "Start" : "Question"));
        QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
        QCOMPARE(window->ui.btStart->text(), QString("Answer"));
        const TestCar car = shownCar();
        QVERIFY2(asked.insert(car.pic).second, "a car was asked twice");
        const bool right = question % 3 != 0;
        const QString make = QString::fromStdString(car.make);
        const int index = window->ui.cobQuestions->findText(make);
        QVERIFY(index >= 0);
        window->ui.cobQuestions->setCurrentIndex(right ? index : (index + 1) % window->ui.cobQuestions->count());
        correct += right;
        QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
        QCOMPARE(window->ui.edEval->text(), QString(right ? "Correct" : "False!"));
        QCOMPARE(window->ui.edEval->palette().color(QPalette::Text), right ? QColor(0, 255, 0) : QColor(255, 0, 0));
        const auto number = [](int n, const char* suffix = "") { return QString(" %1%2").arg(n, 3).arg(suffix); };
        QCOMPARE(GridValues(*window), QStringList({number(question), number(correct), number(question - correct),
                                                   number(qRound(100.0 * correct / question), "%")}));
        QCOMPARE(boxes->seen.size(), question == 20 ? 1 : 0);
    }
    QCOMPARE(boxes->seen[0].title, QString("Quiz end"));
    QCOMPARE(boxes->seen[0].text, QString("All cars have been done. Quiz terminated."));
    QCOMPARE(boxes->seen[0].icon, QMessageBox::Information);
    QCOMPARE(window->ui.btStart->text(), QString("Start"));
    QVERIFY(!window->ui.btStart->isEnabled());
    QCOMPARE(GridValues(*window).last(), QString("  70%"));
    window->ui.mQuizModels->trigger();
    QVERIFY(window->ui.btStart->isEnabled());
}

void TestWindow::startResetsQuestionDoesNot()
{
    CatalogueFolder folder(SomeCars(30));
    auto window = OpenWindow();
    QVERIFY(window);
    for (int click = 0; click < 6; ++click) // three questions asked and answered
        QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QCOMPARE(window->ui.sgEval->item(0, 1)->text(), QString("   3"));
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QCOMPARE(window->Question, 4);
    window->ui.mQuizMakes->trigger();
    QCOMPARE(window->Question, 4); // a quiz command resets nothing until Start
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QCOMPARE(window->Question, 1);
    QCOMPARE(std::count(window->CarsDone.begin(), window->CarsDone.end(), true), 1);
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QCOMPARE(window->ui.sgEval->item(0, 1)->text(), QString("   1"));
}

void TestWindow::selectionIsKept()
{
    CatalogueFolder folder(SomeCars(10));
    auto window = OpenWindow();
    QVERIFY(window);
    window->ui.cobQuestions->setCurrentIndex(2);
    for (int click = 0; click < 5; ++click) {
        QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
        QCOMPARE(window->ui.cobQuestions->currentIndex(), 2);
    }
}

void TestWindow::duplicateModelsBothCorrect()
{
    CatalogueFolder folder(
        std::vector<TestCar>{{"g01", "VW", "Golf", "VW", "1974"}, {"g02", "VW", "Golf", "VW", "1983"}});
    auto window = OpenWindow();
    QVERIFY(window);
    window->ui.mQuizModels->trigger();
    QCOMPARE(ListItems(*window), QStringList({"Golf", "Golf"}));
    for (int index : {0, 1}) {
        QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
        window->ui.cobQuestions->setCurrentIndex(index);
        QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
        QCOMPARE(window->ui.edEval->text(), QString("Correct"));
    }
}

void TestWindow::missingPicturesAreSkipped()
{
    std::vector<TestCar> cars = SomeCars(14);
    for (std::size_t i = 0; i < cars.size(); ++i)
        if (i % 3 != 0)
            cars[i].picture = i % 3 == 1 ? Picture::Missing : Picture::Folder;
    CatalogueFolder folder(cars); // five cars with pictures
    auto window = OpenWindow();
    QVERIFY(window);
    for (int question = 1; question <= 5; ++question) {
        QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
        QCOMPARE(window->ui.btStart->text(), QString("Answer"));
        QVERIFY(!window->ui.imCar->pixmap().isNull());
        QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    }
    QVERIFY(boxes->seen.isEmpty());
    // The sixth question finds no car left: the quiz ends without counting it.
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, QString("Quiz end"));
    QCOMPARE(window->Question, 5);
    QCOMPARE(window->ui.sgEval->item(0, 1)->text(), QString("   5"));
    QCOMPARE(window->ui.btStart->text(), QString("Start"));
    QVERIFY(!window->ui.btStart->isEnabled());
}

void TestWindow::noCarLeftEndsTheQuiz()
{
    CatalogueFolder folder(QByteArray(""));
    auto window = OpenWindow();
    QVERIFY(window);
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, QString("Quiz end"));
    QCOMPARE(window->Question, 0);
    QCOMPARE(GridValues(*window), QStringList({"", "", "", ""}));
    QCOMPARE(window->ui.btStart->text(), QString("Start"));
    QVERIFY(!window->ui.btStart->isEnabled());
}

void TestWindow::picturesOfOtherKinds_data()
{
    QTest::addColumn<bool>("progressive");
    QTest::addColumn<bool>("grey");
    QTest::newRow("progressive") << true << false;
    QTest::newRow("grayscale") << false << true;
    QTest::newRow("progressive grayscale") << true << true;
}

void TestWindow::picturesOfOtherKinds()
{
    QFETCH(bool, progressive);
    QFETCH(bool, grey);
    CatalogueFolder folder(std::vector<TestCar>{{"oth", "Other", "A", "Other", "1960"}});
    // Two halves of different colours, so that swapped channels show; a size that is no
    // multiple of the JPEG blocks.
    QImage drawn(301, 203, QImage::Format_RGB32);
    drawn.fill(QColor(200, 40, 60));
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = drawn.width() / 2; x < drawn.width(); ++x)
            drawn.setPixelColor(x, y, QColor(30, 90, 220));
    if (grey)
        drawn = drawn.convertToFormat(QImage::Format_Grayscale8);
    QImageWriter writer(QStringLiteral("pics/oth.jpg"), "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    QVERIFY2(writer.write(drawn), qPrintable(writer.errorString()));
    auto window = OpenWindow();
    QVERIFY(window);
    QTest::mouseClick(window->ui.btStart, Qt::LeftButton);
    QVERIFY(boxes->seen.isEmpty());
    const QImage shown = window->ui.imCar->pixmap().toImage();
    QCOMPARE(shown.size(), drawn.size());
    for (const QPoint at : {QPoint(75, 101), QPoint(225, 101)}) {
        const QColor got = shown.pixelColor(at), want = drawn.pixelColor(at);
        const int off = std::max({std::abs(got.red() - want.red()), std::abs(got.green() - want.green()),
                                  std::abs(got.blue() - want.blue())});
        QVERIFY2(
            off <= 8,
            qPrintable(QStringLiteral("at %1,%2: %3 for %4").arg(at.x()).arg(at.y()).arg(got.name(), want.name())));
    }
    QCOMPARE(window->ui.btStart->text(), QString("Answer"));
}

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    TestWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window.moc"
