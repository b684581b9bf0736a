// The command-line tools' thread pool: every job runs once, on however many threads,
// and of the errors jobs throw, the one of the lowest job comes back, whichever thread
// met its error first.
#include "parallel.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

class TestParallel : public QObject {
    Q_OBJECT

private slots:
    void everyJobOnce_data();
    void everyJobOnce();
    void lowestError_data();
    void lowestError();
};

void TestParallel::everyJobOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<unsigned>("threads");
    QTest::newRow("no jobs") << 0 << 4u;
    QTest::newRow("one job, four threads") << 1 << 4u;
    QTest::newRow("many jobs, one thread") << 1000 << 1u;
    QTest::newRow("many jobs, four threads") << 1000 << 4u;
    QTest::newRow("many jobs, one thread per core") << 1000 << 0u;
    QTest::newRow("more threads than jobs") << 3 << 16u;
}

void TestParallel::everyJobOnce()
{
    QFETCH(int, count);
    QFETCH(unsigned, threads);
    const auto runs = std::make_unique<std::atomic<int>[]>(std::size_t(count) + 1);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> elsewhere{0};
    ForEachIndex(std::size_t(count), threads, [&](std::size_t i) {
        ++runs[i];
        if (std::this_thread::get_id() != caller)
            ++elsewhere;
    });
    for (int i = 0; i < count; ++i)
        QVERIFY2(runs[std::size_t(i)] == 1, qPrintable(QString::number(i)));
    if (threads == 1)
        QCOMPARE(elsewhere.load(), 0);
}

void TestParallel::lowestError_data()
{
    QTest::addColumn<unsigned>("threads");
    QTest::newRow("one thread") << 1u;
    QTest::newRow("four threads") << 4u;
}

void TestParallel::lowestError()
{
    QFETCH(unsigned, threads);
    std::atomic<int> ran{0};
    try {
        ForEachIndex(100, threads, [&](std::size_t i) {
            ++ran;
            // Job 30 is slow to fail, so that on several threads job 70 fails first.
            if (i == 30) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                throw std::runtime_error("job 30");
            }
            if (i == 70)
                throw std::runtime_error("job 70");
        });
        QFAIL("no error came back");
    } catch (const std::runtime_error& error) {
        QCOMPARE(std::string(error.what()), std::string("job 30"));
    }
    QCOMPARE(ran.load(), 100); // the others still ran
}

QTEST_GUILESS_MAIN(TestParallel)
#include "tst_parallel.moc"
