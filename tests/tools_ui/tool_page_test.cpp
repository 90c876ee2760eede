// The tool page over real Config files in a temporary program folder.

#include "tools/ui/tool_page.h"

#include "controls/widgets/display_controls.h"
#include "page_fixture.h"
#include "platform/gbk.h"
#include "platform/gbk_bytes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QVBoxLayout>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Clicks a check box or radio button on its indicator (its label may not fill the widget).
void clickBox(QWidget* box)
{
    // Six pixels in and half the height down lands on the indicator. Both tests that call this
    // show the page first, so the widget has its laid-out height.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

using namespace tools::ui;
namespace id = tools::ui::toolpage;

// This reads the edit's text as displayed, so the tests compare what the user sees, such as "0.",
// not a parsed number.
QString text(const CToolPage& page, int controlId) { return page.ControlAs<QLineEdit>(controlId)->text(); }

// isEnabled also turns false when a parent is disabled. The page itself stays enabled here, so
// this reflects only the per-kind enabling.
bool enabled(const CToolPage& page, int controlId) { return page.Control(controlId)->isEnabled(); }

void chooseKind(CToolPage& page, int index)
{
    auto* kinds = page.ControlAs<QComboBox>(id::Kind);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice.
    // Emitting it by hand runs the page's kind handler as a real pick would.
    kinds->setCurrentIndex(index);
    emit kinds->activated(index);
}

QColor swatch(const CToolPage& page, int controlId)
{
    // This reads the colour the swatch holds rather than sampling pixels, so it needs no shown
    // window.
    return page.ControlAs<controls::CColorSwatch>(controlId)->Color();
}

// PageFixture supplies services(), folder, viewTool, putDefaultTool and putLibraryTool over the
// temporary program folder the page reads.
class ToolPageTest : public ::testing::Test, public tooltest::PageFixture {
protected:
    // An eight-kind page on the built-in default tool (no Simulator.ini).
    std::unique_ptr<CToolPage> eightKindPage()
    {
        auto page = std::make_unique<CToolPage>(services());
        // Mode 1 with an empty name is the default-tool route. The mode 0 calls further down take
        // the library-entry and view routes instead.
        page->LoadForMode(1, "");
        return page;
    }
};

// ReadValues must return the same "0." string the edit shows, so the disabled dimension's stored
// value follows the display.
TEST_F(ToolPageTest, BullNoseThenCylinderDisablesTheSecondDimensionShowingZero)
{
    auto page = eightKindPage();
    chooseKind(*page, tools::kind::BullNose);
    EXPECT_TRUE(enabled(*page, id::CornerRadius));
    chooseKind(*page, tools::kind::Cylinder);
    EXPECT_FALSE(enabled(*page, id::CornerRadius));
    EXPECT_EQ(text(*page, id::CornerRadius), "0.");
    EXPECT_EQ(page->ReadValues().cornerRadius, "0.");
}

TEST_F(ToolPageTest, OnlyTheTaperRelabelsTheSecondDimension)
{
    auto page = eightKindPage();
    // The loop steps through every constant from None to Chamfer, so it relies on the eight kinds
    // being numbered without gaps.
    for (int kind = tools::kind::None; kind <= tools::kind::Chamfer; ++kind) {
        SCOPED_TRACE(kind);
        chooseKind(*page, kind);
        const bool taper = kind == tools::kind::Taper;
        EXPECT_EQ(page->ControlAs<QLabel>(id::SecondLabel)->text(), taper ? "锥体上底直径" : "刀角半径");
        EXPECT_EQ(page->ControlAs<QLabel>(id::SecondEnglishLabel)->text(),
                  taper ? "(Taper Top Diameter)" : "   (R)");
    }
}

// None shows a fixed grey and disables the button but keeps the tool's own colour. Choosing Point
// brings that colour back while zeroing and disabling all four dimensions.
TEST_F(ToolPageTest, NoToolGreysTheColourAndPointKeepsItWithoutDimensions)
{
    auto page = eightKindPage();
    const QColor toolColour = swatch(*page, id::ColourSwatch);
    chooseKind(*page, tools::kind::None);
    EXPECT_EQ(swatch(*page, id::ColourSwatch), QColor(212, 208, 200));
    EXPECT_FALSE(enabled(*page, id::ColourButton));

    chooseKind(*page, tools::kind::Point);
    EXPECT_EQ(swatch(*page, id::ColourSwatch), toolColour);
    EXPECT_TRUE(enabled(*page, id::ColourButton));
    for (int dimension : {id::Diameter, id::CornerRadius, id::Angle, id::Length}) {
        EXPECT_FALSE(enabled(*page, dimension)) << dimension;
        EXPECT_EQ(text(*page, dimension), "0.") << dimension;
    }
}

TEST_F(ToolPageTest, TickingTheShankShowsThePictureWithShankAndZeroedShankEdits)
{
    auto page = eightKindPage();
    // The page is shown because clickBox sends a real mouse click, which needs a laid-out widget.
    page->show();
    chooseKind(*page, tools::kind::Ball);
    // Without a shank the Ball picture carries the "_noHold" suffix. Ticking ShankDefined switches
    // to the name without it and enables the four shank edits at "0.".
    EXPECT_EQ(page->PictureFile(), folder / "Resource/tool_sphere_noHold.bmp");
    EXPECT_FALSE(enabled(*page, id::ShankTopDiameter));

    clickBox(page->Control(id::ShankDefined));
    EXPECT_EQ(page->PictureFile(), folder / "Resource/tool_sphere.bmp");
    for (int edit : {id::ShankTopDiameter, id::ShankBottomDiameter, id::ShankConeHeight, id::ShankTotalLength}) {
        EXPECT_TRUE(enabled(*page, edit)) << edit;
        EXPECT_EQ(text(*page, edit), "0.") << edit;
    }
}

TEST_F(ToolPageTest, AnInvalidStoredDisplayByteLeavesTheDisplayMode)
{
    tools::ToolRecord stored = tooltest::solidTool("DEF", tools::kind::Cylinder);
    struct Case {
        const char* name;
        std::uint8_t storedDisplay;
        bool shadedAfter;
    };
    for (const Case& c : {Case{"invalid byte keeps wireframe", 2, false}, Case{"byte 1 shades", 1, true}}) {
        SCOPED_TRACE(c.name);
        stored.display = c.storedDisplay;
        // Each case rewrites the stored default tool and builds a fresh page, so the first case's
        // state cannot carry into the second.
        putDefaultTool(stored, true);
        CToolPage page(services());
        page.show();
        clickBox(page.Control(id::Wireframe));
        page.LoadForMode(1, "");
        EXPECT_EQ(page.ControlAs<QRadioButton>(id::Shaded)->isChecked(), c.shadedAfter);
        EXPECT_EQ(page.Values().display, c.shadedAfter ? 1 : 0);
    }
}

TEST_F(ToolPageTest, AMissingSourceGivesShadedStartColourAndNoShank)
{
    struct Case {
        const char* name;
        std::uint8_t mode;
        const char* libraryName;
        const char* shownName;
        int kind;
    };
    // Both routes find nothing to load. Mode 1 with no stored tool shows "TOOL" as a cylinder, and
    // mode 0 with a new library name shows that name at index 0.
    for (const Case& c : {Case{"no stored default tool", 1, "", "TOOL", tools::kind::Cylinder},
                          Case{"new library entry", 0, "NEW", "NEW", 0}}) {
        SCOPED_TRACE(c.name);
        CToolPage page(services());
        page.LoadForMode(c.mode, c.libraryName);
        EXPECT_EQ(text(page, id::Name), c.shownName);
        EXPECT_EQ(page.ControlAs<QComboBox>(id::Kind)->currentIndex(), c.kind);
        EXPECT_TRUE(page.ControlAs<QRadioButton>(id::Shaded)->isChecked());
        // Both routes must come up shaded, with this start colour and the shank unticked.
        EXPECT_EQ(swatch(page, id::ColourSwatch), QColor(0, 190, 255));
        EXPECT_FALSE(page.ControlAs<QCheckBox>(id::ShankDefined)->isChecked());
    }
}

TEST_F(ToolPageTest, ALibraryAngleOutOfRangeRefusesOnlyKindsThatNeedIt)
{
    tools::ToolRecord taper = tooltest::solidTool("TAPER", 3);
    // The third entry is the angle, as the read-back through tools::dim::Angle below shows. An
    // angle of 95 is out of range for the kinds that use one.
    taper.toolDims = {"10", "20", "95", "50"};
    tools::ToolRecord cylinder = tooltest::solidTool("CYL", 0);
    cylinder.toolDims = {"10", "2", "95", "50"};
    putLibraryTool(taper);
    putLibraryTool(cylinder);

    CToolPage page(services());
    page.LoadForMode(1, "");
    // The taper needs its angle, so both loads refuse it. The cylinder ignores the angle, so both
    // accept it, and the raw "95" stays in Source() untouched.
    EXPECT_FALSE(page.LoadLibraryTool("TAPER"));
    EXPECT_FALSE(page.LoadLibrarySolidTool("TAPER"));
    EXPECT_TRUE(page.LoadLibrarySolidTool("CYL"));
    EXPECT_EQ(page.Source().toolDims[tools::dim::Angle], "95");
    // The solid-tool load leaves kind 0 and the full load leaves kind::Cylinder, so each load is
    // checked against its own kind value.
    EXPECT_EQ(page.Values().kind, 0);
    EXPECT_TRUE(page.LoadLibraryTool("CYL"));
    EXPECT_EQ(page.Values().kind, tools::kind::Cylinder);
}

TEST_F(ToolPageTest, ALongNameIsCutAndTheNumberNormalised)
{
    // The 23-character name is cut to its first 20. The number "007" loses its leading zeros in
    // both the edit and ReadValues.
    tools::ToolRecord tool = tooltest::solidTool("ABCDEFGHIJKLMNOPQRSTUVW", 0);
    tool.number = "007";
    CToolPage page(services());
    page.LoadFromRecord(tool, "TOOL");
    EXPECT_EQ(text(page, id::Name), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(text(page, id::Number), "7");
    EXPECT_EQ(page.ReadValues().number, "7");
}

TEST_F(ToolPageTest, TheFiveKindListEnablesSecondAndAngleByKind)
{
    struct Case {
        const char* name;
        bool second;
        bool angle;
    };
    const Case cases[] = {{"cylinder", false, false},
                          {"ball", false, false},
                          {"bull-nose", true, false},
                          {"taper", true, true},
                          {"chamfer", false, true}};
    CToolPage page(services());
    page.LoadFromRecord(tooltest::solidTool("T", 0), "T");
    // The cases array must follow the list's index order: cylinder, ball, bull-nose, taper,
    // chamfer. Diameter and length stay enabled for every kind.
    for (int kind = 0; kind < 5; ++kind) {
        SCOPED_TRACE(cases[kind].name);
        chooseKind(page, kind);
        EXPECT_EQ(enabled(page, id::CornerRadius), cases[kind].second);
        EXPECT_EQ(enabled(page, id::Angle), cases[kind].angle);
        EXPECT_TRUE(enabled(page, id::Diameter));
        EXPECT_TRUE(enabled(page, id::Length));
    }
}

TEST_F(ToolPageTest, GbkNamesAreCutOnCharacterBoundaries)
{
    struct Case {
        const char* name;
        std::string source;
        std::size_t keptBytes;
    };
    // Eleven two-byte GBK characters make 22 bytes. A cut at 20 falls between characters and keeps
    // ten of them.
    const std::string eleven = platform::toGbk(QStringLiteral("刀具刀具刀具刀具刀具刀"));
    // Here 19 bytes plus one two-byte character make 21 bytes. A cut at 20 would leave a lone lead
    // byte, so only the 19 ASCII bytes are kept.
    const std::string nineteenAndOne = std::string(19, 'a') + platform::toGbk(QStringLiteral("刀"));
    for (const Case& c : {Case{"eleven characters", eleven, 20}, Case{"19 bytes and a character", nineteenAndOne, 19}}) {
        SCOPED_TRACE(c.name);
        CToolPage page(services());
        page.LoadFromRecord(tooltest::solidTool("", 0), "T");
        tools::ToolRecord tool = tooltest::solidTool("", 0);
        tool.name = c.source;
        page.LoadFromRecord(tool, "T");
        const std::string name = page.ReadValues().name;
        EXPECT_EQ(name, c.source.substr(0, c.keptBytes));
        // cutGbk at the name's own length keeps every byte only if the name does not end in half a
        // character.
        EXPECT_EQ(platform::cutGbk(name, name.size()).size(), name.size()) << "no lone lead byte";
    }
}

TEST_F(ToolPageTest, TypingPastTwentyBytesIsRefused)
{
    CToolPage page(services());
    page.show();
    auto* name = page.ControlAs<QLineEdit>(id::Name);
    name->setFocus();
    // After 18 single-byte letters, one two-byte character brings the name to exactly 20 bytes.
    QTest::keyClicks(name, QString(18, QLatin1Char('a')));
    auto commit = [name](const QString& committed) {
        QInputMethodEvent event;
        event.setCommitString(committed);
        QApplication::sendEvent(name, &event);
    };
    // The characters arrive as input-method commits, the path a CJK input method uses, instead of
    // key clicks.
    commit(QStringLiteral("刀"));
    EXPECT_EQ(platform::toGbk(name->text()).size(), 20u);
    // This commit would reach 22 bytes and the typed "b" would reach 21. Both are refused, so the
    // text stays at the 20-byte name.
    commit(QStringLiteral("具"));
    QTest::keyClicks(name, QStringLiteral("b"));
    EXPECT_EQ(name->text(), QString(18, QLatin1Char('a')) + QStringLiteral("刀"));
}

TEST_F(ToolPageTest, WithoutAToolPathViewTheViewBranchKeepsTheConstructorState)
{
    CToolPage page(services());
    page.LoadForMode(0, "");
    // Without a view tool, mode 0 with an empty name loads nothing. The kind list stays unselected
    // at -1 and the edits keep the constructor's "20" and "80".
    EXPECT_EQ(page.ControlAs<QComboBox>(id::Kind)->currentIndex(), -1);
    EXPECT_EQ(text(page, id::Diameter), "20");
    EXPECT_EQ(text(page, id::Length), "80");

    // Once the fixture's viewTool is set, the same call fills the page from it.
    viewTool = tooltest::solidTool("VIEW", tools::kind::Ball);
    page.LoadForMode(0, "");
    EXPECT_EQ(text(page, id::Name), "VIEW");
    EXPECT_EQ(page.ControlAs<QComboBox>(id::Kind)->currentIndex(), tools::kind::Ball);
}

TEST_F(ToolPageTest, EscapeAndEnterInsideThePageGoNoFurther)
{
    QDialog dialog;
    // The dialog parents and owns the page, so the page must not be deleted separately.
    auto* page = new CToolPage(services(), &dialog);
    (void)new QVBoxLayout(&dialog);
    dialog.layout()->addWidget(page);
    dialog.show();
    QLineEdit* name = page->ControlAs<QLineEdit>(id::Name);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Escape);
    QTest::keyClick(name, Qt::Key_Return);
    // A QDialog would reject on Escape and could accept on Return. Staying visible with the
    // initial result 0 shows the page stops both keys.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

}  // namespace
