// Fuzzes the picture loader with raw bytes taken as a picture file and checks its
// promises on every input: a picture is a JPEG that decodes to an image within Qt's
// size limit; anything else fails with "Cannot load picture <name>: <reason>". Each
// input must also finish quickly: libFuzzer's -timeout catches a picture that makes
// the decoder work for seconds, such as one with thousands of scans.
#include "picture.h"
#include "promises.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstdint>
#include <stdexcept>
#include <string>

const char* const kFuzzed = "picture loader";

namespace {

// The decoder's warnings are logged for every oddity it meets; thousands of lines a second
// say nothing here.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const std::string prefix = "Cannot load picture fuzz.jpg: ";
    try {
        const QImage image = ReadPicture(device, QStringLiteral("fuzz.jpg"));
        if (image.isNull())
            Broken("an empty image instead of an error");
        if (!bytes.startsWith("\xff\xd8"))
            Broken("a picture from bytes that do not start as a JPEG");
        const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
        if (qint64(image.width()) * image.height() * 4 > limit)
            Broken("a picture above Qt's size limit");
    } catch (const PictureError& error) {
        if (error.what() != prefix + error.Reason() || error.Reason().empty())
            Broken("an error without the file and a reason:", error.what());
    }
    return 0;
}
