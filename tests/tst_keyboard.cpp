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
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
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
    void saidWhenChosenAndEnded_data();
    void saidWhenChosenAndEnded();
    void nothingStaleOnAModeChange_data();
    void nothingStaleOnAModeChange();
    void gridNames();
    void popupChoiceIsSaid_data();
    void popupChoiceIsSaid();
    void menuKeys_data();
    void menuKeys();
    void slideshowKeys_data();
    void slideshowKeys();
    void stepWhilePaused_data();
    void stepWhilePaused();
    void focusFrameAfterThePopup_data();
    void focusFrameAfterThePopup();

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
    // The slideshow, started from its key, with a timer that never ticks by itself, and
    // its first ticks given.
    static void StartSlideshow(TfCars& window, int ticks)
    {
        window.tiSlideshow->setInterval(kNoTick);
        Key(window, Qt::Key_L, Qt::ControlModifier);
        for (int tick = 0; tick < ticks; ++tick)
            QVERIFY(Tick(window.tiSlideshow));
    }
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
    window->tiSlideshow->setInterval(kNoTick);
    Key(*window, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(Caption(*window), QString("Stop"));
    QVERIFY(window->ui.btStart->hasFocus());
    QVERIFY(Tick(window->tiSlideshow));
    QVERIFY(Tick(window->tiSlideshow));
    Key(*window, Qt::Key_P);
    QCOMPARE(window->ui.btPause->text(), QString("Resume"));
    QVERIFY(!window->tiSlideshow->isActive());
    Key(*window, Qt::Key_Pause);
    QCOMPARE(window->ui.btPause->text(), QString("Pause"));
    QVERIFY(Tick(window->tiSlideshow));
    QCOMPARE(window->Car, 3);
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
    QTest::newRow("space after a whole answer presses the button at once")
        << QStringList{"type mini", "Space"} << "Mini" << true;
    QTest::newRow("space after a word that goes on with one joins the search")
        << QStringList{"type land", "Space"} << "Land Rover" << false;
    QTest::newRow("space within a two-word answer, then its second word")
        << QStringList{"type alfa", "Space", "type r"} << "Alfa Romeo" << false;
    QTest::newRow("space after a part no answer goes on from with a space")
        << QStringList{"type ast", "Space"} << "Aston Martin" << true;
    QTest::newRow("space after one letter again presses the button")
        << QStringList{"type mm", "Space"} << "Mercedes-Benz" << true;
    QTest::newRow("a later word where no answer begins so") << QStringList{"type rover"} << "Land Rover" << false;
    QTest::newRow("a later word after a hyphen") << QStringList{"type benz"} << "Mercedes-Benz" << false;
    QTest::newRow("space after a later word that nothing goes on from presses the button")
        << QStringList{"type royce", "Space"} << "Rolls-Royce" << true;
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
    window->tiSlideshow->setInterval(kNoTick); // no tick comes while the test runs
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
    QCOMPARE(listener.spoken, QStringList({"Question 1 of 20. Find the car make"}));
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

    window->tiSlideshow->setInterval(kNoTick);
    Key(*window, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(Tick(window->tiSlideshow));
    QVERIFY(Tick(window->tiSlideshow));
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
    // A new quiz starts with its task on the button, nothing of the slideshow.
    window->ui.mQuizMakes->trigger();
    QCOMPARE(Description(window->ui.btStart), QString("Find the car make, 20 answers"));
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

// What is said once a quiz is chosen (a command moves no focus) and once a run has
// ended: after its box has gone, where the focus says nothing of the end.
void TestKeyboard::saidWhenChosenAndEnded_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("box"); // the end box's text
    QTest::addColumn<QString>("said");
    const QString wayOn = "Choose a quiz with Control 1 to 4.";
    QTest::newRow("a quiz chosen") << "Ctrl+2" << QString() << "Find the car model, 40 answers";
    QTest::newRow("the decade quiz chosen")
        << "Ctrl+4" << QString() << "Find this model's production start decade, 3 answers";
    QTest::newRow("quiz over") << "quiz"
                               << "All cars have been done. Quiz terminated."
                               << "Quiz over: 16 of 20 correct, score 80%. " + wayOn;
    QTest::newRow("slideshow over") << "slideshow to its end"
                                    << "All cars have been shown. Slideshow terminated."
                                    << "Slideshow over: every car has been shown. " + wayOn;
    QTest::newRow("slideshow stopped") << "slideshow stopped"
                                       << "The slideshow has been terminated by the user."
                                       << "Slideshow stopped at slide 2 of 40. " + wayOn;
    QTest::newRow("slideshow stopped before its first slide") << "slideshow stopped at once"
                                                              << "The slideshow has been terminated by the user."
                                                              << "Slideshow stopped before its first slide. " + wayOn;
}

void TestKeyboard::saidWhenChosenAndEnded()
{
    QFETCH(QString, run);
    QFETCH(QString, box);
    QFETCH(QString, said);
    QStringList saidWhileBoxOpen;
    Listener* listening = nullptr;
    boxes->onLook = [&](BoxWatcher& watcher) {
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (listening)
                saidWhileBoxOpen = listening->spoken;
            AnswerWith(Qt::Key_Return)(watcher);
        }
    };
    auto window = OpenWindow(true);
    QVERIFY(window);
    Listener listener(window->announcer);
    listening = &listener;
    if (run.startsWith("Ctrl+")) {
        QTest::keySequence(window->windowHandle(), QKeySequence(run));
    } else if (run == "quiz") {
        PlayQuiz(*window, [](const QString& make) { return make; });
        if (QTest::currentTestFailed())
            return;
    } else {
        StartSlideshow(*window, run == "slideshow to its end" ? 41 : run == "slideshow stopped" ? 2 : 0);
        if (run != "slideshow to its end")
            Key(*window, Qt::Key_Space);
    }
    QTRY_VERIFY(NoBoxOpen());
    QCOMPARE(boxes->seen.isEmpty() ? QString() : boxes->seen.last().text, box);
    QVERIFY(!listener.spoken.isEmpty());
    QCOMPARE(listener.spoken.last(), said);
    QVERIFY2(!saidWhileBoxOpen.contains(said), "said while the box was still open");
    QCOMPARE(Description(window->ui.btStart), said);
    // The design's state after an end stays as it is.
    if (!box.isEmpty())
        QVERIFY(!window->ui.btStart->isEnabled());
}

