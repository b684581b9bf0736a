#include "check.h"

#include "capturedmessages.h"
#include "catalogue.h"
#include "columns.h"
#include "parallel.h"
#include "photo.h"
#include "picture.h"
#include "regularfile.h"
#include "runtime.h"

#include <QFile>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>

namespace {

std::string Quoted(std::string_view bytes)
{
    std::string quoted = "\"";
    quoted += runtime::DisplayText(bytes);
    return quoted + '"';
}

std::string Number(std::size_t number)
{
    return std::to_string(number);
}

// A car as the checks need it: its fields as the quiz reads them, whether its year reads.
struct CheckedLine {
    std::size_t number;
    TCar car;
    bool yearRead;
};

class FolderCheck {
public:
    FolderCheck(std::string folder, unsigned threads) : folder_(std::move(folder)), threads_(threads) {}

    CheckReport Run()
    {
        try {
            LineCutter cutter([this](const CatalogueLine& line) { CheckLine(line); });
            ReadCatalogueFile(folder_ + "/cars.txt", cutter);
        } catch (const CatalogueError& error) {
            report_.problems.push_back({0, Severity::Error, error.RuntimeText()});
            return std::move(report_);
        }
        CheckNames();
        CheckPictures();
        CheckDecades();
        if (report_.cars == 0)
            Warn(0, "there are no cars: the quiz has nothing to ask");
        else if (report_.withPictures < 20)
            Warn(0, "only " + Counted(report_.withPictures, "car has", "cars have") +
                        " a picture the quiz can show: a quiz of 20 questions ends early");
        std::stable_sort(report_.problems.begin(), report_.problems.end(), [](const Problem& a, const Problem& b) {
            return (a.line == 0 ? SIZE_MAX : a.line) < (b.line == 0 ? SIZE_MAX : b.line);
        });
        return std::move(report_);
    }

private:
    void Error(std::size_t line, const std::string& text) { report_.problems.push_back({line, Severity::Error, text}); }
    void Warn(std::size_t line, const std::string& text)
    {
        report_.problems.push_back({line, Severity::Warning, text});
    }

    void CheckLine(const CatalogueLine& line)
    {
        if (line.length == 0)
            return;
        ++report_.cars;
        const std::string_view bytes = line.bytes;
        CheckedLine checked{line.number, {}, true};
        try {
            checked.car = ParseLine(bytes);
        } catch (const runtime::IntegerSyntaxError& error) {
            // The text fields as the reader makes them, whatever the year holds.
            std::string withYear(bytes.substr(0, kYearColumn.first));
            withYear.resize(kYearColumn.first, ' ');
            checked.car = ParseLine(withYear + "   0");
            checked.yearRead = false;
            if (line.length <= kYearColumn.first)
                Error(line.number, "the line is " + Number(line.length) +
                                       " bytes long, too short for its year in bytes 95-98: " + error.Text());
            else
                Error(line.number, error.Text() + " (the year, bytes 95-98)");
        }
        if (checked.yearRead && line.length < kLineBytesRead)
            Warn(line.number, "the line ends inside its year (bytes 95-98): it is read as the year " +
                                  std::to_string(runtime::ParseInteger(ColumnBytes(bytes, kYearColumn))));
        if (bytes.size() > kSeparatorColumn.first && static_cast<unsigned char>(bytes[kSeparatorColumn.first]) > 32)
            Warn(line.number, "text in byte 4, the separator (" + Quoted(bytes.substr(3, 1)) +
                                  "), is ignored: is the picture name longer than three bytes?");
        if (line.length > kLineBytesRead)
            Warn(line.number, "the line is " + Number(line.length) + " bytes long: the quiz ignores the " +
                                  Number(line.length - kLineBytesRead) + " bytes after byte 98");
        CheckText(line.number, bytes, kPicNameColumn, checked.car.PicName);
        CheckText(line.number, bytes, kMakeColumn, checked.car.Make);
        CheckText(line.number, bytes, kModelColumn, checked.car.Model);
        CheckText(line.number, bytes, kManufacturerColumn, checked.car.Manufacturer);
        if (checked.car.Make.empty())
            Warn(line.number, "the make is empty");
        if (checked.car.Model.empty())
            Warn(line.number, "the model is empty");
        const std::string_view manufacturer = TrimBlanks(ColumnBytes(bytes, kManufacturerColumn));
        if (checked.car.Manufacturer.empty())
            Warn(line.number, manufacturer.empty() ? std::string("the manufacturer is empty")
                                                   : "the manufacturer " + Quoted(manufacturer) +
                                                         " shows as nothing: its \"(\" needs a \")\" after it");
        lines_.push_back(std::move(checked));
    }

