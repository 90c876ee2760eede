// A long program's lines scanned ahead on a second thread give the run of one thread:
// the same records, messages and questions in the same order, the same outcome at the
// program markers, at a question answered to stop, at a failure and at a cancel.

#include "nc/interpret.h"
#include "nc/path_results.h"
#include "nc/table_driven_pass.h"

#include "run_fixture.h"
#include "tests/support/recording_prompt.h"
#include "tests/support/thread_count.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

using ScanThread = nc::TableDrivenPass::ScanThread;

// Puts the switch back whichever way the test ends.
class ScanThreadUse {
public:
    explicit ScanThreadUse(ScanThread use) { nc::TableDrivenPass::SetScanThreadForTests(use); }
    ~ScanThreadUse() { nc::TableDrivenPass::SetScanThreadForTests(ScanThread::Auto); }
    ScanThreadUse(const ScanThreadUse&) = delete;
    ScanThreadUse& operator=(const ScanThreadUse&) = delete;
};

// Many batches of lines of every kind the run knows: moves, arcs, a canned cycle and its
// cancel, rotations, tool changes, comments (whole lines, inside a line, one left open
// at the line end), blank lines and a NUL.
std::string longProgram(int lines, int seed)
{
    std::string text;
    for (int i = 0; i < lines; ++i) {
        const int x = (i * seed) % 97;
        switch (i % 11) {
        case 0:
            text += "G1 X" + std::to_string(x) + " Y" + std::to_string(i % 31) + " F300\n";
            break;
        case 1:
            text += "G2 X" + std::to_string(x + 10) + " R20\n";
            break;
        case 2:
            text += "(G1 X500 LINE " + std::to_string(i) + ")\n";
            break;
        case 3:
            text += "G68 X0 Y0 R" + std::to_string(seed * 5) + "\n";
            break;
        case 4:
            text += "G69 (BACK\nG0 Z" + std::to_string(i % 7) + "\n";
            break;
        case 5:
            text += "\n\r\n";
            break;
        case 6:
            text += "G81 X" + std::to_string(x) + " Y3 Z-1 R2 F50\nX" + std::to_string(x + 1) + "\nG80\n";
            break;
        case 7:
            text += "T" + std::to_string(i % 9) + " M6\n";
            break;
        case 8:
            text += "G3 X" + std::to_string(x) + " Y2 I-3 J4 (ARC) F200\n";
            break;
        case 9:
            text += std::string("G1 X1") + '\0' + "Y900\n";
            break;
        default:
            text += "g91 g1 x.5 y-.25\ng90\n";
            break;
        }
    }
    return text;
}

std::string rapidMarkerProgram(int lines)
{
    std::string text = "%\nL X0 Y0 Z0 FMAX\n";
    for (int i = 0; i < lines; ++i) {
        // A marker on a line without the code turns the modal feed into a rapid.
        text += (i % 4 == 1 ? "Y" : "L X") + std::to_string(i % 50) + (i % 3 == 0 ? " FMAX\n" : " F100\n");
    }
    return text;
}

// Lines of axis and motion words inside comments, closed or open to the line's end.
std::string commentedMoves(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += (i % 2 == 0 ? "(G1 X" : "(PROBE X") + std::to_string(i % 40) + " Y2 Z-1" + (i % 2 == 0 ? ")\n" : "\n");
    }
    return text;
}

struct Outcome {
    bool ok = false;
    std::string records;
    int pathKind = 0;
    std::vector<std::string> said;  // messages and questions with their answers

    bool operator==(const Outcome&) const = default;
};

// The lines from a program's text; Line(failAt) throws as a buffer that cannot be had.
class FailingLines final : public nc::ProgramLines {
public:
    FailingLines(const std::vector<std::string>& lines, std::optional<std::size_t> failAt)
        : m_lines(lines), m_failAt(failAt)
    {
    }
    std::size_t Count() const override { return m_lines.size(); }
    std::string_view Line(std::size_t i) const override
    {
        if (m_failAt && i == *m_failAt) {
            throw std::bad_alloc();
        }
        return m_lines[i];
    }

private:
    const std::vector<std::string>& m_lines;
    std::optional<std::size_t> m_failAt;
};

Outcome interpret(const nc::ControllerModel& definition, const std::string& program, ScanThread use,
                  const nc::RunSettings& settings = {}, const std::vector<std::string>& answers = {},
                  std::optional<std::size_t> failAt = {})
{
    const ScanThreadUse switched(use);
    const std::vector<std::string> lines = nctest::SplitProgram(program);
    testsupport::RecordingPrompt prompt;
    for (const std::string& answer : answers) {
        prompt.answerNext(answer);
    }
    platform::NullProgress progress;
    const nc::InterpretResult result =
        nc::Interpret(definition, FailingLines(lines, failAt), settings, progress, prompt);
    Outcome out{result.ok, nctest::RecordsAsText(result.records), result.pathKind, {}};
    for (const auto& entry : prompt.entries()) {
        out.said.push_back(entry.text + " -> " + std::to_string(entry.answer));
    }
    return out;
}