// On every change of mode each description is set afresh: nothing of a run before is
// read with the focus.
void TestKeyboard::nothingStaleOnAModeChange_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("button"); // the action button's description then
    QTest::newRow("a slideshow after a slideshow") << "slideshow"
                                                   << "Ctrl+L" << QString();
    QTest::newRow("a slideshow after a question") << "question"
                                                  << "Ctrl+L" << QString();
    QTest::newRow("a quiz after a slideshow") << "slideshow"
                                              << "Ctrl+3"
                                              << "Find the car manufacturer, 1 answer";
    QTest::newRow("a quiz after a question") << "question"
                                             << "Ctrl+1"
                                             << "Find the car make, 20 answers";
}

void TestKeyboard::nothingStaleOnAModeChange()
{
    QFETCH(QString, before);
    QFETCH(QString, then);
    QFETCH(QString, button);
    boxes->onLook = AnswerWith(Qt::Key_Return);
    auto window = OpenWindow(true);
    QVERIFY(window);
    if (before == "slideshow") {
        StartSlideshow(*window, 3);
        QCOMPARE(Description(window->ui.imCar), QString("Slide 3 of 40"));
        Key(*window, Qt::Key_Space);
        QTRY_VERIFY(NoBoxOpen());
        QVERIFY(Reactivate(*window));
    } else {
        Key(*window, Qt::Key_Space);
        QCOMPARE(Description(window->ui.imCar), QString("Question 1 of 20"));
    }
    QTest::keySequence(window->windowHandle(), QKeySequence(then));
    QVERIFY(window->ui.btStart->hasFocus());
    QCOMPARE(Description(window->ui.btStart), button);
    QCOMPARE(Description(window->ui.imCar), QString());
}