    // A field whose bytes are not UTF-8 shows "?" where they are; say why.
    void CheckText(std::size_t line, std::string_view bytes, Column column, const std::string& shown)
    {
        const std::string_view raw = ColumnBytes(bytes, column);
        if (runtime::IsValidUtf8(raw))
            return;
        const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
        // The end of a character begun in the column before is that column's problem.
        std::size_t first = 0;
        if (CharacterGoesOn(bytes, column.first))
            while (first < raw.size() && continuation(raw[first]))
                ++first;
        const std::size_t end = column.first + raw.size();
        std::size_t last = raw.size();
        const bool cut = CharacterGoesOn(bytes, end);
        if (cut)
            while (last > first && continuation(raw[last - 1]))
                --last;
        if (cut && last > first)
            --last; // the character's first byte
        if (!runtime::IsValidUtf8(raw.substr(first, last - first)))
            Warn(line,
                 std::string("the ") + column.name + " holds bytes that are not UTF-8: it shows as " + Quoted(shown));
        else if (cut)
            Warn(line, std::string("the ") + column.name + " ends inside a character that goes on in byte " +
                           Number(end + 1) + ": it shows as " + Quoted(shown));
    }

    // Whether a valid character begins before `at` and takes in the byte at `at`.
    static bool CharacterGoesOn(std::string_view bytes, std::size_t at)
    {
        for (std::size_t back = 1; back <= 3 && back <= at && at < bytes.size(); ++back) {
            const std::size_t start = at - back;
            const auto lead = static_cast<unsigned char>(bytes[start]);
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (length > back && start + length <= bytes.size() && runtime::IsValidUtf8(bytes.substr(start, length)))
                return true;
        }
        return false;
    }

    void CheckNames()
    {
        std::map<std::string, std::size_t> exact; // name: first line
        std::map<QString, const CheckedLine*> folded;
        for (const CheckedLine& line : lines_) {
            const std::string& name = line.car.PicName;
            if (const auto same = exact.find(name); same != exact.end()) {
                Error(line.number, "the picture name " + Quoted(name) + " is line " + Number(same->second) +
                                       "'s too: both cars show " + Shown(line.car));
                continue;
            }
            exact.emplace(name, line.number);
            const QString key = QString::fromStdString(runtime::DisplayText(name)).toCaseFolded();
            if (const auto same = folded.find(key); same != folded.end())
                Warn(line.number, "the picture name " + Quoted(name) + " differs from line " +
                                      Number(same->second->number) + "'s " + Quoted(same->second->car.PicName) +
                                      " only in case: on Windows and macOS both are one file");
            else
                folded.emplace(key, &line);
            pictureLines_.push_back(&line);
        }
    }

    // The picture's path as the quiz names it, without its "./".
    static std::string Shown(const TCar& car)
    {
        const std::string path = PicturePath(car);
        return path.substr(2);
    }

    void CheckPictures()
    {
        struct Finding {
            std::optional<Problem> problem, complaint, sizeWarning;
            bool shows = false;
        };
        std::vector<Finding> findings(pictureLines_.size());
        ForEachIndex(pictureLines_.size(), threads_, [&](std::size_t i) {
            const CheckedLine& line = *pictureLines_[i];
            Finding& finding = findings[i];
            const std::string shown = Shown(line.car);
            const std::string path = folder_ + "/" + shown;
            const auto error = [&](const std::string& text) {
                finding.problem = Problem{line.number, Severity::Error, "the picture " + shown + " " + text};
            };
            const QString file = QString::fromStdString(path);
            QFile picture;
            if (const std::optional<std::string> why = OpenPictureFile(path, picture))
                return error(*why);
            if (!picture.read(2).startsWith("\xff\xd8")) {
                picture.seek(0);
                const QByteArray format = QImageReader::imageFormat(&picture);
                return error(format.isEmpty() ? "is no JPEG" : "is no JPEG but " + format.toUpper().toStdString());
            }
            const CapturedMessages captured;
            try {
                picture.seek(0); // decoded from the file already open, not opened again
                ReadPicture(picture, file);
            } catch (const PictureError& failure) {
                return error("cannot be decoded: " + failure.Reason());
            }
            finding.shows = true;
            if (!captured.Messages().isEmpty())
                finding.complaint = Problem{line.number, Severity::Warning,
                                            "the picture " + shown + " made the decoder complain: " +
                                                captured.Messages().join(QStringLiteral("; ")).toStdString()};
            picture.seek(0);
            const QSize size = QImageReader(&picture).size();
            if (size.width() > kPictureSize.width() || size.height() > kPictureSize.height())
                finding.sizeWarning =
                    Problem{line.number, Severity::Warning,
                            "the picture " + shown + " is " + Size(size) +
                                " pixels: the quiz shows its middle 400 x 300 and cuts off " + CutText(size)};
        });
        std::map<std::string, bool> shows;
        for (std::size_t i = 0; i < findings.size(); ++i) {
            for (const auto& problem : {findings[i].problem, findings[i].complaint, findings[i].sizeWarning})
                if (problem)
                    report_.problems.push_back(*problem);
            shows[pictureLines_[i]->car.PicName] = findings[i].shows;
        }
        for (const CheckedLine& line : lines_)
            report_.withPictures += shows[line.car.PicName] ? 1 : 0;
    }

