#include "cars.h"

#include "accessibility.h"
#include "fonts.h"
#include "messages.h"
#include "runtime.h"
#include "style.h"
#include "textconversion.h"
#include "timers.h"
#include "translations.h"
#include "widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTableWidgetItem>

#include <algorithm>

TfCars* fCars = nullptr;

namespace {

// The captions that keep the state, each compared with the same translated text it set.
QString Start()
{
    return TfCars::tr("Start");
}
QString AnswerCaption()
{
    return TfCars::tr("Answer");
}
QString QuestionCaption()
{
    return TfCars::tr("Question");
}
QString Stop()
{
    return TfCars::tr("Stop");
}
QString Pause()
{
    return TfCars::tr("Pause");
}
QString Resume()
{
    return TfCars::tr("Resume");
}

} // namespace

TfCars::TfCars(QWidget* parent) : QMainWindow(parent)
{
    fCars = this; // FormCreate already reaches the controls through it
    ui.setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    SetUpMenus();
    SetUpMenuKeys();
    SetFormFonts(*this, ui);
    SetUpGrid();
    SetUpAnswerList();
    SetUpTimer();
    SetUpPauseKeys();
    announcer = new Announcer(ui.centralWidget);
    PlaceWindow();
    ConnectHandlers();
    FormCreate();
}

// MenuItem1 opens Options with a line. A separator with text shows as a section title;
// a menu hides a leading separator (cars.ui keeps it); and Fusion draws one of 2 pixels
// under the menu's border, where nobody sees it.
void TfCars::SetUpMenus()
{
    ui.MenuItem1->setSeparator(true);
    ui.mSettings->setStyleSheet(
        QStringLiteral("QMenu::separator { height: 1px; margin: 4px 6px; background: palette(mid); }"));
}

// The captions carry no mnemonic, which would show; these keys open the menus as the
// usual ones do, with the first entry chosen.
void TfCars::SetUpMenuKeys()
{
    const auto opens = [this](const QKeySequence& key, QMenu* menu) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, [this, menu] { OpenMenu(menu); });
    };
    opens(QKeySequence(Qt::Key_F10), ui.mQuiz);
    opens(QKeySequence(Qt::ALT | Qt::Key_Q), ui.mQuiz);
    opens(QKeySequence(Qt::ALT | Qt::Key_O), ui.mSettings);
    opens(QKeySequence(Qt::ALT | Qt::Key_H), ui.mHelp);
}

// Down, as in a menu opened from the keyboard, chooses the first entry past a line and
// opens no submenu (QMenu::setActiveAction would).
void TfCars::OpenMenu(QMenu* menu)
{
    ui.mMenu->setActiveAction(menu->menuAction());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &down);
}

void TfCars::SetUpGrid()
{
    ui.sgEval->setColumnWidth(0, 109);
    ui.sgEval->setColumnWidth(1, 64);
    for (int row = 0; row < ui.sgEval->rowCount(); ++row) {
        QTableWidgetItem* label = ui.sgEval->item(row, 0);
        label->setFlags(Qt::ItemIsEnabled);
        label->setBackground(palette().button()); // drawn like a fixed column
        auto* value = new QTableWidgetItem;
        value->setFlags(Qt::ItemIsEnabled);
        ui.sgEval->setItem(row, 1, value);
    }
    // The hidden headers are what a screen reader names rows and columns by; left
    // alone, they are numbers. A row's name is in its cells already.
    ui.sgEval->setHorizontalHeaderLabels({tr("Name"), tr("Value")});
    ui.sgEval->setVerticalHeaderLabels(QStringList(ui.sgEval->rowCount(), QString()));
}

void TfCars::SetUpAnswerList()
{
    // A plain list popup opens at once even with a million answers. Qt switches its
    // scroll bar off, though it shows 12 entries at a time.
    ui.cobQuestions->setStyle(PlainPopupStyle(this));
    ui.cobQuestions->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    answers = new AnswerListModel(this);
    ui.cobQuestions->setModel(answers);
    // The list takes no focus from Tab, so its keys work from the action button too.
    auto* keys = new AnswerListKeys(ui.cobQuestions, ui.btStart);
    // Moving the list from the button changes nothing where the focus is: say what it chose.
    // Kept on the button too, so that coming back to it tells what it would answer.
    connect(keys, &AnswerListKeys::ChosenFromButton, this, [this] { Announce(ui.cobQuestions->currentText()); });
}