// The grid and its columns have names a listener can use; its cells are said without
// the padding that is drawn.
void TestKeyboard::gridNames()
{
    auto window = OpenWindow(true);
    QVERIFY(window);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(window->ui.sgEval);
    QVERIFY(grid && grid->tableInterface());
    QAccessibleTableInterface* table = grid->tableInterface();
    const auto cell = [table](int row, int column) { return table->cellAt(row, column)->text(QAccessible::Name); };
    const auto headers = [table](int row, int column, bool columns) {
        QStringList names;
        QAccessibleTableCellInterface* cellInterface = table->cellAt(row, column)->tableCellInterface();
        // Qt 6.4 makes the header cells afresh for each call and leaves them to the caller.
        for (QAccessibleInterface* header :
             columns ? cellInterface->columnHeaderCells() : cellInterface->rowHeaderCells()) {
            names << header->text(QAccessible::Name);
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(header));
        }
        return names;
    };
    QCOMPARE(grid->text(QAccessible::Name), QString("Score"));
    QCOMPARE(cell(0, 1), QString()); // nothing asked yet
    Key(*window, Qt::Key_Space);
    Type(*window, QString::fromStdString(window->Answer));
    Key(*window, Qt::Key_Return);
    const QStringList expected = {"Questions: 1", "Correct: 1", "False: 0", "Score: 100%"};
    const QStringList drawn = {"   1", "   1", "   0", " 100%"};
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(cell(row, 1), expected[row]);
        QCOMPARE(window->ui.sgEval->item(row, 1)->text(), drawn[row]);
        QCOMPARE(cell(row, 0), window->ui.sgEval->item(row, 0)->text());
        // No default numbers: the row's name is in its cell, each column has its own.
        for (const QString& name : headers(row, 1, false))
            QVERIFY2(name.isEmpty(), qPrintable(name));
    }
    QCOMPARE(headers(0, 0, true), QStringList{"Name"});
    QCOMPARE(headers(0, 1, true), QStringList{"Value"});
    window->ui.mQuizModels->trigger(); // a new quiz empties the column, and what is said of it
    QCOMPARE(cell(0, 1), QString());
}

// A choice made in the popup is said once it has closed and the focus is back on the
// button; a popup closed without a change says nothing.
void TestKeyboard::popupChoiceIsSaid_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("said"); // empty: nothing
    QTest::newRow("moved, then Return") << QStringList{"Down", "Down", "Return"} << "Aston Martin";
    QTest::newRow("typed, then Return") << QStringList{"l", "o", "Return"} << "Lotus";
    QTest::newRow("moved, then Escape") << QStringList{"Down", "Escape"} << QString();
    QTest::newRow("Return on the entry chosen before") << QStringList{"Return"} << QString();
}

void TestKeyboard::popupChoiceIsSaid()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, said);
    auto window = OpenWindow(true);
    QVERIFY(window);
    Key(*window, Qt::Key_Space);
    Listener listener(window->announcer);
    QAbstractItemView* popup = window->ui.cobQuestions->view();
    Key(*window, Qt::Key_F4);
    QTRY_VERIFY(popup->isVisible());
    const std::map<QString, Qt::Key> named = {
        {"Down", Qt::Key_Down}, {"Return", Qt::Key_Return}, {"Escape", Qt::Key_Escape}};
    for (const QString& key : keys) {
        if (named.count(key))
            QTest::keyClick(popup, named.at(key));
        else
            QTest::keyClicks(popup, key);
    }
    QTRY_VERIFY(!popup->isVisible());
    QTRY_VERIFY(window->ui.btStart->hasFocus());
    QCoreApplication::processEvents(); // what is told once the popup has closed
    QCOMPARE(listener.spoken, said.isEmpty() ? QStringList() : QStringList{said});
    QCOMPARE(Description(window->ui.btStart), said.isEmpty() ? QString("Question 1 of 20. Find the car make") : said);
    QCOMPARE(Caption(*window), QString("Answer"));
}

