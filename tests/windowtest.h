// What the window tests share: a working folder with a catalogue and its pictures,
// a watcher that sees and answers the modal boxes as a user would, and the test case
// that runs every test function with such a watcher and fails it for a box left open.
#pragma once

#include <QColor>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class Picture { Jpeg, Missing, Folder, Empty, Text, Png, Truncated, CutShort, Huge };

struct TestCar {
    std::string pic, make, model, manufacturer, year;
    Picture picture = Picture::Jpeg;
};

// One catalogue line in its byte columns.
std::string CarLine(const TestCar& car);

// Writes a picture file of the kind (nothing for Missing, a folder for Folder).
void WritePicture(const QString& path, Picture kind, const QColor& colour = Qt::darkBlue);

// A fresh working folder holding cars.txt and pics/; the test runs inside it.
class CatalogueFolder {
public:
    explicit CatalogueFolder(const std::vector<TestCar>& cars);
    explicit CatalogueFolder(const QByteArray& carsTxt); // cars.txt as given, no pictures
    CatalogueFolder();                                   // no cars.txt at all
    ~CatalogueFolder();
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QString previous_;
};

// Watches for modal message boxes; by default answers each with OK once it is seen.
class BoxWatcher : public QObject {
    Q_OBJECT
public:
    struct Box {
        QString title, text;
        QMessageBox::Icon icon;
    };
    explicit BoxWatcher(bool answer = true);
    ~BoxWatcher() override;

    QList<Box> seen;                          // every box that appeared, in order
    QList<QPointer<QMessageBox>> openBoxes(); // oldest first, looked up now
    // Called at each look (instead of answering the boxes at once).
    std::function<void(BoxWatcher&)> onLook;
    static void Answer(QMessageBox* box);
    // As a keyboard user does: the key goes to the box's focused button.
    static void AnswerWithKey(QMessageBox* box, Qt::Key key = Qt::Key_Return);

private:
    void Look();
    void Notice();
    QTimer timer_;
    bool answer_;
    QList<QPointer<QMessageBox>> known_;
};

// True when no message box is left open anywhere.
bool NoBoxOpen();

// A test case over the real window: every test function runs with `boxes` watching
// (and by default answering) the message boxes, and fails when one is left open after
// it. Test cases add their own set-up and tidying in Begin() and End(), not in init()
// and cleanup() slots, which would hide these.
class WindowTestCase : public QObject {
    Q_OBJECT
protected:
    virtual void Begin() {}
    virtual void End() {}
    std::unique_ptr<BoxWatcher> boxes;

private slots:
    void init();
    void cleanup();
};

class TfCars;

// The window built on the working folder's catalogue, shown (and active, for keys);
// nothing when it does not come up.
std::unique_ptr<TfCars> OpenWindow(bool active = false);

// Seeds the generator so that the first draw from `cars` cars is `car`.
void SeedFirstDraw(std::uint32_t car, std::uint32_t cars);

// The slideshow's ticks come from the test, never from the clock, so that a busy machine
// changes nothing: the timer runs with an interval too long to tick by itself, and
// Tick() delivers each tick as Qt does, with a timer event to the timer.
constexpr int kNoTick = 3'600'000;

// One tick of a running timer; false, and no tick, when the timer is off. The window
// takes its ticks through a queued connection: QueueTick leaves that handler waiting
// for the event loop, Tick also runs it (and a box it opens, until that is answered).
bool QueueTick(QTimer* timer);
bool Tick(QTimer* timer);