void TfCars::SetUpTimer()
{
    tiSlideshow = new QTimer(this);
    tiSlideshow->setObjectName(QStringLiteral("tiSlideshow"));
    tiSlideshow->setInterval(1500);
    tiSlideshow->setTimerType(Qt::PreciseTimer); // a coarse timer may tick up to 5% early
}

// btPause has no tab stop; while it is shown, these keys press it from anywhere in the window.
void TfCars::SetUpPauseKeys()
{
    auto* toggle = new QShortcut(ui.btPause);
    toggle->setKeys({QKeySequence(Qt::Key_P), QKeySequence(Qt::SHIFT | Qt::Key_P), QKeySequence(Qt::Key_Pause),
                     QKeySequence(Qt::Key_MediaTogglePlayPause)});
    connect(toggle, &QShortcut::activated, ui.btPause, &QPushButton::click);
    // The keys that only play or only pause act only when they would change something.
    const auto pressWhenCaption = [this](const QKeySequence& key, QString (*caption)()) {
        auto* shortcut = new QShortcut(key, ui.btPause);
        connect(shortcut, &QShortcut::activated, ui.btPause, [this, caption] {
            if (ui.btPause->text() == caption())
                ui.btPause->click();
        });
    };
    pressWhenCaption(QKeySequence(Qt::Key_MediaPlay), &Resume);
    pressWhenCaption(QKeySequence(Qt::Key_MediaPause), &Pause);
    ui.btPause->setToolTip(tr("Pause or resume the slideshow (P, Pause, Play/Pause)"));
    // Escape is the Stop button's; the arrows step through the show while it is paused.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), ui.btPause), &QShortcut::activated, ui.btStart,
            &QPushButton::click);
    const auto steps = [this](Qt::Key key, int step) {
        connect(new QShortcut(QKeySequence(key), ui.btPause), &QShortcut::activated, this, Guarded([this, step] {
                    if (ui.btPause->text() == Resume())
                        StepSlideshow(step);
                }));
    };
    steps(Qt::Key_Right, 1);
    steps(Qt::Key_Left, -1);
}

// At 121, 107, unless part of the window would be off its screen there.
void TfCars::PlaceWindow()
{
    resize(611, 451 + ui.mMenu->sizeHint().height());
    move(121, 107);
    FitOnScreen(QGuiApplication::screenAt(pos()));
}

void TfCars::FitOnScreen(const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPoint fitting = PlaceOnScreen(frameGeometry(), screen->availableGeometry());
    if (fitting != frameGeometry().topLeft())
        move(fitting);
}

// A window manager adds its frame once the window is shown: fit the framed window once
// more then. Later moves are the user's.
void TfCars::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (!fittedInFrame_ && frameGeometry() != geometry()) {
        fittedInFrame_ = true;
        FitOnScreen(screen());
    }
}

QPoint PlaceOnScreen(const QRect& frame, const QRect& available)
{
    const auto along = [](int at, int length, int start, int room) {
        return std::max(start, std::min(at, start + room - length));
    };
    return {along(frame.x(), frame.width(), available.x(), available.width()),
            along(frame.y(), frame.height(), available.y(), available.height())};
}

TfCars::~TfCars()
{
    if (fCars == this)
        fCars = nullptr;
}

