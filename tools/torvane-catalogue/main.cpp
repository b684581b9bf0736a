// torvane-catalogue: checks a Torvane quiz folder, builds one from a spreadsheet and
// photos, and writes one's catalogue back out as a spreadsheet.
#include "commands.h"
#include "stopping.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr int kUsage = 2;

int UsageError(const QString& text)
{
    std::fprintf(stderr, "torvane-catalogue: %s\nTry 'torvane-catalogue --help' for more.\n", qPrintable(text));
    return kUsage;
}

// A command's output that could not be written (a full disk, a closed pipe) is a failure
// of the command, with its cause.
int Finished(int status)
{
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    const int error = errno;
    std::fprintf(stderr, "torvane-catalogue: cannot write to standard output: %s\n",
                 error != 0 ? std::strerror(error) : "a write failed");
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef _WIN32
    // The bytes as written, as on Linux: export ends its rows in CR LF itself, which a
    // text stream would make CR CR LF, and no message gains a CR.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("torvane-catalogue"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TORVANE_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Checks a Torvane quiz folder, or builds one from a spreadsheet and photos.\n"
                       "\n"
                       "Commands:\n"
                       "  check [FOLDER]                   every problem of FOLDER's cars.txt and pics/\n"
                       "                                   (default: the current folder)\n"
                       "  build SPREADSHEET PHOTOS OUTPUT  a new quiz folder OUTPUT from a CSV file whose\n"
                       "                                   columns are photo, make, model, manufacturer,\n"
                       "                                   year (and name), and the photos in PHOTOS\n"
                       "  export [FOLDER]                  FOLDER's catalogue as CSV on standard output\n"
                       "\n"
                       "Exit status: 0 all well, 1 a problem found, 2 wrong usage."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption fill(QStringLiteral("fill"),
                                  QStringLiteral("build: scale each photo to fill the picture and cut off what is "
                                                 "outside, instead of fitting it whole."));
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("build: OUTPUT may exist; its cars.txt and pics/ are replaced."));
    const QCommandLineOption background(
        QStringLiteral("background"),
        QStringLiteral("build: the colour around a photo that does not fill its picture (default: black)."),
        QStringLiteral("colour"), QStringLiteral("black"));
    const QCommandLineOption jobs(QStringList{QStringLiteral("j"), QStringLiteral("jobs")},
                                  QStringLiteral("Photos worked on at once (default: one per core)."),
                                  QStringLiteral("n"), QStringLiteral("0"));
    parser.addOptions({fill, force, background, jobs});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("check, build or export"),
                                 QStringLiteral("command [arguments]"));

    if (!parser.parse(QCoreApplication::arguments()))
        return UsageError(parser.errorText());
    if (parser.isSet(help))
        parser.showHelp(0);
    if (parser.isSet(version))
        parser.showVersion();

    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty())
        return UsageError(QStringLiteral("a command is missing: check, build or export"));
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    bool jobsRead = false;
    const unsigned threads = parser.value(jobs).toUInt(&jobsRead);
    if (!jobsRead)
        return UsageError(QStringLiteral("--jobs needs a whole number, not \"%1\"").arg(parser.value(jobs)));
    if (command != QLatin1String("build"))
        for (const QCommandLineOption& option : {fill, force, background})
            if (parser.isSet(option))
                return UsageError(QStringLiteral("--%1 is for build only").arg(option.names().constFirst()));

    if (command == QLatin1String("check") || command == QLatin1String("export")) {
        if (rest.size() > 1)
            return UsageError(QStringLiteral("%1 takes one folder at most").arg(command));
        const QString folder = rest.isEmpty() ? QStringLiteral(".") : rest.first();
        return Finished(command == QLatin1String("check") ? CheckCommand(folder, threads) : ExportCommand(folder));
    }
    if (command == QLatin1String("build")) {
        if (rest.size() != 3)
            return UsageError(QStringLiteral("build takes a spreadsheet, a folder of photos and an output folder"));
        BuildOptions options{rest[0], rest[1], rest[2], parser.isSet(force), {}, threads};
        options.style.fill = parser.isSet(fill);
        options.style.background = QColor::fromString(parser.value(background));
        if (!options.style.background.isValid())
            return UsageError(QStringLiteral("--background needs a colour such as white or #336699, not \"%1\"")
                                  .arg(parser.value(background)));
        StopOnSignals();
        // Caught, so that the stack unwinds and the folder being built goes with it.
        try {
            return Finished(BuildCommand(options));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "torvane-catalogue: the build failed: %s\n", error.what());
            return 1;
        }
    }
    return UsageError(QStringLiteral("no command \"%1\": check, build or export").arg(command));
}
