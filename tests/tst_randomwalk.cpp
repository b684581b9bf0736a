// A long seeded random walk over the real window: every menu command, both buttons in
// every state, answers picked from the list's popup, timer ticks and message boxes
// closed in any order, with the visible state checked after each step against a small
// model of what the rules say the user should see. The seed is printed; set
// TORVANE_WALK_SEED to replay one, and keep a failing seed as a row below.
#include "cars.h"
#include "catalogueline.h"
#include "runtime.h"
#include "windowtest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTest>

#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace {

// Long enough never to tick by itself: ticks come only when the walk asks for one.
constexpr int kIdle = 3'600'000;

struct WalkCar {
    TestCar car;
    std::string manufacturer; // as the catalogue gives it back
    std::string decade;
};

std::vector<WalkCar> WalkCatalogue(int count)
{
    static const char* const decades[] = {"before 1950",           "between 1950 and 1959", "between 1960 and 1969",
                                          "between 1970 and 1979", "between 1980 and 1989", "between 1990 and 1999",
                                          "2000, and later"};
    std::vector<WalkCar> cars;
    for (int i = 0; i < count; ++i) {
        const std::string n = TwoDigits(i);
        const int year = 1945 + 7 * i;
        const int decade = year <= 1949 ? 0 : year >= 2000 ? 6 : (year - 1950) / 10 + 1;
        Picture picture = Picture::Jpeg;
        if (count > 8) { // the long catalogue has every kind of trouble, spread out
            if (i == 4 || i == 17)
                picture = Picture::Missing;
            else if (i == 9)
                picture = Picture::Folder;
            else if (i == 12)
                picture = Picture::Text;
            else if (i == 20)
                picture = Picture::Empty;
        } else { // the short one has it in a row, so that boxes pile up
            picture = i == 1 ? Picture::Missing : i == 2 ? Picture::Folder : i == 3 ? Picture::Text : Picture::Jpeg;
        }
        const std::string brand = "Brand " + std::to_string(i % 5);
        cars.push_back({{"w" + n, "Make " + std::to_string(i % 6), "Model " + n,
                         i % 2 ? brand : "Group (" + brand + ")", std::to_string(year), picture},
                        brand,
                        decades[decade]});
    }
    return cars;
}

bool HasFile(Picture kind)
{
    return kind != Picture::Missing && kind != Picture::Folder;
}

bool Decodes(Picture kind)
{
    return kind == Picture::Jpeg;
}

QString Number(int n, const char* suffix = "")
{
    return QStringLiteral(" %1%2").arg(n, 3).arg(QLatin1String(suffix));
}

enum class Match { Exact, Prefix, Contains };

struct ModelBox {
    QString title, text;
    Match match = Match::Exact;
    bool closed = false;
    std::function<void()> afterClose; // what the handler does once its box returns
};

// What the user should see.
struct Model {
    bool open = true;
    int quiz = 0;
    QString start = "Start";
    bool startEnabled = true;
    QString pause = "Pause";
    bool pauseVisible = false;
    bool quizControls = true;
    bool carBox = false;
    QString label = "Find the car make";
    QStringList items;
    int selected = 0;
    QString eval;
    QColor evalColour;
    QString carText;
    QStringList grid = {"", "", "", ""};
    int picture = -1;
    bool timer = false;
    int interval = 2; // the checked item, 1..4
    int question = 0, correct = 0;
    std::set<int> asked;
    std::string answer;
    int slide = 0;
    std::vector<ModelBox> boxes;
};

} // namespace

class Walker : public QObject {
public:
    // The boxes are the walk's to close: `boxes` only finds them.
    Walker(std::uint32_t seed, int steps, std::vector<WalkCar> cars, BoxWatcher& boxes)
        : random_(seed), steps_(steps), cars_(std::move(cars)), boxes_(boxes)
    {
    }

    QString failure;
    int stepsDone = 0;
    std::map<QString, int> seen; // how often each kind of event came, for the log
    bool done = false;

    void Start()
    {
        for (const WalkCar& car : cars_)
            colours_.push_back(HasFile(car.car.picture) && Decodes(car.car.picture)
                                   ? QImage(QString::fromStdString("pics/" + car.car.pic + ".jpg")).pixelColor(200, 150)
                                   : QColor());
        OpenWindow();
        Next(0);
    }

