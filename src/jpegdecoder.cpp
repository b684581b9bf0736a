#include "jpegdecoder.h"

#include <QIODevice>
#include <QSysInfo>
#include <QtGlobal>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps
// back to the setjmp in ReadHeader or Decode. Only C frames of libjpeg lie between, so
// no destructor is skipped.
struct JpegDecoder::State {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    std::jmp_buf failed{};
    QIODevice* device = nullptr;
    QStringList messages;
    JOCTET buffer[65536];
};

namespace {

JpegDecoder::State& StateOf(j_common_ptr info)
{
    return *static_cast<JpegDecoder::State*>(info->client_data);
}

void Say(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    StateOf(info).messages.append(QString::fromUtf8(text));
}

[[noreturn]] void GiveUp(j_common_ptr info)
{
    Say(info);
    std::longjmp(StateOf(info).failed, 1);
}

void StartSource(j_decompress_ptr)
{
}

// At the device's end, an end marker: the decoder then fills in what is missing with
// grey and warns, as Qt's reader lets it.
boolean FillSource(j_decompress_ptr info)
{
    JpegDecoder::State& state = StateOf(reinterpret_cast<j_common_ptr>(info));
    qint64 read = state.device->read(reinterpret_cast<char*>(state.buffer), sizeof state.buffer);
    if (read <= 0) {
        state.buffer[0] = 0xff;
        state.buffer[1] = JPEG_EOI;
        read = 2;
    }
    info->src->next_input_byte = state.buffer;
    info->src->bytes_in_buffer = static_cast<std::size_t>(read);
    return TRUE;
}

void SkipSource(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr& source = *info->src;
    if (static_cast<std::size_t>(count) <= source.bytes_in_buffer) {
        source.next_input_byte += count;
        source.bytes_in_buffer -= static_cast<std::size_t>(count);
        return;
    }
    JpegDecoder::State& state = StateOf(reinterpret_cast<j_common_ptr>(info));
    state.device->skip(count - static_cast<qint64>(source.bytes_in_buffer));
    source.bytes_in_buffer = 0;
}

void EndSource(j_decompress_ptr)
{
}

// QImage::Format_RGB32 is 0xffRRGGBB in a 32-bit word: B, G, R, 0xff in memory on a
// little-endian machine. libjpeg sets the fourth byte to 0xff only for the alpha
// layouts; with the "X" ones it is left undefined.
const J_COLOR_SPACE kScreenLayout = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// CMYK as Adobe writes it, inverted, the way Qt's own reader takes it.
void CmykToRgb(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* cmyk = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x, cmyk += 4) {
            const int k = cmyk[3];
            pixel[x] = qRgb(k * cmyk[0] / 255, k * cmyk[1] / 255, k * cmyk[2] / 255);
        }
    }
}

} // namespace

JpegDecoder::JpegDecoder(QIODevice& device) : state_(std::make_unique<State>())
{
    state_->device = &device;
    state_->info.err = jpeg_std_error(&state_->errors);
    state_->errors.error_exit = GiveUp;
    state_->errors.output_message = Say;
    state_->info.client_data = state_.get();
    state_->source.init_source = StartSource;
    state_->source.fill_input_buffer = FillSource;
    state_->source.skip_input_data = SkipSource;
    state_->source.resync_to_restart = jpeg_resync_to_restart;
    state_->source.term_source = EndSource;
}

JpegDecoder::~JpegDecoder()
{
    jpeg_destroy_decompress(&state_->info); // nothing to do before it was created
}

bool JpegDecoder::ReadHeader()
{
    jpeg_decompress_struct& info = state_->info;
    if (setjmp(state_->failed))
        return false;
    jpeg_create_decompress(&info); // clears the fields set above but err and client_data
    info.src = &state_->source;
    jpeg_read_header(&info, TRUE);
    return true;
}

QSize JpegDecoder::Size() const
{
    return QSize(static_cast<int>(state_->info.image_width), static_cast<int>(state_->info.image_height));
}

bool JpegDecoder::Decode(QImage& image)
{
    jpeg_decompress_struct& info = state_->info;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : kScreenLayout;
    image = QImage(Size(), QImage::Format_RGB32);
    if (image.isNull())
        return false;
    uchar* const pixels = image.bits();
    const qsizetype line = image.bytesPerLine();
    if (setjmp(state_->failed))
        return false;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + line * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    if (cmyk)
        CmykToRgb(image);
    return true;
}

const QStringList& JpegDecoder::Messages() const
{
    return state_->messages;
}
