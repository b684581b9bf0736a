#include "windowtest.h"

#include "cars.h"
#include "catalogueline.h"
#include "runtime.h"
#include "translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTest>

namespace {

QByteArray Jpeg(const QColor& colour, QSize size = {400, 300})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

std::string CarLine(const TestCar& car)
{
    return Line(car.pic, car.make, car.model, car.manufacturer, car.year);
}

void WritePicture(const QString& path, Picture kind, const QColor& colour)
{
    switch (kind) {
    case Picture::Jpeg:
        Write(path, Jpeg(colour));
        break;
    case Picture::Missing:
        break;
    case Picture::Folder:
        QDir().mkpath(path);
        break;
    case Picture::Empty:
        Write(path, {});
        break;
    case Picture::Text:
        Write(path, "This is not a picture.\n");
        break;
    case Picture::Png: {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        image.save(path, "PNG");
        break;
    }
    case Picture::Truncated: // the header and no picture data
        Write(path, Jpeg(colour).left(200));
        break;
    case Picture::CutShort: // enough left for the decoder to fill in the rest
        Write(path, Jpeg(colour).left(Jpeg(colour).size() * 2 / 3));
        break;
    case Picture::Huge: {
        // A small file whose frame header declares 65000 x 65000 pixels.
        QByteArray bytes = Jpeg(colour, {16, 16});
        const qsizetype frame = bytes.indexOf(QByteArray("\xff\xc0", 2));
        for (int i : {5, 7}) {
            bytes[frame + i] = char(0xfd);
            bytes[frame + i + 1] = char(0xe8);
        }
        Write(path, bytes);
        break;
    }
    }
}

CatalogueFolder::CatalogueFolder() : previous_(QDir::currentPath())
{
    QDir::setCurrent(folder_.path());
}

CatalogueFolder::CatalogueFolder(const QByteArray& carsTxt) : CatalogueFolder()
{
    Write("cars.txt", carsTxt);
}

CatalogueFolder::CatalogueFolder(const std::vector<TestCar>& cars) : CatalogueFolder()
{
    std::string text;
    QDir().mkdir("pics");
    int hue = 0;
    for (const TestCar& car : cars) {
        text += CarLine(car) + "\n";
        WritePicture(QString::fromStdString("pics/" + car.pic + ".jpg"), car.picture, QColor::fromHsv(hue, 200, 200));
        hue = (hue + 37) % 360;
    }
    Write("cars.txt", QByteArray::fromStdString(text));
}

CatalogueFolder::~CatalogueFolder()
{
    QDir::setCurrent(previous_);
}

BoxWatcher::BoxWatcher(bool answer) : answer_(answer)
{
    connect(&timer_, &QTimer::timeout, this, &BoxWatcher::Look);
    timer_.start(5);
}

BoxWatcher::~BoxWatcher() = default;

QList<QPointer<QMessageBox>> BoxWatcher::openBoxes()
{
    Notice();
    QList<QPointer<QMessageBox>> open;
    for (const auto& box : known_)
        if (box && box->isVisible())
            open << box;
    return open;
}

void BoxWatcher::Answer(QMessageBox* box)
{
    if (box && box->isVisible())
        box->button(QMessageBox::Ok)->click();
}

void BoxWatcher::AnswerWithKey(QMessageBox* box, Qt::Key key)
{
    if (!box || !box->isVisible())
        return;
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == box ? focus : box, key);
}

void BoxWatcher::Notice()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible() && !known_.contains(box)) {
            known_ << box;
            seen << Box{box->windowTitle(), box->text(), box->icon()};
        }
    }
}

void BoxWatcher::Look()
{
    Notice();
    if (onLook) {
        onLook(*this);
    } else if (answer_) {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            Answer(box);
    }
}

bool NoBoxOpen()
{
    if (QApplication::activeModalWidget())
        return false;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(widget) && widget->isVisible())
            return false;
    return true;
}

void WindowTestCase::init()
{
    // As the program chooses, unless a language is forced (TORVANE_TEST_LANGUAGE), once.
    static const bool chosen = [] {
        const QString forced = qEnvironmentVariable("TORVANE_TEST_LANGUAGE");
        InstallTranslations(forced.isEmpty() ? QLocale::system().uiLanguages() : QStringList{forced},
                            {QStringLiteral(TORVANE_BUILD_TRANSLATIONS)});
        return true;
    }();
    Q_UNUSED(chosen);
    boxes = std::make_unique<BoxWatcher>();
    Begin();
}

void WindowTestCase::cleanup()
{
    End();
    boxes.reset();
    QVERIFY2(NoBoxOpen(), "a message box was left open");
}

std::unique_ptr<TfCars> OpenWindow(bool active)
{
    auto window = std::make_unique<TfCars>();
    window->show();
    if (active) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return nullptr;
    } else if (!QTest::qWaitForWindowExposed(window.get())) {
        return nullptr;
    }
    return window;
}

void SeedFirstDraw(std::uint32_t car, std::uint32_t cars)
{
    std::uint32_t seed = 0;
    do {
        runtime::SeedRandom(++seed);
    } while (runtime::RandomBelow(cars) != car);
    runtime::SeedRandom(seed);
}

bool QueueTick(QTimer* timer)
{
    if (!timer->isActive())
        return false;
    QTimerEvent tick(timer->timerId());
    QCoreApplication::sendEvent(timer, &tick);
    return true;
}

bool Tick(QTimer* timer)
{
    if (!QueueTick(timer))
        return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return true;
}
