// The save-part dialog's file: the type's extension, the composed path, and the refusals
// in the order the dialog checks them.

#include "cutting/dialogs/save_part_path.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace cutting::dialogs;

// The cases show how filterExtension reads a file type: the extension is what lies between the "*"
// and the closing parenthesis of its pattern, so "(*.stl)" gives ".stl" and "(*.)" gives ".". A
// type with no pattern, with a bare "*" or with an unclosed parenthesis falls back to ".*".
TEST(SavePartPathTest, TheFileTypeNamesItsExtension)
{
    struct Case {
        const char* type;
        const char* extension;
    };
    for (const Case& c : {Case{"STL Files (*.stl)", ".stl"}, Case{"All Files (*.*)", ".*"}, Case{"Parts", ".*"},
                          Case{"Any (*)", ".*"}, Case{"Odd (*.)", "."}, Case{"Open (*.stl", ".*"}}) {
        // The type text is streamed into the failure message so a failing case names itself.
        EXPECT_EQ(filterExtension(QString::fromUtf8(c.type)), QString::fromUtf8(c.extension)) << c.type;
    }
}

// Traced through the cases: a name that already has an extension, even a lone trailing point, is
// kept as typed. Otherwise the filter's extension is appended, and a ".*" or empty filter falls
// back to ".stl". A folder's trailing slash is not doubled, the root "/" gives "/bracket.stl", and
// a point in the folder name is not taken as the name's extension.
TEST(SavePartPathTest, ANameWithoutExtensionTakesTheTypesOrStl)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* filter;
        const char* path;
    };
    const Case cases[] = {
        {"/data/parts", "bracket", ".stl", "/data/parts/bracket.stl"},
        {"/data/parts", "bracket", ".*", "/data/parts/bracket.stl"},
        {"/data/parts", "bracket", "", "/data/parts/bracket.stl"},
        {"/data/parts", "bracket.txt", ".stl", "/data/parts/bracket.txt"},
        {"/data/parts", "bracket.txt", ".*", "/data/parts/bracket.txt"},
        {"/data/parts", "bracket.", ".stl", "/data/parts/bracket."},
        // A blank after the point ends the extension.
        {"/data/parts", "v1. final", ".stl", "/data/parts/v1. final.stl"},
        {"/data/parts/", "bracket", ".stl", "/data/parts/bracket.stl"},
        {"/", "bracket", ".stl", "/bracket.stl"},
        {"/data/my.parts", "bracket", ".stl", "/data/my.parts/bracket.stl"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            composeSavePartPath(QString::fromUtf8(c.folder), QString::fromUtf8(c.name), QString::fromUtf8(c.filter)),
            QString::fromUtf8(c.path))
            << c.folder << " + " << c.name << " under " << c.filter;
    }
}

// Each case is chosen to pass every earlier check and fail exactly one. An empty folder is refused
// first even with an empty name. A missing folder or one that is no real path is refused before
// the name is looked at. An empty name comes next. A 256-character name is refused as a name. A
// 255-character name passes, but the full path it makes is refused.
TEST(SavePartPathTest, RefusalsComeInTheDialogsOrder)
{
    testsupport::TempDir folder;
    const QString existing = QString::fromStdString(folder.path().string());
    // A folder whose path leaves room for a short name only.
    std::filesystem::path deep = folder.path() / std::string(100, 'd') / std::string(100, 'e');
    std::filesystem::create_directories(deep);
    const QString deepFolder = QString::fromStdString(deep.string());
    // The folder must stay under 250 characters so that the name lengths computed below remain
    // positive.
    ASSERT_LT(deepFolder.size(), 250);
    const QString longName(255, QLatin1Char('n'));

    struct Case {
        QString folder;
        QString name;
        const char* refusal;
    };
    // The last two rows straddle the limit. The folder, "/", the name and ".stl" add up to size +
    // 1 + (255 − size − 5) + 4 = 255 characters, which is accepted. One more name character makes
    // 256, which is refused.
    const Case cases[] = {
        {QString(), QString(), "路径不能为空"},
        {existing + "/none", QString(), "无效路径"},
        {QStringLiteral("My Computer"), QStringLiteral("a"), "无效路径"},
        {existing, QString(), "文件名不能为空"},
        {existing, longName + "n", "无效文件名"},
        {existing, longName, "无效路径"},
        {deepFolder, QString(255 - deepFolder.size() - 5, QLatin1Char('f')), ""},
        {deepFolder, QString(255 - deepFolder.size() - 4, QLatin1Char('f')), "无效路径"},
    };
    for (const Case& c : cases) {
        const SavePartTarget target = savePartTarget(c.folder, c.name, QStringLiteral(".stl"));
        EXPECT_EQ(target.refusal, QString::fromUtf8(c.refusal)) << c.folder.size() << " + " << c.name.size();
        // A target carries a path exactly when it carries no refusal, so callers can test either
        // field.
        EXPECT_EQ(target.path.isEmpty(), *c.refusal != '\0');
    }
    // An accepted target joins the folder, "/", the name and the ".stl" from the filter.
    EXPECT_EQ(savePartTarget(existing, QStringLiteral("part"), QStringLiteral(".stl")).path, existing + "/part.stl");
}

}  // namespace
