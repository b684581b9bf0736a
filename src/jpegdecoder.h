// libjpeg-turbo behind a small class: a JPEG read from a device and decoded straight
// into the 32-bit layout the screen draws from, so that no conversion pass follows.
#pragma once

#include <QImage>
#include <QSize>
#include <QStringList>

#include <memory>

class QIODevice;

class JpegDecoder {
public:
    // Reads from the device's current position, in blocks, up to the picture's end marker.
    explicit JpegDecoder(QIODevice& device);
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // Reads the header; false where the decoder gave up, with its reason in Messages().
    bool ReadHeader();
    // The size the header declares, once read.
    QSize Size() const;
    // Decodes the picture as QImage::Format_RGB32; false where the decoder gave up.
    bool Decode(QImage& image);
    // The decoder's own words, in its order: its reason for giving up, and warnings
    // such as "Corrupt JPEG data: premature end of data segment" (grey rows).
    const QStringList& Messages() const;

    struct State; // libjpeg's, seen by its callbacks; jpeglib.h stays out of this header

private:
    std::unique_ptr<State> state_;
};