    // Opens a line's picture as the quiz would read it, or says why the quiz cannot.
    static std::optional<std::string> OpenPictureFile(const std::string& path, QFile& picture)
    {
        runtime::RegularFile opened(path);
        if (opened.Error() == ENOENT || opened.Error() == ENOTDIR)
            return "is missing";
        if (opened.Error() != 0)
            return "cannot be read: " + qt_error_string(opened.Error()).toStdString() +
                   ", so the quiz counts it as missing";
        if (!opened.IsOpen())
            return std::string("is ") + runtime::FileKindText(opened.Kind()) +
                   ", not a file, so the quiz counts it as missing";
        if (!picture.open(opened.Descriptor(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return "cannot be read: " + picture.errorString().toStdString();
        opened.Release();
        return std::nullopt;
    }

    static std::string Size(QSize size)
    {
        return Number(std::size_t(size.width())) + " x " + Number(std::size_t(size.height()));
    }

    static std::string CutText(QSize size)
    {
        const auto cut = [](int length, int shown, const char* what) {
            return Number(std::size_t(length - shown)) + " of its " + Number(std::size_t(length)) + " " + what;
        };
        const bool wide = size.width() > kPictureSize.width(), tall = size.height() > kPictureSize.height();
        return (wide ? cut(size.width(), kPictureSize.width(), "columns") : "") + (wide && tall ? " and " : "") +
               (tall ? cut(size.height(), kPictureSize.height(), "rows") : "");
    }

    void CheckDecades()
    {
        std::map<std::string, std::size_t> cars;
        for (const CheckedLine& line : lines_)
            if (line.yearRead)
                ++cars[line.car.Decade];
        for (const int year : {1949, 1950, 1960, 1970, 1980, 1990, 2000}) {
            const std::string& decade = DecadeText(year);
            const std::size_t count = cars[decade];
            if (count > 0 && count < 4)
                Warn(0, "the decade \"" + decade + "\" has only " + Number(count) + (count == 1 ? " car" : " cars") +
                            ": fewer than 4 make a dull production start quiz");
        }
    }

    std::string folder_;
    unsigned threads_;
    CheckReport report_;
    std::vector<CheckedLine> lines_;
    std::vector<const CheckedLine*> pictureLines_; // one line for each picture name
};

} // namespace

CheckReport CheckFolder(const std::string& folder, unsigned threads)
{
    return FolderCheck(folder, threads).Run();
}

int PrintCheckReport(const CheckReport& report, const std::string& shownFile)
{
    for (const Problem& problem : report.problems)
        std::fprintf(stderr, "%s\n", FormatProblem(shownFile, problem).c_str());
    const std::size_t errors = CountOf(report.problems, Severity::Error);
    const std::size_t warnings = CountOf(report.problems, Severity::Warning);
    std::string summary = shownFile + ": " + Counted(report.cars, "car", "cars") + ", " + Number(report.withPictures) +
                          " with pictures: ";
    summary += errors + warnings == 0
                   ? "no problems"
                   : Counted(errors, "error", "errors") + ", " + Counted(warnings, "warning", "warnings");
    std::printf("%s\n", summary.c_str()); // flushed as the command ends, where a failure is told
    return errors > 0 ? 1 : 0;
}
