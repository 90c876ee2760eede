/*
 * Turns program lines into path records by reading each line's words through the controller
 * model's word table. Run first makes a pre-pass that only looks for the tool's start point, then
 * resets the modes and makes the pass proper, on this thread or with a second thread that prepares
 * and scans lines in batches through a ScannedLineRing. Each line is prepared into a buffer ending
 * in CR LF, scanned into word spans with the start, end and comment markers tracked, then applied:
 * values into the shared value array, instructions queued and executed, its move emitted. Modes,
 * values and the current point carry from line to line, so lines are applied in program order.
 */
#include "nc/table_driven_pass.h"

#include "nc/byte_scan.h"
#include "nc/normalize_word.h"
#include "nc/number_text.h"
#include "nc/run_pacer.h"
#include "nc/scanned_line_ring.h"
#include "platform/thread_name.h"
#include "platform/usable_cores.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <system_error>
#include <thread>

namespace nc {
namespace {

// The pre-pass writes an X, Y or Z value only into a slot that still holds this; a slot that holds
// it afterwards gets the reference point's coordinate for that axis.
constexpr float kUnknown = std::numeric_limits<float>::max();
// Bytes the buffer holds beyond a line's CR LF: a number's bytes are found sixteen at a
// time (numberBytesFrom), its digits read eight at a time.
constexpr std::size_t kReadAhead = 16;
// Bytes the buffer holds for a line beyond its own: its CR LF and one more.
constexpr std::size_t kLineEndRoom = 3;
// The function queue's first storage: more than a line's functions but in rare programs.
constexpr int kFunctionQueueStart = 1024;
// A program of at least this many lines has its lines scanned on a second thread: below
// it the thread's start costs more than it saves.
constexpr std::size_t kScanThreadMinLines = 20000;
// Lines a batch of the scan thread holds at most, and bytes beyond which it is handed over
// early; batches in flight between the threads. Large, because on a virtual machine a
// thread's sleep and wake-up cost as much as scanning hundreds of lines: the scanner
// sleeps only when the ring is full and wakes once half of it is free.
constexpr std::size_t kScanBatchLines = 1024;
// Checked before each line is added, so a batch's text may pass this by the bytes of its last
// line.
constexpr std::size_t kScanBatchBytes = std::size_t{1} << 18;
// With 32 batches, a scanner that filled the ring sleeps until the taker has given 16 of them
// back.
constexpr std::size_t kScanBatches = 32;
// The scan thread's name: a helper of the run's worker, not a worker of its own.
constexpr const char* kScanThreadName = "nc scan";

// Read once at the start of each pass proper; Auto takes the scan thread only for programs of
// kScanThreadMinLines lines or more on a machine with more than one usable core.
std::atomic<TableDrivenPass::ScanThread> g_scanThread{TableDrivenPass::ScanThread::Auto};

constexpr std::array<std::uint64_t, 8> kPowersOfTen = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// Address kinds as bits of one word, so that a kind's group is one test.
constexpr std::uint64_t kindBit(int kind) { return std::uint64_t{1} << kind; }
// The bits first through last inclusive: for 2 and 4, (16 << 1) - 4 = 28, that is bits 2, 3 and 4.
// For a last of 63 the shift gives 0 and the unsigned subtraction still leaves bits first through
// 63.
constexpr std::uint64_t kindBits(int first, int last) { return (kindBit(last) << 1) - kindBit(first); }
// The kinds that incremental mode adds to their previous value; every other kind is stored as
// written unless its own row is incremental.
constexpr std::uint64_t kCoordinateKinds =
    kindBits(kAddrX, kAddrZ) | kindBit(kAddrFourthAngle) | kindBit(kAddrFifthAngle);
// Writing any of these switches the arc form to centre; writing the radius switches it back.
constexpr std::uint64_t kArcCentreKinds = kindBits(kAddrCentreX, kAddrCentreZ);
// Every address kind needs its own bit in one 64-bit word.
static_assert(kAddressKindCount <= 64);

// Relies on the order of the function numbers: the range from rapid to counterclockwise arc and
// the canned-cycle range count as motions. An instruction passing this becomes the modal motion
// row.
bool isMotionFunction(int f)
{
    return (f >= kFnRapid && f <= kFnCcwArc) || (f >= kFnDrilling && f <= kFnReverseTapping) || f == kFnArcCentre;
}

bool isCannedCycle(int f) { return f >= kFnDrilling && f <= kFnReverseTapping; }

}  // namespace

// m_motionKinds holds the kinds whose word makes a line move: X through the fifth angle on a model
// with a rotary axis, X through the hole bottom otherwise, both resting on the order of the kind
// numbers.
TableDrivenPass::TableDrivenPass(const ControllerModel& model, MotionEmitter& emitter, CoordinateTransform& transform,
                                 std::array<float, kAddressKindCount>& values, const RunSettings& settings, double pi)
    : m_model(model), m_words(model), m_emitter(emitter), m_transform(transform), m_Values(values),
      m_settings(settings), m_pi(pi),
      m_motionKinds(kindBits(kAddrX, model.hasRotaryAxis ? kAddrFifthAngle : kAddrHoleBottom))
{
    // Marks the last byte of each non-empty marker, so that scanWords compares marker text only at
    // a token that ends in one of these bytes instead of at every token.
    for (const std::string* marker : {&model.programStart, &model.programEnd, &model.commentStart, &model.commentEnd}) {
        if (!marker->empty()) {
            m_markerEnds[static_cast<unsigned char>(marker->back())] = true;
        }
    }
}

// Called before the pre-pass and again before the pass proper, so both start from the same modes;
// the scanner's marker state and the applying side's copy of it are set together.
void TableDrivenPass::resetModes()
{
    m_AbsoluteMode = true;
    m_Plane = kPlaneXY;
    m_ReturnToInitial = true;
    m_ArcFormRadius = true;
    m_DirectionWordOnLine = false;
    m_CycleCallOnLine = false;
    m_CycleCancelled = false;
    m_NewCycleBlock = true;
    m_CycleInitialZ = m_CycleRPlane = 0;
    m_Angle4 = m_Angle5 = 0;
    m_ZWordCount = 0;
    m_pathKind = 0;
    m_motionPending = false;
    m_firstMoveMade = false;
    m_returnedToReference = false;
    // A model without a start marker counts as started from the first line.
    m_scan.started = m_started = m_model.programStart.empty();
    m_scan.startLine = m_startLine = -1;
    m_scan.motionBeforeStart = m_motionBeforeStart = false;
    m_scan.ended = false;
    m_scan.commentOpen = false;
    m_FunctionQueue.Reset();
    m_scan.spans.Clear();
    std::fill(m_RowPending.begin(), m_RowPending.end(), 0);
}

// Process-wide: it decides for every later run until it is set again.
void TableDrivenPass::SetScanThreadForTests(ScanThread use) { g_scanThread.store(use); }

// Returns false for a line with nothing but its line end, which the caller skips. Otherwise the
// scan buffer holds the line's bytes, copied as they stand under exact match and normalised
// otherwise, followed by CR LF, with scan.length counting both.
bool TableDrivenPass::prepareLine(LineScan& scan, std::string_view raw) const
{
    // The line, its CR LF and one more byte must fit lineRoom; the buffer also holds kReadAhead
    // bytes past lineRoom for the number reads of several bytes at a time.
    if (raw.size() + kLineEndRoom > scan.lineRoom) {
        makeLineRoom(scan, raw.size());
    }
    auto withoutLineEnd = [](std::string_view text) {
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
            text.remove_suffix(1);
        }
        return text;
    };
    // Only the line end is taken off a line without a NUL: the normalising pass finds a
    // NUL itself, and only a line that holds one is cut there and read again.
    std::string_view text = withoutLineEnd(m_model.exactMatch ? raw.substr(0, raw.find('\0')) : raw);
    if (text.empty()) {
        return false;  // only its line end: 2 bytes
    }
    char* buf = scan.buffer.data();
    std::size_t n = text.size();
    if (m_model.exactMatch) {
        text.copy(buf, n);
    } else {
        // NormalizeLineInto reports through read how many input bytes it took; fewer than the
        // whole text means it stopped early, and only then is the line cut there, stripped of its
        // line end again and normalised by NormalizeWordInto.
        std::size_t read = 0;
        n = NormalizeLineInto(text.data(), text.size(), buf, read);
        if (read < text.size()) {
            text = withoutLineEnd(text.substr(0, read));
            if (text.empty()) {
                return false;
            }
            n = NormalizeWordInto(text.data(), text.size(), buf);
        }
    }
    // Every line ends in CR LF in the buffer whatever its own line end was: the number readers
    // stop at them, and scanWords stops before them.
    buf[n] = '\r';
    buf[n + 1] = '\n';
    scan.length = static_cast<int>(n + 2);
    // Done after normalising and before the rapid marker is looked for, so X1,5 reads as X1.5;
    // every comma of the line becomes a point, not only those inside numbers.
    if (m_settings.decimalComma) {
        for (int i = 0; i < scan.length; ++i) {
            if (buf[i] == ',') {
                buf[i] = '.';
            }
        }
    }
    const std::string_view line(buf, static_cast<std::size_t>(scan.length));
    const std::string& rapid = m_model.rapidExtraCode;
    // The model's extra rapid code counts only when it is shorter than the line with its CR LF and
    // occurs in the prepared bytes.
    scan.rapidMarkerOnLine = !rapid.empty() && rapid.size() < static_cast<std::size_t>(scan.length)
                             && line.find(rapid) != std::string_view::npos;
    return true;
}

