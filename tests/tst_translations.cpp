// The program in other languages: a pseudo-translation that shows any text left out of
// translation or joined from pieces, German and French fitting the window's fixed
// rectangles, the language taken from the environment, and type-ahead in each language.
#include "accessibility.h"
#include "cars.h"
#include "catalogue.h"
#include "quiz.h"
#include "translations.h"
#include "widgets.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

// Folder of the built language files, given by the build as a string macro. The tests load from it
// directly, and the child process passes it to InstallTranslations().
const QString kBuildTranslations = QStringLiteral(TORVANE_BUILD_TRANSLATIONS);

// A translation of ours loaded for the length of a test: "de", "fr" or "pseudo".
class Translation {
public:
    // Installs the translator only when its file loaded, so a caller checks Loaded() before
    // trusting any text. Create the object before the window, because texts that the window sets
    // while it is being built are looked up at that moment.
    explicit Translation(const QString& language)
    {
        const bool pseudo = language == QLatin1String("pseudo");
        // For "de" this asks for torvane_de in the build folder, and QTranslator adds the .qm
        // suffix itself. The pseudo-translation has a path of its own, complete in the macro.
        loaded_ = pseudo ? translator_.load(QStringLiteral(TORVANE_PSEUDO_QM))
                         : translator_.load(QStringLiteral("torvane_") + language, kBuildTranslations);
        if (loaded_)
            QCoreApplication::installTranslator(&translator_);
    }
    // Takes the language out again, so the next test or data row starts in English. Removing a
    // translator that was not installed, as after a failed load, does nothing.
    ~Translation() { QCoreApplication::removeTranslator(&translator_); }
    bool Loaded() const { return loaded_; }

private:
    // The application keeps just a pointer to this, so it has to live as long as it is installed.
    QTranslator translator_;
    bool loaded_ = false;
};

// Wrapped whole by the pseudo-translation: one "[!! ... !!]" from the first character to
// the last, translated arguments nested inside. Pieces side by side close the first
// wrap before the end.
bool Wrapped(const QString& text)
{
    if (!text.startsWith(QLatin1String("[!! ")) || !text.endsWith(QLatin1String(" !!]")))
        return false;
    // Counts the open wraps. "[!! a [!! b !!] !!]" goes 1, 2, 1, 0 and reaches 0 on its last
    // character, so it passes. "[!! a !!] [!! b !!]" is back at 0 after the first close with text
    // still to come, so it is refused.
    int depth = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        // The decrement in the second condition runs for each closing mark, whether or not the
        // rest of the condition holds. Near the end mid() returns fewer than four characters,
        // which match neither mark.
        if (text.mid(at, 4) == QLatin1String("[!! "))
            ++depth;
        else if (text.mid(at, 4) == QLatin1String(" !!]") && --depth == 0 && at + 4 < text.size())
            return false;
    }
    // An unclosed inner wrap leaves the depth above 0 and fails here.
    return depth == 0;
}

// Every announcement, as it is shown for the screen reader.
class Announcements : public QObject {
public:
    // One entry for each Show event, in order and with repeats, so its size also counts the
    // announcements.
    QStringList said;

protected:
    // Runs before the watched object handles the event, and passes the base class's answer on so
    // that the widget is still shown. The cast needs the watched object to be a QWidget, so
    // install this filter on widgets only.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            said << static_cast<QWidget*>(watched)->accessibleName();
        return QObject::eventFilter(watched, event);
    }
};

