// Playing without a mouse and without sight of the screen: the shortcuts, the answer
// list's keys from the action button, accessible names and the announcements.
#include "cars.h"
#include "windowtest.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <memory>

namespace {

std::vector<TestCar> SomeCars(int count)
{
    std::vector<TestCar> cars;
    const char* makes[] = {"Alfa Romeo", "Austin", "Bugatti", "Citroen", "Ferrari"};
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(10 + i);
        cars.push_back({"k" + n, makes[i % 5], "Model " + n, "Maker", "1965"});
    }
    return cars;
}

struct Announcement {
    QObject* control;
    QString value;
};
QList<Announcement> announcements;

void Record(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::ValueChanged)
        announcements << Announcement{event->object(), static_cast<QAccessibleValueChangeEvent*>(event)->value().toString()};
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void wholeQuizFromTheKeyboard();
    void listKeysFromTheActionButton_data();
    void listKeysFromTheActionButton();
    void shortcuts_data();
    void shortcuts();
    void accessibleNames();
    void announcements();

private:
    std::unique_ptr<BoxWatcher> boxes;
    std::unique_ptr<CatalogueFolder> folder;
};

void TestKeyboard::initTestCase()
{
    QAccessible::installUpdateHandler(Record);
    QAccessible::setActive(true);
}

void TestKeyboard::init()
{
    boxes = std::make_unique<BoxWatcher>();
    folder = std::make_unique<CatalogueFolder>(SomeCars(25));
    ::announcements.clear();
}

void TestKeyboard::cleanup()
{
    boxes.reset();
    folder.reset();
    QVERIFY2(NoBoxOpen(), "a message box was left open");
}

void TestKeyboard::wholeQuizFromTheKeyboard()
{
    auto window = OpenWindow(true);
    QVERIFY(window);
    QVERIFY(window->ui.btStart->hasFocus());
    for (int question = 1; question <= 20; ++question) {
        QTest::keyClick(window->windowHandle(), question % 2 ? Qt::Key_Space : Qt::Key_Return);
        QCOMPARE(window->ui.btStart->text(), QString("Answer"));
        // Walk the list to the expected make with the keys a list answers to.
        QTest::keyClick(window->windowHandle(), Qt::Key_Home);
        const int target = window->ui.cobQuestions->findText(QString::fromStdString(window->Answer));
        for (int step = 0; step < target; ++step)
            QTest::keyClick(window->windowHandle(), Qt::Key_Down);
        QTest::keyClick(window->windowHandle(), question % 2 ? Qt::Key_Return : Qt::Key_Space);
        QCOMPARE(window->ui.edEval->text(), QString("Correct"));
    }
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, QString("Quiz end"));
    QCOMPARE(window->ui.sgEval->item(3, 1)->text(), QString(" 100%"));
}

void TestKeyboard::listKeysFromTheActionButton_data()
{
    QTest::addColumn<QString>("keys"); // a key name per character: H home, E end, U up, D down, or typed text
    QTest::addColumn<QString>("selected");
    QTest::newRow("down twice") << "DD" << "Bugatti";
    QTest::newRow("end") << "E" << "Ferrari";
    QTest::newRow("end, up") << "EU" << "Citroen";
    QTest::newRow("home after end") << "EH" << "Alfa Romeo";
    QTest::newRow("type-ahead c") << "tc" << "Citroen";
    QTest::newRow("type-ahead au") << "tau" << "Austin";
}

void TestKeyboard::listKeysFromTheActionButton()
{
    QFETCH(QString, keys);
    QFETCH(QString, selected);
    auto window = OpenWindow(true);
    QVERIFY(window);
    QTest::keyClick(window->windowHandle(), Qt::Key_Space); // a question waits: Answer has the focus
    QVERIFY(window->ui.btStart->hasFocus());
    if (keys.startsWith('t')) {
        for (QChar letter : keys.mid(1))
            QTest::keyClick(window->windowHandle(), letter.toLatin1());
    } else {
        for (QChar key : keys)
            QTest::keyClick(window->windowHandle(), key == 'H'   ? Qt::Key_Home
                                                : key == 'E' ? Qt::Key_End
                                                : key == 'U' ? Qt::Key_Up
                                                             : Qt::Key_Down);
    }
    QCOMPARE(window->ui.cobQuestions->currentText(), selected);
    QCOMPARE(window->ui.btStart->text(), QString("Answer")); // no key pressed the button
    QVERIFY(window->ui.btStart->hasFocus());
}

