/*
 * Matches the last four bytes of a path against a fixed table of uppercase extensions, with only
 * the path's bytes uppercased. It returns the first row that matches.
 */
#include "toolpath/picture_format.h"

#include <algorithm>
#include <array>

namespace toolpath {

namespace {

struct FormatRow {
    std::string_view extension;
    PictureFormat format;
};

constexpr std::array<FormatRow, 6> kFormats{{
    {".JPG", PictureFormat::Jpeg},
    {".BMP", PictureFormat::Bmp},
    {".JP2", PictureFormat::Jp2},
    {".PNG", PictureFormat::Png},
    {".JPC", PictureFormat::Jpc},
    {".TIF", PictureFormat::Tif},
}};

constexpr std::size_t kExtensionLength = 4;

// Only a to z change, so bytes outside ASCII stay as they are and can never equal the ASCII table.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::optional<PictureFormat> pictureFormatOf(std::string_view path)
{
    // A path of exactly four bytes such as ".png" still matches; "a.p" gives none.
    if (path.size() < kExtensionLength) {
        return std::nullopt;
    }
    const std::string_view ending = path.substr(path.size() - kExtensionLength);
    for (const FormatRow& row : kFormats) {
        // std::equal reads four characters of row.extension, and every entry in the table has
        // four.
        if (std::equal(ending.begin(), ending.end(), row.extension.begin(),
                       [](char a, char b) { return upper(a) == b; })) {
            return row.format;
        }
    }
    return std::nullopt;
}

}  // namespace toolpath