// Points the applying side at a line's bytes, in the scan buffer or in a batch's text, and clears
// the flags that hold for one line only; those bytes must stay put until the line is applied.
void TableDrivenPass::takeLine(const char* text, int length, bool rapidMarkerOnLine)
{
    m_text = text;
    m_length = length;
    m_rapidMarkerOnLine = rapidMarkerOnLine;
    m_CycleCallOnLine = false;
    m_DirectionWordOnLine = false;
}

// Copies the scanner's marker state after this line to the applying side.
void TableDrivenPass::takeMarkers(bool started, int startLine, bool motionBeforeStart)
{
    m_started = started;
    m_startLine = startLine;
    m_motionBeforeStart = motionBeforeStart;
}

// Walks the prepared line token by token: a token is one byte, or a byte that starts a number with
// the number bytes numberBytesFrom finds after it, plus one space behind it. Markers and words are
// matched against the prefix from the line start through the token's end, so a marker written
// across several tokens is found at its last one. Each recognised word goes into scan.spans as its
// byte range, its table row and whether it is an instruction.
TableDrivenPass::LineEnd TableDrivenPass::scanWords(LineScan& scan, int line) const
{
    const char* buf = scan.buffer.data();
    const int n = scan.length;
    // The markers change what is read only where a token ends with a marker's last byte.
    if (scan.ended && !m_model.programEnd.empty()) {
        return LineEnd::ProgramEnded;
    }
    bool listening = isListening(scan);
    const bool rapidMarkerOnLine = scan.rapidMarkerOnLine;
    int pos = 0;
    while (pos < n) {
        int end = pos + 1;
        if (isNumberChar(buf[pos])) {
            // The buffer ends with CR LF, no number bytes: the run stops before its end.
            end += numberBytesFrom(buf + end);
        }
        // One space after the token joins it, but never the CR of the line end.
        if (buf[end - 1] == ' ' && end < n) {
            ++end;
        }
        if (end >= n) {
            break;  // the line end itself is never a word
        }
        const std::string_view prefix(buf, static_cast<std::size_t>(end));
        // A lone space that opens the line is never taken for the end of a marker.
        if (m_markerEnds[static_cast<unsigned char>(buf[end - 1])] && !(end == 1 && buf[0] == ' ')) {
            // The end marker counts only once the program has started; the start line is kept from
            // the first start marker, and later ones change nothing.
            if (scan.started && endsWith(prefix, m_model.programEnd)) {
                scan.ended = true;
            }
            if (endsWith(prefix, m_model.programStart)) {
                if (!scan.started) {
                    scan.startLine = line;
                }
                scan.started = true;
            }
            // Comments do not nest: while one is open only the comment end is looked for.
            if (!scan.commentOpen && endsWith(prefix, m_model.commentStart)) {
                scan.commentOpen = true;
            } else if (scan.commentOpen && endsWith(prefix, m_model.commentEnd)) {
                scan.commentOpen = false;
            }
            if (scan.ended && !m_model.programEnd.empty()) {
                return LineEnd::ProgramEnded;
            }
            listening = isListening(scan);
        }
        // nextByte gives Classify the first byte after the token that is not a space, or NUL when
        // spaces run to the end of the line's bytes.
        const char following = buf[end];
        auto nextByte = [&] {
            if (following != ' ') {
                return following;  // spaces stay in the buffer only under exact match
            }
            int after = end;
            while (after < n && buf[after] == ' ') {
                ++after;
            }
            return after < n ? buf[after] : '\0';
        };
        if (!listening) {
            // A word inside a comment is no motion.
            if (!scan.started && !m_prePass && !scan.motionBeforeStart && !inComment(scan)) {
                noteWordBeforeStart(scan, prefix, nextByte());
            }
            pos = end;
            continue;
        }
        const WordMatch match = m_words.Classify(prefix, nextByte(), rapidMarkerOnLine);
        if (match.row >= 0) {
            // The span runs from the word's first byte to its last, so its value is read from the
            // byte after span.end.
            scan.spans.Insert(end - match.length, end - 1, match.row, match.instruction ? 1 : 0);
        }
        // A token followed directly by the line end was the line's last word.
        if (following == '\r' || following == '\n') {
            break;
        }
        pos = end;
    }
    return LineEnd::Continue;
}

