// Any bytes as GBK text and as UTF-8 text: a cut never ends inside a two-byte character
// and keeps every byte it can; GBK text that decodes without a replacement encodes back
// to text that decodes the same; encoding is stable once decoded.

#include "platform/gbk.h"
#include "platform/gbk_bytes.h"
#include "support/fuzz_check.h"
#include "support/input_parts.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Whether the end of prefix falls between the lead and the trail byte of a character,
// stepping through text as the editor does: a lead byte with its trail is one character,
// any other byte one of its own.
bool endsInsideCharacter(std::string_view text, std::size_t cut)
{
    std::size_t i = 0;
    while (i < cut) {
        if (i + 1 < text.size() &&
            platform::isGbkPair(static_cast<unsigned char>(text[i]), static_cast<unsigned char>(text[i + 1]))) {
            i += 2;
        } else {
            i += 1;
        }
    }
    return i != cut;
}

void checkCut(std::string_view text, std::size_t maxBytes)
{
    const std::string_view cut = platform::cutGbk(text, maxBytes);
    FUZZ_CHECK(cut.data() == text.data(), "a cut is a prefix");
    FUZZ_CHECK(cut.size() <= maxBytes && cut.size() <= text.size(), "a cut keeps within the limit");
    FUZZ_CHECK(!endsInsideCharacter(text, cut.size()), "a cut ends between characters");
    const std::size_t limit = std::min(maxBytes, text.size());
    FUZZ_CHECK(cut.size() == limit || (cut.size() + 1 == limit && endsInsideCharacter(text, limit)),
               "a cut drops only the lead byte of a character the limit splits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzzsupport::asText(data, size);
    for (std::size_t maxBytes : {std::size_t{0}, std::size_t{1}, size / 2, size > 0 ? size - 1 : 0, size, size + 1}) {
        checkCut(bytes, maxBytes);
    }

    const std::string utf8 = platform::gbkToUtf8(bytes);
    const std::string gbk = platform::utf8ToGbk(utf8);
    if (utf8.find(kReplacement) == std::string::npos) {
        FUZZ_CHECK(platform::gbkToUtf8(gbk) == utf8, "valid GBK text decodes, encodes and decodes the same");
    }

    const std::string encoded = platform::utf8ToGbk(bytes);
    FUZZ_CHECK(platform::utf8ToGbk(platform::gbkToUtf8(encoded)) == encoded, "encoding is stable once decoded");
    return 0;
}
