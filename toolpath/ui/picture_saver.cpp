/*
 * Encodes a picture of the view in memory and then writes it to disk. OpaqueRgb reduces every
 * frame to 8-bit RGB without alpha. EncodePicture sends JP2 and JPC to the JPEG 2000 encoder and
 * the other formats to a Qt image writer. SavePicture hands the bytes to an atomic file, whose
 * commit gives the result.
 */
#include "toolpath/ui/picture_saver.h"

#include "toolpath/ui/jpeg2000_encoder.h"

#include "platform/atomic_file.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <string_view>

namespace toolpath {

namespace {

// Qt's writer name for each format. JP2 and JPC get null here because EncodePicture routes them
// elsewhere before asking.
const char* qtFormatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Jpeg:
        return "jpg";
    case PictureFormat::Bmp:
        return "bmp";
    case PictureFormat::Png:
        return "png";
    case PictureFormat::Tif:
        return "tif";
    case PictureFormat::Jp2:
    case PictureFormat::Jpc:
        break;
    }
    return nullptr;
}

}  // namespace

QImage OpaqueRgb(const QImage& picture)
{
    // The frame's alpha says nothing about what is shown: the colours are taken as read.
    QImage opaque = picture;
    // Reinterpreting keeps each pixel's stored colour bytes and marks the fourth byte unused, so
    // the RGB888 conversion below does no alpha arithmetic on them.
    if (opaque.format() == QImage::Format_ARGB32 || opaque.format() == QImage::Format_ARGB32_Premultiplied) {
        opaque.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return opaque.convertToFormat(QImage::Format_RGB888);
}

std::optional<QByteArray> EncodePicture(const QImage& picture, PictureFormat format)
{
    const QImage rgb = OpaqueRgb(picture);
    if (rgb.isNull()) {
        return std::nullopt;
    }
    // Jp2 selects the file container and Jpc the bare code stream.
    if (format == PictureFormat::Jp2 || format == PictureFormat::Jpc) {
        return EncodeJpeg2000(rgb, format == PictureFormat::Jp2 ? Jpeg2000Container::File
                                                                : Jpeg2000Container::CodeStream);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, qtFormatName(format));
    if (format == PictureFormat::Jpeg) {
        writer.setQuality(kPictureJpegQuality);
    }
    if (!writer.write(rgb)) {
        return std::nullopt;
    }
    return bytes;
}

std::error_code SavePicture(const QImage& picture, const QString& path, PictureFormat format)
{
    const std::optional<QByteArray> bytes = EncodePicture(picture, format);
    if (!bytes) {
        // An encoder refusal has no system error of its own, so it is reported as io_error.
        return std::make_error_code(std::errc::io_error);
    }
    platform::AtomicFile file(QFile::encodeName(path).toStdString());
    file.write(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())));
    // The commit's error, or none, is the save's result.
    return file.commit();
}

}  // namespace toolpath
