// The picture loader against Qt's own JPEG reader on the same bytes, both on the same
// libjpeg-turbo: the same pixels where Qt's reader reads a picture, the same warnings,
// and where it gives up, a reason made of its words.
#include "capturedmessages.h"
#include "picture.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTest>

#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <cstdlib>

#include <jpeglib.h>

namespace {

// A picture with detail in every channel, so that each colour conversion and the
// upsampling at the edges show in the pixels.
QImage Drawn(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), (x * 7 + y * 13) % 256));
    return image;
}

QByteArray Written(const QImage& image, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A CMYK JPEG with an Adobe marker, as Photoshop writes them; Qt 6.4 writes none.
QByteArray WrittenCmyk(QSize size)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&info, &out, &length);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    QByteArray row(size.width() * 4, 0);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            for (int c = 0; c < 4; ++c)
                row[x * 4 + c] = char((x * (c + 3) + y * (5 - c)) % 256);
        auto* samples = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&info, &samples, 1);
    }
    jpeg_finish_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(length));
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// The byte `offset` bytes after the first marker of this kind set to `value`.
QByteArray Patched(QByteArray bytes, unsigned char marker, int offset, unsigned char value)
{
    const qsizetype at = bytes.indexOf(QByteArray("\xff") + char(marker));
    if (at >= 0)
        bytes[at + offset] = char(value);
    return bytes;
}

QImage Colour()
{
    return Drawn({64, 48});
}

} // namespace

class TestPicture : public QObject {
    Q_OBJECT

private slots:
    void sameAsQtsReader_data();
    void sameAsQtsReader();
    void fourthByteIsOpaque_data();
    void fourthByteIsOpaque();
};

void TestPicture::sameAsQtsReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray colour = Written(Colour());
    QTest::newRow("colour, 4:2:0") << colour;
    QTest::newRow("colour, odd size 17 x 13") << Written(Drawn({17, 13}));
    QTest::newRow("grey") << Written(Colour().convertToFormat(QImage::Format_Grayscale8));
    QTest::newRow("progressive") << Written(Colour(), true);
    QTest::newRow("CMYK") << WrittenCmyk({33, 21});
    QTest::newRow("cut short: grey rows and a warning") << colour.left(colour.size() * 2 / 3);
    QTest::newRow("header only") << colour.left(200);
    QTest::newRow("no scan") << colour.left(colour.indexOf("\xff\xda")) + "\xff\xd9";
    QTest::newRow("12-bit") << Patched(colour, 0xc0, 4, 12);
    QTest::newRow("lossless") << Patched(colour, 0xc0, 1, 0xc3);
    QTest::newRow("no components") << Patched(colour, 0xc0, 9, 0);
    QTest::newRow("Huffman table of a bad class") << Patched(colour, 0xc4, 4, 0x27);
    QTest::newRow("scan of a component the frame lacks") << Patched(colour, 0xda, 5, 9);
}

void TestPicture::sameAsQtsReader()
{
    QFETCH(QByteArray, bytes);
    QBuffer qtsDevice(&bytes);
    qtsDevice.open(QIODevice::ReadOnly);
    QImageReader reader(&qtsDevice, "jpeg");
    QImage qts;
    QStringList qtSaid;
    bool qtRead = false;
    {
        const CapturedMessages captured;
        qtRead = reader.read(&qts);
        qtSaid = captured.Messages();
    }
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImage ours;
    QString reason;
    QStringList said;
    {
        const CapturedMessages captured;
        try {
            ours = ReadPicture(device, QStringLiteral("car.jpg"));
        } catch (const PictureError& error) {
            reason = QString::fromStdString(error.Reason());
        }
        said = captured.Messages();
    }
    if (!qtRead) {
        QVERIFY2(!qtSaid.isEmpty(), "Qt's reader gave up without a word: the row tests nothing of ours");
        QCOMPARE(reason, "Unable to read image data: " + qtSaid.join("; "));
        return;
    }
    QCOMPARE(reason, QString());
    QCOMPARE(said, qtSaid);
    QCOMPARE(ours.format(), QImage::Format_RGB32);
    QCOMPARE(ours, qts.convertToFormat(QImage::Format_RGB32));
}

// QImage::Format_RGB32 needs 0xff in the byte above red; what is drawn from it
// may take that byte as alpha.
void TestPicture::fourthByteIsOpaque_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("colour") << Written(Colour());
    QTest::newRow("grey") << Written(Colour().convertToFormat(QImage::Format_Grayscale8));
    QTest::newRow("CMYK") << WrittenCmyk({33, 21});
}

void TestPicture::fourthByteIsOpaque()
{
    QFETCH(QByteArray, bytes);
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const QImage image = ReadPicture(device, QStringLiteral("car.jpg"));
    QVERIFY(!image.isNull());
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(qAlpha(pixel[x]) == 0xff, qPrintable(QString("pixel %1, %2").arg(x).arg(y)));
    }
}

QTEST_GUILESS_MAIN(TestPicture)
#include "tst_picture.moc"