void TfCars::ConnectHandlers()
{
    const auto guarded = [this](void (TfCars::*handler)()) { return Guarded([this, handler] { (this->*handler)(); }); };
    const auto onClick = [&](QAction* item, void (TfCars::*handler)()) {
        connect(item, &QAction::triggered, this, guarded(handler));
    };
    onClick(ui.mQuizMakes, &TfCars::mQuizMakesClick);
    onClick(ui.mQuizModels, &TfCars::mQuizModelsClick);
    onClick(ui.mQuizManufacturers, &TfCars::mQuizManufacturersClick);
    onClick(ui.mQuizProduction, &TfCars::mQuizProductionClick);
    onClick(ui.mQuizSlideshow, &TfCars::mQuizSlideshowClick);
    onClick(ui.mQuizExit, &TfCars::mQuizExitClick);
    onClick(ui.mSettingsSlideshow1, &TfCars::mSettingsSlideshow1Click);
    onClick(ui.mSettingsSlideshow2, &TfCars::mSettingsSlideshow2Click);
    onClick(ui.mSettingsSlideshow3, &TfCars::mSettingsSlideshow3Click);
    onClick(ui.mSettingsSlideshow4, &TfCars::mSettingsSlideshow4Click);
    onClick(ui.mHelpHelp, &TfCars::mHelpHelpClick);
    onClick(ui.mHelpAbout, &TfCars::mHelpAboutClick);
    connect(ui.btStart, &QPushButton::clicked, this, guarded(&TfCars::btStartClick));
    connect(ui.btPause, &QPushButton::clicked, this, guarded(&TfCars::btPauseClick));
    // Queued, so the tick runs after the timer's own event has returned: a box the
    // tick opens then holds up neither this timer nor later ticks. A tick still
    // queued when the timer was switched off is dropped.
    // Its error reports pile up as its File error boxes do, beside each other.
    const auto tick =
        Guarded([this] { tiSlideshowTimer(); }, [this](const std::exception& error) { OpenErrorReport(this, error); });
    connect(
        tiSlideshow, &QTimer::timeout, this,
        [this, tick] {
            if (tiSlideshow->isActive())
                tick();
        },
        Qt::QueuedConnection);
}

void TfCars::FormCreate()
{
    ui.edCar->move(ui.edCar->x(), ui.cobQuestions->y());
    // All or nothing: after a failed load the window opens as with an empty catalogue.
    try {
        ReadCars(Cars);
    } catch (const std::exception& error) {
        Cars.clear();
        ReportError(error);
    }
    NCars = static_cast<int>(Cars.size());
    runtime::SeedRandom(runtime::MillisecondsSinceStart());
    NQuestions = 20;
    ui.mQuizMakes->trigger();
}

void NewQuiz(int quiz, const TCars& cars)
{
    Ui::TfCars& ui = fCars->ui;
    SetTimerEnabled(fCars->tiSlideshow, false);
    ui.laQuestion->show();
    ui.cobQuestions->show();
    ui.edEval->show();
    ui.edCar->hide();
    ui.imCar->clear();
    ui.imCar->setAccessibleDescription(QString());
    ui.laQuestion->setText(QuestionPhrase(quiz));
    ui.laQuestion->adjustSize();
    ui.edEval->clear();
    for (int row = 0; row < 4; ++row)
        ui.sgEval->SetCellText(row, 1, QString());
    FillQuestions(quiz, cars);
    ui.btStart->setEnabled(true);
    ui.btStart->setText(Start());
    ui.btStart->setAccessibleDescription(QString());
    // Play goes on from the action button, also when the focus fell to the grid while
    // the button was disabled after an end.
    if (const QWidget* focus = QApplication::focusWidget(); focus && focus->window() == fCars)
        ui.btStart->setFocus();
    ui.btPause->setText(Pause());
    ui.btPause->hide();
}

void FillQuestions(int quiz, const TCars& cars)
{
    std::vector<std::string> items = AnswerList(quiz, cars);
    if (quiz == 3) // the decades are ours, not the catalogue's: shown translated
        for (std::string& item : items)
            item = Bytes(DecadeShown(item));
    fCars->answers->SetItems(std::move(items));
    if (fCars->answers->rowCount() > 0)
        fCars->ui.cobQuestions->setCurrentIndex(0);
}

void TfCars::mQuizMakesClick()
{
    ChooseQuiz(0);
}

void TfCars::mQuizModelsClick()
{
    ChooseQuiz(1);
}

void TfCars::mQuizManufacturersClick()
{
    ChooseQuiz(2);
}

void TfCars::mQuizProductionClick()
{
    ChooseQuiz(3);
}

// A quiz command moves no focus: what the task is, and how many answers it offers, is said.
void TfCars::ChooseQuiz(int quiz)
{
    Quiz = quiz;
    NewQuiz(Quiz, Cars);
    const int entries = ui.cobQuestions->count();
    Announce(entries == 1 ? tr("%1, 1 answer").arg(ui.laQuestion->text())
                          : tr("%1, %L2 answers").arg(ui.laQuestion->text()).arg(entries));
}

void TfCars::mQuizExitClick()
{
    close();
}