// What the window shows of its own now, with where it was seen; catalogue texts (the
// model box, the answers of kinds 0 to 2, the score values) are left out.
QList<QPair<QString, QString>> WindowTexts(const TfCars& window)
{
    // The same text comes back in snapshot after snapshot; the caller drops the repeats when it
    // reports.
    QList<QPair<QString, QString>> texts;
    // Empty texts are skipped because Wrapped() would refuse them, although they show nothing to
    // translate.
    const auto add = [&](const QString& where, const QString& text) {
        if (!text.isEmpty())
            texts.append({where, text});
    };
    add("window title", window.windowTitle());
    // The search goes down through all descendants. Tooltips and accessible texts are collected
    // from hidden widgets too, while captions are taken from visible ones, since a hidden control
    // may still hold a text from an earlier state.
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        add(name + " tooltip", widget->toolTip());
        add(name + " accessible name", widget->accessibleName());
        add(name + " accessible description", widget->accessibleDescription());
        if (!widget->isVisible() || widget == window.ui.edCar)
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            add(name, label->text());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            add(name, button->text());
        else if (const auto* edit = qobject_cast<const QLineEdit*>(widget); edit && edit->parent() == widget->parent())
            add(name, edit->text());
    }
    // Column 0 holds the labels. In column 1 the displayed value is left out and the text given to
    // the screen reader is taken instead.
    for (int row = 0; row < window.ui.sgEval->rowCount(); ++row) {
        add("score label", window.ui.sgEval->item(row, 0)->text());
        add("score cell, spoken", window.ui.sgEval->item(row, 1)->data(Qt::AccessibleTextRole).toString());
    }
    for (int column = 0; column < window.ui.sgEval->columnCount(); ++column)
        add("score column, spoken", window.ui.sgEval->horizontalHeaderItem(column)->text());
    // In this kind of quiz the list holds decades, which are translated. In the other kinds it
    // holds names from the catalogue, which would fail the check for a wrap.
    if (window.Quiz == 3)
        for (int row = 0; row < window.ui.cobQuestions->count(); ++row)
            add("decade", window.ui.cobQuestions->itemText(row));
    // This finds the actions behind the menus' titles as well. An action without a tooltip of its
    // own returns one made from its text, so both are checked.
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->isSeparator())
            continue;
        add(action->objectName(), action->text());
        add(action->objectName() + " tooltip", action->toolTip());
    }
    for (const QMenu* menu : window.findChildren<QMenu*>())
        add(menu->objectName(), menu->title());
    return texts;
}

// Builds 22 cars, c00 to c21, with 5 makes, 3 manufacturers and a different model each. The years
// run from 1945 to 1945 + 3 * 21 = 2008, three apart, so each of the seven decade answers has at
// least two cars.
std::vector<TestCar> PlayedCars()
{
    std::vector<TestCar> cars;
    for (int i = 0; i < 22; ++i)
        cars.push_back({QString("c%1").arg(i, 2, 10, QChar('0')).toStdString(), "Make " + std::to_string(i % 5),
                        "Model " + std::to_string(i), "Maker " + std::to_string(i % 3), std::to_string(1945 + 3 * i)});
    cars[20].picture = Picture::Missing; // a File error box in the slideshow
    cars[21].picture = Picture::Text;    // an error report
    return cars;
}