// F10 and Alt with each menu's first letter open the menus, with their first entry
// chosen, as on other desktops; the captions show no mnemonic.
void TestKeyboard::menuKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("first");
    QTest::newRow("F10") << QKeySequence(Qt::Key_F10) << "mQuiz"
                         << "mQuizMakes";
    QTest::newRow("Alt+Q") << QKeySequence(Qt::ALT | Qt::Key_Q) << "mQuiz"
                           << "mQuizMakes";
    QTest::newRow("Alt+O: past the separator") << QKeySequence(Qt::ALT | Qt::Key_O) << "mSettings" << QString();
    QTest::newRow("Alt+H") << QKeySequence(Qt::ALT | Qt::Key_H) << "mHelp"
                           << "mHelpHelp";
}

void TestKeyboard::menuKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, menu);
    QFETCH(QString, first);
    auto window = OpenWindow(true);
    QVERIFY(window);
    auto* opened = window->findChild<QMenu*>(menu);
    QVERIFY(opened);
    const QString title = opened->title();
    QTest::keySequence(window->windowHandle(), keys);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(opened));
    QVERIFY(opened->activeAction());
    if (first.isEmpty()) // the submenu of intervals, after the line
        QCOMPARE(opened->activeAction(), window->ui.mSettingsSlideshow->menuAction());
    else
        QCOMPARE(opened->activeAction()->objectName(), first);
    QCOMPARE(opened->title(), title);
    QVERIFY(!title.contains('&'));
    QTest::keyClick(opened, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(Caption(*window), QString("Start")); // nothing was chosen
}

// Keys of the slideshow beside P and the media keys: Shift+P as P, Escape as Stop.
void TestKeyboard::slideshowKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<QString>("pause"); // btPause's caption after the key
    QTest::addColumn<QString>("box");   // the end box's text, if one comes
    QTest::newRow("Shift+P pauses") << QKeySequence(Qt::SHIFT | Qt::Key_P) << false << "Resume" << QString();
    QTest::newRow("Shift+P resumes") << QKeySequence(Qt::SHIFT | Qt::Key_P) << true << "Pause" << QString();
    QTest::newRow("Escape stops") << QKeySequence(Qt::Key_Escape) << false << "Pause"
                                  << "The slideshow has been terminated by the user.";
    QTest::newRow("Escape stops while paused") << QKeySequence(Qt::Key_Escape) << true << "Resume"
                                               << "The slideshow has been terminated by the user.";
}

void TestKeyboard::slideshowKeys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(bool, paused);
    QFETCH(QString, pause);
    QFETCH(QString, box);
    boxes->onLook = AnswerWith(Qt::Key_Return);
    auto window = OpenWindow(true);
    QVERIFY(window);
    StartSlideshow(*window, 1);
    if (paused)
        Key(*window, Qt::Key_P);
    QTest::keySequence(window->windowHandle(), keys);
    QTRY_VERIFY(NoBoxOpen());
    QCOMPARE(window->ui.btPause->text(), pause);
    if (box.isEmpty()) {
        QVERIFY(boxes->seen.isEmpty());
        QCOMPARE(window->tiSlideshow->isActive(), pause == "Pause");
    } else {
        QCOMPARE(boxes->seen.size(), 1);
        QCOMPARE(boxes->seen[0].title, QString("Slideshow end"));
        QCOMPARE(boxes->seen[0].text, box);
        QVERIFY(!window->tiSlideshow->isActive());
        QVERIFY(!window->ui.btStart->isEnabled());
        QCOMPARE(Caption(*window), QString("Stop"));
        QVERIFY(window->ui.btPause->isHidden());
    }
    // In a quiz the keys are not the slideshow's.
    QVERIFY(Reactivate(*window));
    window->ui.mQuizMakes->trigger();
    QTest::keySequence(window->windowHandle(), keys);
    QVERIFY(boxes->seen.size() <= 1);
    QCOMPARE(Caption(*window), QString("Start"));
}

