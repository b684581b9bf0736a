// Playing without a mouse and without sight of the screen: a whole evening from the
// keyboard, the answer list's keys from the action button, the grid that lets Tab go,
// the pause keys, accessible names, what a screen reader is told, and that nothing
// tells the answer before it is checked.
#include "accessibility.h"
#include "cars.h"
#include "widgets.h"
#include "windowtest.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

// Twenty makes, several with a space, each on two cars; forty models "Model 10" to
// "Model 49"; two decades.
const char* const kMakes[] = {"Alfa Romeo",    "Alpine",  "Aston Martin", "Austin",  "Bentley",
                              "Bugatti",       "Citroen", "Ferrari",      "Ford",    "Jaguar",
                              "Lamborghini",   "Lancia",  "Land Rover",   "Lotus",   "Maserati",
                              "Mercedes-Benz", "Mini",    "Morgan",       "Porsche", "Rolls-Royce"};

std::vector<TestCar> EveningCars()
{
    std::vector<TestCar> cars;
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(10 + i);
        cars.push_back({"k" + n, kMakes[i % 20], "Model " + n, "Maker", i % 2 ? "1965" : "1972"});
    }
    return cars;
}

// Every box is closed with this key, sent where the keyboard focus is in the box.
std::function<void(BoxWatcher&)> AnswerWith(Qt::Key key)
{
    return [key](BoxWatcher&) {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            BoxWatcher::AnswerWithKey(box, key);
    };
}

// Long enough that every key of a test is typed within one search.
constexpr int kSearchInterval = 3'600'000;

// What a screen reader is told of its own accord: the announcer's name each time it
// comes into view. Qt tells assistive technology so with its ObjectShow event; the
// offscreen platform has no accessibility bridge to pass events on (the AT-SPI test
// follows them to a real client), so the showing itself is what is heard here.
class Listener : public QObject {
public:
    explicit Listener(QWidget* announcer) { announcer->installEventFilter(this); }
    QStringList spoken;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            spoken << QAccessible::queryAccessibleInterface(watched)->text(QAccessible::Name);
        return false;
    }
};

QString Description(QWidget* control)
{
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
}

// Every text the window tells assistive technology, but for the answer list's own.
void CollectTexts(QAccessibleInterface* control, const QObject* answerList, QStringList& texts)
{
    if (!control || control->object() == answerList)
        return;
    for (const QAccessible::Text kind :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
        if (const QString text = control->text(kind); !text.isEmpty())
            texts << text;
    if (QAccessibleTextInterface* text = control->textInterface())
        texts << text->text(0, text->characterCount());
    for (int i = 0; i < control->childCount(); ++i)
        CollectTexts(control->child(i), answerList, texts);
}

QString Caption(const TfCars& window)
{
    return window.ui.btStart->text();
}

} // namespace

class TestKeyboard : public WindowTestCase {
    Q_OBJECT
private slots:
    void keyboardOnlyEvening();
    void gridLetsTabGo_data();
    void gridLetsTabGo();
    void typeAheadRow_data();
    void typeAheadRow();
    void listKeysFromTheActionButton_data();
    void listKeysFromTheActionButton();
    void popupKeysAndLength();
    void popupScrollBar_data();
    void popupScrollBar();
    void pauseKeys_data();
    void pauseKeys();
    void shortcuts_data();
    void shortcuts();
    void accessibleNames();
    void announcements();
    void nothingTellsTheAnswer_data();
    void nothingTellsTheAnswer();

private:
    void Begin() override;
    void End() override;
    // Types the text into the window as a user would, one key at a time.
    static void Type(TfCars& window, const QString& text)
    {
        for (const QChar letter : text)
            QTest::keyClick(window.windowHandle(), letter.toLatin1());
    }
    static void Key(TfCars& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window.windowHandle(), key, modifiers);
    }
    // After a box: the window manager gives the window back its focus.
    static bool Reactivate(TfCars& window)
    {
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    void PlayQuiz(TfCars& window, const std::function<QString(const QString&)>& typed);
    std::unique_ptr<CatalogueFolder> folder;
};

