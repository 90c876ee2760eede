/*
 * Maps the stored font records onto QFont and back. Heights become pixel sizes, the weight and the
 * italic, underline and strike-out bytes carry over, and face names pass through GBK. On reading,
 * a 宋体 or 新宋体 face that is not installed is swapped for the first installed CJK face from a fixed
 * list; on writing, the face keeps its Qt family name.
 */
#include "editor/dialogs/log_font_mapping.h"

#include "platform/gbk.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace editor {
namespace {

// A face that draws GB2312 text: the first installed of these.
QString installedCjkFace(bool fixedPitch)
{
    const QStringList fixed = {QStringLiteral("WenQuanYi Micro Hei Mono"), QStringLiteral("Noto Sans Mono CJK SC"),
                               QStringLiteral("WenQuanYi Zen Hei Mono")};
    const QStringList proportional = {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                                      QStringLiteral("WenQuanYi Zen Hei")};
    const QStringList families = QFontDatabase::families();
    // Fixed-pitch requests try the monospaced faces first, the others try the proportional ones
    // first; an empty result leaves the stored face in place.
    for (const QString& face : fixedPitch ? fixed + proportional : proportional + fixed) {
        if (families.contains(face)) {
            return face;
        }
    }
    return {};
}

}  // namespace

QFont toQFont(const settings::LogFont& font)
{
    QFont q;
    QString face = platform::fromGbk(font.faceName);
    // 宋体 and 新宋体 (the second fixed-pitch).
    const bool song = face == QStringLiteral("宋体");
    const bool newSong = face == QStringLiteral("新宋体");
    if ((song || newSong) && !QFontDatabase::families().contains(face)) {
        const QString fallback = installedCjkFace(newSong);
        if (!fallback.isEmpty()) {
            face = fallback;
        }
    }
    if (!face.isEmpty()) {
        q.setFamily(face);
    }
    // A negative height is the character height, a positive one the cell height; both
    // come out as the pixel size here, 0 as the usual 12 pixels.
    q.setPixelSize(font.height == 0 ? 12 : std::abs(font.height));
    if (font.weight > 0) {
        // Only positive weights are taken, clamped to 100..900: 700 stays 700 and 1000 becomes
        // 900, while 0 keeps QFont's default weight.
        q.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
    }
    q.setItalic(font.italic != 0);
    q.setUnderline(font.underline != 0);
    q.setStrikeOut(font.strikeOut != 0);
    // A value of 1 in the low two bits of pitchAndFamily marks a fixed-pitch face; any other value
    // leaves QFont's own setting.
    if ((font.pitchAndFamily & 0x03) == 1) {
        q.setFixedPitch(true);
    }
    return q;
}

settings::LogFont toLogFont(const QFont& font)
{
    settings::LogFont log;
    // A font sized in points is converted at 96 pixels per inch and rounded: 9 pt gives 12 pixels,
    // 10.5 pt gives 14.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(font.pointSizeF() * 96 / 72 + 0.5);
    log.height = -pixels;
    log.weight = static_cast<std::int32_t>(font.weight());
    log.italic = font.italic() ? 1 : 0;
    log.underline = font.underline() ? 1 : 0;
    log.strikeOut = font.strikeOut() ? 1 : 0;
    log.charSet = 134;  // GB2312
    log.pitchAndFamily = font.fixedPitch() ? 1 : 0;
    // At most 31 bytes of the GBK face name are kept.
    log.faceName = platform::toGbk(font.family()).substr(0, 31);
    return log;
}

}  // namespace editor