// While paused, Right and Left show the next and the previous car, with the model box
// and what is said following; resuming goes on from there, and the end comes after
// the last car.
void TestKeyboard::stepWhilePaused_data()
{
    QTest::addColumn<int>("shown"); // slides shown before the pause
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("car"); // the slide then
    QTest::newRow("Right") << 3 << "R" << 4;
    QTest::newRow("Left") << 3 << "L" << 2;
    QTest::newRow("there and back") << 3 << "RRRL" << 5;
    QTest::newRow("Left stops at the first car") << 1 << "LL" << 1;
    QTest::newRow("Right stops at the last car") << 39 << "RRR" << 40;
    QTest::newRow("Right before the first slide") << 0 << "R" << 1;
}

void TestKeyboard::stepWhilePaused()
{
    QFETCH(int, shown);
    QFETCH(QString, keys);
    QFETCH(int, car);
    boxes->onLook = AnswerWith(Qt::Key_Return);
    auto window = OpenWindow(true);
    QVERIFY(window);
    Listener listener(window->announcer);
    StartSlideshow(*window, shown);
    Key(*window, Qt::Key_P);
    for (const QChar key : keys)
        Key(*window, key == 'R' ? Qt::Key_Right : Qt::Key_Left);
    const auto slide = [](int number) { return QString("Model %1, slide %2 of 40").arg(9 + number).arg(number); };
    QCOMPARE(window->Car, car);
    QCOMPARE(window->ui.edCar->text(), QString("Model %1").arg(9 + car));
    QCOMPARE(Description(window->ui.imCar), QString("Slide %1 of 40").arg(car));
    QCOMPARE(listener.spoken.last(), slide(car)); // said again at either end
    QVERIFY(!window->tiSlideshow->isActive());
    QCOMPARE(window->ui.btPause->text(), QString("Resume"));
    Key(*window, Qt::Key_P);
    QVERIFY(Tick(window->tiSlideshow));
    if (car < 40) {
        QCOMPARE(window->Car, car + 1);
        QCOMPARE(listener.spoken.last(), slide(car + 1));
        QVERIFY(boxes->seen.isEmpty());
        return;
    }
    QTRY_VERIFY(NoBoxOpen());
    QCOMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].text, QString("All cars have been shown. Slideshow terminated."));
    // While running, the arrows are not the slideshow's.
}

// After the popup, the button that has the focus shows it as drawn: the frame is
// drawn when the focus came from the keyboard.
void TestKeyboard::focusFrameAfterThePopup_data()
{
    QTest::addColumn<int>("closing");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestKeyboard::focusFrameAfterThePopup()
{
    QFETCH(int, closing);
    auto window = OpenWindow(true);
    QVERIFY(window);
    Key(*window, Qt::Key_Space);
    QPushButton* button = window->ui.btStart;
    QVERIFY(button->hasFocus());
    QVERIFY(button->isDefault()); // Fusion's frame of the focused button
    QAbstractItemView* popup = window->ui.cobQuestions->view();
    Key(*window, Qt::Key_F4);
    QTRY_VERIFY(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key(closing));
    QTRY_VERIFY(!popup->isVisible());
    QTRY_VERIFY(button->hasFocus());
    QTRY_VERIFY2(button->isDefault(), "the focused button lost its frame");
    // As drawn: the same as after Tab away and back, and not as without the focus.
    const QImage afterPopup = button->grab().toImage();
    Key(*window, Qt::Key_Tab);
    const QImage unfocused = button->grab().toImage();
    Key(*window, Qt::Key_Backtab);
    QVERIFY(button->hasFocus());
    QCOMPARE(afterPopup, button->grab().toImage());
    QVERIFY2(afterPopup != unfocused, "the focus is not drawn at all");
}

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    TestKeyboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboard.moc"