    void Finish()
    {
        if (window_)
            window_->tiSlideshow->stop();
        window_.reset();
    }

private:
    std::mt19937 random_;
    int steps_;
    std::vector<WalkCar> cars_;
    std::vector<QColor> colours_;
    std::unique_ptr<TfCars> window_;
    Model model_;
    BoxWatcher& boxes_;
    bool pendingDraw_ = false;
    int ticksInFlight_ = 0;
    int waitedForTick_ = 0;
    bool aborting_ = false;
    std::deque<QString> log_;

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    void Log(const QString& what)
    {
        ++seen[what.section(' ', 0, 0)];
        log_.push_back(QStringLiteral("%1: %2").arg(stepsDone).arg(what));
        if (log_.size() > 25)
            log_.pop_front();
    }

    void Fail(const QString& what)
    {
        if (!failure.isEmpty())
            return;
        QStringList recent(log_.begin(), log_.end());
        failure = QStringLiteral("step %1: %2\nlast actions:\n  %3").arg(stepsDone).arg(what, recent.join("\n  "));
        aborting_ = true;
        if (window_)
            window_->tiSlideshow->stop();
    }

    void Next(int milliseconds)
    {
        QTimer::singleShot(milliseconds, this, [this] { Step(); });
    }

    QStringList Items(int quiz) const
    {
        std::vector<std::string> items;
        for (const WalkCar& car : cars_) {
            const std::string& field = quiz == 0   ? car.car.make
                                       : quiz == 1 ? car.car.model
                                       : quiz == 2 ? car.manufacturer
                                                   : car.decade;
            if (quiz == 3 && field == "2000, and later")
                continue;
            if (quiz == 1 || std::find(items.begin(), items.end(), field) == items.end())
                items.push_back(field);
        }
        std::sort(items.begin(), items.end());
        if (quiz == 3)
            items.push_back("2000, and later");
        QStringList list;
        for (const std::string& item : items)
            list << QString::fromStdString(item);
        return list;
    }

    const std::string& Field(int car) const
    {
        const WalkCar& c = cars_[static_cast<std::size_t>(car)];
        return model_.quiz == 0   ? c.car.make
               : model_.quiz == 1 ? c.car.model
               : model_.quiz == 2 ? c.manufacturer
                                  : c.decade;
    }

    void OpenWindow()
    {
        model_ = Model{};
        model_.items = Items(0);
        window_.reset();
        window_ = std::make_unique<TfCars>();
        window_->show();
        window_->tiSlideshow->setInterval(kIdle);
        runtime::SeedRandom(static_cast<std::uint32_t>(random_()));
        // Ours come after the window's own queued tick, so they run once it has run.
        connect(window_->tiSlideshow, &QTimer::timeout, this, [this] { window_->tiSlideshow->setInterval(kIdle); });
        connect(
            window_->tiSlideshow, &QTimer::timeout, this, [this] { Ticked(); }, Qt::QueuedConnection);
    }

    void OpenBox(const QString& title, const QString& text, Match match = Match::Exact,
                 std::function<void()> afterClose = {})
    {
        ++seen["box " + title];
        const auto stacked =
            std::count_if(model_.boxes.begin(), model_.boxes.end(), [](const ModelBox& b) { return !b.closed; });
        seen["most boxes open at once"] = std::max(seen["most boxes open at once"], int(stacked) + 1);
        model_.boxes.push_back({title, text, match, false, std::move(afterClose)});
    }

    void Unwind()
    {
        while (!model_.boxes.empty() && model_.boxes.back().closed) {
            auto afterClose = model_.boxes.back().afterClose;
            model_.boxes.pop_back();
            if (afterClose)
                afterClose();
        }
    }

    // As the window shows it, with the system's separator.
    QString Path(int car) const
    {
        return QDir::toNativeSeparators(QString::fromStdString("./pics/" + cars_[std::size_t(car)].car.pic + ".jpg"));
    }

