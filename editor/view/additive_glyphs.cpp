/*
 * Decides once per font whether number runs can be placed glyph by glyph without the text engine.
 * check lays out a string holding every three-character sequence of run characters, records each
 * character's glyph, vertical place and advance, and rejects the font if any occurrence disagrees
 * or if a character laid out alone starts elsewhere. Covers then admits only bytes that received
 * an entry, and only after the whole check passed.
 */
#include "editor/view/additive_glyphs.h"

#include "editor/view/glyph_atlas.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <cmath>
#include <string>
#include <vector>

namespace editor {
namespace {

// The 14 run characters; with kContext 3 the sequence is 14^3 = 2744 characters long.
constexpr std::string_view kRunCharacters = "0123456789.-+ ";
constexpr int kContext = 3;

// Every sequence of kContext run characters once (a de Bruijn sequence: the Lyndon words
// whose length divides kContext, in order), wrapped so the last ones are seen too.
std::string everySequence()
{
    // Standard Lyndon word enumeration: bump the last symbol, emit the word if its length divides
    // kContext, repeat it periodically up to kContext, then drop trailing maximal symbols; the
    // loop ends when the word empties.
    const int k = static_cast<int>(kRunCharacters.size());
    std::string out;
    std::vector<int> word{-1};
    while (!word.empty()) {
        ++word.back();
        const std::size_t length = word.size();
        if (kContext % static_cast<int>(length) == 0) {
            for (const int i : word) {
                out += kRunCharacters[static_cast<std::size_t>(i)];
            }
        }
        while (word.size() < static_cast<std::size_t>(kContext)) {
            word.push_back(word[word.size() - length]);
        }
        while (!word.empty() && word.back() == k - 1) {
            word.pop_back();
        }
    }
    // Appending the first two characters makes the windows that would wrap around the end appear
    // in the straight text.
    out += out.substr(0, kContext - 1);
    return out;
}

bool whole(qreal value) { return value == std::floor(value); }

}  // namespace

AdditiveGlyphs::AdditiveGlyphs(const QFont& font) { m_additive = check(font); }

bool AdditiveGlyphs::check(const QFont& font)
{
    const std::string text = everySequence();
    QTextLayout layout(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // One line with one glyph run means the whole text used one raw font; a fallback font would
    // split the run.
    if (!line.isValid() || runs.size() != 1) {
        return false;
    }
    const QGlyphRun& run = runs.front();
    if (run.overline() || run.underline() || run.strikeOut()) {
        return false;
    }
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    // One glyph per character: a ligature or a split character changes the count.
    if (glyphs.size() != static_cast<qsizetype>(text.size()) || positions.size() != glyphs.size()) {
        return false;
    }
    m_font = run.rawFont();
    m_ascent = line.ascent();
    std::vector<int> x(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const qreal fractions = positions[static_cast<qsizetype>(i)].x() * kGlyphFractions;
        const qreal y = positions[static_cast<qsizetype>(i)].y() - m_ascent;
        // Place stores integer fractions and pixels, so any position between them could not be
        // reproduced.
        if (!whole(fractions) || !whole(y)) {
            return false;
        }
        x[i] = static_cast<int>(fractions);
        Entry& entry = m_entries[static_cast<unsigned char>(text[i])];
        const quint32 glyph = glyphs[static_cast<qsizetype>(i)];
        // Every occurrence of a character must give the same glyph and the same offset from the
        // baseline, whatever surrounds it.
        if (!entry.known) {
            entry = Entry{true, glyph, 0, static_cast<int>(y)};
        } else if (entry.glyph != glyph || entry.y != static_cast<int>(y)) {
            return false;
        }
    }
    m_start = x.front();
    // Each character moves the next one by its own advance, whatever surrounds it.
    std::array<bool, 256> advanced{};
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        Entry& entry = m_entries[static_cast<unsigned char>(text[i])];
        const int advance = x[i + 1] - x[i];
        if (!advanced[static_cast<unsigned char>(text[i])]) {
            advanced[static_cast<unsigned char>(text[i])] = true;
            entry.advance = advance;
        } else if (entry.advance != advance) {
            return false;
        }
    }
    // A run starts where the laid-out text starts: one character alone must too.
    for (const char c : kRunCharacters) {
        // m_start must hold for a run of one character too; its ascent and raw font must also
        // match.
        QTextLayout alone(QString(QLatin1Char(c)), font);
        alone.beginLayout();
        const QTextLine aloneLine = alone.createLine();
        alone.endLayout();
        const QList<QGlyphRun> aloneRuns = alone.glyphRuns();
        if (!aloneLine.isValid() || aloneRuns.size() != 1 || aloneRuns.front().positions().size() != 1 ||
            aloneRuns.front().positions().front().x() * kGlyphFractions != m_start || aloneLine.ascent() != m_ascent ||
            aloneRuns.front().rawFont() != m_font) {
            return false;
        }
    }
    return true;
}

bool AdditiveGlyphs::Covers(std::string_view bytes) const
{
    // A failed check may leave some entries filled, so m_additive is tested first.
    if (!m_additive || bytes.empty()) {
        return false;
    }
    for (const char c : bytes) {
        if (!m_entries[static_cast<unsigned char>(c)].known) {
            return false;
        }
    }
    return true;
}

}  // namespace editor