void TestKeyboard::Begin()
{
    folder = std::make_unique<CatalogueFolder>(EveningCars());
    QApplication::setKeyboardInputInterval(kSearchInterval);
}

void TestKeyboard::End()
{
    folder.reset();
}

// Twenty questions, each answered by typing (every fifth one wrongly), then the end
// box, closed from the keyboard by the watcher.
void TestKeyboard::PlayQuiz(TfCars& window, const std::function<QString(const QString&)>& typed)
{
    QStringList items;
    for (int i = 0; i < window.ui.cobQuestions->count(); ++i)
        items << window.ui.cobQuestions->itemText(i);
    for (int question = 1; question <= 20; ++question) {
        Key(window, Qt::Key_Space);
        QCOMPARE(Caption(window), QString("Answer"));
        const QString answer = QString::fromStdString(window.Answer);
        const bool right = question % 5 != 0;
        const QString chosen = right ? answer : items.value((int(items.indexOf(answer)) + 1) % int(items.size()));
        Type(window, typed(chosen));
        QCOMPARE(window.ui.cobQuestions->currentText(), chosen);
        QCOMPARE(Caption(window), QString("Answer")); // no typed key, space included, pressed it
        Key(window, Qt::Key_Return);
        QCOMPARE(window.ui.edEval->text(), QString(right ? "Correct" : "False!"));
    }
    QCOMPARE(window.ui.sgEval->item(3, 1)->text(), QString("  80%"));
}

