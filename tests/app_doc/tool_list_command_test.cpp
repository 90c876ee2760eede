// The template hands the tool list dialog set on it to every document it makes, and the
// document's tool-list command runs it over that document's own list.

#include "program_fixture.h"

namespace doctest {
namespace {

struct ToolListCommandTest : ProgramTest {
    void SetUp() override { ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n")); }
};

TEST_F(ToolListCommandTest, TheDocumentRunsTheTemplatesDialogOverItsOwnList)
{
    std::vector<quorel::CQuorelDoc*> shown;
    documents->SetToolListDialog([&shown](quorel::CQuorelDoc& document) {
        shown.push_back(&document);
        document.ToolList().emplace_back().name = "T1";
    });
    app().OnFileNew();
    quorel::CQuorelDoc* first = activeDocument();
    app().OnFileNew();
    quorel::CQuorelDoc* second = activeDocument();
    ASSERT_NE(first, second);
    first->OnToolList();
    EXPECT_EQ(shown, std::vector<quorel::CQuorelDoc*>{first});
    ASSERT_EQ(first->ToolList().size(), 1u);
    EXPECT_EQ(first->ToolList()[0].name, "T1");
    EXPECT_TRUE(second->ToolList().empty());
}

}  // namespace
}  // namespace doctest