// The room a text has in a control, at the control's font.
int ButtonRoom(const QPushButton* button)
{
    // The option is filled from the real button, so the style answers for its present size, font
    // and state. The result is the width inside the frame, where the caption is drawn.
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

// Starts from the style's contents rectangle, which excludes the frame, then takes off the margins
// that QLineEdit applies itself. Contents 100 wide with no text margins leave 96.
int LineEditRoom(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2; // QLineEdit's own 2-pixel margin
}

// The style's edit field excludes the arrow, so a text that passes here does not run under it.
int ComboRoom(const QComboBox* list)
{
    QStyleOptionComboBox option;
    option.initFrom(list);
    return list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width() -
           2 * 2; // the text's indent in the field
}

// Item views draw text with the style's focus margin plus one pixel at both sides. With a style
// margin of 2, a column 100 wide leaves 100 - 2 * 3 = 94.
int CellRoom(const QTableWidget* grid, int column)
{
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return grid->columnWidth(column) - 2 * margin;
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot whose name ends in _data supplies
// the rows for the one named without it. Renaming one of a pair breaks the link without a compile
// error.
class TestTranslations : public WindowTestCase {
    Q_OBJECT
private slots:
    void pseudoTranslationCoversEverything();
    void fits_data();
    void fits();
    void chooseLanguage_data();
    void chooseLanguage();
    void decadeAnswer_data();
    void decadeAnswer();
    void catalogueError_data();
    void catalogueError();
    void typeAhead_data();
    void typeAhead();
};

// Plays all four quizzes and the slideshow, opens the help and about boxes, and gathers every text
// met on the way. The judging comes at the end, so one run lists all the unwrapped texts together.
void TestTranslations::pseudoTranslationCoversEverything()
{
    CatalogueFolder folder(PlayedCars());
    const Translation pseudo("pseudo");
    QVERIFY(pseudo.Loaded());
    auto window = OpenWindow(true);
    QVERIFY(window);
    // Declared after the window, so it is destroyed first, and Qt then drops the event filter by
    // itself.
    Announcements announcements;
    window->announcer->installEventFilter(&announcements);
    QList<QPair<QString, QString>> texts;
    QAction* const quizzes[] = {window->ui.mQuizMakes, window->ui.mQuizModels, window->ui.mQuizManufacturers,
                                window->ui.mQuizProduction};
    // Counts the presses that left a verdict in the result box, as proof that questions were
    // really answered.
    int answered = 0;
    for (QAction* quiz : quizzes) {
        // The snapshot after this shows the quiz before its first question, a state the loop below
        // doesn't return to.
        quiz->trigger();
        texts += WindowTexts(*window);
        // Start, Answer, Question, ... until the end box disables the button; a
        // question whose picture failed leaves the caption as it was.
        for (int press = 0; press < 100 && window->ui.btStart->isEnabled(); ++press) {
            QTest::keyClick(window->ui.btStart, Qt::Key_Space);
            answered += !window->ui.edEval->text().isEmpty();
            texts += WindowTexts(*window);
        }
        // Fails if the loop used up its 100 presses, a bound that keeps a quiz without an end from
        // hanging the test.
        QVERIFY(!window->ui.btStart->isEnabled());
    }
    // Four quizzes of 20 answers make 80. Without this check, a quiz that ended at once would pass
    // with hardly any text looked at.
    QVERIFY(answered >= 4 * 20);
    window->ui.mQuizSlideshow->trigger();
    texts += WindowTexts(*window);
    // Message boxes take the activation away from the window. The window system hands it back
    // asynchronously, hence the wait before the next keys.
    window->activateWindow(); // after the boxes
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // The key goes to the start button but acts on the pause button, whose caption changes to
    // Resume and, at the second press, back to Pause. The snapshot between the two catches the
    // paused state.
    QTest::keyClick(window->ui.btStart, Qt::Key_P);
    QCOMPARE(window->ui.btPause->text(), TfCars::tr("Resume"));
    texts += WindowTexts(*window);
    QTest::keyClick(window->ui.btStart, Qt::Key_P);
    QCOMPARE(window->ui.btPause->text(), TfCars::tr("Pause"));
    window->ui.mSettingsSlideshow1->trigger();
    // Set after the settings action, so that this interval is the one that stays while the loop
    // below steps the slideshow with Tick(). The loop is bounded by the number of cars and stops
    // early once Tick() returns false.
    window->tiSlideshow->setInterval(kNoTick);
    // To its end, from whichever car the timer's own ticks have reached so far.
    for (int tick = 0; tick <= window->NCars && Tick(window->tiSlideshow); ++tick) {}
    QVERIFY(!window->ui.btStart->isEnabled());
    QTRY_VERIFY(NoBoxOpen()); // the boxes its pictures opened, answered
    texts += WindowTexts(*window);
    // A second slideshow, stopped by hand, takes the other way out. The window's texts are not
    // read again after this; what still counts is the boxes and announcements that it and the help
    // actions add.
    window->ui.mQuizSlideshow->trigger();
    QTest::keyClick(window->ui.btStart, Qt::Key_Space); // Stop
    window->ui.mHelpHelp->trigger();
    window->ui.mHelpAbout->trigger();
    QTRY_VERIFY(NoBoxOpen());

    // Read after NoBoxOpen() held, when the last boxes have been recorded and closed.
    for (const BoxWatcher::Box& box : boxes->seen) {
        texts.append({"box title", box.title});
        texts.append({"box text", box.text});
    }
    for (const QString& said : announcements.said)
        texts.append({"announcement", said});
    // Holds each failing text once for each place, with the place in front, so the failure message
    // says where to look.
    QStringList escaped;
    for (const auto& [where, text] : texts)
        if (!Wrapped(text) && !escaped.contains(where + ": " + text))
            escaped << where + ": " + text;
    QVERIFY2(escaped.isEmpty(), qPrintable(escaped.join('\n')));
    // Each kind of box was met, and the slideshow was announced slide by slide.
    QStringList titles;
    for (const BoxWatcher::Box& box : boxes->seen)
        titles << box.title;
    // The pseudo-translation is still installed, so these lookups give the titles as they were
    // shown. The title "Error" belongs to another context than the rest. A box that was not met
    // would otherwise leave its texts unchecked without notice.
    for (const char* title :
         {"Quiz end", "Slideshow end", "File error", "Error", "\"Torvane\" help", "About \"Torvane\""})
        QVERIFY2(titles.contains(
                     QCoreApplication::translate(title == QLatin1String("Error") ? "Messages" : "TfCars", title)),
                 title);
    // More than 4 * 20 + 22 = 102: beyond one for each question and one for each car.
    QVERIFY(announcements.said.size() > 4 * 20 + 22);
}

// Tells fits() which measurement to use, both for the width a text takes and for the space it has.
enum class Room { Button, LineEdit, Label, Title, Cell, Decade, MenuBar, Menu };
// Lets a Room be stored in a test data column and fetched from it.
Q_DECLARE_METATYPE(Room)

void TestTranslations::fits_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Room>("room");
    QTest::addColumn<QString>("control");
    // Context and source together are the key for the lookup. They are empty for the menus, which
    // are measured as whole popups, not by one text.
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("fits");
    struct Text {
        Room room;
        const char *control, *context, *source;
    };
    // The last loop of this function picks rows by position, 2, 5, 11 and 13, so an entry inserted
    // here shifts them and those indexes must follow.
    const Text texts[] = {
        {Room::Button, "btStart", "TfCars", "Start"},
        {Room::Button, "btStart", "TfCars", "Answer"},
        {Room::Button, "btStart", "TfCars", "Question"},
        {Room::Button, "btStart", "TfCars", "Stop"},
        {Room::Button, "btPause", "TfCars", "Pause"},
        {Room::Button, "btPause", "TfCars", "Resume"},
        {Room::LineEdit, "edEval", "TfCars", "Correct"},
        {Room::LineEdit, "edEval", "TfCars", "False!"},
        {Room::Label, "laQuestion", "TfCars", "Find the car make"},
        {Room::Label, "laQuestion", "TfCars", "Find the car model"},
        {Room::Label, "laQuestion", "TfCars", "Find the car manufacturer"},
        {Room::Label, "laQuestion", "TfCars", "Find this model's production start decade"},
        {Room::Title, "stQuiz", "TfCars", "Famous roze reze."},
        {Room::Cell, "sgEval", "TfCars", "Questions"},
        {Room::Cell, "sgEval", "TfCars", "Correct"},
        {Room::Cell, "sgEval", "TfCars", "False"},
        {Room::Cell, "sgEval", "TfCars", "Score"},
        {Room::Decade, "cobQuestions", "Decades", "before 1950"},
        {Room::Decade, "cobQuestions", "Decades", "between 1950 and 1959"},
        {Room::Decade, "cobQuestions", "Decades", "between 1960 and 1969"},
        {Room::Decade, "cobQuestions", "Decades", "between 1970 and 1979"},
        {Room::Decade, "cobQuestions", "Decades", "between 1980 and 1989"},
        {Room::Decade, "cobQuestions", "Decades", "between 1990 and 1999"},
        {Room::Decade, "cobQuestions", "Decades", "2000, and later"},
        {Room::MenuBar, "mMenu", "", ""},
        {Room::Menu, "mQuiz", "", ""},
        {Room::Menu, "mSettings", "", ""},
        {Room::Menu, "mSettingsSlideshow", "", ""},
        {Room::Menu, "mHelp", "", ""},
    };
    // Each of the 29 entries is tried in three languages, giving 87 rows, with English as the
    // baseline. A row is named like "de btStart Start", or "de mQuiz popup" where there is no
    // source text.
    for (const char* language : {"en", "de", "fr"})
        for (const Text& text : texts)
            QTest::addRow("%s %s %s", language, text.control, *text.source ? text.source : "popup")
                << QString(language) << text.room << QString(text.control) << QString(text.context)
                << QString(text.source) << true;
    // The check itself: texts made 40% longer no longer fit where room is tight.
    for (const Text& text : {texts[2], texts[5], texts[11], texts[13]}) // Question, Resume, decade, grid
        QTest::addRow("pseudo %s %s", text.control, text.source)
            << QString("pseudo") << text.room << QString(text.control) << QString(text.context) << QString(text.source)
            << false;
}

// Opens the real window in the language and compares the width a text takes with the room its
// control has, in pixels of the control's own font. Results therefore depend on the style and
// fonts of the machine.
void TestTranslations::fits()
{
    QFETCH(QString, language);
    QFETCH(Room, room);
    QFETCH(QString, control);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(bool, fits);
    CatalogueFolder folder(PlayedCars());
    // Held by pointer because English needs none. Declared before the window, so it is destroyed
    // after it.
    std::unique_ptr<Translation> translation;
    if (language != QLatin1String("en")) {
        translation = std::make_unique<Translation>(language);
        QVERIFY(translation->Loaded());
    }
    auto window = OpenWindow();
    QVERIFY(window);
    QWidget* widget = window->findChild<QWidget*>(control);
    QVERIFY(widget);
    // The grid's labels as the window set them: one of them has a text of its own.
    const auto gridRow = QStringList{"Questions", "Correct", "False", "Score"}.indexOf(source);
    const QString text = room == Room::Cell ? window->ui.sgEval->item(static_cast<int>(gridRow), 0)->text()
                                            : QCoreApplication::translate(qPrintable(context), qPrintable(source));
    const int windowWidth = window->centralWidget()->width();
    // A popup opens under its title, so the title's x on the bar is where the popup begins.
    const auto titleX = [&](const QMenu* menu) { return window->ui.mMenu->actionGeometry(menu->menuAction()).x(); };
    // A starting value: the label case adds the label's position to it, and the two menu cases
    // replace it.
    int used = widget->fontMetrics().horizontalAdvance(text);
    int space = 0;
    switch (room) {
    case Room::Button:
        space = ButtonRoom(qobject_cast<QPushButton*>(widget));
        break;
    case Room::LineEdit:
        space = LineEditRoom(qobject_cast<QLineEdit*>(widget));
        break;
    // Both sides are measured from the window's left edge. A text 200 wide in a label at x = 10
    // takes 210. QRect::right() is the last pixel inside, so a picture whose right() is 299 gives
    // a space of 300.
    case Room::Label: // above the list, and no further right than the picture and the result box
        used += widget->x();
        space = window->ui.imCar->geometry().right() + 1;
        break;
    // A title 400 wide at x = 50 in a window 430 wide has 380 visible pixels, not 400.
    case Room::Title: // the part of its rectangle inside the window
        space = std::min(widget->width(), windowWidth - widget->x());
        break;
    case Room::Cell:
        space = CellRoom(window->ui.sgEval, 0);
        break;
    case Room::Decade:
        space = ComboRoom(window->ui.cobQuestions);
        break;
    case Room::MenuBar: // every title on the bar, none behind its extension button
        used = window->ui.mMenu->sizeHint().width();
        space = windowWidth;
        break;
    // For the submenu the widths add up: a parent title at x = 40, a parent popup 150 wide and a
    // submenu 120 wide need 310 pixels.
    case Room::Menu: { // opened under its title, or beside its parent menu, within the window
        const auto* menu = qobject_cast<QMenu*>(widget);
        used = menu == window->ui.mSettingsSlideshow
                   ? titleX(window->ui.mSettings) + window->ui.mSettings->sizeHint().width() + menu->sizeHint().width()
                   : titleX(menu) + menu->sizeHint().width();
        space = windowWidth;
        break;
    }
    }
    // Compares with the expected outcome, so the pseudo rows fail if their long texts do fit,
    // which would mean the measurement misses overflow.
    QVERIFY2(
        (used <= space) == fits,
        qPrintable(QString("\"%1\" takes %2 pixels of %3").arg(text.isEmpty() ? control : text).arg(used).arg(space)));
}

namespace {

// In a child process, with the environment the test gave it: what the window and a box
// show once the program's own choice of language is made.
int ReportLanguage()
{
    // One valid car is enough. With no cars.txt the window would report an error in a box of its
    // own, and that would disturb the output.
    const CatalogueFolder folder(std::vector<TestCar>{{"aaa", "Fiat", "500", "Fiat", "1957"}});
    // Has to come before the window is built, because the window takes its captions during
    // construction.
    InstallTranslations(QLocale::system().uiLanguages(), {kBuildTranslations});
    TfCars window;
    window.show();
    QTextStream out(stdout);
    // One "name=value" line for each text. The order is part of the test, since the parent
    // compares the lines as a list.
    out << "start=" << window.ui.btStart->text() << '\n' << "options=" << window.ui.mSettings->title() << '\n';
    // Nothing in this function runs an event loop, so the timer can fire only inside the loop that
    // the help box runs while it is open. It must be started before the action is triggered, or
    // nothing would answer the box and the call would not return.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &window, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            out << "box=" << box->windowTitle() << '\n';
            // The button captions come from Qt's own translations, so they show whether those were
            // installed along with the program's.
            for (QAbstractButton* button : box->buttons())
                out << "button=" << button->text() << '\n';
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start(10);
    window.ui.mHelpHelp->trigger();
    // The caller owns this menu, hence the unique_ptr. Its texts are Qt's too. An action's text
    // may carry its shortcut after a tab, and section() keeps the part before it: "&Copy\tCtrl+C"
    // becomes "&Copy".
    const std::unique_ptr<QMenu> menu(window.ui.edEval->createStandardContextMenu());
    out << "context menu=" << menu->actions().value(0)->text().section('\t', 0, 0) << '\n';
    // %L1 formats with the default locale, so this line shows whether number format and language
    // agree: 12345 becomes 12.345 in German.
    out << "number=" << TfCars::tr("Question %L1 of %L2").arg(12345).arg(20) << '\n';
    return 0;
}

} // namespace

void TestTranslations::chooseLanguage_data()
{
    // The environment is a list of NAME=value entries; the report is the child's output, line by
    // line.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("report");
    const QStringList english = {"start=Start", "options=Options",    "box=\"Torvane\" help",
                                 "button=OK",   "context menu=&Copy", "number=Question 12345 of 20"};
    // Windows has no LANGUAGE; Wine takes the user's language from LANG.
#ifndef _WIN32
    QTest::newRow("LANGUAGE=de over an English LANG")
        << QStringList{"LANGUAGE=de", "LANG=en_US.UTF-8"}
        << QStringList{"start=Start", "options=Optionen",       "box=Hilfe zu „Torvane“",
                       "button=OK",   "context menu=&Kopieren", "number=Frage 12.345 von 20"};
#endif
    // French puts no-break spaces inside its quotation marks and a narrow one between thousands.
    // They are written as escapes because they look like plain spaces in an editor.
    QTest::newRow("LANG=fr_FR.UTF-8")
        << QStringList{"LANG=fr_FR.UTF-8"}
        << QStringList{"start=Jouer", "options=Options",      "box=Aide de «\u00a0Torvane\u00a0»",
                       "button=OK",   "context menu=Cop&ier", "number=Question 12\u202f345 sur 20"};
    // An untranslated language falls back to English as a whole: the number stays 12345 and is not
    // grouped the Brazilian way.
    QTest::newRow("LANG=pt_BR.UTF-8, not translated") << QStringList{"LANG=pt_BR.UTF-8"} << english;
    QTest::newRow("LANG=C") << QStringList{"LANG=C"} << english;
#ifndef _WIN32
    // LANGUAGE is a list in order of preference and outranks LANG. English needs no translation
    // file, but its place at the front must still keep German from being chosen.
    QTest::newRow("LANGUAGE=en:de, English first") << QStringList{"LANGUAGE=en:de", "LANG=de_DE.UTF-8"} << english;
#endif
}

// Starts this same program again as a child, so that the system locale is read afresh from the
// environment under test and this process keeps its own.
void TestTranslations::chooseLanguage()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, report);
    // Starts from the full environment, since the child needs the rest of it to run, such as
    // library paths. The four language variables are removed first, or a setting on the tester's
    // machine, LC_ALL above all, could override the row's.
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        variables.remove(name);
    // Splits at the first "=" and keeps all that follows as the value: "LANG=fr_FR.UTF-8" gives
    // LANG and fr_FR.UTF-8.
    for (const QString& variable : environment)
        variables.insert(variable.section('=', 0, 0), variable.section('=', 1));
    QProcess child;
    child.setProcessEnvironment(variables);
    // main() recognises this argument and calls ReportLanguage() instead of running the tests.
    child.start(QCoreApplication::applicationFilePath(), {"--report-language"});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    // Windows' text streams end lines in CR LF.
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts),
             report);
}

