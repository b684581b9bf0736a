// A photo made into a quiz picture: upright by its EXIF orientation, scaled into the
// quiz's 400 x 300 picture area, JPEG. Safe to call from several threads at once.
#pragma once

#include "parallel.h"

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>

#include <stdexcept>

inline constexpr QSize kPictureSize(400, 300);

struct PictureStyle {
    bool fill = false;             // scale to fill and cut the middle out, not to fit
    QColor background = Qt::black; // around a photo scaled to fit
};

// Why a photo cannot become a picture; the text follows the photo's name.
class PhotoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Qt's allocation limit while photos are read: a photo whose decoding would need more
// is refused. Phone photos of 50 megapixels are common; Qt's own default stops at 33.
inline constexpr int kPhotoAllocationLimitMB = 1024;

struct QuizPicture {
    QByteArray jpeg;
    QStringList complaints; // what the decoder logged, such as a file cut short
};

// The most a photo that already is a quiz picture may weigh to be kept as it is: a
// 400 x 300 JPEG takes a few hundred KB at its best quality. A heavier one carries
// megabytes of other data, which the quiz has no use for and may refuse.
inline constexpr qint64 kMostKeptBytes = qint64(2) << 20;

// The picture made from the photo, or a PhotoError. A JPEG that already is an upright
// 400 x 300 of at most kMostKeptBytes stays as it is, byte for byte, so that rebuilding a
// quiz folder loses nothing. The photo is read as a stream; with a budget, its decoding
// first takes its share of the memory.
QuizPicture MakeQuizPicture(const QString& photo, const PictureStyle& style, MemoryBudget* budget = nullptr);
