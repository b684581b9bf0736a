#include "picture.h"

#include "jpegdecoder.h"
#include "regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

// The kinds a picture path may name instead of a file (runtime::FileKindText), for
// the translators. The command-line tool installs no translation and stays English.
[[maybe_unused]] constexpr const char* kFileKinds[] = {
    QT_TRANSLATE_NOOP("FileKinds", "a folder"), QT_TRANSLATE_NOOP("FileKinds", "a named pipe (FIFO)"),
    QT_TRANSLATE_NOOP("FileKinds", "a device"), QT_TRANSLATE_NOOP("FileKinds", "a socket"),
    QT_TRANSLATE_NOOP("FileKinds", "no file")};

// Reads a device forwards through a small window, so that walking a picture of any
// size holds no more of it than that window.
class ByteStream {
public:
    explicit ByteStream(QIODevice& device) : device_(device) {}

    // The next byte, or -1 at the end.
    int Next()
    {
        if (at_ == size_ && !Fill())
            return -1;
        return static_cast<unsigned char>(window_[at_++]);
    }

    // The next two bytes as a big-endian number, or -1 at the end.
    int Word()
    {
        const int high = Next();
        const int low = Next();
        return low < 0 ? -1 : high << 8 | low;
    }

    // Moves on to the next 0xFF byte without taking it; false at the end or once past
    // the bound.
    bool FindMarkerByte(qint64 bound)
    {
        for (;;) {
            const void* found = std::memchr(window_ + at_, 0xff, static_cast<std::size_t>(size_ - at_));
            if (found) {
                at_ = static_cast<const char*>(found) - window_;
                return true;
            }
            at_ = size_;
            if (Position() > bound || !Fill())
                return false;
        }
    }

    void Skip(qint64 count)
    {
        if (count <= size_ - at_) {
            at_ += count;
        } else {
            const qint64 to = Position() + count;
            device_.seek(to);
            start_ = to;
            at_ = size_ = 0;
        }
    }

    qint64 Position() const { return start_ + at_; }
    bool Failed() const { return failed_; }

private:
    bool Fill()
    {
        start_ += size_;
        at_ = 0;
        size_ = device_.read(window_, sizeof window_);
        failed_ = size_ < 0;
        size_ = std::max<qint64>(size_, 0);
        return size_ > 0;
    }

    QIODevice& device_;
    char window_[65536];
    qint64 start_ = 0, at_ = 0, size_ = 0;
    bool failed_ = false;
};

// How far a JPEG may go on without its end marker: room for any metadata, and more
// coded data than even the highest quality needs for its samples. Beyond that a
// decoder would only skip through junk.
constexpr qint64 kMetadataBytes = qint64(64) << 20;
constexpr qint64 kBytesPerSample = 16;

} // namespace

void WalkJpeg(QIODevice& device, const std::function<void(const QString&)>& fail)
{
    ByteStream stream(device);
    const int first = stream.Next();
    if (first < 0)
        fail(QCoreApplication::translate("Picture", "the file is empty"));
    if (first != 0xff || stream.Next() != 0xd8)
        fail(QCoreApplication::translate("Picture", "not a JPEG picture"));
    int scans = 0;
    bool ended = false;
    qint64 bound = kMetadataBytes;
    while (stream.Position() <= bound && stream.FindMarkerByte(bound)) {
        stream.Next();
        int marker = stream.Next();
        while (marker == 0xff) // fill bytes
            marker = stream.Next();
        // Stuffed bytes, restart markers and lone markers carry no length.
        if (marker < 0 || marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8))
            continue;
        if (marker == 0xd9) {
            ended = true;
            break;
        }
        const int length = stream.Word(); // counting its own two bytes
        if (length < 0)
            break; // cut short: the decoder shows what there is
        // The decoder steps over such a marker, so a walk that stopped here would leave
        // the scans after it uncounted.
        if (length < 2)
            fail(QCoreApplication::translate("Picture", "a marker claims a length of %1, less than its own two bytes")
                     .arg(length));
        if (marker == 0xda && ++scans > kMostScans)
            fail(QCoreApplication::translate("Picture", "it has more than %1 scans, more than any encoder writes")
                     .arg(kMostScans));
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame && length >= 8) {
            stream.Next(); // sample precision
            const int height = stream.Word();
            const int width = stream.Word();
            const int components = stream.Next();
            if (components > 0)
                bound = stream.Position() + kMetadataBytes + kBytesPerSample * qint64(width) * height * components;
            stream.Skip(length - 8);
        } else {
            stream.Skip(length - 2);
        }
    }
    if (stream.Failed())
        fail(device.errorString());
    if (!ended && stream.Position() > bound)
        fail(QCoreApplication::translate("Picture", "it has no end within its first %1 MB").arg(bound >> 20));
    if (!device.seek(0))
        fail(device.errorString());
}

namespace {

[[noreturn]] void Fail(const QString& name, const QString& reason)
{
    throw PictureError(name, reason);
}

} // namespace

PictureError::PictureError(const QString& name, const QString& reason)
    : std::runtime_error(
          QCoreApplication::translate("Picture", "Cannot load picture %1: %2").arg(name, reason).toStdString()),
      reason_(reason.toStdString())
{
}

bool TooLargeToDecode(QSize size)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limit > 0 && qint64(size.width()) * size.height() * 4 > limit;
}

QImage ReadPicture(QIODevice& device, const QString& name)
{
    const auto fail = [&](const QString& reason) { Fail(name, reason); };
    WalkJpeg(device, fail);
    // Where the decoder gives up, its own words say why ("Unsupported JPEG data precision
    // 12").
    const auto unreadable = [&](const QStringList& said) {
        const QString failed = QCoreApplication::translate("Picture", "Unable to read image data");
        fail(said.isEmpty() ? failed : failed + QStringLiteral(": ") + said.join(QStringLiteral("; ")));
    };
    JpegDecoder decoder(device);
    if (!decoder.ReadHeader())
        unreadable(decoder.Messages());
    const QSize size = decoder.Size(); // from the header, before any pixel
    if (TooLargeToDecode(size))
        fail(QCoreApplication::translate("Picture", "its size of %1 x %2 pixels is too large")
                 .arg(size.width())
                 .arg(size.height()));
    QImage image;
    if (!decoder.Decode(image))
        unreadable(decoder.Messages());
    for (const QString& message : decoder.Messages()) // handed on, to whoever listens
        qWarning("%s", qPrintable(message));
    return image;
}

QImage ReadPicture(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    QFile file;
    OpenPicture(path, file, [&](const QString& reason) { Fail(name, reason); });
    return ReadPicture(file, name);
}

void OpenPicture(const std::string& path, QFile& file, const std::function<void(const QString&)>& fail)
{
    runtime::RegularFile opened(path);
    if (opened.Error() != 0)
        fail(qt_error_string(opened.Error()));
    if (!opened.IsOpen())
        fail(QCoreApplication::translate("Picture", "it is %1, not a file")
                 .arg(QCoreApplication::translate("FileKinds", runtime::FileKindText(opened.Kind()))));
    if (!file.open(opened.Descriptor(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        fail(file.errorString());
    opened.Release();
}