void TfCars::mHelpHelpClick()
{
    ShowMessage(tr("\"Torvane\" help"),
                tr("Do do a quiz (20 questions), choose one of the 4 quizzes from the \"Quiz\" menu. "
                   "Push the \"Start\" button to begin. "
                   "For the car picture displayed, choose the make, model, manufacturer, or decade "
                   "where the production "
                   "of the car model began from the combobox, and push the \"Answer\" button. To "
                   "display the next car picture "
                   "push the \"Question\" button.\r\n"
                   "To run the slideshow, select a time interval from the \"Options\" menu, then "
                   "choose \"Slideshow\" from the \"Quiz\" menu."),
                MessageKind::Information);
}

void TfCars::mHelpAboutClick()
{
    ShowMessage(tr("About \"Torvane\""),
                tr("Famous roze reze (plus slideshow).\r\n\r\n"
                   "Version 1.0, a picture quiz about famous cars, built on Qt %1.")
                    .arg(QString::fromLatin1(qVersion())),
                MessageKind::Information);
}

void TfCars::btStartClick()
{
    const QString caption = ui.btStart->text();
    if (caption == Start() || caption == QuestionCaption())
        AskQuestion(caption == Start());
    else if (caption == AnswerCaption())
        CheckAnswer();
    else if (caption == Stop())
        StopSlideshow();
}

void TfCars::AskQuestion(bool first)
{
    if (first) {
        CarsDone.assign(static_cast<std::size_t>(NCars), false);
        Question = 0;
        Correct = 0;
    }
    ++Question;
    const auto drawn = DrawCar(
        CarsDone, [this](int car) { return runtime::FileExists(PicturePath(Cars[static_cast<std::size_t>(car)])); });
    if (!drawn) { // every car has been drawn: the quiz ends without this question
        --Question;
        EndQuiz();
        return;
    }
    Car = *drawn;
    const TCar& car = Cars[static_cast<std::size_t>(Car)];
    LoadPicture(ui.imCar, PicturePath(car));
    Answer = AnswerField(car, Quiz);
    const QString question = tr("Question %L1 of %L2").arg(Question).arg(NQuestions);
    ui.imCar->setAccessibleDescription(question);
    ui.btStart->setText(AnswerCaption());
    Announce(first ? tr("Question %L1 of %L2. %3").arg(Question).arg(NQuestions).arg(ui.laQuestion->text()) : question);
}

void TfCars::CheckAnswer()
{
    QPalette palette = ui.edEval->palette();
    // A decade is listed as shown in the player's language.
    const std::string expected = Quiz == 3 ? Bytes(DecadeShown(Answer)) : Answer;
    if (Bytes(ui.cobQuestions->currentText()) == expected) {
        ui.edEval->setText(tr("Correct"));
        palette.setColor(QPalette::Text, QColor(0, 255, 0));
        ++Correct;
    } else {
        ui.edEval->setText(tr("False!"));
        palette.setColor(QPalette::Text, QColor(255, 0, 0));
    }
    ui.edEval->setPalette(palette);
    const auto cell = [this](int row, const std::string& text) {
        ui.sgEval->SetCellText(row, 1, QString::fromStdString(text));
    };
    cell(0, FormatNumber(Question, ""));
    cell(1, FormatNumber(Correct, ""));
    cell(2, FormatNumber(Question - Correct, ""));
    cell(3, FormatNumber(ScorePercent(Correct, Question), "%"));
    const QString result = tr("%1, %L2 of %L3 correct, score %L4%")
                               .arg(ui.edEval->text())
                               .arg(Correct)
                               .arg(Question)
                               .arg(ScorePercent(Correct, Question));
    if (Question < NQuestions) {
        ui.btStart->setText(QuestionCaption());
        Announce(result);
    } else {
        Announce(result); // before the box, which speaks for itself
        EndQuiz();
    }
}

void TfCars::EndQuiz()
{
    ShowMessage(tr("Quiz end"), tr("All cars have been done. Quiz terminated."), MessageKind::Information);
    ui.btStart->setText(Start());
    ui.btStart->setEnabled(false);
    // Once the box has gone, the focus is somewhere that says nothing of the end.
    Announce(Question > 0 ? tr("Quiz over: %L1 of %L2 correct, score %L3%. Choose a quiz with Control 1 to 4.")
                                .arg(Correct)
                                .arg(Question)
                                .arg(ScorePercent(Correct, Question))
                          : tr("Quiz over: no question could be asked. Choose a quiz with Control 1 to 4."));
}