// Sets motionBeforeStart for a motion instruction or an X, Y or Z word. It is called only while
// the flag is false, so once set it stays set until resetModes.
void TableDrivenPass::noteWordBeforeStart(LineScan& scan, std::string_view prefix, char next) const
{
    const WordMatch match = m_words.Classify(prefix, next, scan.rapidMarkerOnLine);
    if (match.row < 0) {
        return;
    }
    const auto row = static_cast<std::size_t>(match.row);
    if (match.instruction) {
        scan.motionBeforeStart = isMotionFunction(m_model.instructions[row].function);
    } else {
        const int kind = m_model.addresses[row].kind;
        scan.motionBeforeStart = kind >= kAddrX && kind <= kAddrZ;
    }
}

// Reads the number at offset into value; false when no digit follows the optional spaces and sign.
// The short forms turn up to seven digits on each side of one point into a mantissa and a fraction
// digit count for ShortDecimalValue; anything else goes to readLongNumber.
inline bool TableDrivenPass::readNumber(int offset, float& value) const
{
    const char* buf = m_text;
    int i = offset;
    while (i < m_length && buf[i] == ' ') {
        ++i;
    }
    if (i >= m_length || !isNumberChar(buf[i])) {
        return false;
    }
    const int start = i;
    const bool negative = buf[i] == '-';
    if (buf[i] == '+' || buf[i] == '-') {
        ++i;
    }
    const char* p = buf + i;
    if constexpr (kEightDigitReads) {
        // Most words are a few digits with or without a point: their eight bytes read at
        // once (the buffer has them beyond the line), the point taken out, give every
        // digit of the word and the byte after them in one number.
        std::uint64_t bytes = 0;
        // The scan buffer and a batch's text both hold kReadAhead bytes past each line's CR LF,
        // which this eight-byte read relies on.
        std::memcpy(&bytes, p, sizeof bytes);
        const int whole = LeadingDigitCountOf(bytes);
        // Fewer than eight digits with no point behind them make an integer: for 125X, whole is 3
        // and the value 125.
        if (whole < 8 && p[whole] != '.') {
            if (whole == 0) {
                return false;
            }
            value = ShortDecimalValue(LeadingDigitsValueOf(bytes, whole), 0, negative);
            return true;
        }
        if (whole < 7) {
            // The mask keeps the whole part's bytes and the shift moves the bytes after the point
            // one place down over the point: for 12.5X, digits holds 125X and count is 3, giving
            // 125 with 3 - 2 = 1 fraction digit, that is 12.5.
            const std::uint64_t before = (std::uint64_t{1} << (8 * whole)) - 1;
            const std::uint64_t digits = (bytes & before) | (bytes >> 8 & ~before);
            // The top byte is 0 after the shift: at most seven digits, the byte after
            // them known for six.
            if (const int count = LeadingDigitCountOf(digits);
                count < 7 && static_cast<char>(digits >> (8 * count)) != '.') {
                if (count == 0) {
                    return false;
                }
                value = ShortDecimalValue(LeadingDigitsValueOf(digits, count), count - whole, negative);
                return true;
            }
        }
    }
    // Fewer than eight digits on either side of the point: both runs read eight bytes
    // at a time.
    if (const int whole = LeadingDigitCount(p); whole < 8) {
        const char* point = p + whole;
        const std::uint64_t wholeValue = whole > 0 ? LeadingDigitsValue(p, whole) : 0;
        if (*point != '.') {
            if (whole == 0) {
                return false;
            }
            value = ShortDecimalValue(wholeValue, 0, negative);
            return true;
        }
        if (const int fraction = LeadingDigitCount(point + 1); fraction < 8 && point[1 + fraction] != '.') {
            if (whole + fraction == 0) {
                return false;
            }
            const std::uint64_t fractionValue = fraction > 0 ? LeadingDigitsValue(point + 1, fraction) : 0;
            value = ShortDecimalValue(wholeValue * kPowersOfTen[static_cast<std::size_t>(fraction)] + fractionValue,
                                      fraction, negative);
            return true;
        }
    }
    // Eight or more digits on a side, or a second point, end here.
    return readLongNumber(start, p, negative, value);
}

// Counts significant digits while reading the mantissa: zeros before the first other digit, in the
// whole part or right after the point of a zero whole part, count as leading zeros. For 0.000125,
// integerDigits is 1, leadingZeros 4, fraction 6 and count 3, so ShortDecimalValue gets 125 with
// six fraction digits. A word too long for the short form, or with a second point, is read whole
// from its sign by ParseLeadingFloat.
bool TableDrivenPass::readLongNumber(int start, const char* p, bool negative, float& value) const
{
    // The word's digits are read as they are found; a word the short form does not fit
    // (a second point, too many digits) is read again by ParseLeadingFloat. The buffer's
    // CR LF ends every run of digits before the end of the line. Zeros before the first
    // other digit are no significant digits.
    const char* buf = m_text;
    int leadingZeros = 0;
    for (; *p == '0'; ++p) {
        ++leadingZeros;
    }
    std::uint64_t mantissa = 0;
    auto readDigits = [&] {
        const char* first = p;
        for (; isDigit(*p); ++p) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
        }
        return static_cast<int>(p - first);
    };
    const int integerDigits = leadingZeros + readDigits();
    int fraction = 0;
    bool shortForm = true;
    if (*p == '.') {
        ++p;
        if (mantissa == 0) {
            const char* first = p;
            for (; *p == '0'; ++p) {
            }
            leadingZeros += static_cast<int>(p - first);
            fraction = static_cast<int>(p - first);
        }
        fraction += readDigits();
        shortForm = *p != '.';
    }
    if (integerDigits + fraction == 0) {
        return false;
    }
    const int count = integerDigits + fraction - leadingZeros;
    if (shortForm && count <= kShortDecimalDigits && fraction <= kShortDecimalDigits) {
        value = ShortDecimalValue(mantissa, fraction, negative);
        return true;
    }
    // Skips the rest of the word, further points included, so that ParseLeadingFloat sees all of
    // it.
    while (isDigit(*p) || *p == '.') {
        ++p;
    }
    const int i = static_cast<int>(p - buf);
    const std::optional<float> v = ParseLeadingFloat(std::string_view(buf + start, static_cast<std::size_t>(i - start)));
    if (!v) {
        return false;
    }
    value = *v;
    return true;
}

