// Any bytes from the machine, under any receive rules, in blocks of any size: the
// receive keeps what its rules keep. Nothing before the begin character; the end
// character is the last byte and ends the receive; members of the delete set (and NUL
// with a delete set) are dropped; with blank lines deleted, a whole line of nothing but
// CR and spaces goes; the unfinished last line stays as it is.
//
// Input: begin character, end character, a flags byte (bit 0: delete blank lines; the
// rest: the block size less one), the delete set's length (at most 11) and its bytes,
// then what the machine sends.

#include "support/fuzz_check.h"
#include "support/input_parts.h"
#include "transfer/receive_filter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kMostDeleteChars = 11;

struct Expected {
    std::string text;
    unsigned lines = 0;
    bool ended = false;
};

// The rules applied to the whole stream at once, part by part.
Expected expected(const transfer::ReceiveRules& rules, std::string_view stream)
{
    Expected out;
    // Before the begin character nothing is kept.
    if (rules.beginChar != '\0') {
        const std::size_t begin = stream.find(rules.beginChar);
        stream = begin == std::string_view::npos ? std::string_view() : stream.substr(begin);
    }
    // The end character counts only once the begin character was seen: the begin
    // character itself never ends the receive.
    std::string_view endByte;
    if (rules.endChar != '\0') {
        const std::size_t from = rules.beginChar != '\0' && !stream.empty() ? 1 : 0;
        const std::size_t end = stream.find(rules.endChar, from);
        if (end != std::string_view::npos) {
            endByte = stream.substr(end, 1);
            stream = stream.substr(0, end);
            out.ended = true;
        }
    }
    std::string kept;
    for (const char c : stream) {
        const bool deleted = !rules.deleteSet.empty() && (c == '\0' || rules.deleteSet.find(c) != std::string::npos);
        if (!deleted) {
            kept += c;
        }
    }
    std::size_t start = 0;
    for (std::size_t lf = kept.find('\n'); lf != std::string::npos; lf = kept.find('\n', start)) {
        const std::string_view line(kept.data() + start, lf + 1 - start);
        const bool blank = line.find_first_not_of("\r\n ") == std::string_view::npos;
        if (!rules.deleteBlankLines || !blank) {
            out.text += line;
            ++out.lines;
        }
        start = lf + 1;
    }
    out.text += kept.substr(start);
    out.text += endByte;
    if (endByte == "\n") {
        ++out.lines;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input = fuzzsupport::asText(data, size);
    if (input.size() < 4) {
        return 0;
    }
    transfer::ReceiveRules rules;
    rules.beginChar = input[0];
    rules.endChar = input[1];
    const auto flags = static_cast<unsigned char>(input[2]);
    rules.deleteBlankLines = (flags & 1) != 0;
    const std::size_t blockSize = (flags >> 1) + 1u;
    const std::size_t deleteLength = std::min<std::size_t>(static_cast<unsigned char>(input[3]), kMostDeleteChars);
    input.remove_prefix(4);
    // The set is searched as a C string: it ends at its first NUL.
    const std::string_view set = input.substr(0, std::min(deleteLength, input.size()));
    rules.deleteSet = std::string(set.substr(0, set.find('\0')));
    input.remove_prefix(set.size());

    transfer::ReceiveFilter filter(rules);
    std::vector<char> buffer(input.size() + 1);
    transfer::ReceivedText received;
    bool goesOn = true;
    for (std::size_t at = 0; at < input.size() && goesOn; at += blockSize) {
        goesOn = filter.filter(input.substr(at, blockSize), buffer.data(), received);
        FUZZ_CHECK(received.committed + received.pending <= buffer.size(), "within the room the block needs");
    }
    const std::string_view got(buffer.data(), received.committed + received.pending);
    const Expected want = expected(rules, input);
    FUZZ_CHECK(goesOn != want.ended, "the receive ends exactly at the end character");
    FUZZ_CHECK(got == want.text, "the receive keeps what its rules keep");
    FUZZ_CHECK(received.lines == want.lines, "lines counted as kept");
    FUZZ_CHECK(received.pending == 0 || got.substr(received.committed).find('\n') == std::string_view::npos || !goesOn,
               "only the unfinished line is pending");
    return 0;
}
