#pragma once

// The filter a receive runs over what the machine sends: nothing is kept before the begin
// character, the end character is the last byte kept and ends the receive, members of the
// delete set are dropped and, when asked, blank lines too. Whole lines are committed; the
// line in progress stays pending until its LF.

#include <cstddef>
#include <string>
#include <string_view>

namespace transfer {

struct ReceiveRules {
    char beginChar = 0;  // 0: keep from the first byte
    char endChar = 0;    // 0: no end character
    std::string deleteSet;
    bool deleteBlankLines = false;
};

// Where the kept bytes stand in the receive buffer: committed whole lines, then the
// pending line; lines counts the lines received.
struct ReceivedText {
    std::size_t committed = 0;
    std::size_t pending = 0;
    unsigned lines = 0;
};

class ReceiveFilter {
public:
    explicit ReceiveFilter(ReceiveRules rules = {});

    // Runs the filter over block; kept bytes go to buffer behind text's committed and
    // pending bytes (the caller leaves room for block.size() more). False when the end
    // character arrived: the rest of block is dropped and the receive is over.
    bool filter(std::string_view block, char* buffer, ReceivedText& text);

private:
    bool deletes(char c) const;

    ReceiveRules m_rules;
    bool m_beginSeen;
    bool m_lineHasContent;
};

}  // namespace transfer
