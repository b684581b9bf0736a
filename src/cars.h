// The main window. Its controls come from cars.ui; its handlers carry the quiz and the
// slideshow. The caption of btStart is the state of both ("Start", "Answer",
// "Question" for the quiz, "Stop" for the slideshow), btPause's is the pause state.
// Widget-free rules live in catalogue.h and quiz.h; every message box and error report
// goes through messages.h, picture loads and the window's own widgets through widgets.h,
// and what a screen reader is told of its own accord through accessibility.h.
#pragma once

#include "catalogue.h"
#include "quiz.h"
#include "ui_cars.h"

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <string>

class Announcer;
class AnswerListModel;
class QScreen;

class TfCars : public QMainWindow {
    Q_OBJECT
public:
    explicit TfCars(QWidget* parent = nullptr);
    ~TfCars() override;

    // The state of the run; read by the tests as the window's own record.
    int Quiz = 0;
    int NCars = 0;
    int Car = 0;
    int NQuestions = 0;
    int Question = 0;
    int Correct = 0;
    std::string Answer;
    TCars Cars;
    TCarsDone CarsDone;

    Ui::TfCars ui;
    QTimer* tiSlideshow = nullptr;
    AnswerListModel* answers = nullptr;
    Announcer* announcer = nullptr;

private:
    void SetUpMenus();
    void SetUpMenuKeys();
    void OpenMenu(QMenu* menu);
    void SetUpGrid();
    void SetUpAnswerList();
    void SetUpTimer();
    void SetUpPauseKeys();
    void PlaceWindow();
    void FitOnScreen(const QScreen* screen);
    void moveEvent(QMoveEvent* event) override;

    void FormCreate();
    void mQuizMakesClick();
    void mQuizModelsClick();
    void mQuizManufacturersClick();
    void mQuizProductionClick();
    void mQuizSlideshowClick();
    void mQuizExitClick();
    void mSettingsSlideshow1Click();
    void mSettingsSlideshow2Click();
    void mSettingsSlideshow3Click();
    void mSettingsSlideshow4Click();
    void mHelpHelpClick();
    void mHelpAboutClick();
    void btStartClick();
    void btPauseClick();
    void tiSlideshowTimer();

    void ChooseQuiz(int quiz);
    void AskQuestion(bool first);
    void CheckAnswer();
    void EndQuiz();
    void ShowSlide();
    QString SlideText() const;
    void StepSlideshow(int step);
    void StopSlideshow();
    void EndSlideshow(const QString& text, const QString& spoken);
    void ChooseInterval(QAction* item, int milliseconds);
    void Announce(const QString& text);
    void ConnectHandlers();

    bool fittedInFrame_ = false;
};

// The one window, reachable before its form is built.
extern TfCars* fCars;

void NewQuiz(int quiz, const TCars& cars);
void FillQuestions(int quiz, const TCars& cars);

// Where a window of this frame goes on a screen's free area: where it is, when it fits
// there whole; otherwise moved just far enough to fit, and to the area's top left
// corner on an axis where it is larger than the area.
QPoint PlaceOnScreen(const QRect& frame, const QRect& available);
