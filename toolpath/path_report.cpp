/*
 * Builds the tool-path report as text. One TallyPath pass gives the step count and length of each
 * kind of move. The scene box gives the envelope lines. ReportText joins the lines in UTF-8 and
 * converts the whole text to GBK once at the end. The four move sections follow the order of
 * kSections, and the canned-cycle section appears only when the records hold cycle legs.
 */
#include "toolpath/path_report.h"

#include "toolpath/path_lengths.h"

#include "numtext/printf_text.h"
#include "numtext/read_out.h"
#include "platform/gbk.h"

#include <array>
#include <cmath>
#include <string_view>

namespace toolpath {

namespace {

// The break goes before every line but the first, so the text never ends in a break.
constexpr std::string_view kLineBreak = "\r\n";
constexpr int kDecimals = 2;
// Lines 4 and 5 start under the values of line 3: its prefix "极限值:" is seven bytes in GBK.
constexpr std::string_view kLimitIndent = "       ";

struct KindSection {
    const char* title;
    std::int32_t kind;
};

constexpr std::array<KindSection, 4> kSections{{
    {"快速直线(G0)", nc::kItemRapid},
    {"直线(G1)", nc::kItemFeed},
    {"顺时针圆(G2)", nc::kItemCwArc},
    {"逆时针圆(G3)", nc::kItemCcwArc},
}};

// Report lines built in UTF-8 and converted to GBK once.
class ReportText {
public:
    void line(std::string_view text = {})
    {
        // A line() without text after the first line adds only a break, which gives the blank
        // separator lines used below.
        if (!m_first) {
            m_text += kLineBreak;
        }
        m_first = false;
        m_text += text;
    }
    // Starts a line; the appenders below continue it.
    ReportText& start(std::string_view text)
    {
        line(text);
        return *this;
    }
    ReportText& add(std::string_view text)
    {
        m_text += text;
        return *this;
    }
    ReportText& fixed(double value)
    {
        app::AppendReadOut(m_text, value, kDecimals);
        return *this;
    }
    ReportText& count(unsigned long value)
    {
        app::detail::appendInteger(m_text, static_cast<long long>(value), 1, false);
        return *this;
    }
    // The conversion runs on the finished UTF-8 text, so every appender works on UTF-8 only.
    std::string gbk() const { return platform::utf8ToGbk(m_text); }

private:
    std::string m_text;
    bool m_first = true;
};

}  // namespace

std::string BuildToolPathReport(const nc::PathRecordsView& records, const nc::PathExtents& box)
{
    const PathTally tally = TallyPath(records);
    ReportText text;
    text.line("包络框");
    // The sizes use fabs of max minus min, so a box whose bounds are swapped still prints sizes
    // that are not negative.
    text.start("尺寸:")
        .fixed(std::fabs(box.maxX - box.minX))
        .add("×")
        .fixed(std::fabs(box.maxY - box.minY))
        .add("×")
        .fixed(std::fabs(box.maxZ - box.minZ));
    text.start("极限值:X(max)=").fixed(box.maxX).add("  X(min)=").fixed(box.minX);
    text.start(kLimitIndent).add("Y(max)=").fixed(box.maxY).add("  Y(min)=").fixed(box.minY);
    text.start(kLimitIndent).add("Z(max)=").fixed(box.maxZ).add("  Z(min)=").fixed(box.minZ);

    // section.kind indexes both the step counts and the lengths of the tally.
    for (const KindSection& section : kSections) {
        text.line();
        text.line(section.title);
        text.start("步数: ").count(tally.steps[section.kind]);
        text.start("长度: ").fixed(static_cast<double>(tally.lengths[section.kind]));
    }

    // Each canned cycle gives two legs: one step of its own, counted once in the total.
    const unsigned long cycleLegs = tally.steps[nc::kItemCycleFeed];
    // For example, 10 items of which 4 are cycle legs give 2 cycle steps and a total of 8 steps.
    const unsigned long cycleSteps = cycleLegs / 2;
    // With no legs the cycle section is left out entirely.
    if (cycleLegs != 0) {
        text.line();
        text.line("其他(FIXED_CYCLE)");
        text.start("步数: ").count(cycleSteps);
    }
    text.line();
    text.start("刀轨总步数: ").count(records.items.size() - cycleSteps);
    // kLengthAll leaves canned-cycle legs out, so the total length can be less than the step total
    // suggests.
    text.start("刀轨总长度: ").fixed(static_cast<double>(tally.lengths[kLengthAll]));
    return text.gbk();
}

}  // namespace toolpath
