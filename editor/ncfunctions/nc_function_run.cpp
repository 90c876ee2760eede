/*
 * Encodes each NC function's arguments as a flat list of doubles and decodes that list back into a
 * call on ConvertCase or CNcTextTransform. The builder functions fix the position of every value,
 * and RunNcFunction reads the same positions, so a freshly built list and a recorded one go
 * through one path. parameterCount gives each kind's list length. RunNcFunction refuses any other
 * length before it touches the text.
 */
#include "editor/ncfunctions/nc_function_run.h"

#include "editor/ncfunctions/case_conversion.h"

#include "docview/command_ids.h"

namespace editor::ncfunctions {
namespace {

constexpr std::size_t kLineNumberCount = 3;
constexpr std::size_t kFeedCount = 4;
constexpr std::size_t kSpindleCount = 3;
constexpr std::size_t kCoordinateCount = 8;

// These read without bounds checks and rely on RunNcFunction's length check. integerAt truncates
// toward zero, for example 2.9 gives 2 and -1.5 gives -1. flagAt treats any non-zero value as
// true.
int integerAt(std::span<const double> p, std::size_t i) { return static_cast<int>(p[i]); }
bool flagAt(std::span<const double> p, std::size_t i) { return p[i] != 0.0; }
float floatAt(std::span<const double> p, std::size_t i) { return static_cast<float>(p[i]); }

// Entries 0 to 4 are read in the order CoordinateParameters writes them.
NcNumberFormat formatOf(std::span<const double> p)
{
    NcNumberFormat format;
    format.leadZero = flagAt(p, 0);
    format.trailZero = flagAt(p, 1);
    format.sign = flagAt(p, 2);
    format.integerDigits = integerAt(p, 3);
    format.decimalDigits = integerAt(p, 4);
    return format;
}

double flag(bool on) { return on ? 1.0 : 0.0; }

// The length of each function's parameter list; nothing for a kind that is no NC function.
std::optional<std::size_t> parameterCount(int kind)
{
    switch (kind) {
    case cmd::UpperCase:
    case cmd::LowerCase:
    case cmd::DeleteLineNumbers:
    case cmd::DeleteSpaces:
    case cmd::AddSpaces:
        return 0;
    case cmd::AddLineNumbers:
        return kLineNumberCount;
    case cmd::AdjustFeed:
        return kFeedCount;
    case cmd::AdjustSpindle:
        return kSpindleCount;
    case cmd::TranslateByIncrements:
    case cmd::TranslateByTwoPoints:
    case cmd::Rotate:
    case cmd::Mirror:
        return kCoordinateCount;
    default:
        return std::nullopt;
    }
}

}  // namespace

std::vector<double> LineNumberParameters(int start, int maximum, int step) { return {double(start), double(maximum), double(step)}; }

std::vector<double> FeedParameters(bool byPercent, bool addZero, int percent, int value)
{
    return {flag(byPercent), flag(addZero), double(percent), double(value)};
}

std::vector<double> SpindleParameters(bool byPercent, int percent, int value) { return {flag(byPercent), double(percent), double(value)}; }

std::vector<double> CoordinateParameters(const NcNumberFormat& format, float a, float b, float c)
{
    // The layout is eight entries: three flags, two digit counts, then a, b and c at indexes 5, 6
    // and 7.
    return {flag(format.leadZero), flag(format.trailZero), flag(format.sign),
            double(static_cast<float>(format.integerDigits)), double(static_cast<float>(format.decimalDigits)),
            double(a), double(b), double(c)};
}

std::optional<TextError> RunNcFunction(int kind, std::span<const double> p, CProgramText& text,
                                       const TransformContext& context)
{
    const std::optional<std::size_t> expected = parameterCount(kind);
    // A kind missing from parameterCount, or Mirror given five values, returns nullopt and leaves
    // the text unchanged.
    if (!expected || p.size() != *expected) {
        return std::nullopt;
    }
    // Case conversion needs neither the interpreter nor the separator, so it is handled before the
    // transform is built.
    if (kind == cmd::UpperCase || kind == cmd::LowerCase) {
        return ConvertCase(text, kind == cmd::UpperCase ? LetterCase::Upper : LetterCase::Lower);
    }
    CNcTextTransform transform(context.interpreter, text, context.decimalComma);
    switch (kind) {
    case cmd::DeleteLineNumbers:
        return transform.DeleteLineNumbers();
    case cmd::DeleteSpaces:
        return transform.DeleteSpaces();
    case cmd::AddSpaces:
        return transform.AddSpaces();
    case cmd::AddLineNumbers:
        return transform.AddLineNumbers(integerAt(p, 0), integerAt(p, 1), integerAt(p, 2));
    case cmd::AdjustFeed:
        return transform.ScaleFeed(flagAt(p, 0), flagAt(p, 1), integerAt(p, 2), integerAt(p, 3));
    case cmd::AdjustSpindle:
        return transform.ScaleSpindle(flagAt(p, 0), integerAt(p, 1), integerAt(p, 2));
    case cmd::TranslateByIncrements:
    case cmd::TranslateByTwoPoints:
        return transform.Translate(formatOf(p), floatAt(p, 5), floatAt(p, 6), floatAt(p, 7));
    case cmd::Rotate:
        return transform.Rotate(formatOf(p), floatAt(p, 5), floatAt(p, 6), floatAt(p, 7));
    // After the length check, only Mirror can reach this branch. The axis comes from entry 5,
    // where 1.0 gives 1.
    default:  // cmd::Mirror
        return transform.Mirror(formatOf(p), integerAt(p, 5), floatAt(p, 6), floatAt(p, 7));
    }
}

}  // namespace editor::ncfunctions
