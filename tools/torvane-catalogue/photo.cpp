#include "photo.h"

#include "capturedmessages.h"
#include "picture.h"
#include "regularfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>

namespace {

[[noreturn]] void Fail(const QString& text)
{
    throw PhotoError(text.toStdString());
}

// The size the photo is scaled to, upright: inside the picture area, or covering it.
QSize ScaledSize(QSize upright, bool fill)
{
    const double across = double(kPictureSize.width()) / upright.width();
    const double down = double(kPictureSize.height()) / upright.height();
    const double scale = fill ? std::max(across, down) : std::min(across, down);
    const auto side = [&](int length, int least) {
        return std::max(least, static_cast<int>(std::lround(length * scale)));
    };
    return fill ? QSize(side(upright.width(), kPictureSize.width()), side(upright.height(), kPictureSize.height()))
                : QSize(side(upright.width(), 1), side(upright.height(), 1));
}

// The paths that name the missing photo but for case, each folder on the way looked up as
// named or else in another case: "photos/P1.JPG" for "photos/p1.jpg".
QStringList OtherCases(const QString& photo)
{
    QStringList found{QString()};
    const QStringList parts = photo.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QStringList next;
        for (const QString& path : found) {
            const QString named = i == 0 ? part : path + QLatin1Char('/') + part;
            if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") ||
                QFileInfo::exists(named)) {
                next << named;
                continue;
            }
            const QDir folder(i == 0 ? QStringLiteral(".") : path.isEmpty() ? QStringLiteral("/") : path);
            for (const QString& entry :
                 folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
                if (entry.compare(part, Qt::CaseInsensitive) == 0)
                    next << (i == 0 ? entry : path + QLatin1Char('/') + entry);
        }
        found = next;
    }
    found.removeAll(photo);
    return found;
}

// Opens the photo to be read as a stream: only a regular file, never waiting on a FIFO.
void OpenPhoto(const QString& photo, QFile& file)
{
    runtime::RegularFile opened(QFile::encodeName(photo).toStdString());
    if (opened.Error() == ENOENT || opened.Error() == ENOTDIR) {
        // Never taken in its place: a sheet that names one file must not build from another.
        const QStringList others = OtherCases(photo);
        Fail(others.isEmpty()
                 ? QStringLiteral("is missing")
                 : QStringLiteral("is missing: did you mean %1?").arg(others.join(QStringLiteral(" or "))));
    }
    if (opened.Error() != 0)
        Fail(QStringLiteral("cannot be read: ") + qt_error_string(opened.Error()));
    if (!opened.IsOpen())
        Fail(QStringLiteral("is %1, not a file").arg(QLatin1String(runtime::FileKindText(opened.Kind()))));
    if (!file.open(opened.Descriptor(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        Fail(QStringLiteral("cannot be read: ") + file.errorString());
    opened.Release();
}

// What decoding takes at the most: the pixels at the depth the file holds, and once more
// while they are turned into the picture.
long long DecodeBytes(QSize size, QImage::Format format)
{
    const int depth =
        format == QImage::Format_Invalid ? 32 : std::max<int>(32, QImage::toPixelFormat(format).bitsPerPixel());
    return 2LL * size.width() * size.height() * depth / 8;
}

} // namespace

QuizPicture MakeQuizPicture(const QString& photo, const PictureStyle& style, MemoryBudget* budget)
{
    const CapturedMessages captured;
    QFile file;
    OpenPhoto(photo, file);
    // A JPEG is walked as the quiz walks it first, so that hostile ones (thousands of
    // scans, gigabytes without an end) are refused before the decoder spends minutes.
    if (file.peek(2) == "\xff\xd8")
        WalkJpeg(file, [](const QString& reason) { Fail(QStringLiteral("cannot be decoded: ") + reason); });
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        Fail(QStringLiteral("is no picture the tool can read (%1)").arg(reader.errorString()));
    const QSize stored = reader.size(); // as the file holds it, before its EXIF turn
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    QSize scaled;
    if (stored.isValid()) {
        if (TooLargeToDecode(stored))
            Fail(QStringLiteral("is %1 x %2 pixels: too large to read (at most %3 million pixels)")
                     .arg(stored.width())
                     .arg(stored.height())
                     .arg(qint64(QImageReader::allocationLimit()) * 1024 * 1024 / 4 / 1000000));
        const QSize upright = turned ? stored.transposed() : stored;
        if (reader.format() == "jpeg" && upright == kPictureSize &&
            reader.transformation() == QImageIOHandler::TransformationNone && file.size() <= kMostKeptBytes &&
            file.seek(0)) {
            const QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                Fail(QStringLiteral("cannot be read: ") + file.errorString());
            return {bytes, captured.Messages()};
        }
        scaled = ScaledSize(upright, style.fill);
        // Scaling while decoding: a JPEG is then decoded at an eighth of its size or so.
        reader.setScaledSize(turned ? scaled.transposed() : scaled);
    }
    std::optional<MemoryBudget::Share> share;
    if (budget && stored.isValid())
        share.emplace(*budget, DecodeBytes(stored, reader.imageFormat()));
    QImage image;
    if (!reader.read(&image))
        Fail(QStringLiteral("cannot be decoded: ") + reader.errorString());
    if (!scaled.isValid())
        scaled = ScaledSize(image.size(), style.fill);
    if (image.size() != scaled)
        image = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QImage picture(kPictureSize, QImage::Format_RGB32);
    picture.fill(style.background);
    QPainter painter(&picture);
    painter.drawImage((kPictureSize.width() - scaled.width()) / 2, (kPictureSize.height() - scaled.height()) / 2,
                      image);
    painter.end();

    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(90);
    if (!writer.write(picture))
        Fail(QStringLiteral("cannot be written as JPEG: ") + writer.errorString());
    return {jpeg, captured.Messages()};
}
