// The holder page and the library's read-only holder tab over real Config files.

#include "tools/ui/holder_def_dlg.h"
#include "tools/ui/holder_page.h"

#include "page_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Clicks a check box or radio button on its indicator (its label may not fill the widget).
void clickBox(QWidget* box)
{
    // The point sits 6 pixels from the left edge, halfway down, where the indicator is. QTest's
    // default point would be the widget's centre.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

using namespace tools::ui;
namespace id = tools::ui::holderpage;

// The texts are taken as displayed, so a value the page reformats, such as "70" shown as "70.", is
// compared in that form.
std::array<QString, 4> texts(const CTabPage& page)
{
    std::array<QString, 4> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = page.ControlAs<QLineEdit>(id::kEditIds[i])->text();
    }
    return out;
}

// The page writes zero with a trailing point and no digits after it.
const std::array<QString, 4> kZeros{"0.", "0.", "0.", "0."};

class HolderPageTest : public ::testing::Test, public tooltest::PageFixture {};

TEST_F(HolderPageTest, AnOutOfRangeTotalLengthIsRepairedOnShowRefusedFromTheLibraryAndBlankInTheTab)
{
    tools::ToolRecord tool = tooltest::solidTool("LONG", 0);
    // A total length of 60000 is out of range. LoadFromRecord replaces it with 80, LoadFromLibrary
    // refuses the entry, and the read-only tab still counts the holder as defined but leaves that
    // edit blank.
    tool.holderDims = {"70", "40", "20", "60000"};
    putLibraryTool(tool);

    CHolderPage shown(services());
    shown.LoadFromRecord(tool);
    EXPECT_EQ(texts(shown), (std::array<QString, 4>{"70.", "40.", "20.", "80."}));

    CHolderPage fromLibrary(services());
    EXPECT_FALSE(fromLibrary.LoadFromLibrary("LONG"));

    CHolderDefDlg tab(services());
    tab.ShowTool("LONG");
    EXPECT_TRUE(tab.ControlAs<QCheckBox>(id::Defined)->isChecked());
    EXPECT_EQ(texts(tab), (std::array<QString, 4>{"70.", "40.", "20.", ""}));
}

TEST_F(HolderPageTest, AnUndefinedHolderWithEmptyTextsLoadsFromTheLibrary)
{
    tools::ToolRecord tool = tooltest::solidTool("BARE", 0);
    // With the holder undefined, empty texts are accepted. The edits show zeros and stay disabled.
    tool.holderDefined = 0;
    tool.holderDims = {"", "", "", ""};
    putLibraryTool(tool);
    CHolderPage page(services());
    EXPECT_TRUE(page.LoadFromLibrary("BARE"));
    EXPECT_FALSE(page.ControlAs<QCheckBox>(id::Defined)->isChecked());
    EXPECT_EQ(texts(page), kZeros);
    EXPECT_FALSE(page.Control(id::TopDiameter)->isEnabled());
}

TEST_F(HolderPageTest, AnInvalidDisplayByteKeepsTheRadiosAndRefusesTheLibraryEntry)
{
    tools::ToolRecord tool = tooltest::solidTool("BADDISPLAY", 0);
    // A display value of 3 is refused. Shaded is clicked first, so the test can see that loading
    // leaves the radio buttons as they were.
    tool.holderDisplay = 3;
    putLibraryTool(tool);
    CHolderPage page(services());
    // The page is shown so that the click lands on a laid-out widget with its real height.
    page.show();
    clickBox(page.Control(id::Shaded));
    page.LoadFromRecord(tool);
    EXPECT_TRUE(page.ControlAs<QRadioButton>(id::Shaded)->isChecked());
    EXPECT_FALSE(page.LoadFromLibrary("BADDISPLAY"));
}

TEST_F(HolderPageTest, AnOutOfRangeConeHeightOverAnEmptyTextIsRepaired)
{
    tools::ToolRecord tool = tooltest::solidTool("HIGH", 0);
    tool.holderDims[tools::cone::ConeHeight] = "1e5";
    CHolderPage page(services());
    // The edit is cleared first, so the "30." that the test expects can only come from the page's
    // repair of "1e5", not from the constructor's "30".
    page.ControlAs<QLineEdit>(id::ConeHeight)->clear();
    page.LoadFromRecord(tool);
    EXPECT_EQ(page.ControlAs<QLineEdit>(id::ConeHeight)->text(), "30.");
}

TEST_F(HolderPageTest, UncheckingAndRecheckingTheHolderLeavesZeros)
{
    CHolderPage page(services());
    page.show();
    page.LoadFromRecord(tooltest::solidTool("T", 0));
    // The first click turns the holder off and the second turns it back on. The edits are enabled
    // again but hold zeros, not the loaded 80, 50, 30, 80.
    clickBox(page.Control(id::Defined));
    clickBox(page.Control(id::Defined));
    EXPECT_TRUE(page.Control(id::TopDiameter)->isEnabled());
    EXPECT_EQ(texts(page), kZeros);
}

TEST_F(HolderPageTest, DefaultToolModeWithoutAStoredToolUsesTheBuiltInToolOfTheUnit)
{
    struct Case {
        const char* name;
        bool metric;
        const char* toolName;
        const char* diameter;
        const char* length;
    };
    for (const Case& c : {Case{"metric", true, "D12", "12", "80"}, Case{"inch", false, "D3/4", "0.75", "3"}}) {
        SCOPED_TRACE(c.name);
        // The services read metric when called, so setting it before the page is built selects the
        // unit. No default tool is written to Simulator.ini, so the built-in tool is used.
        metric = c.metric;
        CHolderPage page(services());
        page.LoadForMode(true, "");
        const tools::ToolRecord& tool = page.Tool();
        EXPECT_EQ(tool.name, c.toolName);
        EXPECT_EQ(tool.number, "1");
        EXPECT_EQ(tool.kind, 0);
        EXPECT_EQ(tool.toolDims[tools::dim::Diameter], c.diameter);
        EXPECT_EQ(tool.toolDims[tools::dim::Length], c.length);
        EXPECT_EQ(tool.colour, tools::rgb(0, 190, 255));
        EXPECT_FALSE(page.ControlAs<QCheckBox>(id::Defined)->isChecked());
        EXPECT_FALSE(page.Control(id::TotalLength)->isEnabled());
        EXPECT_EQ(texts(page), kZeros);
    }
}

TEST_F(HolderPageTest, WithoutAToolPathViewTheViewBranchKeepsTheConstructorState)
{
    CHolderPage page(services());
    page.LoadForMode(false, "");
    // A kind of -1 and texts without a trailing point show that nothing was loaded over the
    // constructor's values.
    EXPECT_EQ(page.Tool().kind, -1);
    EXPECT_EQ(texts(page), (std::array<QString, 4>{"80", "50", "30", "80"}));
}

TEST_F(HolderPageTest, TheLibraryTabClearsForANameThatIsNoSection)
{
    putLibraryTool(tooltest::solidTool("T1", 0));
    CHolderDefDlg tab(services());
    tab.ShowTool("T1");
    EXPECT_TRUE(tab.ControlAs<QCheckBox>(id::Defined)->isChecked());
    // "NOSUCH" was never written. The tab clears the check box and all four edits instead of
    // keeping T1's values.
    tab.ShowTool("NOSUCH");
    EXPECT_FALSE(tab.ControlAs<QCheckBox>(id::Defined)->isChecked());
    EXPECT_EQ(texts(tab), (std::array<QString, 4>{"", "", "", ""}));
}

}  // namespace