// Stores a word's value in the slot of its kind; false for a sum beyond the float range. In the
// pre-pass only X, Y and Z are kept, each the first time it is written and as written, without
// adding incremental values; every other slot stays as it was.
bool TableDrivenPass::storeValue(const AddressRow& row, float value, bool positional)
{
    const int kind = row.kind;
    const std::uint64_t bit = kindBit(kind);
    float& slot = m_Values[static_cast<std::size_t>(kind)];
    // Incremental mode adds up coordinates only: a feed, a spindle speed, a radius or a
    // canned-cycle height is never a distance from the previous one.
    const bool accumulate =
        kind != kAddrToolNumber && (row.incremental || (!m_AbsoluteMode && (bit & kCoordinateKinds) != 0));
    // In incremental mode, with X at 10, X5 stores 15.
    const float next = accumulate && !m_prePass ? slot + value : value;
    // A sum beyond the float range is no number, as a word beyond it is.
    if (!std::isfinite(next)) {
        return false;
    }
    // Set before the pre-pass returns, so the pre-pass too learns which lines move.
    m_motionPending = m_motionPending || (bit & m_motionKinds) != 0;
    if (m_prePass) {
        // Only the start point is wanted: each axis once, as written.
        if (kind >= kAddrX && kind <= kAddrZ && slot == kUnknown) {
            slot = value;
        }
        return true;
    }
    slot = next;
    // Positional values are not counted as Z words; the count feeds finishPathKind.
    if (kind == kAddrZ && !positional) {
        ++m_ZWordCount;
    }
    // The arc form follows the last radius or centre word and holds across lines until the other
    // kind is written.
    if (kind == kAddrRadius) {
        m_ArcFormRadius = true;
    } else if ((bit & kArcCentreKinds) != 0) {
        m_ArcFormRadius = false;
    }
    return true;
}

bool TableDrivenPass::applyValue(const AddressRow& row, int offset)
{
    float value = 0;
    if (!readNumber(offset, value)) {
        return false;
    }
    return storeValue(row, value, false);
}

// Applies the address word at offset under the instruction row contextRow, which it may change to
// the row that takes the word's letter. When no row takes the letter only a feed word is stored,
// and the result says whether it was; otherwise false when the address row found lies outside the
// X to work surface kinds or its number cannot be read.
bool TableDrivenPass::applyWord(int offset, int& contextRow, int scannedRow)
{
    if (offset >= m_length) {
        return false;
    }
    const AddressRow& scanned = m_model.addresses[static_cast<std::size_t>(scannedRow)];
    const std::size_t letterCell = m_words.LetterCell(contextRow, scannedRow);
    if (scanned.kind != kAddrToolNumber) {
        const int taking = m_words.TakingRowAt(letterCell);
        if (taking < 0) {
            // A feed word sets the modal feed whatever the motion it stands beside (a
            // rapid, a spindle code, a line of its own), as every control does.
            return scanned.kind == kAddrFeed && applyValue(scanned, offset);
        }
        // A context row with a rapid code keeps its place; any other gives way to the row that
        // takes the letter.
        if (!m_words.HasRapidCode(contextRow)) {
            contextRow = taking;
        }
    }
    // The address row applied is the one the letter's cell gives, which may differ from the row
    // the scanner matched.
    const AddressRow& row = m_model.addresses[static_cast<std::size_t>(m_words.AddressAt(letterCell, scannedRow))];
    if (row.kind < kAddrX || row.kind > kAddrWorkSurface) {
        return false;
    }
    if (row.hasValue) {
        return applyValue(row, offset);
    }
    // A word without a value sets its slot to 1 as a flag; the two arc direction words clear each
    // other, and either decides the direction of this line's arc.
    if (!m_prePass) {
        m_Values[static_cast<std::size_t>(row.kind)] = 1.0f;
        if (row.kind == kAddrArcCounterClockwise || row.kind == kAddrArcClockwise) {
            m_Values[row.kind == kAddrArcCounterClockwise ? kAddrArcClockwise : kAddrArcCounterClockwise] = 0.0f;
            m_DirectionWordOnLine = true;
        }
    }
    return true;
}

// Reads the fields written after a positional instruction row: each quoted string or number takes
// the next position, starting at 1, and a number is stored in the address PositionalAddress gives
// for its position. For "abc" 10,20 the string takes position 1, 10 goes to position 2 and 20 to
// position 3. Returns how many fields were found, stored or not.
int TableDrivenPass::readPositionalValues(int row, int offset)
{
    const char* buf = m_text;
    int found = 0;
    int k = 1;
    int i = offset;
    while (i < m_length) {
        if (buf[i] == '"') {
            int close = i + 1;
            while (close < m_length && buf[close] != '"') {
                ++close;
            }
            i = close + 1;
            ++k;
            ++found;
            continue;
        }
        float value = 0;
        if (isNumberChar(buf[i]) && readNumber(i, value)) {
            const int w = m_words.PositionalAddress(row, k);
            if (w >= 0) {
                const AddressRow& address = m_model.addresses[static_cast<std::size_t>(w)];
                if (address.kind >= kAddrX && address.kind <= kAddrWorkSurface) {
                    if (address.hasValue) {
                        storeValue(address, value, true);
                    } else if (!m_prePass) {
                        m_Values[static_cast<std::size_t>(address.kind)] = 1.0f;
                    }
                }
            }
            // Past the number and the separator behind it.
            if (buf[i] == '+' || buf[i] == '-') {
                ++i;
            }
            while (i < m_length && (isDigit(buf[i]) || buf[i] == '.')) {
                ++i;
            }
            // One byte after the number is taken as its separator and skipped unread.
            i += 1;
            ++k;
            ++found;
            continue;
        }
        ++i;
    }
    return found;
}