void TestKeyboard::keyboardOnlyEvening()
{
    boxes->onLook = AnswerWith(Qt::Key_Return);
    auto window = OpenWindow(true);
    QVERIFY(window);
    QVERIFY(window->ui.btStart->hasFocus());

    // The car makes quiz, typed in full: many makes hold a space.
    PlayQuiz(*window, [](const QString& make) { return make; });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, QString("Quiz end"));
    QVERIFY(Reactivate(*window));
    QCOMPARE(Caption(*window), QString("Start"));
    QVERIFY(!window->ui.btStart->isEnabled());
    QVERIFY(window->ui.sgEval->hasFocus()); // where Qt puts it when the button goes
    Key(*window, Qt::Key_2, Qt::ControlModifier);
    QVERIFY(window->ui.btStart->isEnabled());
    QVERIFY2(window->ui.btStart->hasFocus(), "the quiz command left the focus in the grid");
    // In and out of the grid, both ways.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        Key(*window, key);
        QVERIFY(window->ui.sgEval->hasFocus());
        Key(*window, key);
        QVERIFY2(window->ui.btStart->hasFocus(), "the grid kept the focus");
    }

    // The car models quiz, typed in lower case: "model 23" is the entry "Model 23".
    boxes->onLook = AnswerWith(Qt::Key_Space);
    PlayQuiz(*window, [](const QString& model) { return model.toLower(); });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(boxes->seen.size(), 2);
    QCOMPARE(boxes->seen[1].title, QString("Quiz end"));
    QVERIFY(Reactivate(*window));

    // The slideshow, paused and resumed with its keys, stopped with Space.
    window->tiSlideshow->setInterval(50); // the real intervals would only cost time
    Key(*window, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(Caption(*window), QString("Stop"));
    QVERIFY(window->ui.btStart->hasFocus());
    QTRY_VERIFY(window->Car >= 2);
    Key(*window, Qt::Key_P);
    QCOMPARE(window->ui.btPause->text(), QString("Resume"));
    const int car = window->Car;
    QTest::qWait(100);
    QCOMPARE(window->Car, car);
    Key(*window, Qt::Key_Pause);
    QCOMPARE(window->ui.btPause->text(), QString("Pause"));
    QTRY_VERIFY(window->Car > car);
    Key(*window, Qt::Key_Space);
    QCOMPARE(boxes->seen.size(), 3);
    QCOMPARE(boxes->seen[2].title, QString("Slideshow end"));
    QCOMPARE(boxes->seen[2].text, QString("The slideshow has been terminated by the user."));
    QVERIFY(Reactivate(*window));
    QVERIFY(!window->ui.btStart->isEnabled());
    Key(*window, Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(Caption(*window), QString("Start"));
    QVERIFY(window->ui.btStart->hasFocus());
    QCOMPARE(window->ui.laQuestion->text(), QString("Find the car manufacturer"));
}

void TestKeyboard::gridLetsTabGo_data()
{
    QTest::addColumn<bool>("fromGrid");
    QTest::addColumn<int>("key");
    QTest::newRow("Tab from the button") << false << int(Qt::Key_Tab);
    QTest::newRow("Shift+Tab from the button") << false << int(Qt::Key_Backtab);
    QTest::newRow("Tab from the grid") << true << int(Qt::Key_Tab);
    QTest::newRow("Shift+Tab from the grid") << true << int(Qt::Key_Backtab);
}

void TestKeyboard::gridLetsTabGo()
{
    QFETCH(bool, fromGrid);
    QFETCH(int, key);
    auto window = OpenWindow(true);
    QVERIFY(window);
    Key(*window, Qt::Key_Space);
    Key(*window, Qt::Key_Space); // a score to move through
    if (fromGrid) {
        window->ui.sgEval->setFocus(Qt::MouseFocusReason);
        Key(*window, Qt::Key_Down); // inside, the arrows still move between cells
        QVERIFY(window->ui.sgEval->hasFocus());
        QVERIFY(window->ui.sgEval->currentIndex().isValid());
    }
    Key(*window, Qt::Key(key));
    QWidget* const expected = fromGrid ? static_cast<QWidget*>(window->ui.btStart) : window->ui.sgEval;
    QCOMPARE(QApplication::focusWidget(), expected);
}

void TestKeyboard::typeAheadRow_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("row");
    const QStringList makes = {"Alfa Romeo", "Aston Martin", "Austin", "Bentley"};
    QTest::newRow("from the top, not from the selection") << makes << "a" << 2 << 0;
    QTest::newRow("the whole text counts") << makes << "aus" << 0 << 2;
    QTest::newRow("case ignored") << makes << "ASTON" << 0 << 1;
    QTest::newRow("a space in the text") << makes << "aston m" << 3 << 1;
    QTest::newRow("one letter again steps on") << makes << "aa" << 0 << 1;
    QTest::newRow("and again") << makes << "aaa" << 1 << 2;
    QTest::newRow("round to the top") << makes << "aa" << 2 << 0;
    QTest::newRow("one letter again, case mixed") << makes << "aA" << 0 << 1;
    QTest::newRow("no entry fits") << makes << "c" << 1 << -1;
    QTest::newRow("nothing typed") << makes << "" << 1 << -1;
    QTest::newRow("empty list") << QStringList() << "a" << -1 << -1;
    QTest::newRow("the first Model from the top") << QStringList{"Model 3", "Model S", "Model T"} << "model" << 1 << 0;
    QTest::newRow("Model T") << QStringList{"Model 3", "Model S", "Model T"} << "model t" << 1 << 2;
}

void TestKeyboard::typeAheadRow()
{
    QFETCH(QStringList, items);
    QFETCH(QString, typed);
    QFETCH(int, current);
    QFETCH(int, row);
    AnswerListModel model;
    std::vector<std::string> bytes;
    for (const QString& item : items)
        bytes.push_back(item.toStdString());
    model.SetItems(std::move(bytes));
    QCOMPARE(TypeAheadRow(model, typed, current), row);
}