void TestTranslations::decadeAnswer_data()
{
    // English has no row, because the test requires the shown decade to differ from the stored
    // one.
    QTest::addColumn<QString>("language");
    QTest::addRow("de") << "de";
    QTest::addRow("fr") << "fr";
    QTest::addRow("pseudo") << "pseudo";
}

// The list shows the decade translated, and the button, whatever its caption, judges it.
void TestTranslations::decadeAnswer()
{
    QFETCH(QString, language);
    const std::vector<TestCar> cars = PlayedCars();
    CatalogueFolder folder(cars);
    const Translation translation(language);
    QVERIFY(translation.Loaded());
    auto window = OpenWindow(true);
    QVERIFY(window);
    window->ui.mQuizProduction->trigger();
    // Seeded just before the press that draws the question. The draw is 4 out of 22 cars; c04 has
    // the year 1945 + 3 * 4 = 1957 and, unlike the last two cars, an ordinary picture.
    SeedFirstDraw(4, static_cast<std::uint32_t>(cars.size()));
    QTest::keyClick(window->ui.btStart, Qt::Key_Space);
    QCOMPARE(window->ui.btStart->text(), TfCars::tr("Answer"));
    // The window keeps the answer untranslated and DecadeShown() gives its translated form. The
    // check after this makes sure that the two differ, or the test would prove nothing.
    const QString shown = DecadeShown(window->Answer);
    QVERIFY(shown != QString::fromStdString(window->Answer));
    // In a list that can't be edited, setCurrentText() changes nothing when no item has the text,
    // so the comparison that follows shows that the translated decade was really listed.
    window->ui.cobQuestions->setCurrentText(shown);
    QCOMPARE(window->ui.cobQuestions->currentText(), shown);
    QTest::keyClick(window->ui.btStart, Qt::Key_Space);
    QCOMPARE(window->ui.edEval->text(), TfCars::tr("Correct"));
    QCOMPARE(window->Correct, 1);
    QCOMPARE(window->ui.btStart->text(), TfCars::tr("Question"));
}