    // The rules for one tick that the window took.
    void Ticked()
    {
        if (ticksInFlight_ == 0) {
            Fail("the timer ticked unasked");
            return;
        }
        --ticksInFlight_;
        if (!model_.timer) {
            Fail("the timer ticked while it should be off");
            return;
        }
        ++model_.slide;
        if (model_.slide > static_cast<int>(cars_.size())) {
            model_.timer = false;
            OpenBox("Slideshow end", "All cars have been shown. Slideshow terminated.", Match::Exact, [this] {
                model_.startEnabled = false;
                model_.pauseVisible = false;
            });
            return;
        }
        const int car = model_.slide - 1;
        const Picture kind = cars_[std::size_t(car)].car.picture;
        model_.carText = QString::fromStdString(cars_[std::size_t(car)].car.model);
        if (!HasFile(kind))
            OpenBox("File error",
                    "Picture file " + QString::fromStdString(cars_[std::size_t(car)].car.pic) + ".jpg not found!");
        else if (!Decodes(kind))
            OpenBox("Error", Path(car), Match::Contains);
        else
            model_.picture = car;
    }

    void ResolveDraw()
    {
        if (!pendingDraw_)
            return;
        pendingDraw_ = false;
        const int car = window_->Car;
        if (car < 0 || car >= static_cast<int>(cars_.size()) || !HasFile(cars_[std::size_t(car)].car.picture) ||
            model_.asked.count(car)) {
            Fail(QStringLiteral("drew car %1, which may not be drawn").arg(car));
            return;
        }
        model_.asked.insert(car);
        if (!Decodes(cars_[std::size_t(car)].car.picture)) {
            OpenBox("Error", Path(car), Match::Contains);
            return;
        }
        ++seen["question shown"];
        model_.picture = car;
        model_.answer = Field(car);
        model_.start = "Answer";
    }

    int Drawable() const
    {
        int left = 0;
        for (std::size_t i = 0; i < cars_.size(); ++i)
            left += HasFile(cars_[i].car.picture) && !model_.asked.count(int(i));
        return left;
    }

    QList<QMessageBox*> OpenBoxes()
    {
        QList<QMessageBox*> open;
        for (const auto& box : boxes_.openBoxes())
            open << box.data();
        return open;
    }