void TestKeyboard::listKeysFromTheActionButton_data()
{
    // Each step is a key name, "type <text>" (typed within one search), "shift <text>"
    // (the same, capitals typed with Shift held) or "later <text>" (its first key typed
    // after the search interval, so that a new search begins).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("pressed");
    QTest::newRow("down twice") << QStringList{"Down", "Down"} << "Aston Martin" << false;
    QTest::newRow("end") << QStringList{"End"} << "Rolls-Royce" << false;
    QTest::newRow("end, up") << QStringList{"End", "Up"} << "Porsche" << false;
    QTest::newRow("home after end") << QStringList{"End", "Home"} << "Alfa Romeo" << false;
    QTest::newRow("page down: the popup's 12 entries") << QStringList{"PageDown"} << "Land Rover" << false;
    QTest::newRow("page down stops at the end") << QStringList{"PageDown", "PageDown"} << "Rolls-Royce" << false;
    QTest::newRow("page up from the end") << QStringList{"End", "PageUp"} << "Ferrari" << false;
    QTest::newRow("page up stops at the top") << QStringList{"Down", "Down", "Down", "PageUp"} << "Alfa Romeo" << false;
    QTest::newRow("type-ahead from the top, not from the selection")
        << QStringList{"type lanc", "later la"} << "Lamborghini" << false;
    QTest::newRow("a space within the search belongs to it") << QStringList{"type land r"} << "Land Rover" << false;
    QTest::newRow("capitals") << QStringList{"type ASTON"} << "Aston Martin" << false;
    QTest::newRow("Shift for the capitals keeps the search")
        << QStringList{"shift Land Rover"} << "Land Rover" << false;
    QTest::newRow("one letter again steps on") << QStringList{"type mmm"} << "Mini" << false;
    QTest::newRow("one letter again, round to the top") << QStringList{"type fff"} << "Ferrari" << false;
    QTest::newRow("no entry fits: the selection stays") << QStringList{"Down", "type zx"} << "Alpine" << false;
    QTest::newRow("space after the search interval presses the button")
        << QStringList{"type au", "later  "} << "Austin" << true;
    QTest::newRow("space with no search presses the button") << QStringList{"Space"} << "Alfa Romeo" << true;
    QTest::newRow("a list key ends the search") << QStringList{"type au", "Down", "Space"} << "Bentley" << true;
}

void TestKeyboard::listKeysFromTheActionButton()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, selected);
    QFETCH(bool, pressed);
    auto window = OpenWindow(true);
    QVERIFY(window);
    Key(*window, Qt::Key_Space); // a question waits: Answer has the focus
    QCOMPARE(window->ui.cobQuestions->currentText(), QString("Alfa Romeo"));
    const std::map<QString, Qt::Key> keys = {{"Down", Qt::Key_Down},     {"Up", Qt::Key_Up},
                                             {"Home", Qt::Key_Home},     {"End", Qt::Key_End},
                                             {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown},
                                             {"Space", Qt::Key_Space}};
    for (const QString& step : steps) {
        if (step.startsWith("type ")) {
            Type(*window, step.mid(5));
        } else if (step.startsWith("shift ")) {
            for (const QChar letter : step.mid(6))
                QTest::keyClick(window->windowHandle(), letter.toLatin1(),
                                letter.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (step.startsWith("later ")) {
            QApplication::setKeyboardInputInterval(0); // the interval has gone by
            Type(*window, step.mid(6, 1));
            QApplication::setKeyboardInputInterval(kSearchInterval);
            Type(*window, step.mid(7));
        } else {
            QVERIFY2(keys.count(step), qPrintable(step));
            Key(*window, keys.at(step));
        }
    }
    QCOMPARE(window->ui.cobQuestions->currentText(), selected);
    QCOMPARE(Caption(*window), QString(pressed ? "Question" : "Answer"));
    QVERIFY(window->ui.btStart->hasFocus());
}

void TestKeyboard::popupKeysAndLength()
{
    auto window = OpenWindow(true);
    QVERIFY(window);
    Key(*window, Qt::Key_Space);
    QAbstractItemView* popup = window->ui.cobQuestions->view();
    Key(*window, Qt::Key_F4);
    QTRY_VERIFY(popup->isVisible());
    QVERIFY2(popup->verticalScrollBar()->isVisible(), "20 entries in a popup of 12 and no scroll bar");
    QTest::keyClick(popup, Qt::Key_PageDown);
    QVERIFY2(popup->currentIndex().row() >= 10, qPrintable(QString::number(popup->currentIndex().row())));
    QTest::keyClicks(popup, "land r"); // type-ahead in the popup too, from the top
    QCOMPARE(popup->currentIndex().data().toString(), QString("Land Rover"));
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(window->ui.cobQuestions->currentText(), QString("Land Rover"));
    QCOMPARE(Caption(*window), QString("Answer"));
}

void TestKeyboard::popupScrollBar_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("40 models, a popup of 12") << "mQuizModels" << true;
    QTest::newRow("3 decades") << "mQuizProduction" << false;
}

