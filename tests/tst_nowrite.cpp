// The program writes nothing: with a fresh home, fresh XDG folders and a fresh temporary
// folder, a whole quiz and a slideshow played through the real window leave every file
// it can see as it was; and the real program, started under strace and ended by SIGTERM,
// opens nothing for writing and reads the catalogue read-only. On Windows the fresh
// folder is the temporary one, and the user's AppData folders are watched as they are.
#include "cars.h"
#include "catalogueline.h"
#include "runtime.h"
#include "windowtest.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path root;                 // every folder the program is given lives under it
std::vector<fs::path> watched; // and what is watched: root, and on Windows AppData

#ifdef _WIN32
// The rest are known folders, which no variable moves.
const char* const kFolders[][2] = {{"TEMP", "tmp"}, {"TMP", "tmp"}};
#else
const char* const kFolders[][2] = {
    {"HOME", "home"},          {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"},
    {"XDG_DATA_HOME", "data"}, {"XDG_STATE_HOME", "state"},   {"XDG_RUNTIME_DIR", "runtime"},
    {"TMPDIR", "tmp"}};
#endif

// Fresh folders for everything the program could write to, set before Qt starts.
void FreshFolders()
{
    QTemporaryDir made(QDir::tempPath() + "/torvane-nowrite-XXXXXX");
    made.setAutoRemove(false); // cleanupTestCase removes it
    root = fs::path(made.path().toStdString());
    for (const auto& folder : kFolders) {
        fs::create_directories(root / folder[1]);
        qputenv(folder[0], QFile::encodeName(QString::fromStdString((root / folder[1]).string())));
    }
    watched = {root};
#ifndef _WIN32
    fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
#endif
}

struct Entry {
    bool folder;
    std::uintmax_t size;
    fs::file_time_type modified;
    QByteArray hash;
    bool operator==(const Entry&) const = default;
};

using Snapshot = std::map<std::string, Entry>;

Snapshot Take()
{
    Snapshot snapshot;
    std::error_code missing;
    for (const fs::path& folder : watched) {
        if (!fs::exists(folder, missing))
            continue; // made later, what is in it shows as made
        for (const auto& item : fs::recursive_directory_iterator(folder)) {
            const bool isFolder = item.is_directory();
            QByteArray hash;
            if (item.is_regular_file()) {
                QFile file(QString::fromStdString(item.path().string()));
                if (file.open(QIODevice::ReadOnly))
                    hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
            }
            snapshot[item.path().string()] = {isFolder, isFolder ? 0 : item.file_size(), item.last_write_time(), hash};
        }
    }
    return snapshot;
}

QStringList Changes(const Snapshot& before, const Snapshot& after)
{
    QStringList changes;
    for (const auto& [path, entry] : after) {
        const auto old = before.find(path);
        if (old == before.end())
            changes << "created " + QString::fromStdString(path);
        else if (!(old->second == entry))
            changes << "changed " + QString::fromStdString(path);
    }
    for (const auto& [path, entry] : before)
        if (!after.count(path))
            changes << "removed " + QString::fromStdString(path);
    return changes;
}

std::vector<TestCar> SomeCars()
{
    std::vector<TestCar> cars;
    for (int i = 0; i < 22; ++i) {
        const std::string n = TwoDigits(i);
        cars.push_back({"n" + n, "Make " + std::to_string(i % 4), "Model " + n, "Maker", std::to_string(1950 + i),
                        i == 5   ? Picture::Missing
                        : i == 7 ? Picture::Text
                                 : Picture::Jpeg});
    }
    return cars;
}

} // namespace

class TestNoWrite : public WindowTestCase {
    Q_OBJECT
private slots:
    void cleanupTestCase();
    void quizAndSlideshowWriteNothing();
    void realProgramOpensNothingForWriting();
};

void TestNoWrite::cleanupTestCase()
{
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void TestNoWrite::quizAndSlideshowWriteNothing()
{
#ifdef _WIN32
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                .startsWith(QString::fromStdString(root.string()), Qt::CaseInsensitive));
    // Where Qt puts a program's own files on Windows, in AppData; the rest of AppData
    // is the whole user's (and, under Wine, links to the host's home).
    for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::AppLocalDataLocation,
                                QStandardPaths::CacheLocation, QStandardPaths::AppConfigLocation})
        watched.push_back(fs::path(QStandardPaths::writableLocation(location).toStdString()));