    QString Compare()
    {
        const auto differ = [](const char* what, const auto& shown, const auto& expected) {
            QString s, e;
            QDebug(&s) << shown;
            QDebug(&e) << expected;
            return QStringLiteral("%1 is %2, should be %3").arg(QLatin1String(what), s, e);
        };
#define WALK_CHECK(what, shown, expected)                                                                              \
    if (!((shown) == (expected)))                                                                                      \
        return differ(what, shown, expected);

        const QList<QMessageBox*> open = OpenBoxes();
        QList<const ModelBox*> expected;
        for (const ModelBox& box : model_.boxes)
            if (!box.closed)
                expected << &box;
        WALK_CHECK("the number of open boxes", open.size(), expected.size());
        for (int i = 0; i < open.size(); ++i) {
            WALK_CHECK("a box's title", open[i]->windowTitle(), expected[i]->title);
            const QString text = open[i]->text();
            const bool matches = expected[i]->match == Match::Exact    ? text == expected[i]->text
                                 : expected[i]->match == Match::Prefix ? text.startsWith(expected[i]->text)
                                                                       : text.contains(expected[i]->text);
            if (!matches)
                return QStringLiteral("box \"%1\" says \"%2\", expected \"%3\"")
                    .arg(expected[i]->title, text, expected[i]->text);
        }
        WALK_CHECK("the window shown", window_->isVisible(), model_.open);
        if (!model_.open)
            return {};
        const Ui::TfCars& ui = window_->ui;
        WALK_CHECK("btStart's caption", ui.btStart->text(), model_.start);
        WALK_CHECK("btStart enabled", ui.btStart->isEnabled(), model_.startEnabled);
        WALK_CHECK("btPause's caption", ui.btPause->text(), model_.pause);
        WALK_CHECK("btPause shown", !ui.btPause->isHidden(), model_.pauseVisible);
        WALK_CHECK("laQuestion shown", !ui.laQuestion->isHidden(), model_.quizControls);
        WALK_CHECK("cobQuestions shown", !ui.cobQuestions->isHidden(), model_.quizControls);
        WALK_CHECK("edEval shown", !ui.edEval->isHidden(), model_.quizControls);
        WALK_CHECK("edCar shown", !ui.edCar->isHidden(), model_.carBox);
        WALK_CHECK("the question", ui.laQuestion->text(), model_.label);
        QStringList items;
        for (int i = 0; i < ui.cobQuestions->count(); ++i)
            items << ui.cobQuestions->itemText(i);
        WALK_CHECK("the answer list", items, model_.items);
        WALK_CHECK("the selected answer", ui.cobQuestions->currentIndex(), model_.selected);
        WALK_CHECK("the result", ui.edEval->text(), model_.eval);
        if (model_.evalColour.isValid())
            WALK_CHECK("the result's colour", ui.edEval->palette().color(QPalette::Text), model_.evalColour);
        WALK_CHECK("the model box", ui.edCar->text(), model_.carText);
        QStringList grid;
        for (int row = 0; row < 4; ++row)
            grid << ui.sgEval->item(row, 1)->text();
        WALK_CHECK("the score grid", grid, model_.grid);
        WALK_CHECK("the timer running", window_->tiSlideshow->isActive(), model_.timer);
        const QList<QAction*> intervals = {ui.mSettingsSlideshow1, ui.mSettingsSlideshow2, ui.mSettingsSlideshow3,
                                           ui.mSettingsSlideshow4};
        for (int i = 0; i < 4; ++i)
            WALK_CHECK("an interval's check mark", intervals[i]->isChecked(), model_.interval == i + 1);
        const QPixmap picture = ui.imCar->pixmap();
        WALK_CHECK("a picture shown", !picture.isNull(), model_.picture >= 0);
        if (model_.picture >= 0) {
            const QColor shown = picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
            int best = -1, bestDistance = 1 << 30;
            for (int i = 0; i < static_cast<int>(colours_.size()); ++i) {
                if (!colours_[std::size_t(i)].isValid())
                    continue;
                const QColor c = colours_[std::size_t(i)];
                const int distance = std::abs(c.red() - shown.red()) + std::abs(c.green() - shown.green()) +
                                     std::abs(c.blue() - shown.blue());
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = i;
                }
            }
            WALK_CHECK("the car in the picture", best, model_.picture);
        }
#undef WALK_CHECK
        return {};
    }

    void Step()
    {
        if (aborting_) { // close whatever is open, then stop
            const auto open = OpenBoxes();
            if (!open.isEmpty()) {
                Next(1);
                BoxWatcher::Answer(open.last());
                return;
            }
            done = true;
            return;
        }
        if (ticksInFlight_ > 0) { // the tick asked for has not been taken yet
            if (++waitedForTick_ > 5000)
                Fail("an asked tick never came");
            Next(1);
            return;
        }
        waitedForTick_ = 0;
        ResolveDraw();
        if (aborting_)
            return Next(0);
        if (const QString difference = Compare(); !difference.isEmpty())
            return Fail(difference), Next(0);
        if (!model_.open) {
            Log("reopen the window");
            OpenWindow();
            return Next(0);
        }
        const bool boxOpen =
            std::any_of(model_.boxes.begin(), model_.boxes.end(), [](const ModelBox& b) { return !b.closed; });
        if (stepsDone >= steps_) { // wind down: close the boxes, then stop
            if (!boxOpen) {
                done = true;
                return;
            }
            CloseABox();
            return;
        }
        ++stepsDone;
        if (boxOpen) {
            // The window is behind a modal box: only the boxes and the timer act.
            if (Pick(10) < 3)
                CloseABox();
            else
                Tick();
            return;
        }
        // Weights by state, so that quizzes reach their end and slideshows their last car.
        const int roll = Pick(100);
        if (model_.quizControls) {
            const bool running = model_.start != "Start";
            const int menu = running ? 5 : 25;
            if (roll < menu)
                MenuCommand(Pick(100));
            else if (roll < 70)
                ClickStart();
            else if (roll < 92)
                PickAnswer();
            else if (roll < 97)
                Tick();
            else
                ClickPause(); // hidden in the quiz: nothing to click
        } else {
            const bool running = model_.startEnabled;
            const int menu = running ? 4 : 30;
            if (roll < menu)
                MenuCommand(Pick(100));
            else if (roll < menu + 4)
                ClickStart();
            else if (roll < menu + 14)
                ClickPause();
            else if (!running && roll < 80)
                ClickStart(); // disabled after the end: nothing happens
            else
                Tick();
        }
    }

    void CloseABox()
    {
        std::vector<int> open;
        for (std::size_t i = 0; i < model_.boxes.size(); ++i)
            if (!model_.boxes[i].closed)
                open.push_back(int(i));
        const int which = Pick(int(open.size()));
        const QList<QMessageBox*> shown = OpenBoxes();
        Log(QStringLiteral("close box %1 of %2 (\"%3\")")
                .arg(which + 1)
                .arg(open.size())
                .arg(model_.boxes[std::size_t(open[std::size_t(which)])].title));
        model_.boxes[std::size_t(open[std::size_t(which)])].closed = true;
        Unwind();
        Next(1); // after the box's loop has returned and its handler gone on
        BoxWatcher::Answer(shown.value(which));
    }

    void Tick()
    {
        Log(QStringLiteral("tick (timer %1)").arg(model_.timer ? "on" : "off"));
        if (model_.timer) {
            ++ticksInFlight_;
            window_->tiSlideshow->setInterval(1);
        }
        Next(1 + Pick(3));
    }

    void ClickStart()
    {
        const QString caption = model_.start;
        Log("click " + caption + (model_.startEnabled ? "" : " (disabled)"));
        Next(0);
        if (model_.startEnabled) {
            if (caption == "Start" || caption == "Question") {
                if (caption == "Start") {
                    model_.question = 0;
                    model_.correct = 0;
                    model_.asked.clear();
                }
                ++model_.question;
                if (Drawable() == 0) {
                    --model_.question;
                    OpenBox("Quiz end", "All cars have been done. Quiz terminated.", Match::Exact, [this] {
                        model_.start = "Start";
                        model_.startEnabled = false;
                    });
                } else {
                    pendingDraw_ = true;
                }
            } else if (caption == "Answer") {
                const QString chosen = model_.selected >= 0 ? model_.items.value(model_.selected) : QString();
                const bool right = chosen == QString::fromStdString(model_.answer);
                model_.correct += right;
                ++seen[right ? "answer correct" : "answer false"];
                model_.eval = right ? "Correct" : "False!";
                model_.evalColour = right ? QColor(0, 255, 0) : QColor(255, 0, 0);
                model_.grid = {Number(model_.question), Number(model_.correct),
                               Number(model_.question - model_.correct),
                               Number(int(std::nearbyint(100.0 * model_.correct / model_.question)), "%")};
                if (model_.question < 20) {
                    model_.start = "Question";
                } else {
                    OpenBox("Quiz end", "All cars have been done. Quiz terminated.", Match::Exact, [this] {
                        model_.start = "Start";
                        model_.startEnabled = false;
                    });
                }
            } else if (caption == "Stop") {
                model_.timer = false;
                OpenBox("Slideshow end", "The slideshow has been terminated by the user.", Match::Exact, [this] {
                    model_.startEnabled = false;
                    model_.pauseVisible = false;
                });
            }
        }
        QTest::mouseClick(window_->ui.btStart, Qt::LeftButton);
        ResolveDraw();
    }

    void ClickPause()
    {
        if (!model_.pauseVisible)
            return Next(0);
        Log("click " + model_.pause);
        if (model_.pause == "Pause") {
            model_.timer = false;
            model_.pause = "Resume";
        } else {
            model_.pause = "Pause";
            model_.timer = true;
        }
        Next(0);
        QTest::mouseClick(window_->ui.btPause, Qt::LeftButton);
    }

    // A user's pick: open the list's popup and click the item.
    void PickAnswer()
    {
        QComboBox* list = window_->ui.cobQuestions;
        if (!model_.quizControls || model_.items.isEmpty())
            return Next(0);
        const int index = Pick(int(model_.items.size()));
        Log(QStringLiteral("pick answer %1").arg(index));
        Next(0);
        list->showPopup();
        QAbstractItemView* view = list->view();
        if (!view->isVisible())
            return Fail("the answer list's popup did not open");
        const QModelIndex item = view->model()->index(index, 0);
        view->scrollTo(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
        if (view->isVisible())
            return Fail("the answer list's popup did not close on a click");
        model_.selected = index;
    }

    void MenuCommand(int roll)
    {
        const Ui::TfCars& ui = window_->ui;
        Next(0);
        if (roll < 40) {
            const int quiz = roll % 4;
            Log(QStringLiteral("quiz %1").arg(quiz));
            static const char* const labels[] = {"Find the car make", "Find the car model", "Find the car manufacturer",
                                                 "Find this model's production start decade"};
            model_.quiz = quiz;
            model_.timer = false;
            model_.quizControls = true;
            model_.carBox = false;
            model_.picture = -1;
            model_.label = labels[quiz];
            model_.eval.clear();
            model_.grid = {"", "", "", ""};
            model_.items = Items(quiz);
            model_.selected = model_.items.isEmpty() ? -1 : 0;
            model_.start = "Start";
            model_.startEnabled = true;
            model_.pause = "Pause";
            model_.pauseVisible = false;
            QAction* commands[] = {ui.mQuizMakes, ui.mQuizModels, ui.mQuizManufacturers, ui.mQuizProduction};
            commands[quiz]->trigger();
        } else if (roll < 60) {
            Log("slideshow");
            model_.quizControls = false;
            model_.carBox = true;
            model_.carText.clear();
            model_.slide = 0;
            model_.start = "Stop";
            model_.startEnabled = true;
            model_.pause = "Pause";
            model_.pauseVisible = true;
            model_.timer = true;
            ui.mQuizSlideshow->trigger();
        } else if (roll < 84) {
            const int item = roll % 4;
            static const int milliseconds[] = {1000, 1500, 2000, 3000};
            Log(QStringLiteral("interval %1").arg(item + 1));
            model_.interval = item + 1;
            QAction* items[] = {ui.mSettingsSlideshow1, ui.mSettingsSlideshow2, ui.mSettingsSlideshow3,
                                ui.mSettingsSlideshow4};
            items[item]->trigger();
            if (window_->tiSlideshow->interval() != milliseconds[item])
                return Fail(QStringLiteral("interval %1 ms, should be %2")
                                .arg(window_->tiSlideshow->interval())
                                .arg(milliseconds[item]));
            window_->tiSlideshow->setInterval(kIdle);
        } else if (roll < 91) {
            Log("help");
            OpenBox("\"Torvane\" help", "Do do a quiz (20 questions)", Match::Prefix);
            ui.mHelpHelp->trigger();
        } else if (roll < 98) {
            Log("about");
            OpenBox("About \"Torvane\"", "Famous roze reze (plus slideshow).\r\n\r\nVersion 1.0, ", Match::Prefix);
            ui.mHelpAbout->trigger();
        } else {
            Log("exit");
            model_.open = false;
            ui.mQuizExit->trigger();
        }
    }
};

