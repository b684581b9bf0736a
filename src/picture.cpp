#include "picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSysInfo>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <stdexcept>

// jpeglib.h needs FILE and size_t declared first; jerror.h names its messages.
#include <jpeglib.h>
#include <jerror.h>

namespace {

// Whether decoding a picture of this size would need more than Qt allows a picture.
bool TooLarge(qint64 width, qint64 height)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limit > 0 && width * height * 4 > limit;
}

QString TooLargeText(qint64 width, qint64 height)
{
    return QStringLiteral("its size of %1 x %2 pixels is too large").arg(width).arg(height);
}

// Qt's own reader, for what our libjpeg path leaves to it: CMYK and YCCK pictures, or
// every picture when the libjpeg found lacks libjpeg-turbo's extensions.
QImage ReadWithQt(QIODevice* device, const std::function<void(const QString&)>& fail)
{
    QImageReader reader(device);
    if (reader.format() != "jpeg")
        fail(QStringLiteral("not a JPEG picture"));
    const QSize size = reader.size();
    if (size.isValid() && TooLarge(size.width(), size.height()))
        fail(TooLargeText(size.width(), size.height()));
    QImage image;
    if (!reader.read(&image))
        fail(reader.errorString());
    return image;
}

#if defined(JCS_EXTENSIONS)
// Qt's RGB32 pixel is the word 0xffRRGGBB; the alpha forms make libjpeg-turbo write the
// 0xff that the X forms leave undefined.
constexpr J_COLOR_SPACE kRgb32Layout = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Plain data held by the caller: nothing in it needs a destructor, and it stays valid
// after libjpeg's errors jump back into the decoding frame.
struct JpegDecoder {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors; // libjpeg hands back this member's address
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    unsigned width, height;
};

JpegDecoder* DecoderOf(j_common_ptr info)
{
    return reinterpret_cast<JpegDecoder*>(reinterpret_cast<char*>(info->err) - offsetof(JpegDecoder, errors));
}

[[noreturn]] void JpegFailed(j_common_ptr info)
{
    JpegDecoder* decoder = DecoderOf(info);
    info->err->format_message(info, decoder->message);
    std::longjmp(decoder->jump, 1);
}

// Warnings go where Qt's reader put them, the first of each decode only, as libjpeg
// does by default. The memory source's own notice of the end of the data is dropped:
// Qt's source ends silently, and the decoder then says what the cut did.
void JpegMessage(j_common_ptr info, int level)
{
    jpeg_error_mgr* errors = info->err;
    if (level >= 0 || errors->msg_code == JWRN_JPEG_EOF)
        return;
    if (errors->num_warnings++ == 0) {
        char text[JMSG_LENGTH_MAX];
        errors->format_message(info, text);
        qWarning("%s", text);
    }
}

enum class Decoded { Done, OtherColours, TooLarge, NoMemory, Failed };

// No object with a destructor may live in this frame: a libjpeg error jumps back into it.
Decoded DecodeJpeg(JpegDecoder& decoder, const QByteArray& bytes, QImage& image)
{
    decoder.info.err = jpeg_std_error(&decoder.errors);
    decoder.errors.error_exit = JpegFailed;
    decoder.errors.emit_message = JpegMessage;
    if (setjmp(decoder.jump)) {
        jpeg_destroy_decompress(&decoder.info); // safe on a part-made or zeroed decoder too
        return Decoded::Failed;
    }
    jpeg_create_decompress(&decoder.info);
    jpeg_mem_src(&decoder.info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decoder.info, TRUE);
    decoder.width = decoder.info.image_width;
    decoder.height = decoder.info.image_height;
    const J_COLOR_SPACE colours = decoder.info.jpeg_color_space;
    if (colours != JCS_YCbCr && colours != JCS_GRAYSCALE && colours != JCS_RGB) {
        jpeg_destroy_decompress(&decoder.info);
        return Decoded::OtherColours; // CMYK and YCCK, whose inversion Qt's reader knows
    }
    // Checked from the header, before anything the size asks for is allocated.
    if (TooLarge(decoder.width, decoder.height)) {
        jpeg_destroy_decompress(&decoder.info);
        return Decoded::TooLarge;
    }
    decoder.info.out_color_space = kRgb32Layout;
    jpeg_start_decompress(&decoder.info);
    image = QImage(int(decoder.info.output_width), int(decoder.info.output_height), QImage::Format_RGB32);
    if (image.isNull()) {
        jpeg_destroy_decompress(&decoder.info);
        return Decoded::NoMemory;
    }
    // Rows straight into the image, several per call so that merged upsampling needs no copy.
    unsigned char* const pixels = image.bits();
    const std::size_t stride = std::size_t(image.bytesPerLine());
    JSAMPROW rows[16];
    while (decoder.info.output_scanline < decoder.info.output_height) {
        const JDIMENSION first = decoder.info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(JDIMENSION(std::size(rows)), decoder.info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = pixels + stride * (first + i);
        jpeg_read_scanlines(&decoder.info, rows, count);
    }
    // Every row is in: what may follow the last scan cannot spoil the picture, so it is not read.
    jpeg_destroy_decompress(&decoder.info);
    return Decoded::Done;
}
#endif

} // namespace

QImage ReadPicture(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    const auto fail = [&](const QString& reason) {
        throw std::runtime_error(QStringLiteral("Cannot load picture %1: %2").arg(name, reason).toStdString());
    };
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(file.errorString());
    if (bytes.isEmpty())
        fail(QStringLiteral("the file is empty"));
    file.close();
    const auto readWithQt = [&] {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        return ReadWithQt(&buffer, fail);
    };
    QImage image;
#if defined(JCS_EXTENSIONS)
    // The format is decided by content, whatever the file's name, as Qt's reader does.
    if (!bytes.startsWith("\xff\xd8"))
        fail(QStringLiteral("not a JPEG picture"));
    if (quint64(bytes.size()) > std::numeric_limits<unsigned long>::max())
        fail(QStringLiteral("the file is too large"));
    JpegDecoder decoder{};
    switch (DecodeJpeg(decoder, bytes, image)) {
    case Decoded::Done:
        break;
    case Decoded::OtherColours:
        image = readWithQt();
        break;
    case Decoded::TooLarge:
        fail(TooLargeText(decoder.width, decoder.height));
        break;
    case Decoded::NoMemory:
        fail(QStringLiteral("not enough memory for its %1 x %2 pixels").arg(decoder.width).arg(decoder.height));
        break;
    case Decoded::Failed:
        fail(QString::fromLocal8Bit(decoder.message));
        break;
    }
#else
    image = readWithQt(); // without libjpeg-turbo's extensions it would be Qt's conversion again
#endif
    return image;
}