#else
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::HomeLocation).startsWith(QString::fromStdString(root)));
#endif
    CatalogueFolder folder(SomeCars()); // in the fresh temporary folder
    QVERIFY(QString(folder.path()).startsWith(QString::fromStdString(root.string()), Qt::CaseInsensitive));
    const Snapshot before = Take();
    {
        TfCars window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A seed whose draws leave no failed question last: that one would make it 21.
        runtime::SeedRandom(1);
        // A whole quiz: 20 answers, and the error report if the text file is drawn.
        for (int click = 0; click < 60 && window.ui.btStart->isEnabled(); ++click)
            QTest::mouseClick(window.ui.btStart, Qt::LeftButton);
        QVERIFY(!boxes->seen.isEmpty());
        QCOMPARE(boxes->seen.last().title, QString("Quiz end"));
        QCOMPARE(window.ui.sgEval->item(0, 1)->text(), QString("  20"));
        window.ui.mSettingsSlideshow1->trigger();
        window.tiSlideshow->setInterval(kNoTick);
        window.ui.mQuizSlideshow->trigger();
        for (int car = 0; car <= window.NCars; ++car) {
            QVERIFY(Tick(window.tiSlideshow));
            boxes->openBoxes(); // noticed in the order they came
        }
        QCOMPARE(boxes->seen.last().title, QString("Slideshow end"));
        QStringList titles;
        for (const auto& box : boxes->seen)
            titles << box.title;
        QVERIFY(titles.contains("File error"));
        QVERIFY(titles.contains("Error"));
        window.ui.mHelpHelp->trigger();
        window.ui.mHelpAbout->trigger();
        window.ui.mQuizExit->trigger();
        QVERIFY(!window.isVisible());
        QTRY_VERIFY(NoBoxOpen());
    }
    QCoreApplication::processEvents();
    const QStringList changes = Changes(before, Take());
    QVERIFY2(changes.isEmpty(), qPrintable(changes.join("\n")));
}

void TestNoWrite::realProgramOpensNothingForWriting()
{
#ifdef _WIN32
    QSKIP("strace traces Linux system calls; the quiz itself is watched on Windows too");
#else
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty())
        QSKIP("strace is not installed (apt-get install strace)");
    const fs::path work = root / "tmp" / "real";
    fs::create_directories(work);
    QDir::setCurrent(QString::fromStdString(work.string()));
    {
        CatalogueFolder cars(SomeCars()); // only to have the files; copied next to it
        fs::copy(fs::path(cars.path().toStdString()), work, fs::copy_options::recursive);
    }
    QDir::setCurrent(QString::fromStdString(work.string()));
    const QString log = QString::fromStdString((root / "strace.log").string());
    const Snapshot before = Take();

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_QPA_PLATFORMTHEME", "");
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(work.string()));
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(strace, {"-f", "-qq", "-o", log, "-e",
                           "trace=open,openat,openat2,creat,truncate,ftruncate,unlink,unlinkat,rename,renameat,"
                           "renameat2,mkdir,mkdirat,rmdir,link,linkat,symlink,symlinkat,chmod,fchmodat,utimensat,"
                           "poll,ppoll",
                           TORVANE_PROGRAM});
    QVERIFY(program.waitForStarted());
    // Up and idle: the catalogue has been read and the event loop waits for events.
    const auto idle = [&] {
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = file.readAll();
        const qsizetype read = text.indexOf("\"cars.txt\"");
        return read >= 0 && text.indexOf("poll(", read) >= 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 60000);
    QTest::qWait(300); // a few rounds of the loop, so the first paint is done
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 pid = file.readLine().split(' ').first().toLongLong();
    QVERIFY(pid > 0);
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    file.seek(0);
    // strace splits a call that another thread interrupts into "<unfinished ...>" and
    // "<... name resumed>" lines; join them, so each call is one line with its result.
    QList<QByteArray> calls;
    QHash<QByteArray, QByteArray> unfinished; // by thread id
    for (QByteArray line : file.readAll().split('\n')) {
        const QByteArray thread = line.left(line.indexOf(' '));
        if (line.endsWith("<unfinished ...>")) {
            unfinished.insert(thread, line.chopped(int(sizeof "<unfinished ...>") - 1));
            continue;
        }
        const qsizetype resumed = line.indexOf(" resumed>");
        if (line.contains("<... ") && resumed >= 0)
            line = unfinished.take(thread) + line.mid(resumed + qsizetype(sizeof " resumed>") - 1);
        calls << line;
    }
    calls << unfinished.values(); // cut short by the end of the program: checked as they are

    QStringList writes;
    QByteArray catalogue;
    for (const QByteArray& call : calls) {
        if (call.contains("\"cars.txt\""))
            catalogue = call;
        const bool opens = call.contains(" open(") || call.contains(" openat(") || call.contains(" openat2(");
        const bool writing = opens ? (call.contains("O_WRONLY") || call.contains("O_RDWR") ||
                                      call.contains("O_CREAT") || call.contains("O_TRUNC"))
                                   : !(call.contains(" poll(") || call.contains(" ppoll(") || call.contains("+++") ||
                                       call.contains("---") || call.trimmed().isEmpty());
        // Devices are not files; a mkdir that finds the folder there changes nothing (Qt
        // checks its runtime folder that way).
        const bool harmless = call.contains("\"/dev/") || (call.contains("mkdir") && call.contains("EEXIST"));
        if (writing && !harmless)
            writes << QString::fromLocal8Bit(call);
    }
    qInfo("strace saw %lld calls", qint64(calls.size()));
    QVERIFY2(!catalogue.isEmpty(), "the catalogue was never opened");
    QVERIFY2(catalogue.contains("O_RDONLY") && !catalogue.contains("O_CREAT"), catalogue.constData());
    QVERIFY2(writes.isEmpty(), qPrintable("calls that may write:\n" + writes.join("\n")));
    Snapshot after = Take();
    after.erase((root / "strace.log").string());
    const QStringList changes = Changes(before, after);
    QVERIFY2(changes.isEmpty(), qPrintable(changes.join("\n")));
#endif
}

int main(int argc, char* argv[])
{
    FreshFolders();
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    TestNoWrite test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nowrite.moc"