void TestTranslations::catalogueError_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("carsTxt"); // empty: no cars.txt
    QTest::addColumn<QString>("report");
    const QByteArray badYear = QByteArray::fromStdString(CarLine({"aaa", "Fiat", "500", "Fiat", "1957"}) + "\n" +
                                                         CarLine({"bbb", "A", "B", "C", "19x5"}));
    QTest::newRow("de, missing") << "de" << QByteArray() << "cars.txt: Datei nicht gefunden";
    QTest::newRow("de, bad year") << "de" << badYear << "cars.txt, Zeile 2: „19x5“ ist keine gültige ganze Zahl";
    QTest::newRow("fr, missing") << "fr" << QByteArray() << "cars.txt\u00a0: Fichier introuvable";
    QTest::newRow("fr, bad year") << "fr" << badYear
                                  << "cars.txt, ligne 2\u00a0: «\u00a019x5\u00a0» n’est pas un nombre entier valide";
    // The file name is part of the message's own source text, so its letters are doubled too. The
    // cause is translated separately and put in, which gives the inner wrap.
    QTest::newRow("pseudo, missing") << "pseudo" << QByteArray()
                                     << "[!! ccaarrs.ttxxt: [!! FFille nnott foounnd !!] !!]";
}

// The error report of a failed load in the language, its cause translated apart.
void TestTranslations::catalogueError()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, carsTxt);
    QFETCH(QString, report);
    // An empty column value selects the constructor without contents, which leaves the folder
    // without a cars.txt.
    std::unique_ptr<CatalogueFolder> folder =
        carsTxt.isEmpty() ? std::make_unique<CatalogueFolder>() : std::make_unique<CatalogueFolder>(carsTxt);
    const Translation translation(language);
    QVERIFY(translation.Loaded());
    auto window = OpenWindow();
    QVERIFY(window);
    // Waits for the box, as it may come after OpenWindow() has returned. On failure the macro
    // leaves the test, so front() is not called on an empty list.
    QTRY_COMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen.front().title, QCoreApplication::translate("Messages", "Error"));
    QCOMPARE(boxes->seen.front().text, report);
}

