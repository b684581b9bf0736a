// The catalogue's order against the exchange sort that defines it, and against the
// queue walk that explains it, for SortCars and for the reader's own sort by model keys.
#include "catalogue.h"
#include "catalogueline.h"
#include "sortcars.h"

#include <QTest>

#include <algorithm>
#include <deque>
#include <random>

namespace {

QByteArray Describe(const TCars& cars)
{
    std::string text;
    for (const TCar& car : cars)
        text += "[" + car.PicName + "|" + car.Make + "|" + car.Model + "|" + car.Manufacturer + "|" + car.Decade + "]";
    return QByteArray::fromStdString(text);
}

// The exchange sort the catalogue's order is defined by.
void ReferenceSort(TCars& cars)
{
    for (std::size_t i = 0; i + 1 < cars.size(); ++i)
        for (std::size_t j = i + 1; j < cars.size(); ++j)
            if (cars[i].Model > cars[j].Model)
                std::swap(cars[i], cars[j]);
}

// The same order by the walk that explains it, for catalogues too large for the loop:
// for each model, in file order, a car of that model joins the back of a queue and a car
// of a smaller model moves the queue's front to its back. O(cars x models).
TCars QueueWalkSort(const TCars& cars)
{
    std::vector<std::string> models;
    for (const TCar& car : cars)
        models.push_back(car.Model);
    std::sort(models.begin(), models.end());
    models.erase(std::unique(models.begin(), models.end()), models.end());
    TCars sorted;
    for (const std::string& model : models) {
        std::deque<std::size_t> queue;
        for (std::size_t i = 0; i < cars.size(); ++i) {
            if (cars[i].Model == model) {
                queue.push_back(i);
            } else if (cars[i].Model < model && !queue.empty()) {
                queue.push_back(queue.front());
                queue.pop_front();
            }
        }
        for (std::size_t i : queue)
            sorted.push_back(cars[i]);
    }
    return sorted;
}

// The cars as cars.txt lines, for the reader.
std::string File(const TCars& cars)
{
    std::string file;
    for (const TCar& car : cars)
        file += Line(car.PicName, car.Make, car.Model, car.Manufacturer, "1990") + "\n";
    return file;
}

} // namespace

class TestModelOrder : public QObject {
    Q_OBJECT
private slots:
    void sortMatchesExchangeSort_data();
    void sortMatchesExchangeSort();
    void largeCatalogueSortsTheSame_data();
    void largeCatalogueSortsTheSame();
};

void TestModelOrder::sortMatchesExchangeSort_data()
{
    QTest::addColumn<int>("cars");
    QTest::addColumn<int>("models");
    QTest::newRow("few cars, few models") << 8 << 3;
    QTest::newRow("many ties") << 60 << 4;
    QTest::newRow("one model") << 40 << 1;
    QTest::newRow("mostly distinct") << 200 << 150;
    QTest::newRow("two models, long") << 300 << 2;
}

void TestModelOrder::sortMatchesExchangeSort()
{
    QFETCH(int, cars);
    QFETCH(int, models);
    std::mt19937 random(static_cast<unsigned>(cars * 1000 + models));
    for (int round = 0; round < 300; ++round) {
        TCars catalogue;
        const int n = static_cast<int>(random() % static_cast<unsigned>(cars + 1));
        for (int i = 0; i < n; ++i) {
            // Models share prefixes, so a proper prefix must sort first.
            const int model = static_cast<int>(random() % static_cast<unsigned>(models));
            catalogue.push_back({Pad(std::to_string(i), 3), "",
                                 std::string(static_cast<std::size_t>(model % 3), 'G') + std::to_string(model / 3), "",
                                 DecadeText(1990)});
        }
        TCars expected = catalogue;
        ReferenceSort(expected);
        QCOMPARE(Describe(QueueWalkSort(catalogue)), Describe(expected));
        QCOMPARE(Describe(ParseCars(File(catalogue))), Describe(expected));
        SortCars(catalogue);
        QCOMPARE(Describe(catalogue), Describe(expected));
    }
}

void TestModelOrder::largeCatalogueSortsTheSame_data()
{
    QTest::addColumn<int>("models");
    QTest::newRow("ten models") << 10;
    QTest::newRow("forty models") << 40;
    QTest::newRow("a model or two each") << 40000;
}

void TestModelOrder::largeCatalogueSortsTheSame()
{
    QFETCH(int, models);
    // Long runs of equal models, and many runs: the counts between cars of one model
    // reach into the tens of thousands.
    std::string file;
    TCars inFileOrder;
    std::mt19937 random(static_cast<unsigned>(models));
    for (int i = 0; i < 140000; ++i) {
        const std::string line =
            Line(std::to_string(i % 1000), "Make", "Model" + std::to_string(random() % unsigned(models)), "Maker",
                 std::to_string(1900 + random() % 130));
        file += line + "\n";
        inFileOrder.push_back(ParseLine(line));
    }
    const TCars sorted = ParseCars(file);
    if (models <= 40)
        QCOMPARE(Describe(sorted), Describe(QueueWalkSort(inFileOrder)));
    TCars again = inFileOrder;
    SortCars(again);
    QCOMPARE(Describe(sorted), Describe(again));
}

QTEST_GUILESS_MAIN(TestModelOrder)
#include "tst_modelorder.moc"