void TfCars::mQuizSlideshowClick()
{
    ui.laQuestion->hide();
    ui.cobQuestions->hide();
    ui.edEval->hide();
    ui.edCar->show();
    ui.edCar->clear();
    Car = 0;
    // Nothing of the run before is read with the focus.
    ui.imCar->setAccessibleDescription(QString());
    ui.btStart->setAccessibleDescription(QString());
    ui.btStart->setText(Stop());
    ui.btStart->setEnabled(true);
    ui.btStart->setFocus();
    ui.btPause->setText(Pause());
    ui.btPause->show();
    SetTimerEnabled(tiSlideshow, true);
}

void TfCars::tiSlideshowTimer()
{
    ++Car;
    if (Car > NCars) {
        EndSlideshow(tr("All cars have been shown. Slideshow terminated."),
                     tr("Slideshow over: every car has been shown. Choose a quiz with Control 1 to 4."));
        return;
    }
    ShowSlide();
}

// The car of slide Car: its model, what is said of it, and its picture.
void TfCars::ShowSlide()
{
    const TCar& car = Cars[static_cast<std::size_t>(Car - 1)];
    ui.edCar->setText(QtText(car.Model));
    ui.imCar->setAccessibleDescription(tr("Slide %L1 of %L2").arg(Car).arg(NCars));
    Announce(SlideText());
    const std::string path = PicturePath(car);
    if (runtime::FileExists(path))
        LoadPicture(ui.imCar, path);
    else
        OpenMessage(this, tr("File error"), tr("Picture file %1 not found!").arg(QtText(runtime::FileNamePart(path))),
                    MessageKind::Warning);
}

QString TfCars::SlideText() const
{
    return tr("%1, slide %L2 of %L3").arg(ui.edCar->text()).arg(Car).arg(NCars);
}

// While paused, the arrows show the next or the previous car; resuming goes on from
// the car shown. At either end the car shown is said again.
void TfCars::StepSlideshow(int step)
{
    if (NCars == 0)
        return;
    const int slide = std::clamp(Car + step, 1, NCars);
    if (slide == Car) {
        Announce(SlideText());
        return;
    }
    Car = slide;
    ShowSlide();
}

void TfCars::StopSlideshow()
{
    EndSlideshow(
        tr("The slideshow has been terminated by the user."),
        Car > 0 ? tr("Slideshow stopped at slide %L1 of %L2. Choose a quiz with Control 1 to 4.").arg(Car).arg(NCars)
                : tr("Slideshow stopped before its first slide. Choose a quiz with Control 1 to 4."));
}

// `spoken` is said once the box has gone: the focus then lands where nothing tells of the end.
void TfCars::EndSlideshow(const QString& text, const QString& spoken)
{
    SetTimerEnabled(tiSlideshow, false);
    ShowMessage(tr("Slideshow end"), text, MessageKind::Information);
    ui.btStart->setEnabled(false);
    ui.btPause->hide();
    Announce(spoken);
}

void TfCars::btPauseClick()
{
    if (ui.btPause->text() == Pause()) {
        SetTimerEnabled(tiSlideshow, false);
        ui.btPause->setText(Resume());
        Announce(tr("Slideshow paused"));
    } else {
        ui.btPause->setText(Pause());
        SetTimerEnabled(tiSlideshow, true);
        Announce(tr("Slideshow resumed"));
    }
}

// Spoken by a screen reader at once, and kept on the action button, where the focus
// is, to be read again with it.
void TfCars::Announce(const QString& text)
{
    ui.btStart->setAccessibleDescription(text);
    announcer->Announce(text);
}

void TfCars::ChooseInterval(QAction* item, int milliseconds)
{
    for (QAction* interval :
         {ui.mSettingsSlideshow1, ui.mSettingsSlideshow2, ui.mSettingsSlideshow3, ui.mSettingsSlideshow4})
        interval->setChecked(interval == item);
    SetTimerInterval(tiSlideshow, milliseconds);
}

void TfCars::mSettingsSlideshow1Click()
{
    ChooseInterval(ui.mSettingsSlideshow1, 1000);
}

void TfCars::mSettingsSlideshow2Click()
{
    ChooseInterval(ui.mSettingsSlideshow2, 1500);
}

void TfCars::mSettingsSlideshow3Click()
{
    ChooseInterval(ui.mSettingsSlideshow3, 2000);
}

void TfCars::mSettingsSlideshow4Click()
{
    ChooseInterval(ui.mSettingsSlideshow4, 3000);
}
