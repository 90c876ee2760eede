// The picture format chosen by the last four characters of the file name.
#include "toolpath/picture_format.h"

#include <gtest/gtest.h>

namespace {

using toolpath::PictureFormat;

TEST(PictureFormat, TheLastFourCharactersChooseItWithoutRegardToCase)
{
    struct Case {
        const char* path;
        std::optional<PictureFormat> format;
    };
    // The four characters include the dot, so ".jpeg" and ".tiff" end in "jpeg" and "tiff" and
    // match nothing. "/p/ajpg" lacks its dot and "jpg" is too short. A multibyte character before
    // the suffix does not matter, but one inside it does.
    const Case cases[] = {
        {"/p/a.JPG", PictureFormat::Jpeg}, {"/p/a.jpg", PictureFormat::Jpeg}, {"/p/a.Bmp", PictureFormat::Bmp},
        {"/p/a.jp2", PictureFormat::Jp2},  {"/p/a.PNG", PictureFormat::Png},  {"/p/a.jpc", PictureFormat::Jpc},
        {"/p/a.tif", PictureFormat::Tif},  {".tif", PictureFormat::Tif},      {"/p/a.jpeg", std::nullopt},
        {"/p/a.tiff", std::nullopt},       {"/p/a.gif", std::nullopt},       {"/p/ajpg", std::nullopt},
        {"jpg", std::nullopt},             {"", std::nullopt},               {"/p/图.jpg", PictureFormat::Jpeg},
        {"/p/a.jp图", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toolpath::pictureFormatOf(c.path), c.format) << c.path;
    }
}

}  // namespace
