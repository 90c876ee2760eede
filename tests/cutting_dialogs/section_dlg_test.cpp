// "截面" driven as a user drives it: the centre and the slider set by the view, slides
// along picked and typed directions, 反向, the zero direction refused on every path that
// would apply, the colour and the plane square waiting for the next apply, 恢复, 关闭, Esc
// and Enter.

#include "cutting/dialogs/section_dlg.h"
#include "cutting/dialogs/section_view.h"

#include "controls/widgets/display_controls.h"
#include "platform/ui/message_box.h"
#include "support/hang_bound.h"
#include "support/modal_answer.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using cutting::dialogs::CSectionDlg;
using Vec = std::array<float, 3>;

// Holds the arguments of one ApplySection call, so a test can check what the dialog sent to the
// view and in what order.
struct Applied {
    Vec point;
    Vec direction;
    float size;
    unsigned char showPlane;
    unsigned colour;
};

// Records each apply and counts each end, so the tests see only what the dialog actually passes to
// the view.
class RecordingView : public cutting::dialogs::ISectionView {
public:
    void ApplySection(float px, float py, float pz, float nx, float ny, float nz, float size, unsigned char showPlane,
                      unsigned colour) override
    {
        applied.push_back({{px, py, pz}, {nx, ny, nz}, size, showPlane, colour});
    }
    void EndSection() override { ++ended; }

    std::vector<Applied> applied;
    int ended = 0;
};

// The same packing turns QColor(0, 128, 255) into 0xFF8000: red 0x00 in the lowest byte, green
// 0x80 next, blue 0xFF highest.
constexpr unsigned kRed = 0x0000FF;  // red in the low byte

class SectionDlgTest : public testing::Test {
protected:
    // Each call replaces the previous dialog with a fresh one, placed on the given centre and
    // diagonal before it is shown. The wait for activation makes sure later key clicks reach its
    // widgets.
    CSectionDlg& open(Vec centre = {1.0f, 2.0f, 3.0f}, float diagonal = 100.0f)
    {
        dialog = std::make_unique<CSectionDlg>(&view, kRed, &owner);
        dialog->SetPlane(centre[0], centre[1], centre[2], diagonal);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get(), testsupport::kHangBoundMs));
        return *dialog;
    }
    // Selecting all and pressing Delete before typing replaces the text through real keystrokes
    // rather than setText. The focus is left in the edit.
    void type(QLineEdit* edit, const char* text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(text));
    }
    void typeDirection(const std::array<const char*, 3>& ijk)
    {
        for (int i = 0; i < 3; ++i) {
            type(dialog->DirectionEdit(i), ijk[static_cast<std::size_t>(i)]);
        }
    }
    // Takes one of the dialog's const per-axis accessors, PointEdit or DirectionEdit, and reads
    // the text of its three edits.
    std::array<QString, 3> texts(QLineEdit* (CSectionDlg::*field)(int) const) const
    {
        return {(dialog.get()->*field)(0)->text(), (dialog.get()->*field)(1)->text(),
                (dialog.get()->*field)(2)->text()};
    }
    std::array<QString, 3> point() const { return texts(&CSectionDlg::PointEdit); }
    std::array<QString, 3> direction() const { return texts(&CSectionDlg::DirectionEdit); }

    QWidget owner;
    RecordingView view;
    std::unique_ptr<CSectionDlg> dialog;
    QStringList messages;
    // Every message box is caught instead of shown. Its text is recorded, it must be a critical
    // box, and Ok is answered, so no modal box blocks a test.
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages << request.text;
        EXPECT_EQ(request.icon, QMessageBox::Critical);
        return int(QMessageBox::Ok);
    }};
};

using Texts = std::array<QString, 3>;

TEST_F(SectionDlgTest, OpensOnTheCentreWithTheSliderInTheMiddleAndTheXAxisTyped)
{
    CSectionDlg& d = open({1.5f, -2.25f, 10.0f}, 100.7f);
    // Whole numbers are written with a bare trailing point, as in "10.".
    EXPECT_EQ(point(), (Texts{"1.5", "-2.25", "10."}));
    EXPECT_EQ(direction(), (Texts{"1.", "0.", "0."}));
    EXPECT_EQ(d.Slider()->minimum(), 0);
    EXPECT_EQ(d.Slider()->maximum(), 100);
    EXPECT_EQ(d.Slider()->value(), 50);
    EXPECT_EQ(d.DirectionCombo()->currentText(), "自定义");
    EXPECT_EQ(d.Swatch()->Color(), QColor(255, 0, 0));
    EXPECT_FALSE(d.PlaneCheck()->isChecked());
    // Only a slide, 应用 or 反向 applies; placing the slider at 50 during setup does not.
    EXPECT_TRUE(view.applied.empty()) << "placing the slider applies nothing";
    EXPECT_EQ(view.ended, 0);
}

