// Picture loading: a JPEG file decoded into an image, with no widget involved, so that
// a command-line tool can read pictures as the window does.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <stdexcept>
#include <string>

class QFile;
class QIODevice;

// More scans than any encoder writes: libjpeg's progressive pictures have 6 (grey), 10
// (colour) or 18 (CMYK). Each scan is a pass over the whole picture, 26 ms at the
// largest size Qt allows, so this keeps the slowest picture near a second.
constexpr int kMostScans = 32;

// Walks the markers of the JPEG on the device from its start, up to its end marker, and
// leaves the device at its start again. Calls `fail`, which must not return, on what is
// no JPEG, has more scans than any encoder writes, or goes on too long without its end;
// leaves everything else to the decoder.
void WalkJpeg(QIODevice& device, const std::function<void(const QString&)>& fail);

// Whether decoding a picture of this size would need more than Qt allows a picture
// (QImageReader::allocationLimit(), at 4 bytes a pixel).
bool TooLargeToDecode(QSize size);

// Why a picture cannot be loaded. what() is the window's message, "Cannot load picture
// <name>: <reason>"; Reason() is the reason alone, for whoever words its own message.
class PictureError : public std::runtime_error {
public:
    PictureError(const QString& name, const QString& reason);
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// Reads the JPEG file, or throws PictureError.
// The kind and size are checked from the header before any pixel is decoded, and
// nothing after the picture's end is read.
QImage ReadPicture(const std::string& path);

// The same from a device positioned at its start; name stands for it in the message.
QImage ReadPicture(QIODevice& device, const QString& name);

// Opens the picture file into `file` to be read, only where it is a regular file and
// without waiting on a FIFO put in its place; else calls `fail` with the reason, which
// must not return.
void OpenPicture(const std::string& path, QFile& file, const std::function<void(const QString&)>& fail);