void TestKeyboard::shortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("label");
    QTest::newRow("Ctrl+1") << QKeySequence("Ctrl+1") << "Find the car make";
    QTest::newRow("Ctrl+2") << QKeySequence("Ctrl+2") << "Find the car model";
    QTest::newRow("Ctrl+3") << QKeySequence("Ctrl+3") << "Find the car manufacturer";
    QTest::newRow("Ctrl+4") << QKeySequence("Ctrl+4") << "Find this model's production start decade";
}

void TestKeyboard::shortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, label);
    auto window = OpenWindow(true);
    QVERIFY(window);
    window->ui.mQuizProduction->trigger();
    window->ui.mQuizMakes->trigger();
    QTest::keySequence(window->windowHandle(), keys);
    QCOMPARE(window->ui.laQuestion->text(), label);
    // Captions stay as they are; the shortcut is shown beside them.
    QCOMPARE(window->ui.mQuizMakes->text(), QString("Car makes quiz"));

    QTest::keySequence(window->windowHandle(), QKeySequence("Ctrl+L"));
    QCOMPARE(window->ui.btStart->text(), QString("Stop"));
    QTest::keySequence(window->windowHandle(), QKeySequence("F1"));
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, QString("\"Torvane\" help"));
    window->activateWindow(); // what the window manager does when the box closes
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::keySequence(window->windowHandle(), QKeySequence("Ctrl+Q"));
    QVERIFY(!window->isVisible());
}

void TestKeyboard::accessibleNames()
{
    auto window = OpenWindow(true);
    QVERIFY(window);
    const auto name = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };
    QCOMPARE(name(window->ui.imCar), QString("Car picture"));
    // A list's accessible name on Linux is its text; the label beside it names it.
    QCOMPARE(window->ui.cobQuestions->accessibleName(), QString("Answer list"));
    QCOMPARE(window->ui.laQuestion->buddy(), window->ui.cobQuestions);
    QCOMPARE(name(window->ui.edEval), QString("Result"));
    QCOMPARE(name(window->ui.sgEval), QString("Score"));
    QCOMPARE(name(window->ui.edCar), QString("Model name"));
    QCOMPARE(name(window->ui.btStart), QString("Start"));
    QTest::keyClick(window->windowHandle(), Qt::Key_Space);
    QCOMPARE(name(window->ui.btStart), QString("Answer"));
    // The picture says which question it is, never which car.
    const QString description =
        QAccessible::queryAccessibleInterface(window->ui.imCar)->text(QAccessible::Description);
    QCOMPARE(description, QString("Question 1 of 20"));
    QVERIFY(!description.contains(QString::fromStdString(window->Answer)));
}

void TestKeyboard::announcements()
{
    auto window = OpenWindow(true);
    QVERIFY(window);
    const auto value = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Value);
    };
    QTest::keyClick(window->windowHandle(), Qt::Key_Space);
    QTest::keyClick(window->windowHandle(), Qt::Key_Space);
    const QString first = window->ui.edEval->text();
    QVERIFY(first == "Correct" || first == "False!");
    QCOMPARE(value(window->ui.edEval), first);

    window->tiSlideshow->setInterval(100);
    window->ui.mQuizSlideshow->trigger();
    QTRY_VERIFY(window->Car >= 2);
    window->ui.mQuizMakes->trigger();
    QCOMPARE(value(window->ui.edCar), QString("Model %1").arg(9 + window->Car));

    // Where an assistive technology listens, each new result and model was announced.
    if (!QAccessible::isActive())
        QSKIP("no accessibility backend on this platform: value changes are not delivered");
    QCOMPARE(::announcements.size(), 1 + window->Car);
    QCOMPARE(::announcements[0].control, window->ui.edEval);
    QCOMPARE(::announcements[0].value, first);
    QCOMPARE(::announcements[1].control, window->ui.edCar);
    QCOMPARE(::announcements[1].value, QString("Model 10"));
}

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    TestKeyboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboard.moc"