struct SlideCase {
    const char* name;
    // Index into the direction list; the three typed texts are used only when it is kCustom.
    int preset;                        // CSectionDlg::Direction
    std::array<const char*, 3> typed;  // under 自定义
    int position;
    Texts pointTexts;
    Vec point;
    Vec direction;
};

// Traced with centre (1, 2, 3) and diagonal 100: the point moves (position − 50) / 100 × 100 along
// the unit direction. At 0 along (0,0,1) that is −50, giving z = −47. At 60 along (3,4,0) it is
// +10 along (0.6, 0.8, 0), giving (7, 10, 3). At 51 along (1,1,0) it is +1 along (0.7071, 0.7071,
// 0), giving 1.707 and 2.707. The direction reaches the view as typed, so (0,0,2) is not scaled.
TEST_F(SectionDlgTest, ASlideMovesThePointAlongTheUnitDirectionFromTheCentreAndAppliesTheDirectionAsTyped)
{
    const SlideCase cases[] = {
        {"Z轴负向 at 0: half a diagonal along +z",
         CSectionDlg::kMinusZ,
         {},
         0,
         {"1.", "2.", "53."},
         {1, 2, 53},
         {0, 0, -1}},
        {"(0,0,1) at 0", CSectionDlg::kCustom, {"0", "0", "1"}, 0, {"1.", "2.", "-47."}, {1, 2, -47}, {0, 0, 1}},
        {"(0,0,2) slides as (0,0,1)",
         CSectionDlg::kCustom,
         {"0", "0", "2"},
         0,
         {"1.", "2.", "-47."},
         {1, 2, -47},
         {0, 0, 2}},
        {"X轴正向 at 75", CSectionDlg::kPlusX, {}, 75, {"26.", "2.", "3."}, {26, 2, 3}, {1, 0, 0}},
        {"(3,4,0) at 60", CSectionDlg::kCustom, {"3", "4", "0"}, 60, {"7.", "10.", "3."}, {7, 10, 3}, {3, 4, 0}},
        {"(1,1,0) at 51: three decimals",
         CSectionDlg::kCustom,
         {"1", "1", "0"},
         51,
         {"1.707", "2.707", "3."},
         {1.70710678f, 2.70710678f, 3},
         {1, 1, 0}},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSectionDlg& d = open();
        // Cleared so the single expected entry is the slide's. Picking a preset or typing a
        // direction must not add one.
        view.applied.clear();
        d.DirectionCombo()->setCurrentIndex(c.preset);
        if (c.preset == CSectionDlg::kCustom) {
            typeDirection(c.typed);
        }
        EXPECT_TRUE(view.applied.empty());
        d.Slider()->setValue(c.position);
        EXPECT_EQ(point(), c.pointTexts);
        ASSERT_EQ(view.applied.size(), 1u);
        const Applied& a = view.applied[0];
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(a.point[i], c.point[i], 1e-4f) << i;
            EXPECT_EQ(a.direction[i], c.direction[i]) << i;
        }
        // With the default diagonal of 100, the unchecked plane square and the constructor's
        // colour.
        EXPECT_EQ(a.size, 100.0f);
        EXPECT_EQ(a.showPlane, 0);
        EXPECT_EQ(a.colour, kRed);
        EXPECT_TRUE(messages.isEmpty());
    }
}

// 反向 applies from the point edits as they stand, so the typed 7.5 is used rather than a slider
// position. It also rewrites the direction edits negated in the same format.
TEST_F(SectionDlgTest, ReverseNegatesTheDirectionAndAppliesAtOnceWithThePointAsTyped)
{
    CSectionDlg& d = open();
    type(d.PointEdit(0), "7.5");
    QTest::mouseClick(d.ReverseButton(), Qt::LeftButton);
    EXPECT_EQ(direction(), (Texts{"-1.", "0.", "0."}));
    ASSERT_EQ(view.applied.size(), 1u);
    EXPECT_EQ(view.applied[0].point, (Vec{7.5f, 2.0f, 3.0f}));
    EXPECT_EQ(view.applied[0].direction, (Vec{-1.0f, 0.0f, 0.0f}));
    typeDirection({"0.25", "-2", "0"});
    QTest::mouseClick(d.ReverseButton(), Qt::LeftButton);
    EXPECT_EQ(direction(), (Texts{"-0.25", "2.", "0."}));
    ASSERT_EQ(view.applied.size(), 2u);
    EXPECT_EQ(view.applied[1].direction, (Vec{-0.25f, 2.0f, 0.0f}));
}

