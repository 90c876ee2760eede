/*
 * Turns the dialog's folder, file name and file type into the path to write, or into the message
 * that refuses them. pathExtension and filterExtension read extensions from text,
 * composeSavePartPath joins folder and name, and savePartTarget runs its checks around that join
 * in a fixed order.
 */
#include "cutting/dialogs/save_part_path.h"

#include <QFileInfo>

namespace cutting::dialogs {

namespace {

constexpr QChar kSeparator = QLatin1Char('/');
constexpr const char* kDefaultExtension = ".stl";
constexpr const char* kAnyExtension = ".*";
// The longest file name and the longest path the dialog gives.
constexpr qsizetype kMaxNameLength = 255;
constexpr qsizetype kMaxPathLength = 255;
// "(*" comes before the extension in a file type's text.
constexpr qsizetype kPatternLead = 2;

constexpr const char* kNoFolder = "路径不能为空";
constexpr const char* kInvalidFolder = "无效路径";
constexpr const char* kNoName = "文件名不能为空";
constexpr const char* kInvalidName = "无效文件名";

}  // namespace

// Scans left to right, and a '/' or a blank forgets any '.' seen so far, so only a dot after the
// last one counts: "a.b/c" gives empty, "a/b.stl" gives ".stl", "a.b.c" gives ".c".
QString pathExtension(const QString& path)
{
    qsizetype point = -1;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar ch = path.at(i);
        if (ch == kSeparator || ch == QLatin1Char(' ')) {
            point = -1;
        } else if (ch == QLatin1Char('.')) {
            point = i;
        }
    }
    return point < 0 ? QString() : path.mid(point);
}

QString filterExtension(const QString& typeText)
{
    const qsizetype open = typeText.indexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : typeText.indexOf(QLatin1Char(')'), open);
    // Skips the two characters after '(' without checking them: in "STL Files (*.stl)" '(' is at
    // 10 and ')' at 16, so the text from 12 to 16 is ".stl".
    const qsizetype first = open + kPatternLead;
    if (open < 0 || close <= first) {
        return QString::fromLatin1(kAnyExtension);
    }
    return typeText.mid(first, close - first);
}

QString composeSavePartPath(const QString& folder, const QString& name, const QString& filterExt)
{
    QString path = folder;
    if (!path.endsWith(kSeparator)) {
        path += kSeparator;
    }
    path += name;
    // The test runs on the whole path, so a dot in the folder is cut off by the '/' that follows
    // it, and the name "part" still becomes "part.stl".
    if (pathExtension(path).isEmpty()) {
        const bool any = filterExt.isEmpty() || filterExt == QLatin1String(kAnyExtension);
        path += any ? QString::fromLatin1(kDefaultExtension) : filterExt;
    }
    return path;
}

SavePartTarget savePartTarget(const QString& folder, const QString& name, const QString& filterExt)
{
    // The first check that fails decides the message, so a path over the limit is reported with
    // the invalid-folder message, not a name message.
    if (folder.isEmpty()) {
        return {{}, QString::fromUtf8(kNoFolder)};
    }
    if (!QFileInfo::exists(folder)) {
        return {{}, QString::fromUtf8(kInvalidFolder)};
    }
    if (name.isEmpty()) {
        return {{}, QString::fromUtf8(kNoName)};
    }
    if (name.size() > kMaxNameLength) {
        return {{}, QString::fromUtf8(kInvalidName)};
    }
    QString path = composeSavePartPath(folder, name, filterExt);
    if (path.size() > kMaxPathLength) {
        return {{}, QString::fromUtf8(kInvalidFolder)};
    }
    return {std::move(path), {}};
}

}  // namespace cutting::dialogs