void TestTranslations::typeAhead_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language"); // whose decades, where no items are given
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("typed");
    // Rows count from 0, and -1 means that nothing matches.
    QTest::addColumn<int>("row");
    const QStringList accented = {"Alpine", "Citroën", "Écurie Ecosse", "élan", "Škoda"};
    // Both "Écurie Ecosse" and "élan" begin with the typed letter; the first in the list is
    // expected.
    QTest::newRow("é finds É") << "fr_FR"
                               << "" << accented << "é" << 2;
    QTest::newRow("e finds É") << "fr_FR"
                               << "" << accented << "ecu" << 2;
    // The second letter decides: "Écurie" drops out and "élan" at row 3 is left, whatever the
    // case.
    QTest::newRow("É finds é") << "fr_FR"
                               << "" << accented << "ÉL" << 3;
    QTest::newRow("ë typed as e") << "de_DE"
                                  << "" << accented << "citroen" << 1;
    QTest::newRow("s finds Š") << "cs_CZ"
                               << "" << accented << "sk" << 4;
    const QStringList turkish = {"Isuzu", "İnönü", "ikinci"};
    QTest::newRow("tr_TR: ı finds I") << "tr_TR"
                                      << "" << turkish << "ı" << 0;
    QTest::newRow("tr_TR: i finds İ, not I") << "tr_TR"
                                             << "" << turkish << "i" << 1;
    QTest::newRow("tr_TR: I is the capital of ı") << "tr_TR"
                                                  << "" << QStringList{"ikinci", "ılık"} << "I" << 1;
    QTest::newRow("en_GB: i finds I") << "en_GB"
                                      << "" << turkish << "i" << 0;
    // A match at the beginning of an item goes before one at a later word, even from further down:
    // "rover" gives row 3, although rows 0 and 1 contain that word.
    const QStringList makes = {"Land Rover", "Range Rover", "Rolls-Royce", "Rover"};
    QTest::newRow("a later word: rover") << "en_GB"
                                         << "" << makes << "rover" << 3;
    // Without the last make no item begins with "rover", so the later word in "Land Rover" at row
    // 0 counts.
    QTest::newRow("a later word when none begins so") << "en_GB"
                                                      << "" << makes.mid(0, 3) << "rover" << 0;
    QTest::newRow("after a hyphen") << "en_GB"
                                    << "" << makes << "royce" << 2;
    // "Land Rover" has a later word with r at row 0, but "Range Rover" begins with it and is
    // expected.
    QTest::newRow("a beginning before a word") << "en_GB"
                                               << "" << makes << "r" << 1;
    QTest::newRow("inside a word is no word") << "en_GB"
                                              << "" << makes << "over" << -1;
    // The digits stand at a later word of the decade's text. Row 3 is the seventies, as the list
    // starts with "before 1950" at row 0.
    QTest::newRow("English decades: 197") << "en_GB"
                                          << "en" << QStringList() << "197" << 3;
    QTest::newRow("English decades: 2000") << "en_GB"
                                           << "en" << QStringList() << "2000" << 6;
    QTest::newRow("German decades: 197") << "de_DE"
                                         << "de" << QStringList() << "197" << 3;
    QTest::newRow("German decades: vor") << "de_DE"
                                         << "de" << QStringList() << "vor" << 0;
    // Typed without the umlaut, which has to match all the same.
    QTest::newRow("German decades: spät") << "de_DE"
                                          << "de" << QStringList() << "spat" << 6;
    QTest::newRow("French decades: 197") << "fr_FR"
                                         << "fr" << QStringList() << "197" << 3;
    QTest::newRow("French decades: apres") << "fr_FR"
                                           << "fr" << QStringList() << "apres" << 6;
}