class TestRandomWalk : public WindowTestCase {
    Q_OBJECT
private slots:
    void walk_data();
    void walk();

private:
    void Begin() override
    {
        boxes->onLook = [](BoxWatcher&) {};
    }
};

void TestRandomWalk::walk_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("cars");
    QTest::addColumn<int>("steps");
    const QByteArray given = qgetenv("TORVANE_WALK_SEED");
    if (!given.isEmpty()) {
        QTest::newRow("seed from TORVANE_WALK_SEED") << quint32(given.toUInt()) << 24 << 4000;
        return;
    }
    QTest::newRow("24 cars, seed 1") << quint32(1) << 24 << 3000;
    QTest::newRow("24 cars, seed 20240611") << quint32(20240611) << 24 << 3000;
    QTest::newRow("6 cars, seed 7") << quint32(7) << 6 << 2000;
    // A fresh seed every run, printed, so that each run walks somewhere new.
    QTest::newRow("24 cars, seed of this run") << quint32(std::random_device{}()) << 24 << 2000;
}

void TestRandomWalk::walk()
{
    QFETCH(quint32, seed);
    QFETCH(int, cars);
    QFETCH(int, steps);
    qInfo("random walk seed %u, %d cars, %d steps (replay: TORVANE_WALK_SEED=%u)", seed, cars, steps, seed);
    const std::vector<WalkCar> catalogue = WalkCatalogue(cars);
    std::vector<TestCar> lines;
    for (const WalkCar& car : catalogue)
        lines.push_back(car.car);
    CatalogueFolder folder(lines);
    // Qt's own chatter about bad pictures and the offscreen platform is not the test's concern.
    QTest::failOnWarning(QRegularExpression("^(?!.*(Corrupt JPEG|propagateSizeHints|raise\\(\\)|grabbing)).*$"));
    Walker walker(seed, steps, catalogue, *boxes);
    walker.Start();
    QTRY_VERIFY_WITH_TIMEOUT(walker.done, 400000);
    walker.Finish();
    QStringList counts;
    for (const auto& [what, count] : walker.seen)
        counts << QStringLiteral("%1 %2").arg(what).arg(count);
    qInfo("%s", qPrintable(counts.join(", ")));
    QVERIFY2(walker.failure.isEmpty(), qPrintable(QStringLiteral("seed %1, ").arg(seed) + walker.failure));
    QCOMPARE(walker.stepsDone, steps);
}

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    TestRandomWalk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_randomwalk.moc"
