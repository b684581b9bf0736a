#include "commands.h"

#include "check.h"
#include "parallel.h"
#include "placefolder.h"
#include "problems.h"
#include "regularfile.h"
#include "sheet.h"
#include "stopping.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

void Print(const std::string& file, const Problem& problem)
{
    std::fprintf(stderr, "%s\n", FormatProblem(file, problem).c_str());
}

// One message about a path, as FILE: error: text.
int Refuse(const QString& path, const std::string& text)
{
    Print(path.toStdString(), {0, Severity::Error, text});
    return 1;
}

fs::path PathOf(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

// Whether `path` is `folder` or lies inside it, once links are followed.
bool Within(const fs::path& path, const fs::path& folder)
{
    std::error_code error;
    const fs::path inside = fs::weakly_canonical(path, error);
    const fs::path outer = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    return std::mismatch(outer.begin(), outer.end(), inside.begin(), inside.end()).first == outer.end();
}

// The folder being built, beside the output; removed again unless it was moved into place.
class BuildFolder {
public:
    // Throws fs::filesystem_error when no folder can be made there.
    explicit BuildFolder(const fs::path& output)
    {
        const fs::path parent = output.has_parent_path() ? output.parent_path() : fs::path(".");
        for (int attempt = 0;; ++attempt) {
            // Appended piece by piece: GCC 12 at -O3 reports a false overlap in "text" + std::string.
            std::string name = ".";
            name += output.filename().string();
            name += ".building-";
            name += std::to_string(QCoreApplication::applicationPid());
            name += '-';
            name += std::to_string(attempt);
            path_ = parent / name;
            std::error_code error;
            if (fs::create_directory(path_, error))
                break;
            if (error || attempt == 100)
                throw fs::filesystem_error("cannot make a folder beside it", path_, error);
        }
        leftover_.emplace(path_.string());
        std::error_code error, ignored;
        if (!fs::create_directory(path_ / "pics", error)) {
            fs::remove_all(path_, ignored);
            throw fs::filesystem_error("cannot make a folder beside it", path_, error);
        }
    }
    ~BuildFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    BuildFolder(const BuildFolder&) = delete;
    BuildFolder& operator=(const BuildFolder&) = delete;

    const fs::path& Path() const { return path_; }

    // Puts the new folder in place (see PlaceFolder); it is then no longer removed.
    void MoveTo(const fs::path& output, bool replace)
    {
        const Leftover::Hold hold; // a stop waits for the move, which must not be cut in half
        PlaceFolder(path_, output, replace);
        if (!replace) {
            path_.clear();
            leftover_->Forget();
        }
    }

private:
    fs::path path_;
    std::optional<Leftover> leftover_; // what a stop removes
};

// Writes the whole file, or says why not with the system's own words ("No space left on
// device"), where Qt would say only "Unknown error".
bool WriteFile(const QString& path, const QByteArray& bytes, std::string& reason)
{
    const QByteArray name = QFile::encodeName(path);
#ifdef _WIN32
    const int fd =
        ::_open(name.constData(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
#endif
    bool written = fd >= 0;
    for (qsizetype done = 0; written && done < bytes.size();) {
        // At most 1 GB a call, which every system's write takes.
        const auto most = static_cast<unsigned>(std::min<qsizetype>(bytes.size() - done, qsizetype(1) << 30));
        const auto wrote = ::write(fd, bytes.constData() + done, most);
        if (wrote < 0 && errno == EINTR)
            continue;
        written = wrote > 0;
        done += written ? wrote : 0;
    }
    const int error = errno;
    if (fd >= 0 && ::close(fd) != 0 && written) {
        written = false;
        reason = std::strerror(errno);
        return false;
    }
    if (!written)
        reason = std::strerror(error);
    return written;
}

// Qt's allocation limit raised for photos while they are read, and the quiz's own again
// for the check that follows.
class PhotoAllocationLimit {
public:
    PhotoAllocationLimit() : previous_(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(kPhotoAllocationLimitMB);
    }
    ~PhotoAllocationLimit() { QImageReader::setAllocationLimit(previous_); }
    PhotoAllocationLimit(const PhotoAllocationLimit&) = delete;
    PhotoAllocationLimit& operator=(const PhotoAllocationLimit&) = delete;

private:
    int previous_;
};

// Far more than the rows of any catalogue: a larger file is no spreadsheet of cars.
constexpr qint64 kMostSheetBytes = qint64(64) << 20;

// Reads the spreadsheet file whole, if it is a regular file of a sane size; else says why not.
std::optional<std::string> ReadSheetFile(const QString& path, QByteArray& bytes)
{
    const std::string tooLarge =
        "is larger than " + std::to_string(kMostSheetBytes >> 20) + " MB, more than any spreadsheet of cars";
    runtime::RegularFile opened(QFile::encodeName(path).toStdString());
    if (opened.Error() != 0)
        return "cannot be read: " + qt_error_string(opened.Error()).toStdString();
    if (!opened.IsOpen())
        return std::string("is ") + runtime::FileKindText(opened.Kind()) + ", not a file";
    if (opened.Size() > kMostSheetBytes)
        return tooLarge;
    QFile file;
    if (!file.open(opened.Descriptor(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return "cannot be read: " + file.errorString().toStdString();
    const qint64 size = opened.Size();
    opened.Release();
    bytes = file.read(std::min(size, kMostSheetBytes) + 1);
    // A file that grew since it was opened is read on, up to the bound.
    for (QByteArray more; bytes.size() <= kMostSheetBytes && !(more = file.read(1 << 20)).isEmpty();)
        bytes += more;
    if (file.error() != QFileDevice::NoError)
        return "cannot be read: " + file.errorString().toStdString();
    if (bytes.size() > kMostSheetBytes)
        return tooLarge;
    return std::nullopt;
}

// What the photos being decoded at once may take together: a photo of 50 megapixels
// takes 400 MB, one of 16 bits a pixel twice that.
constexpr long long kBuildMemoryBytes = 2LL << 30;

constexpr int kStopped = 130; // as a shell reports a program ended by Ctrl+C

// The path as a shell reads it back: as it is when nothing in it is special to a shell,
// else in single quotes; never taken for an option.
std::string ShellWord(const std::string& path)
{
    const bool plain = !path.empty() && std::all_of(path.begin(), path.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("_-+./,:@%=").find(c) != std::string_view::npos ||
               static_cast<unsigned char>(c) >= 0x80;
    });
    const std::string word = path.starts_with('-') ? "./" + path : path;
    if (plain)
        return word;
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

int BuildCommand(const BuildOptions& options)
{
    const QString output = QDir::cleanPath(options.output);
    const QFileInfo outputInfo(output);
    const bool replace = outputInfo.exists() || outputInfo.isSymLink();
    if (outputInfo.isSymLink())
        return Refuse(output, "it is a link: name the folder itself");
    if (replace && !outputInfo.isDir())
        return Refuse(output, "it is there and no folder");
    if (replace && !options.force)
        return Refuse(output, "the folder is there: build into a new one, or give --force to replace its cars.txt "
                              "and pics/");
    if (replace && !IsQuizFolder(PathOf(output)))
        return Refuse(output, "the folder holds no cars.txt, so it is no quiz folder that --force may replace");
    const std::string sheetName = options.sheet.toStdString();
    QByteArray bytes;
    if (const std::optional<std::string> why = ReadSheetFile(options.sheet, bytes))
        return Refuse(options.sheet, *why);
    if (!QFileInfo(options.photos).isDir())
        return Refuse(options.photos, "is no folder of photos");

    const Sheet sheet = ReadSheet(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    const QDir photos(options.photos);
    const auto photoPath = [&](const SheetPhoto& photo) {
        return photos.filePath(QString::fromStdString(photo.photo));
    };
    // With an error in the sheet nothing is built, but every photo is still read, so that
    // one run tells all that is wrong.
    const bool building = !sheet.Failed();
    if (building && sheet.photos.size() != sheet.cars.size())
        throw std::logic_error("a sheet without errors has a photo that is no car's");
    // Building over an old folder must not replace what it is built from.
    if (building && replace) {
        const fs::path out = PathOf(output);
        for (const SheetPhoto& photo : sheet.photos)
            if (Within(PathOf(photoPath(photo)), out / "pics"))
                return Refuse(output, "its pics/ holds the photo " + photoPath(photo).toStdString() +
                                          ", which building replaces: build into another folder");
        if (Within(PathOf(options.sheet), out / "pics") || Within(PathOf(options.sheet), out / "cars.txt"))
            return Refuse(output, "building replaces the spreadsheet itself: build into another folder");
    }

    std::optional<BuildFolder> folder;
    QString built;
    if (building) {
        try {
            folder.emplace(PathOf(output));
        } catch (const fs::filesystem_error& error) {
            return Refuse(output, "cannot make a folder beside it: " + error.code().message());
        }
        built = QString::fromStdString(folder->Path().string());
        QByteArray catalogue;
        for (const SheetCar& car : sheet.cars)
            catalogue += QByteArray::fromStdString(car.catalogueLine) + '\n';
        std::string reason;
        if (!WriteFile(built + "/cars.txt", catalogue, reason))
            return Refuse(output, "cannot write its cars.txt: " + reason);
    }

    std::vector<std::optional<Problem>> failures(sheet.photos.size()), complaints(sheet.photos.size());
    {
        const PhotoAllocationLimit limit;
        MemoryBudget memory(kBuildMemoryBytes);
        ForEachIndex(sheet.photos.size(), options.threads, [&](std::size_t i) {
            const SheetPhoto& row = sheet.photos[i];
            const QString photo = photoPath(row);
            const auto fail = [&](const std::string& text) {
                failures[i] = Problem{row.line, Severity::Error, "row " + std::to_string(row.row) + ": " + text};
            };
            QuizPicture picture;
            try {
                picture = MakeQuizPicture(photo, options.style, &memory);
            } catch (const PhotoError& error) {
                return fail("the photo " + photo.toStdString() + " " + error.what());
            } catch (const std::bad_alloc&) {
                return fail("the photo " + photo.toStdString() + " needs more memory to decode than there is");
            }
            if (!picture.complaints.isEmpty())
                complaints[i] = Problem{
                    row.line, Severity::Warning,
                    "row " + std::to_string(row.row) + ": the photo " + photo.toStdString() +
                        " made the decoder complain: " + picture.complaints.join(QStringLiteral("; ")).toStdString()};
            std::string why;
            if (!building)
                return;
            const std::string& picName = sheet.cars[i].picName;
            if (!WriteFile(built + "/pics/" + QString::fromStdString(picName) + ".jpg", picture.jpeg, why))
                fail("cannot write its picture pics/" + picName + ".jpg: " + why);
        });
    }
    if (StopRequested())
        return kStopped;
    // The sheet's problems and the photos' together, in the order of the sheet's lines.
    Problems problems = sheet.problems;
    for (std::size_t i = 0; i < failures.size(); ++i)
        for (const std::optional<Problem>& problem : {complaints[i], failures[i]})
            if (problem)
                problems.push_back(*problem);
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    for (const Problem& problem : problems)
        Print(sheetName, problem);
    if (!building || CountOf(problems, Severity::Error) > 0)
        return 1;

    const CheckReport report = CheckFolder(folder->Path().string(), options.threads);
    if (StopRequested())
        return kStopped;
    if (PrintCheckReport(report, ShownCatalogue(output)) != 0)
        return 1;
    try {
        folder->MoveTo(PathOf(output), replace);
    } catch (const fs::filesystem_error& error) {
        if (error.code() == std::errc::file_exists)
            return Refuse(output, replace ? "it changed while the build ran and is no quiz folder now: it is left as "
                                            "it is"
                                          : "it appeared while the build ran: it is left as it is, and the build "
                                            "is not moved there");
        return Refuse(output, "cannot move the new folder into place: " + error.code().message());
    }
    // The quiz reads the folder it is started in, and takes no folder to read.
    std::printf("To play it: cd %s && torvane\n", ShellWord(output.toStdString()).c_str());
    return 0;
}