void TestTranslations::typeAhead()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QFETCH(QStringList, items);
    QFETCH(QString, typed);
    QFETCH(int, row);
    std::vector<std::string> bytes;
    if (language.isEmpty()) {
        for (const QString& item : items)
            bytes.push_back(item.toStdString());
    } else {
        // Installed just while the texts are made. They are finished strings by then, so the
        // search below runs with no translation loaded.
        std::unique_ptr<Translation> translation;
        if (language != QLatin1String("en"))
            translation = std::make_unique<Translation>(language);
        // One year for each of the seven answers, in list order; 1949 stands for "before 1950".
        for (const int year : {1949, 1950, 1960, 1970, 1980, 1990, 2000})
            bytes.push_back(DecadeShown(DecadeText(year)).toStdString());
    }
    AnswerListModel model;
    model.SetItems(std::move(bytes));
    // Qt without ICU (its MinGW build here) maps case alike in every language.
    if (locale.startsWith(QLatin1String("tr")) && QLocale(locale).toUpper(QStringLiteral("i")) == QLatin1String("I"))
        QEXPECT_FAIL("", "this Qt has no Turkish case mapping (no ICU)", Continue);
    // The locale is passed in, so the case rules of any language can be tried without changing the
    // default locale.
    QCOMPARE(TypeAheadRow(model, typed, -1, QLocale(locale)), row);
}

int main(int argc, char* argv[])
{
    // Both modes open windows and so need the application object first. It also removes the
    // options Qt itself understands from argc, so the test for exactly two arguments sees what
    // remains.
    QApplication application(argc, argv);
    if (argc == 2 && QByteArrayView(argv[1]) == "--report-language")
        return ReportLanguage();
    QTEST_DISABLE_KEYPAD_NAVIGATION
    TestTranslations test;
    // Part of what QTEST_MAIN would do. It is spelled out here because this main() has to branch
    // into the child mode first.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_translations.moc"