// Applies one line's spans in order. An instruction without letters acts at once; one with letters
// is queued and becomes the context for the address words after it. A motion instruction becomes
// the modal row, which persists to later lines. An address word is applied under the context, or
// failing that under the modal row; one before any instruction, without a valid modal row, is
// dropped. False only when an immediate instruction fails.
template <class Spans>
bool TableDrivenPass::applyWords(const Spans& spans, int& modalRow)
{
    auto valid = [this](int row) { return row >= 0 && row < static_cast<int>(m_model.instructions.size()); };
    int context = valid(modalRow) ? modalRow : -1;
    const int count = spans.GetCount();
    for (int p = 0; p < count; ++p) {
        const IntervalRecord span = spans.GetAt(p);
        if (span.data == 1) {
            const InstructionRow& row = m_model.instructions[static_cast<std::size_t>(span.value)];
            if (row.letters.GetCount() == 0) {
                if (!executeImmediate(row.function)) {
                    return false;
                }
            } else {
                // A positional row that found any field counts as given values, so executeQueue
                // carries out its function.
                if (row.positional && readPositionalValues(span.value, span.end + 1) > 0) {
                    m_RowPending[static_cast<std::size_t>(span.value)] = 1;
                }
                m_FunctionQueue.Push(span.value);
                context = span.value;
            }
            if (isMotionFunction(row.function)) {
                modalRow = span.value;
            }
            continue;
        }
        if (context < 0) {
            continue;
        }
        const int old = context;
        if (applyWord(span.end + 1, context, span.value)) {
            if (context != old) {
                // The letter moved the word to another row: the queued entry of the old row is
                // replaced by the new one, and the modal row follows when it was the old one.
                m_FunctionQueue.SetAt(m_FunctionQueue.FindLast(old), context);
                if (old == modalRow) {
                    modalRow = context;
                }
            }
            m_RowPending[static_cast<std::size_t>(context)] = 1;
        } else if (context != modalRow && valid(modalRow)) {
            int row = modalRow;
            if (applyWord(span.end + 1, row, span.value)) {
                modalRow = row;
                m_RowPending[static_cast<std::size_t>(modalRow)] = 1;
            }
        }
    }
    return true;
}

// Carries out a function that needs no values. Modal switches act in both passes; cancelling a
// transform acts only in the pass proper and starts a new cycle block, so the next canned cycle
// takes its initial Z afresh. Tool changes and program ends are recorded only in the pass proper,
// and their result is the emitter's.
bool TableDrivenPass::executeImmediate(int function)
{
    switch (function) {
    case kFnPlaneXY: m_Plane = kPlaneXY; break;
    case kFnPlaneZX: m_Plane = kPlaneZX; break;
    case kFnPlaneYZ: m_Plane = kPlaneYZ; break;
    case kFnCancelRotation:
    case kFnCancelTranslation:
    case kFnCancelTiltedPlane:
        if (!m_prePass) {
            if (function == kFnCancelRotation) {
                m_transform.CancelRotation();
            } else if (function == kFnCancelTranslation) {
                m_transform.CancelTranslation();
            } else {
                m_transform.CancelTiltedWorkPlane();
            }
            m_NewCycleBlock = true;
        }
        break;
    case kFnCancelCycle: m_CycleCancelled = true; break;
    case kFnAbsolute: m_AbsoluteMode = true; break;
    case kFnIncremental: m_AbsoluteMode = false; break;
    case kFnToolChange: return m_prePass || addToolChange();
    case kFnProgramEnd: return m_prePass || m_emitter.AddProgramEnd();
    case kFnCycleReturnInitial: m_ReturnToInitial = true; break;
    case kFnCycleReturnRPlane: m_ReturnToInitial = false; break;
    default: break;
    }
    return true;
}

// Takes the tool number from its slot, dropping the fraction: 3.7 gives tool 3.
bool TableDrivenPass::addToolChange()
{
    const float v = m_Values[kAddrToolNumber];
    // Written so that NaN fails too; the upper bound keeps the conversion to int defined. A value
    // between -1 and 0 gives tool 0.
    if (!(v > -1.0f) || !(v < 2147483648.0f)) {
        return true;  // negative (or beyond any tool number): no tool change
    }
    const int tool = static_cast<int>(v);
    return m_emitter.AddToolChange(tool, tool, &m_current);
}

// Carries out the queued rows in the order their instructions stood on the line, then empties the
// queue and clears the modal row's pending flag. A row's pending flag says whether any of its
// values were given on this line; a row without them runs its twin row's function instead, when it
// has one. The modal row is skipped here, since emitMotion makes its move.
bool TableDrivenPass::executeQueue(int modalRow)
{
    auto v = [this](int kind) { return m_Values[static_cast<std::size_t>(kind)]; };
    while (m_FunctionQueue.GetCount() > 0) {
        const int q = m_FunctionQueue.PopFront();
        const InstructionRow& row = m_model.instructions[static_cast<std::size_t>(q)];
        char& pending = m_RowPending[static_cast<std::size_t>(q)];
        // A return to the reference point ends the pre-pass. Before the first move it only places
        // the tool at the reference point, which counts as the first move; after it, the return is
        // emitted. Either way the line's coordinates make no second move.
        if (row.function == kFnReturnToReference) {
            if (m_prePass) {
                m_returnedToReference = true;
            } else if (m_firstMoveMade) {
                if (!addReturnToReference(pending != 0)) {
                    return false;
                }
            } else {
                const float* ref = m_model.referencePoint;
                m_Values[kAddrX] = ref[0];
                m_Values[kAddrY] = ref[1];
                m_Values[kAddrZ] = ref[2];
                m_current = {ref[0], ref[1], ref[2]};
                m_firstMoveMade = true;
            }
            m_motionPending = false;
            m_rapidMarkerOnLine = false;
            pending = 0;
            continue;
        }
        if (q == modalRow) {
            continue;
        }
        if (pending == 0 && row.function != kFnCycleCall) {
            if (row.twinRow >= 0
                && !executeImmediate(m_model.instructions[static_cast<std::size_t>(row.twinRow)].function)) {
                return false;
            }
        } else if (row.function == kFnCycleCall) {
            m_CycleCallOnLine = true;
        } else if (row.function == kFnToolChange) {
            if (!m_prePass && !addToolChange()) {
                return false;
            }
        } else if (!m_prePass) {
            // The transform values are read from their slots whatever the function, and only those
            // the function needs are used.
            const Point3f centre{v(kAddrTransformCentreX), v(kAddrTransformCentreY), v(kAddrTransformCentreZ)};
            const RotationAngles angles{v(kAddrRotateA), v(kAddrRotateB), v(kAddrRotateC)};
            const Point3f offset{v(kAddrTranslateX), v(kAddrTranslateY), v(kAddrTranslateZ)};
            switch (row.function) {
            case kFnPlaneRotation: m_transform.PlaneRotation(centre, v(kAddrPlaneRotation)); break;
            case kFnSpatialRotation: m_transform.SpatialRotation(centre, angles); break;
            case kFnTranslation: m_transform.Translation(offset); break;
            case kFnTiltedPlane:
                m_transform.TiltedWorkPlane(centre, angles, m_model.tiltedPlaneTranslates, offset);
                break;
            default: break;
            }
            if (row.function == kFnPlaneRotation || row.function == kFnSpatialRotation
                || row.function == kFnTranslation || row.function == kFnTiltedPlane) {
                m_NewCycleBlock = true;
            }
        }
        pending = 0;
    }
    m_FunctionQueue.Reset();
    if (modalRow >= 0 && modalRow < static_cast<int>(m_RowPending.size())) {
        m_RowPending[static_cast<std::size_t>(modalRow)] = 0;
    }
    return true;
}