// "0", "0." and "-0" all read as zero. Each path must show one critical message, apply nothing,
// leave the point edits as they were, and put the focus on the first direction edit with its whole
// text selected.
TEST_F(SectionDlgTest, AZeroDirectionIsRefusedOnEveryPathThatWouldApplyWithTheFocusOnI)
{
    struct Path {
        const char* name;
        void (*act)(CSectionDlg&);
    };
    const Path paths[] = {
        {"slide", [](CSectionDlg& d) { d.Slider()->setValue(10); }},
        {"应用", [](CSectionDlg& d) { QTest::mouseClick(d.ApplyButton(), Qt::LeftButton); }},
        {"反向", [](CSectionDlg& d) { QTest::mouseClick(d.ReverseButton(), Qt::LeftButton); }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        CSectionDlg& d = open();
        messages.clear();
        typeDirection({"0", "0.", "-0"});
        // The focus starts in a point edit, so the check below shows that the refusal itself moved
        // the focus.
        d.PointEdit(0)->setFocus();
        path.act(d);
        EXPECT_EQ(messages, QStringList{"方向零向量"});
        EXPECT_TRUE(view.applied.empty());
        EXPECT_EQ(point(), (Texts{"1.", "2.", "3."}));
        QLineEdit* i = d.DirectionEdit(0);
        // Polled for up to the hang bound rather than checked at once.
        EXPECT_TRUE(QTest::qWaitFor([i] { return i->hasFocus(); }, testsupport::kHangBound.count()));
        EXPECT_EQ(i->selectedText(), i->text());
    }
}

// A preset overwrites the typed direction and disables the direction edits and 反向. Going back to
// 自定义 keeps the preset's values but re-enables them.
TEST_F(SectionDlgTest, ThePresetsFillTheDirectionAndLockItUntilCustomIsPicked)
{
    CSectionDlg& d = open();
    typeDirection({"2", "3", "4"});
    d.DirectionCombo()->setCurrentIndex(CSectionDlg::kMinusY);
    EXPECT_EQ(direction(), (Texts{"0.", "-1.", "0."}));
    EXPECT_FALSE(d.DirectionEdit(1)->isEnabled());
    EXPECT_FALSE(d.ReverseButton()->isEnabled());
    d.DirectionCombo()->setCurrentIndex(CSectionDlg::kCustom);
    EXPECT_EQ(direction(), (Texts{"0.", "-1.", "0."}));
    EXPECT_TRUE(d.DirectionEdit(1)->isEnabled());
    EXPECT_TRUE(d.ReverseButton()->isEnabled());
    EXPECT_TRUE(view.applied.empty()) << "nothing until 应用, 反向 or a slide";
}

TEST_F(SectionDlgTest, TheColourAndThePlaneSquareWaitForTheNextApply)
{
    CSectionDlg& d = open();
    // Answers the colour dialog that the swatch click below opens, so the modal returns without a
    // user.
    testsupport::answerNextModal<QColorDialog>([](QColorDialog& colours) {
        colours.setCurrentColor(QColor(0, 128, 255));
        colours.accept();
    });
    QTest::mouseClick(d.Swatch(), Qt::LeftButton);
    EXPECT_EQ(d.Swatch()->Color(), QColor(0, 128, 255));
    d.PlaneCheck()->click();
    // The new colour and the plane square reach the view only with the next apply.
    EXPECT_TRUE(view.applied.empty());

    QTest::mouseClick(d.ApplyButton(), Qt::LeftButton);
    ASSERT_EQ(view.applied.size(), 1u);
    EXPECT_EQ(view.applied[0].colour, 0xFF8000u) << "blue in the high byte";
    EXPECT_EQ(view.applied[0].showPlane, 1);
    EXPECT_EQ(view.applied[0].point, (Vec{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(view.applied[0].direction, (Vec{1.0f, 0.0f, 0.0f}));

    // A cancelled colour dialog keeps the colour.
    testsupport::answerNextModal<QColorDialog>([](QColorDialog& colours) { colours.reject(); });
    QTest::mouseClick(d.Swatch(), Qt::LeftButton);
    EXPECT_EQ(d.Swatch()->Color(), QColor(0, 128, 255));
}

// The end counter climbs 1, 2, 3 as 恢复, 关闭 and Escape each end the section. Only 关闭 and Escape
// hide the dialog, and Return in an edit neither applies nor closes.
TEST_F(SectionDlgTest, RestoreEndsTheSectionAndStaysCloseAndEscEndItAndHideEnterDoesNothing)
{
    CSectionDlg& d = open();
    QTest::mouseClick(d.RestoreButton(), Qt::LeftButton);
    EXPECT_EQ(view.ended, 1);
    EXPECT_TRUE(d.isVisible());

    d.DirectionEdit(0)->setFocus();
    QTest::keyClick(d.DirectionEdit(0), Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(view.applied.empty());
    EXPECT_EQ(view.ended, 1);

    QTest::mouseClick(d.CloseButton(), Qt::LeftButton);
    EXPECT_EQ(view.ended, 2);
    EXPECT_FALSE(d.isVisible());

    // The dialog is shown and activated again so the Escape key reaches it.
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d, testsupport::kHangBoundMs));
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(view.ended, 3);
    EXPECT_FALSE(d.isVisible());
}

}  // namespace