void TestKeyboard::popupScrollBar()
{
    QFETCH(QString, command);
    QFETCH(bool, scrollBar);
    auto window = OpenWindow(true);
    QVERIFY(window);
    window->findChild<QAction*>(command)->trigger();
    for (int opening = 0; opening < 2; ++opening) { // still there the second time
        window->ui.cobQuestions->showPopup();
        QAbstractItemView* popup = window->ui.cobQuestions->view();
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->verticalScrollBar()->isVisible(), scrollBar);
        window->ui.cobQuestions->hidePopup();
        QTRY_VERIFY(!popup->isVisible());
    }
}

void TestKeyboard::pauseKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("pausedAfter");
    QTest::newRow("P pauses") << int(Qt::Key_P) << false << true;
    QTest::newRow("P resumes") << int(Qt::Key_P) << true << false;
    QTest::newRow("Pause pauses") << int(Qt::Key_Pause) << false << true;
    QTest::newRow("Pause resumes") << int(Qt::Key_Pause) << true << false;
    QTest::newRow("Play/Pause pauses") << int(Qt::Key_MediaTogglePlayPause) << false << true;
    QTest::newRow("Play/Pause resumes") << int(Qt::Key_MediaTogglePlayPause) << true << false;
    QTest::newRow("Play resumes") << int(Qt::Key_MediaPlay) << true << false;
    QTest::newRow("Play while running changes nothing") << int(Qt::Key_MediaPlay) << false << false;
    QTest::newRow("media Pause pauses") << int(Qt::Key_MediaPause) << false << true;
    QTest::newRow("media Pause while paused changes nothing") << int(Qt::Key_MediaPause) << true << true;
}

void TestKeyboard::pauseKeys()
{
    QFETCH(int, key);
    QFETCH(bool, paused);
    QFETCH(bool, pausedAfter);
    auto window = OpenWindow(true);
    QVERIFY(window);
    window->tiSlideshow->setInterval(3'600'000); // no tick comes while the test runs
    Key(*window, Qt::Key_L, Qt::ControlModifier);
    if (paused)
        QTest::mouseClick(window->ui.btPause, Qt::LeftButton);
    window->ui.btStart->setFocus(); // where a keyboard user is
    // The media keys type no text (and QTest knows none for them).
    QTest::sendKeyEvent(QTest::Click, window->windowHandle(), Qt::Key(key), key == Qt::Key_P ? QString("p") : QString(),
                        Qt::NoModifier);
    QCOMPARE(window->ui.btPause->text(), QString(pausedAfter ? "Resume" : "Pause"));
    QCOMPARE(window->tiSlideshow->isActive(), !pausedAfter);
    QCOMPARE(window->ui.btPause->focusPolicy() & Qt::TabFocus, 0); // still no tab stop
    QCOMPARE(window->ui.btPause->toolTip(), QString("Pause or resume the slideshow (P, Pause, Play/Pause)"));
    // Hidden in a quiz, the button takes no key: P is a letter of the type-ahead there.
    window->ui.mQuizMakes->trigger();
    Key(*window, Qt::Key_Space);
    Key(*window, Qt::Key_P);
    QCOMPARE(window->ui.cobQuestions->currentText(), QString("Porsche"));
    QCOMPARE(window->ui.btPause->text(), QString("Pause"));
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
    QCOMPARE(Caption(*window), QString("Stop"));
    QTest::keySequence(window->windowHandle(), QKeySequence("F1"));
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, QString("\"Torvane\" help"));
    QVERIFY(Reactivate(*window));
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
    Key(*window, Qt::Key_Space);
    QCOMPARE(name(window->ui.btStart), QString("Answer"));
    // The picture says which question it is, never which car.
    QCOMPARE(Description(window->ui.imCar), QString("Question 1 of 20"));
}