// Emits the return as rapids: through the programmed point when the row was given values, then to
// the reference point. A refused PrepareMove drops the return but not the run.
bool TableDrivenPass::addReturnToReference(bool withValues)
{
    if (!m_emitter.PrepareMove(m_current)) {
        return true;  // told the user; the run goes on without the return
    }
    if (withValues) {
        const Point3f via{m_Values[kAddrX], m_Values[kAddrY], m_Values[kAddrZ]};
        m_emitter.AppendLine(kItemRapid, m_current, via, 0.0f, m_line);
        m_current = via;
    }
    const Point3f ref{m_model.referencePoint[0], m_model.referencePoint[1], m_model.referencePoint[2]};
    m_emitter.AppendLine(kItemRapid, m_current, ref, 0.0f, m_line);
    m_current = ref;
    m_NewCycleBlock = true;
    return true;
}

// Emits one canned-cycle hole at target as three lines: a rapid at the current height to above the
// hole, a feed to the bottom, and a feed back up to the retract height, the initial Z or the R
// plane as the return mode says. Bottom and R plane follow the model's height modes: with heights
// from the initial point, an initial Z of 50, R -45 and a bottom of -20 give an R plane of 5 and a
// bottom of 30. False when the user stops at the zero-feed question or PrepareMove refuses.
bool TableDrivenPass::addCannedCycle(Point3f target)
{
    float& slot = m_Values[kAddrZ];
    // The first hole of a block keeps the Z in force as the initial height for the block's later
    // holes.
    if (m_NewCycleBlock) {
        m_CycleInitialZ = slot;
    }
    const float r = m_Values[kAddrRPlane];
    const float b = m_Values[kAddrHoleBottom];
    const float w = m_Values[kAddrWorkSurface];
    const float z0 = m_CycleInitialZ;
    float bottom = b;
    switch (m_model.holeBottomMode) {
    case kHeightAsProgrammed: bottom = m_AbsoluteMode ? b : b + r; break;
    case kHeightFromInitialPoint: bottom = z0 + b; break;
    case kHeightFromThirdReference: bottom = b + r; break;
    case kHeightFromFourthReference: bottom = w + b; break;
    default: break;
    }
    const float feed = m_Values[kAddrFeed];
    if (feed == 0.0f && m_settings.checkGrammar && !m_emitter.Ask(kFeedZeroQuestion, m_line)) {
        return false;
    }
    if (!m_emitter.PrepareMove(m_current)) {
        return false;
    }
    const Point3f s = m_current;
    const Point3f above{target.x, target.y, s.z};
    const Point3f down{target.x, target.y, bottom};
    float rPlane = r;
    switch (m_model.rPlaneMode) {
    case kHeightAsProgrammed: rPlane = m_AbsoluteMode ? r : z0 + r; break;
    case kHeightFromInitialPoint: rPlane = z0 + r; break;
    case kHeightFromThirdReference: rPlane = w + r; break;
    case kHeightFromFourthReference: rPlane = b + r; break;
    default: break;
    }
    m_CycleRPlane = rPlane;
    const float retract = m_ReturnToInitial ? m_CycleInitialZ : m_CycleRPlane;
    const Point3f up{target.x, target.y, retract};
    m_emitter.AppendLine(kItemRapid, s, above, 0.0f, m_line, true);
    m_emitter.AppendLine(kItemCycleFeed, above, down, feed, m_line);
    m_emitter.AppendLine(kItemCycleFeed, down, up, feed, m_line);
    // The Z slot is left at the retract height, so the next move starts where this hole left the
    // tool.
    slot = retract;
    m_NewCycleBlock = false;
    m_CycleCancelled = false;
    return true;
}

// Emits the modal row's move to the X, Y and Z slots. The first move of a run draws nothing: it
// only sets the current point, the axis angles and the transform's start frame. Afterwards the
// current point follows each move, its Z taken from the slot, which a canned cycle leaves at its
// retract height.
bool TableDrivenPass::emitMotion(int& modalRow)
{
    const auto& rows = m_model.instructions;
    // A rapid marker on the line turns a modal row that has a rapid code into the rapid row, for
    // this line and the lines after it.
    if (m_rapidMarkerOnLine && modalRow >= 0 && modalRow < static_cast<int>(rows.size())
        && m_words.HasRapidCode(modalRow) && m_words.RapidRow() >= 0) {
        modalRow = m_words.RapidRow();
    }
    if (modalRow < 0 || modalRow >= static_cast<int>(rows.size())) {
        return true;
    }
    const int function = rows[static_cast<std::size_t>(modalRow)].function;
    // Relies on the order of the function numbers: functions beyond the cycle return modes make no
    // move.
    if (function < kFnRapid || function > kFnCycleReturnRPlane) {
        return true;
    }
    const Point3f target{m_Values[kAddrX], m_Values[kAddrY], m_Values[kAddrZ]};
    auto takeAngles = [this] {
        if (m_model.has4thAxis) {
            m_Angle4 = m_Values[kAddrFourthAngle];
        }
        if (m_model.has5thAxis) {
            m_Angle5 = m_Values[kAddrFifthAngle];
        }
    };
    if (!m_firstMoveMade) {
        m_current = target;
        takeAngles();
        m_transform.MarkStartFrame();
        m_motionPending = false;
        m_firstMoveMade = true;
        return true;
    }
    if (m_model.needsCycleCall[static_cast<std::size_t>(function)] && !m_CycleCallOnLine) {
        return true;  // defined here, drilled on the line that calls the cycle
    }
    m_emitter.SetAngles(m_Angle4, m_Angle5);
    bool ok = true;
    if (function == kFnCwArc || function == kFnCcwArc) {
        ArcRequest arc;
        // A direction word on the line decides over the arc instruction itself: clockwise unless
        // the counterclockwise word is set.
        arc.clockwise = m_DirectionWordOnLine ? m_Values[kAddrArcCounterClockwise] != 1.0f : function == kFnCwArc;
        arc.plane = m_Plane;
        arc.radiusForm = m_ArcFormRadius;
        arc.radius = m_Values[kAddrRadius];
        arc.centreAbsolute = m_model.arcCentreAbsolute;
        arc.i = m_Values[kAddrCentreX];
        arc.j = m_Values[kAddrCentreY];
        arc.k = m_Values[kAddrCentreZ];
        arc.feed = m_Values[kAddrFeed];
        arc.invalidRadiusArcQuestion = kInvalidCwArcQuestion;
        // Any arc makes the path kind 1 for the whole run.
        m_pathKind = 1;
        ok = m_emitter.AddArc(m_current, target, arc, m_line);
        m_NewCycleBlock = true;
    } else if (function == kFnRapid) {
        ok = m_emitter.AddRapidMove(m_current, target, m_line);
        m_NewCycleBlock = true;
    } else if (function == kFnLinear) {
        ok = m_emitter.AddFeedMove(m_current, target, m_Values[kAddrFeed], m_line);
        m_NewCycleBlock = true;
    } else if (isCannedCycle(function)) {
        ok = addCannedCycle(target);
    }
    if (!ok) {
        return false;
    }
    m_current = {target.x, target.y, m_Values[kAddrZ]};
    takeAngles();
    m_motionPending = false;
    return true;
}