TEST(ScanThread, RunsGiveTheRecordsAndMessagesOfTheOneThreadRun)
{
    const std::string body = longProgram(6000, 7);
    const std::string zeroFeedDeep = "%\nG0 X0 Y0 Z5\n" + longProgram(4000, 3) + "G81 X1 Y1 Z-1 R2 F0\n" + body;
    struct Case {
        const char* name;
        std::string program;
        nc::RunSettings settings{};
        std::vector<std::string> answers{};
        std::optional<std::size_t> failAt{};
        enum Definition { Factory, ExactMatch, RapidMarker } definition = Factory;
    };
    nc::RunSettings grammar;
    grammar.checkGrammar = true;
    nc::RunSettings decimalComma;
    decimalComma.decimalComma = true;
    const std::string longLine = "G1 X1 Y" + std::string(300000, '2') + " F100\n";
    const std::string axesInComments = commentedMoves(3000);
    const Case cases[] = {
        {"whole program", "%\nG0 X0 Y0 Z5\n" + body},
        {"end marker deep", "%\nG0 X0 Y0 Z5\n" + longProgram(3001, 5) + "%\n" + body},
        {"end marker in a line deep", "%\nG0 X0 Y0 Z5\n" + longProgram(3001, 5) + "G1 X3 % Y4\n" + body},
        {"start marker late", body + "%\nG0 X0 Y0 Z5\n" + body},
        {"start marker late after only a header", std::string(5000, '\n') + "O1000\n%\n" + body},
        {"no start marker", "G0 X0 Y0 Z5\n" + body},
        {"start marker only after the moves", body + "%\n" + std::string(3000, '\n')},
        {"no move at all", "%\n" + std::string(9000, '\n') + "(ONLY A COMMENT)\n"},
        {"axes only in comments before the start marker", axesInComments + "%\n"},
        {"question deep answered to stop", zeroFeedDeep, grammar, {"终止操作"}},
        {"question deep answered to go on", zeroFeedDeep, grammar, {"确定"}},
        {"failure deep", "%\nG0 X0 Y0 Z5\n" + body, {}, {}, 4321},
        {"failure at the pass's first line", "%\nG0 X0 Y0 Z5\n" + body, {}, {}, 2},
        {"decimal comma", "%\nG0 X0,5 Y0 Z5\n" + body, decimalComma},
        {"long lines hand batches over early", "%\nG0 X0 Y0 Z5\n" + body + longLine + longLine + body},
        {"exact match", "%\nG0 X0 Y0 Z5\n" + body + "%\n" + body, {}, {}, {}, Case::ExactMatch},
        {"rapid marker", rapidMarkerProgram(5000), {}, {}, {}, Case::RapidMarker},
        {"empty lines only", std::string(3000, '\n')},
    };
    nctest::Interpreter factory;
    nc::ControllerSections exactSections = nc::FactoryControllerSections();
    exactSections[nc::kSectionProgramFormat] = nc::JoinFields({"%", "%", "(", ")", "1"});
    nctest::Interpreter exact(exactSections);
    nctest::Interpreter rapidMarker(nctest::RapidMarkerSections());
    nctest::Interpreter* definitions[] = {&factory, &exact, &rapidMarker};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const nc::ControllerModel& definition = *definitions[c.definition]->object().Definition();
        const Outcome oneThread = interpret(definition, c.program, ScanThread::Never, c.settings, c.answers, c.failAt);
        const Outcome twoThreads =
            interpret(definition, c.program, ScanThread::Always, c.settings, c.answers, c.failAt);
        EXPECT_EQ(twoThreads.ok, oneThread.ok);
        EXPECT_EQ(twoThreads.records, oneThread.records);
        EXPECT_EQ(twoThreads.pathKind, oneThread.pathKind);
        EXPECT_EQ(twoThreads.said, oneThread.said);
    }
}

