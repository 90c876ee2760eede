#include "cutting/view/query_windows.h"

#include "cutting/view/solid_cut_view.h"
#include "docview/command_ids.h"


namespace cutting {

namespace {

// View changes keep both; the section command keeps its window; the query commands keep
// theirs (the command itself decides whether to replace the dialog).
constexpr QueryWindowRule kQueryWindowRules[] = {
    {cmd::ViewTop, cmd::ZoomWindow, {true, true}},
    {cmd::Section, cmd::Section, {true, false}},
    {cmd::QueryDistance, cmd::QueryPoint, {false, true}},
};

}  // namespace

QueryWindowsKept QueryWindowsKeptBy(int command)
{
    for (const QueryWindowRule& rule : kQueryWindowRules) {
        if (command >= rule.first && command <= rule.last) {
            return rule.kept;
        }
    }
    return {};
}

void CSolidCutView::CloseQueryDialogs(int command)
{
    // A shown section window kept by the command keeps the query window too.
    if (m_section.CloseDialog(command)) {
        return;
    }
    m_queries.CloseDialog(QueryWindowsKeptBy(command).query, command == cmd::EndCutting);
}

}  // namespace cutting