// Without any arc the path kind is 2 when Z words come to at least half of the items emitted, else
// 1: 300 Z words over 500 items give 0.6 and kind 2, and a run with no item gets kind 1.
void TableDrivenPass::finishPathKind()
{
    if (m_pathKind != 1) {
        const int items = m_emitter.ItemCount();
        m_pathKind = items > 0 && static_cast<double>(m_ZWordCount) / items >= 0.5 ? 2 : 1;
    }
}

// Grows the line buffer and the word table for a line of lineBytes bytes; the old bytes are not
// kept, which is why it runs before the line is written. From a room of 100, a line of 150 bytes
// gives a room of 200 and a buffer of 216 bytes. Throws bad_alloc when the room cannot be had or
// would pass the int range.
void TableDrivenPass::makeLineRoom(LineScan& scan, std::size_t lineBytes)
{
    const std::size_t needed = lineBytes + kLineEndRoom;
    // Doubled, so that lines growing one by one do not copy the buffer each time.
    std::size_t room = std::max(needed, 2 * scan.lineRoom);
    if (room > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        room = needed;
    }
    if (room > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::bad_alloc();
    }
    scan.buffer.assign(room + kReadAhead, '\0');
    // The word table gets as many entries as the room has bytes, since a line holds no more words
    // than bytes.
    if (!scan.spans.Allocate(static_cast<int>(room))) {
        throw std::bad_alloc();
    }
    scan.lineRoom = room;
}

// Applies one scanned line: its words, then its queued instructions, then its move. A cancel after
// a canned cycle, which leaves the block open, puts the modal row back to the rapid row. A line
// moves only when one of its words had a motion kind.
template <class Spans>
bool TableDrivenPass::applyLine(const Spans& spans, int& modalRow, int rapidRow)
{
    if (!applyWords(spans, modalRow)) {
        return false;
    }
    if (!executeQueue(modalRow)) {
        return false;
    }
    if (m_CycleCancelled && !m_NewCycleBlock) {
        modalRow = rapidRow;
        m_NewCycleBlock = true;
    }
    return !m_motionPending || emitMotion(modalRow);
}

// Returns false when the user cancels, when the start matrix cannot be recorded or when the pass
// proper fails; otherwise whether the program reached its end marker or emitted any item.
// Exceptions from growing the line buffers reach the caller.
bool TableDrivenPass::Run(const ProgramLines& lines, RunPacer& pacer)
{
    // The line buffer and the word table grow with the longest line met so far (a line
    // has no more words than bytes); the queue grows by itself.
    m_scan.lineRoom = 0;
    m_FunctionQueue.Init(kFunctionQueueStart);
    m_RowPending.assign(m_model.instructions.size(), 0);
    const std::size_t count = lines.Count();
    const int rapidRow = m_words.RapidRow();

    // Pre-pass: where the program starts. Stops at the first line that moves with all
    // three axes known, at a return to the reference point or at the end marker.
    m_prePass = true;
    // In the pre-pass the results of applying are ignored: it records nothing and only looks for
    // the start values.
    resetModes();
    int modalRow = rapidRow;
    for (std::size_t i = 0; i < count; ++i) {
        if (!pacer.BeforeLine(i)) {
            return false;
        }
        m_line = static_cast<int>(i);
        if (!prepareLine(m_scan, lines.Line(i))) {
            continue;
        }
        takeLine(m_scan.buffer.data(), m_scan.length, m_scan.rapidMarkerOnLine);
        if (scanWords(m_scan, m_line) == LineEnd::ProgramEnded) {
            break;
        }
        applyWords(m_scan.spans, modalRow);
        endLineScan(m_scan);
        executeQueue(modalRow);
        if (m_returnedToReference) {
            break;
        }
        if (m_CycleCancelled && !m_NewCycleBlock) {
            modalRow = rapidRow;
            m_NewCycleBlock = true;
        }
        if (m_motionPending && m_Values[kAddrX] != kUnknown && m_Values[kAddrY] != kUnknown
            && m_Values[kAddrZ] != kUnknown) {
            break;
        }
    }
    // Axes the program never set before its first move start at the reference point.
    for (int axis = 0; axis < 3; ++axis) {
        if (m_Values[static_cast<std::size_t>(kAddrX + axis)] == kUnknown) {
            m_Values[static_cast<std::size_t>(kAddrX + axis)] = m_model.referencePoint[axis];
        }
    }

    // The pass proper.
    m_prePass = false;
    resetModes();
    // The transform is reset before its model-view matrix is recorded as the run's first matrix.
    m_transform.Reset();
    if (!m_emitter.AddStartMatrix(ToPathMatrix(m_transform.ModelView()))) {
        return false;
    }
    m_current = {m_Values[kAddrX], m_Values[kAddrY], m_Values[kAddrZ]};
    modalRow = rapidRow;
    // Begin comes only now, so the pre-pass checks for cancelling without moving the progress.
    pacer.Begin(count);
    const ScanThread use = g_scanThread.load();
    const bool scanThread = use == ScanThread::Always
                            || (use == ScanThread::Auto && count >= kScanThreadMinLines && platform::usableCores() > 1);
    return scanThread ? runWithScanThread(lines, pacer, modalRow, rapidRow)
                      : runOneThread(lines, pacer, modalRow, rapidRow);
}

// Each line is prepared, scanned and applied on this thread in turn. The program's end marker ends
// the run with success; reaching the last line succeeds only when some item was emitted.
bool TableDrivenPass::runOneThread(const ProgramLines& lines, RunPacer& pacer, int modalRow, int rapidRow)
{
    const std::size_t count = lines.Count();
    for (std::size_t i = 0; i < count; ++i) {
        if (!pacer.BeforeLine(i)) {
            return false;
        }
        m_line = static_cast<int>(i);
        if (!prepareLine(m_scan, lines.Line(i))) {
            continue;
        }
        takeLine(m_scan.buffer.data(), m_scan.length, m_scan.rapidMarkerOnLine);
        const LineEnd end = scanWords(m_scan, m_line);
        // Taken before the end check, so the applying side holds this line's marker state
        // whichever way the loop is left.
        takeMarkers(m_scan.started, m_scan.startLine, m_scan.motionBeforeStart);
        if (end == LineEnd::ProgramEnded) {
            finishPathKind();
            return true;
        }
        const bool goOn = applyLine(m_scan.spans, modalRow, rapidRow);
        // endLineScan runs even when applying failed, before the run returns.
        endLineScan(m_scan);
        if (!goOn) {
            return false;
        }
    }
    finishPathKind();
    return m_emitter.ItemCount() > 0;
}