void TestKeyboard::announcements()
{
    auto window = OpenWindow(true);
    QVERIFY(window);
    Listener listener(window->announcer);
    QAccessibleInterface* announcer = QAccessible::queryAccessibleInterface(window->announcer);
    QCOMPARE(announcer->role(), QAccessible::Notification);
    QVERIFY(window->announcer->size().isEmpty()); // nothing to see
    const auto value = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Value);
    };

    Key(*window, Qt::Key_Space);
    QCOMPARE(listener.spoken, QStringList({"Question 1 of 20"}));
    Type(*window, QString::fromStdString(window->Answer));
    Key(*window, Qt::Key_Return);
    QCOMPARE(window->ui.edEval->text(), QString("Correct"));
    QCOMPARE(value(window->ui.edEval), QString("Correct"));
    QCOMPARE(listener.spoken.last(), QString("Correct, 1 of 1 correct, score 100%"));
    // The result stays on the button where the focus is, to be read with it.
    QCOMPARE(Description(window->ui.btStart), QString("Correct, 1 of 1 correct, score 100%"));

    Key(*window, Qt::Key_Space);
    QCOMPARE(listener.spoken.last(), QString("Question 2 of 20"));
    // Moving the list from the button is said, since the focus does not move.
    Key(*window, Qt::Key_Home);
    Key(*window, Qt::Key_Down);
    QCOMPARE(listener.spoken.last(), QString("Alpine"));
    const QString chosen = window->Answer == "Bentley" ? "Bugatti" : "Bentley";
    Type(*window, chosen);
    QCOMPARE(listener.spoken.last(), chosen);
    Key(*window, Qt::Key_Return);
    QCOMPARE(listener.spoken.last(), QString("False!, 1 of 2 correct, score 50%"));

    window->tiSlideshow->setInterval(20);
    Key(*window, Qt::Key_L, Qt::ControlModifier);
    QTRY_VERIFY(window->Car >= 2);
    Key(*window, Qt::Key_P);
    const int car = window->Car;
    QStringList slides;
    for (int slide = 1; slide <= car; ++slide)
        slides << QString("Model %1, slide %2 of 40").arg(9 + slide).arg(slide);
    slides << "Slideshow paused";
    QCOMPARE(listener.spoken.mid(listener.spoken.indexOf("Model 10, slide 1 of 40")), slides);
    QCOMPARE(value(window->ui.edCar), QString("Model %1").arg(9 + car));
    Key(*window, Qt::Key_P);
    QCOMPARE(listener.spoken.last(), QString("Slideshow resumed"));
    // A new quiz starts with nothing said on the button.
    window->ui.mQuizMakes->trigger();
    QCOMPARE(Description(window->ui.btStart), QString());
}

void TestKeyboard::nothingTellsTheAnswer_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("makes") << "mQuizMakes";
    QTest::newRow("models") << "mQuizModels";
    QTest::newRow("manufacturers") << "mQuizManufacturers";
    QTest::newRow("decades") << "mQuizProduction";
}

void TestKeyboard::nothingTellsTheAnswer()
{
    QFETCH(QString, command);
    auto window = OpenWindow(true);
    QVERIFY(window);
    Listener listener(window->announcer);
    window->findChild<QAction*>(command)->trigger();
    for (int question = 1; question <= 3; ++question) {
        Key(*window, Qt::Key_Space);
        QCOMPARE(Caption(*window), QString("Answer"));
        const QString answer = QString::fromStdString(window->Answer);
        QStringList texts;
        CollectTexts(QAccessible::queryAccessibleInterface(window.get()), window->ui.cobQuestions, texts);
        QVERIFY(texts.contains(QString("Question %1 of 20").arg(question))); // the walk found the window's texts
        for (const QString& text : texts)
            QVERIFY2(!text.contains(answer), qPrintable(QString("\"%1\" tells the answer \"%2\"").arg(text, answer)));
        for (const QString& text : listener.spoken)
            QVERIFY2(!text.contains(answer), qPrintable(QString("\"%1\" was said before the answer").arg(text)));
        Key(*window, Qt::Key_Space);
        listener.spoken.clear(); // after the check the answer may be said
    }
}

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    TestKeyboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboard.moc"
