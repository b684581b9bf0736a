// Torvane as the installer left it, run by installer_check.sh with the installed DLLs
// and plugins alone: the Start-menu entry names the installed program and starts it in
// the data folder; the program starts from there; and in that folder, on the offscreen
// platform, one question of the car makes quiz is asked and answered; and the
// translations are there, Qt's own with every catalogue theirs name.
#include "cars.h"
#include "windowtest.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QTranslator>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

QString KnownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return folder;
}

struct Shortcut {
    QString target, workingFolder;
};

// What the shell itself reads from a .lnk file.
Shortcut ReadShortcut(const QString& file)
{
    Shortcut shortcut;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return shortcut;
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        const std::wstring name = QDir::toNativeSeparators(file).toStdWString();
        wchar_t text[MAX_PATH] = {};
        if (SUCCEEDED(persist->Load(name.c_str(), STGM_READ))) {
            if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, 0)))
                shortcut.target = QDir::fromNativeSeparators(QString::fromWCharArray(text));
            if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH)))
                shortcut.workingFolder = QDir::fromNativeSeparators(QString::fromWCharArray(text));
        }
        persist->Release();
    }
    link->Release();
    return shortcut;
}

} // namespace

class TestInstalled : public WindowTestCase {
    Q_OBJECT
private slots:
    void initTestCase();
    void startMenuEntry();
    void programStartsFromTheEntry();
    void oneQuestionAnswered();
    void translations_data();
    void translations();

private:
    QString installed_;
    Shortcut entry_;
};

void TestInstalled::initTestCase()
{
    QVERIFY(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    installed_ = KnownFolder(FOLDERID_ProgramFiles) + "/Torvane";
    entry_ = ReadShortcut(KnownFolder(FOLDERID_CommonPrograms) + "/Torvane.lnk");
}

void TestInstalled::startMenuEntry()
{
    QCOMPARE(entry_.target.toLower(), (installed_ + "/torvane.exe").toLower());
    QCOMPARE(entry_.workingFolder.toLower(), (installed_ + "/data").toLower());
    QVERIFY(QFileInfo(entry_.workingFolder + "/cars.txt").isFile());
    QVERIFY(QFileInfo(entry_.workingFolder + "/pics").isDir());
}

// A DLL or plugin the installer left out stops the program at once (no platform plugin:
// a message and exit code 1; a missing DLL: 0xC0000135). Started as the entry starts it,
// it keeps running until it is closed.
void TestInstalled::programStartsFromTheEntry()
{
    QProcess program;
    program.setWorkingDirectory(entry_.workingFolder);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(entry_.target, {"-platform", "offscreen"});
    QVERIFY2(program.waitForStarted(30000), qPrintable(program.errorString()));
    QVERIFY2(!program.waitForFinished(5000),
             qPrintable(QString("it ended with exit code 0x%1").arg(uint(program.exitCode()), 0, 16)));
    program.kill();
    QVERIFY(program.waitForFinished(30000));
}

// The quiz over the installed sample data, with the installed Qt and its plugins.
void TestInstalled::oneQuestionAnswered()
{
    QVERIFY(QDir::setCurrent(entry_.workingFolder));
    TfCars window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.NCars, 64);
    window.ui.mQuizMakes->trigger();
    QTest::mouseClick(window.ui.btStart, Qt::LeftButton);
    QCOMPARE(window.ui.btStart->text(), QString("Answer"));
    QVERIFY(!window.ui.imCar->pixmap().isNull()); // the JPEG plugin loaded the car
    const int answer = window.ui.cobQuestions->findText(QString::fromStdString(window.Answer));
    QVERIFY(answer >= 0);
    window.ui.cobQuestions->setCurrentIndex(answer);
    QTest::mouseClick(window.ui.btStart, Qt::LeftButton);
    QCOMPARE(window.ui.edEval->text(), QString("Correct"));
    QStringList grid; // questions, correct, false, score
    for (int row = 0; row < 4; ++row)
        grid << window.ui.sgEval->item(row, 1)->text();
    QCOMPARE(grid, QStringList({"   1", "   1", "   0", " 100%"}));
    QVERIFY(boxes->seen.isEmpty());
    window.close();
}

void TestInstalled::translations_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << "de";
    QTest::newRow("French") << "fr";
}

void TestInstalled::translations()
{
    QFETCH(QString, language);
    const QString folder = installed_ + "/translations";
    QTranslator ours;
    QVERIFY(ours.load("torvane_" + language, folder));
    QVERIFY(!ours.isEmpty());
    QTranslator qt; // a catalogue that loads only with the ones it names
    QVERIFY(qt.load("qt_" + language, folder));
    // The program finds them through the qt.conf beside it.
    const QSettings conf(installed_ + "/qt.conf", QSettings::IniFormat);
    QCOMPARE(conf.value("Paths/Translations").toString(), QString("translations"));
}

QTEST_MAIN(TestInstalled)
#include "tst_installed.moc"
