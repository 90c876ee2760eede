#pragma once

// JPEG 2000 pictures through OpenJPEG: a JP2 file or a bare code stream (JPC) of a 24-bit
// picture, lossless (the reversible wavelet with the colour transform, one quality layer),
// encoded into memory so that the caller writes the file as every other file is written.

#include <QByteArray>

#include <optional>

class QImage;

namespace toolpath {

enum class Jpeg2000Container { File, CodeStream };

// The picture's pixels (RGB888). None when the library refused the picture.
std::optional<QByteArray> EncodeJpeg2000(const QImage& rgb, Jpeg2000Container container);

}  // namespace toolpath
