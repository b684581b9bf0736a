// Quiz rules that need no window: answer lists, score texts, the draw.
#include "quiz.h"
#include "runtime.h"

#include <QTest>

#include <random>
#include <set>

namespace {

TCar Car(const std::string& make, const std::string& model, const std::string& manufacturer, const std::string& decade)
{
    return {"pic", make, model, manufacturer, decade};
}

QStringList Items(const std::vector<std::string>& items)
{
    QStringList list;
    for (const std::string& item : items)
        list << QString::fromStdString(item);
    return list;
}

} // namespace

class TestQuizLogic : public QObject {
    Q_OBJECT
private slots:
    void answerList_data();
    void answerList();
    void modelsShownAsQuestionMarksSortAgain();
    void formatNumber_data();
    void formatNumber();
    void drawFollowsTheGenerator();
    void drawSkipsMissingPicturesAndEnds();
};

void TestQuizLogic::answerList_data()
{
    QTest::addColumn<int>("quiz");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("makes: one copy each, byte order") << 0 << QStringList{"BMW", "Bentley", "alpina"};
    QTest::newRow("models: every car, repeats side by side")
        << 1 << QStringList{"Golf", "Golf", "Golf GTI", "Mulsanne", "X"};
    QTest::newRow("manufacturers: empty brand first") << 2 << QStringList{"", "BMW", "Bentley"};
    QTest::newRow("decades: the open one last")
        << 3 << QStringList{"before 1950", "between 1950 and 1959", "between 1990 and 1999", "2000, and later"};
}

void TestQuizLogic::answerList()
{
    QFETCH(int, quiz);
    QFETCH(QStringList, expected);
    const TCars cars = {
        Car("BMW", "Golf", "BMW", "between 1990 and 1999"), Car("Bentley", "Golf", "", "2000, and later"),
        Car("alpina", "Golf GTI", "Bentley", "before 1950"), Car("BMW", "Mulsanne", "Bentley", "between 1950 and 1959"),
        Car("Bentley", "X", "BMW", "2000, and later")};
    QCOMPARE(Items(AnswerList(quiz, cars)), expected);
}

void TestQuizLogic::modelsShownAsQuestionMarksSortAgain()
{
    // In model order by bytes, but the invalid one shows as "?(", which sorts first.
    const TCars cars = {Car("A", "Golf", "A", "before 1950"), Car("B", "Zeta", "B", "before 1950"),
                        Car("C", "\xc3(", "C", "before 1950")};
    QCOMPARE(Items(AnswerList(1, cars)), QStringList({"?(", "Golf", "Zeta"}));
}

void TestQuizLogic::formatNumber_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("score");
    // count: FormatNumber(correct, ""); score: of the percentage, with "%".
    QTest::newRow("0 of 20") << 0 << 20 << "   0"
                             << "   0%";
    QTest::newRow("7 of 20") << 7 << 20 << "   7"
                             << "  35%";
    QTest::newRow("20 of 20") << 20 << 20 << "  20"
                              << " 100%";
    QTest::newRow("100 of 100") << 100 << 100 << " 100"
                                << " 100%";
    QTest::newRow("1 of 8 is 12.5, halves to even") << 1 << 8 << "   1"
                                                    << "  12%";
    QTest::newRow("3 of 8 is 37.5, halves to even") << 3 << 8 << "   3"
                                                    << "  38%";
    QTest::newRow("2 of 3") << 2 << 3 << "   2"
                            << "  67%";
    QTest::newRow("1 of 3") << 1 << 3 << "   1"
                            << "  33%";
    QTest::newRow("1 of 40 is 2.5") << 1 << 40 << "   1"
                                    << "   2%";
}

void TestQuizLogic::formatNumber()
{
    QFETCH(int, correct);
    QFETCH(int, questions);
    QFETCH(QString, count);
    QFETCH(QString, score);
    QCOMPARE(QString::fromStdString(FormatNumber(correct, "")), count);
    QCOMPARE(QString::fromStdString(FormatNumber(ScorePercent(correct, questions), "%")), score);
}

void TestQuizLogic::drawFollowsTheGenerator()
{
    // A seeded draw takes the generator's numbers in turn, skipping cars already drawn.
    runtime::SeedRandom(42);
    std::vector<int> expected;
    std::set<int> seen;
    while (expected.size() < 10) {
        const auto car = static_cast<int>(runtime::RandomBelow(10));
        if (seen.insert(car).second)
            expected.push_back(car);
    }
    runtime::SeedRandom(42);
    TCarsDone done(10, false);
    std::vector<int> drawn;
    while (const auto car = DrawCar(done, [](int) { return true; }))
        drawn.push_back(*car);
    QCOMPARE(drawn, expected);
    // The bound is applied as the upper half of output * n.
    std::mt19937 reference(7);
    runtime::SeedRandom(7);
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t output = reference();
        QCOMPARE(runtime::RandomBelow(1000), static_cast<std::uint32_t>((output * 1000) >> 32));
    }
}

void TestQuizLogic::drawSkipsMissingPicturesAndEnds()
{
    runtime::SeedRandom(1);
    TCarsDone done(50, false);
    std::set<int> drawn;
    while (const auto car = DrawCar(done, [](int index) { return index % 2 == 0; })) {
        QVERIFY2(*car % 2 == 0, "a car without its picture was drawn");
        QVERIFY2(drawn.insert(*car).second, "a car was drawn twice");
    }
    QCOMPARE(drawn.size(), std::size_t(25));
    QVERIFY(std::all_of(done.begin(), done.end(), [](bool flag) { return flag; }));
    TCarsDone none;
    QVERIFY(!DrawCar(none, [](int) { return true; }));
}

QTEST_GUILESS_MAIN(TestQuizLogic)
#include "tst_quizlogic.moc"
