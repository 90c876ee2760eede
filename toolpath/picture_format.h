#pragma once

// The picture formats of the tool-path view's "保存为位图", chosen by the last four
// characters of the file name without regard to case: ".JPG", ".BMP", ".JP2", ".PNG",
// ".JPC" and ".TIF". Any other ending (".jpeg" among them) chooses none.

#include <optional>
#include <string_view>

namespace toolpath {

enum class PictureFormat { Jpeg, Bmp, Jp2, Png, Jpc, Tif };

// path: UTF-8. The extensions are ASCII, so a name whose last four bytes are not all
// ASCII matches none, as its last four characters would not.
std::optional<PictureFormat> pictureFormatOf(std::string_view path);

}  // namespace toolpath