// The cases above make records, stop and speak where they should (so that comparing the
// two ways means something).
TEST(ScanThread, TheComparedRunsStopAndSpeakWhereExpected)
{
    nctest::Interpreter factory;
    const nc::ControllerModel& definition = *factory.object().Definition();
    const std::string body = longProgram(6000, 7);
    nc::RunSettings grammar;
    grammar.checkGrammar = true;
    const Outcome whole = interpret(definition, "%\nG0 X0 Y0 Z5\n" + body, ScanThread::Always);
    EXPECT_TRUE(whole.ok);
    EXPECT_GT(whole.records.size(), 100000u);
    EXPECT_TRUE(whole.said.empty());

    const std::string beforeEnd = "%\nG0 X0 Y0 Z5\n" + longProgram(3001, 5);
    const Outcome ended = interpret(definition, beforeEnd + "%\n" + body, ScanThread::Always);
    EXPECT_TRUE(ended.ok);
    EXPECT_EQ(ended, interpret(definition, beforeEnd, ScanThread::Always));

    const Outcome late = interpret(definition, body + "%\nG0 X0 Y0 Z5\n" + body, ScanThread::Always);
    EXPECT_TRUE(late.said.empty());
    const std::size_t bodyLines = nctest::SplitProgram(body).size();
    ASSERT_NE(late.records.find(" L"), std::string::npos);
    EXPECT_GT(std::stoul(late.records.substr(late.records.find(" L") + 2)), bodyLines);

    const Outcome startAfterMoves = interpret(definition, body + "%\n" + std::string(3000, '\n'), ScanThread::Always);
    ASSERT_EQ(startAfterMoves.said.size(), 1u);
    EXPECT_NE(startAfterMoves.said[0].find(std::to_string(bodyLines + 1)), std::string::npos)
        << startAfterMoves.said[0];

    const Outcome commentedOnly = interpret(definition, commentedMoves(3000) + "%\n", ScanThread::Always);
    ASSERT_EQ(commentedOnly.said.size(), 1u);
    EXPECT_EQ(commentedOnly.said[0].rfind(nc::kNoMotionMessage, 0), 0u) << commentedOnly.said[0];

    const Outcome stopped =
        interpret(definition, "%\nG0 X0 Y0 Z5\n" + longProgram(4000, 3) + "G81 X1 Y1 Z-1 R2 F0\n" + body,
                  ScanThread::Always, grammar, {"终止操作"});
    ASSERT_EQ(stopped.said.size(), 1u);
    EXPECT_FALSE(stopped.ok);

    nctest::Interpreter rapidMarker(nctest::RapidMarkerSections());
    const Outcome marked = interpret(*rapidMarker.object().Definition(), rapidMarkerProgram(5000), ScanThread::Always);
    EXPECT_NE(marked.records.find("rapid L"), std::string::npos);
    EXPECT_NE(marked.records.find("feed L"), std::string::npos);

    const Outcome failed = interpret(definition, "%\nG0 X0 Y0 Z5\n" + body, ScanThread::Always, {}, {}, 4321);
    ASSERT_EQ(failed.said.size(), 1u);
    EXPECT_NE(failed.said[0].find(nc::kRecordsOutOfMemoryMessage), std::string::npos);
    EXPECT_FALSE(failed.ok);
}

// The caller's progress cancels at a line it does not know in advance (the run asks
// every few milliseconds): the records made are those the whole run makes before the line
// where it stopped, and none of that line or after it.
TEST(ScanThread, ACancelledRunKeepsTheRecordsBeforeItsLastLine)
{
    constexpr std::int64_t kCancelFrom = 3000;
    class CancelFrom final : public platform::IProgress {
    public:
        void setRange(std::int64_t) override {}
        void setPosition(std::int64_t position) override { m_position.store(position); }
        bool cancelled() const override { return m_position.load() >= kCancelFrom; }
        std::int64_t position() const { return m_position.load(); }

    private:
        std::atomic<std::int64_t> m_position{0};
    };
    nctest::Interpreter factory;
    const nc::ControllerModel& definition = *factory.object().Definition();
    const std::vector<std::string> lines = nctest::SplitProgram("%\nG0 X0 Y0 Z5\n" + longProgram(40000, 11));
    const nc::StringProgramLines view(lines);
    nc::GoOnPrompt prompt;
    platform::NullProgress never;
    const ScanThreadUse switched(ScanThread::Always);
    const nc::PathResults whole = nc::Interpret(definition, view, {}, never, prompt).records;
    CancelFrom progress;
    const nc::InterpretResult cancelled = nc::Interpret(definition, view, {}, progress, prompt);
    EXPECT_FALSE(cancelled.ok);
    const std::int64_t stoppedAt = progress.position();
    // The scan thread ended with the run.
    EXPECT_EQ(testsupport::namedThreadCount("nc scan"), 0u);
    ASSERT_GE(stoppedAt, kCancelFrom);
    ASSERT_LT(stoppedAt, static_cast<std::int64_t>(lines.size()));

    const std::string wholeText = nctest::RecordsAsText(whole);
    const std::string cancelledText = nctest::RecordsAsText(cancelled.records);
    ASSERT_LT(cancelledText.size(), wholeText.size());
    EXPECT_EQ(wholeText.compare(0, cancelledText.size(), cancelledText), 0);
    // Where the cut lies: the moves kept are of lines before the stop, the next one of
    // the whole run is of the stop's line or after it.
    auto isMove = [](const nc::PathItem& item) {
        return item.kind != nc::kItemToolChange && item.kind != nc::kItemTransformChange &&
               item.kind != nc::kItemProgramEnd;
    };
    const std::size_t kept = cancelled.records.items.size();
    ASSERT_GT(kept, 0u);
    for (std::size_t k = 0; k < kept; ++k) {
        if (isMove(cancelled.records.items[k])) {
            ASSERT_LT(cancelled.records.items[k].line, stoppedAt) << k;
        }
    }
    for (std::size_t k = kept; k < whole.items.size(); ++k) {
        if (isMove(whole.items[k])) {
            EXPECT_GE(whole.items[k].line, stoppedAt);
            break;
        }
    }
}

}  // namespace
