// The main window. Its controls come from cars.ui; its handlers carry the quiz and the
// slideshow. The caption of btStart is the state of both ("Start", "Answer",
// "Question" for the quiz, "Stop" for the slideshow), btPause's is the pause state.
// Widget-free rules live in catalogue.h and quiz.h; every message box, error report
// and picture load goes through platform.h.
#pragma once

#include "catalogue.h"
#include "quiz.h"
#include "ui_cars.h"

#include <QMainWindow>
#include <QTimer>

#include <string>

class AnswerListModel;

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

private:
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

    void AskQuestion(bool first);
    void CheckAnswer();
    void EndQuiz();
    void EndSlideshow(const QString& text);
    void ChooseInterval(QAction* item, int milliseconds);
    void ConnectHandlers();
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The one window, reachable before its form is built.
extern TfCars* fCars;

void NewQuiz(int quiz, const TCars& cars);
void FillQuestions(int quiz, const TCars& cars);
