/*
 * Encodes an RGB888 QImage as JPEG 2000 in memory, either as a bare codestream or in the JP2
 * container. imageOf copies the interleaved scanlines into three planes, the encoder is set to one
 * layer with the component transform and as many wavelet levels as the picture allows, and the
 * stream callbacks grow a QByteArray through MemoryOutput. Any failure gives nullopt.
 */
#include "toolpath/ui/jpeg2000_encoder.h"

#include <QImage>

#include <openjpeg.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <thread>

namespace toolpath {

namespace {

constexpr int kComponents = 3;
constexpr OPJ_UINT32 kBitsPerComponent = 8;
// The library's own number of wavelet levels, fewer for a picture too small for them.
constexpr int kMostResolutions = 6;

// Each library object is freed on every early return.
struct ImageDeleter {
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
struct CodecDeleter {
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* stream) const { opj_stream_destroy(stream); }
};

// The encoder writes forward and seeks back to fill in box lengths.
struct MemoryOutput {
    QByteArray bytes;
    qint64 position = 0;

    // Grows but never shrinks, so seeking back to fill a length keeps the bytes already written
    // after it.
    void reach(qint64 end)
    {
        if (end > bytes.size()) {
            bytes.resize(end);
        }
    }
};

OPJ_SIZE_T writeOutput(void* data, OPJ_SIZE_T size, void* user)
{
    auto* out = static_cast<MemoryOutput*>(user);
    out->reach(out->position + static_cast<qint64>(size));
    std::memcpy(out->bytes.data() + out->position, data, size);
    out->position += static_cast<qint64>(size);
    return size;
}

OPJ_OFF_T skipOutput(OPJ_OFF_T count, void* user)
{
    auto* out = static_cast<MemoryOutput*>(user);
    out->position += count;
    out->reach(out->position);
    return count;
}

OPJ_BOOL seekOutput(OPJ_OFF_T position, void* user)
{
    auto* out = static_cast<MemoryOutput*>(user);
    out->position = position;
    out->reach(position);
    return OPJ_TRUE;
}

// A level is dropped while the shorter side shifted by one less than the count is 0: for 20x40,
// 20>>5 is 0, so 5 levels are kept since 20>>4 is 1; a 1-pixel side leaves one.
int resolutionsFor(int width, int height)
{
    int resolutions = kMostResolutions;
    while (resolutions > 1 && (std::min(width, height) >> (resolutions - 1)) == 0) {
        --resolutions;
    }
    return resolutions;
}

std::unique_ptr<opj_image_t, ImageDeleter> imageOf(const QImage& rgb)
{
    const auto width = static_cast<OPJ_UINT32>(rgb.width());
    const auto height = static_cast<OPJ_UINT32>(rgb.height());
    std::array<opj_image_cmptparm_t, kComponents> parts{};
    for (opj_image_cmptparm_t& part : parts) {
        part.dx = part.dy = 1;
        part.w = width;
        part.h = height;
        part.prec = kBitsPerComponent;
        part.sgnd = 0;
    }
    std::unique_ptr<opj_image_t, ImageDeleter> image(opj_image_create(kComponents, parts.data(), OPJ_CLRSPC_SRGB));
    if (!image) {
        return image;
    }
    image->x1 = width;
    image->y1 = height;
    // Rows are read one at a time because QImage scanlines may be padded; byte c of pixel x goes
    // to plane c at y*width+x.
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* row = rgb.constScanLine(y);
        const std::size_t first = static_cast<std::size_t>(y) * width;
        for (OPJ_UINT32 x = 0; x < width; ++x) {
            for (int c = 0; c < kComponents; ++c) {
                image->comps[c].data[first + x] = row[x * kComponents + static_cast<OPJ_UINT32>(c)];
            }
        }
    }
    return image;
}

}  // namespace

std::optional<QByteArray> EncodeJpeg2000(const QImage& rgb, Jpeg2000Container container)
{
    // imageOf reads exactly three bytes a pixel, so other formats must be converted by the caller.
    if (rgb.isNull() || rgb.format() != QImage::Format_RGB888) {
        return std::nullopt;
    }
    std::unique_ptr<opj_image_t, ImageDeleter> image = imageOf(rgb);
    if (!image) {
        return std::nullopt;
    }
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;  // no rate: every bit kept
    parameters.cp_disto_alloc = 1;
    parameters.tcp_mct = 1;
    parameters.numresolution = resolutionsFor(rgb.width(), rgb.height());
    std::unique_ptr<opj_codec_t, CodecDeleter> codec(
        opj_create_compress(container == Jpeg2000Container::File ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!codec || !opj_setup_encoder(codec.get(), &parameters, image.get())) {
        return std::nullopt;
    }
    // The code blocks are encoded on the library's own threads, joined before it returns.
    opj_codec_set_threads(codec.get(), static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    MemoryOutput output;
    std::unique_ptr<opj_stream_t, StreamDeleter> stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE));
    if (!stream) {
        return std::nullopt;
    }
    opj_stream_set_user_data(stream.get(), &output, nullptr);
    opj_stream_set_write_function(stream.get(), writeOutput);
    opj_stream_set_skip_function(stream.get(), skipOutput);
    opj_stream_set_seek_function(stream.get(), seekOutput);
    if (!opj_start_compress(codec.get(), image.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get())) {
        return std::nullopt;
    }
    // Destroyed before the bytes are moved out so that the last buffered chunk reaches them.
    stream.reset();  // flushes what the stream still holds
    return std::move(output.bytes);
}

}  // namespace toolpath