namespace {

// A batch's words of one line, read as the word table is.
class BatchSpans {
public:
    // Gives a batch's spans the GetCount and GetAt of the word table, so that applyLine reads
    // either.
    BatchSpans(const IntervalRecord* first, int count) : m_first(first), m_count(count) {}
    int GetCount() const { return m_count; }
    const IntervalRecord& GetAt(int position) const { return m_first[position]; }

private:
    const IntervalRecord* m_first;
    int m_count;
};

}  // namespace

// Runs on the scan thread and writes only its own copy of the scan state and the batches it fills.
// It fills batches of consecutive lines until the program's end marker, the last line or a
// failure, and marks the final batch last; a program with no line still hands over one empty last
// batch, so the taker does not wait for nothing.
void TableDrivenPass::scanAhead(const ProgramLines& lines, ScannedLineRing& ring) const
{
    const std::size_t count = lines.Count();
    // The run's scan state copied into memory this thread takes (its own allocator
    // arena, its own stack), away from the cache lines the applying thread writes per
    // line. The buffer keeps its bytes, so every line reads as it would on one thread.
    LineScan scan;
    std::exception_ptr copyFailure;
    try {
        scan.buffer = m_scan.buffer;
        scan.lineRoom = m_scan.lineRoom;
        if (!scan.spans.Allocate(static_cast<int>(scan.lineRoom))) {
            throw std::bad_alloc();
        }
    } catch (...) {
        copyFailure = std::current_exception();
    }
    scan.started = m_scan.started;
    scan.startLine = m_scan.startLine;
    scan.motionBeforeStart = m_scan.motionBeforeStart;
    scan.ended = m_scan.ended;
    scan.commentOpen = m_scan.commentOpen;
    std::size_t i = 0;
    bool done = false;
    while (!done) {
        ScannedLineBatch* batch = ring.NextToFill();
        if (batch == nullptr) {
            return;
        }
        batch->Clear();
        batch->firstLine = i;
        try {
            if (copyFailure) {
                std::rethrow_exception(copyFailure);
            }
            // A batch closes at kScanBatchLines lines or once its text reaches kScanBatchBytes.
            while (i < count && batch->lines.size() < kScanBatchLines && batch->text.size() < kScanBatchBytes) {
                ScannedLine& line = batch->lines.emplace_back();
                if (prepareLine(scan, lines.Line(i))) {
                    const LineEnd end = scanWords(scan, static_cast<int>(i));
                    line.programEnded = end == LineEnd::ProgramEnded;
                    line.rapidMarkerOnLine = scan.rapidMarkerOnLine;
                    // The bytes beyond the line go with it: numbers are read several
                    // bytes at a time.
                    line.textOffset = batch->text.size();
                    line.length = scan.length;
                    const char* bytes = scan.buffer.data();
                    // Each line's bytes are stored with the kReadAhead bytes after them.
                    batch->text.insert(batch->text.end(), bytes, bytes + scan.length + kReadAhead);
                    line.firstSpan = static_cast<int>(batch->spans.size());
                    line.spanCount = scan.spans.GetCount();
                    for (int p = 0; p < line.spanCount; ++p) {
                        batch->spans.push_back(scan.spans.GetAt(p));
                    }
                    endLineScan(scan);
                } else {
                    line.skipped = true;
                }
                // Kept for skipped lines too, so every line carries the marker state after it.
                line.started = scan.started;
                line.startLine = scan.startLine;
                line.motionBeforeStart = scan.motionBeforeStart;
                ++i;
                if (line.programEnded) {
                    done = true;
                    break;
                }
            }
        } catch (...) {
            // The line i could not be scanned: the one before it is the batch's last.
            if (!batch->lines.empty() && batch->firstLine + batch->lines.size() > i) {
                batch->lines.pop_back();
            }
            batch->failure = std::current_exception();
            done = true;
        }
        done = done || i >= count;
        // After the last batch the loop ends and the scanner returns without waiting.
        batch->last = done;
        ring.Filled();
    }
}

// Applies the batches the scan thread fills, line by line and in order, as runOneThread would.
// Without a thread to be had it falls back to runOneThread.
bool TableDrivenPass::runWithScanThread(const ProgramLines& lines, RunPacer& pacer, int modalRow, int rapidRow)
{
    ScannedLineRing ring(kScanBatches);
    std::thread scanner;
    try {
        scanner = platform::StartNamedThread<std::thread>(kScanThreadName,
                                                          [this, &lines, &ring] { scanAhead(lines, ring); });
    } catch (const std::system_error&) {
        return runOneThread(lines, pacer, modalRow, rapidRow);  // no thread to be had
    }
    // The scan thread ends before the run does, whichever way it ends.
    struct Joiner {
        ScannedLineRing& ring;
        std::thread& thread;
        ~Joiner()
        {
            // Closing the ring first wakes a scanner that waits for room, so the join does not
            // wait on it.
            ring.Close();
            thread.join();
        }
    } joiner{ring, scanner};

    for (;;) {
        // The batch is given back only after all its lines are applied, since takeLine points into
        // its text.
        ScannedLineBatch& batch = ring.NextToTake();
        std::size_t i = batch.firstLine;
        for (const ScannedLine& line : batch.lines) {
            if (!pacer.BeforeLine(i)) {
                return false;
            }
            m_line = static_cast<int>(i);
            ++i;
            if (line.skipped) {
                continue;
            }
            takeLine(batch.text.data() + line.textOffset, line.length, line.rapidMarkerOnLine);
            takeMarkers(line.started, line.startLine, line.motionBeforeStart);
            if (line.programEnded) {
                finishPathKind();
                return true;
            }
            if (!applyLine(BatchSpans(batch.spans.data() + line.firstSpan, line.spanCount), modalRow, rapidRow)) {
                return false;
            }
        }
        // A scanning failure surfaces at the line that failed, after its progress check and with
        // m_line set to it, as it would on one thread.
        if (batch.failure) {
            if (!pacer.BeforeLine(i)) {
                return false;
            }
            m_line = static_cast<int>(i);
            std::rethrow_exception(batch.failure);
        }
        // The last batch is not given back; closing the ring on the way out stops the scanner.
        if (batch.last) {
            break;
        }
        ring.Taken();
    }
    finishPathKind();
    return m_emitter.ItemCount() > 0;
}

}  // namespace nc
