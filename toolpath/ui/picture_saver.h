#pragma once

// A picture of the tool-path view written to a file: 24 bits per pixel, JPEG at quality
// 100, BMP, PNG and TIFF by Qt's image writers, JP2 and JPC by OpenJPEG. The bytes are
// encoded in memory and written through a temporary file and a rename, so a failed save
// leaves an earlier file of that name as it was and is reported.

#include "toolpath/picture_format.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <system_error>

class QImage;

namespace toolpath {

inline constexpr int kPictureJpegQuality = 100;

// The picture's colours without its alpha channel, 8 bits each.
QImage OpaqueRgb(const QImage& picture);

// The file's bytes; none when the encoder refused the picture.
std::optional<QByteArray> EncodePicture(const QImage& picture, PictureFormat format);

// The first error: the encoder's refusal (io_error), or the system's when the file could
// not be written.
std::error_code SavePicture(const QImage& picture, const QString& path, PictureFormat format);

}  // namespace toolpath
