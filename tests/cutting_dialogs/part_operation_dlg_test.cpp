// The part operations dialog driven by clicks and keys, on a part the tests own: what each
// apply does to the part, what it refuses and says, and which keys close it.
#include "preview_fixture.h"

#include "controls/widgets/resource_icon.h"
#include "cutting/dialogs/part_mirror_dlg.h"
#include "cutting/dialogs/part_operation_dlg.h"
#include "cutting/dialogs/part_rotate_dlg.h"
#include "cutting/dialogs/part_translate_dlg.h"
#include "platform/ui/message_box.h"
#include "support/hang_bound.h"
#include "support/source_folder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using cutting::dialogs::CPartOperationDlg;
using previewtest::Point;

// Handed to the dialog as its third argument; an axis of length 0.0005 is refused against it and
// one of 0.002 is accepted.
constexpr float kMicronMm = 0.001f;
// Tolerance for box values, which after a rotation need not come out exact.
constexpr float kNear = 1e-4f;

// The dialog shown over a part, counting the views' refreshes and the messages.
struct ShownDialog {
    // The interceptor is initialised before the dialog exists, so it records every box the dialog
    // shows and answers Ok instead of waiting for a user. The wait and the frame grab make sure
    // the dialog and its preview have painted before a test clicks them.
    explicit ShownDialog(QLTriangles* part)
        : intercept([this](const platform::ui::MessageRequest& request) {
              messages << request.text;
              return int(QMessageBox::Ok);
          })
    {
        controls::SetResourceIconFolder(testsupport::sourceFolder() / "Resource");
        // The callback only counts: three applies give three, and a refused or empty apply gives
        // none.
        dialog = std::make_unique<CPartOperationDlg>(part, kMicronMm, [this] { ++refreshes; });
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), testsupport::kHangBoundMs));
        (void)previewtest::framePixels(*dialog->Preview());
    }
    void apply() { QTest::mouseClick(dialog->ApplyButton(), Qt::LeftButton); }
    static void type(QLineEdit* field, const char* text)
    {
        // Selecting all makes the typing replace the content; typing key by key sends the field's
        // edit signals, which re-enable Apply after a no-op apply.
        field->selectAll();
        QTest::keyClicks(field, QString::fromUtf8(text));
    }

    QStringList messages;
    int refreshes = 0;
    // Declared before dialog, so it is destroyed after it; messages and refreshes, declared
    // earlier still, outlive the dialog's callbacks.
    platform::ui::ScopedMessageInterceptor intercept;
    std::unique_ptr<CPartOperationDlg> dialog;
};

// A click on the button's indicator, where a user clicks a radio button.
void clickRadio(QRadioButton* button)
{
    // Eight pixels in from the left at half height, instead of QTest's default of the widget
    // centre.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

// Compares in GetBoundingBox's order, which these tests show is max x, min x, max y, min y, max z,
// min z: a box (0,0,0)..(10,20,5) moved by (-10,-20,-5) reads {0, -10, 0, -20, 0, -5}.
void expectBox(QLTriangles& part, const std::array<float, 6>& expected)
{
    const std::array<float, 6> box = previewtest::boxOf(part);
    for (std::size_t i = 0; i < box.size(); ++i) {
        EXPECT_NEAR(box[i], expected[i], kNear) << "box value " << i;
    }
}

TEST(PartOperationDialog, ZeroTranslationChangesNothingAndDisablesApply)
{
    auto part = previewtest::makeBoxPart({0, 0, 0}, {10, 10, 10});
    const std::vector<float> before = previewtest::verticesOf(*part);
    ShownDialog shown(part.get());
    ASSERT_TRUE(shown.dialog->ApplyButton()->isEnabled());
    shown.apply();
    EXPECT_EQ(previewtest::verticesOf(*part), before);
    // A zero translation applies without a message, leaves the vertices as they were, turns Apply
    // off and calls no refresh.
    EXPECT_FALSE(shown.dialog->ApplyButton()->isEnabled());
    EXPECT_EQ(shown.refreshes, 0);
    // An edit enables it again.
    ShownDialog::type(shown.dialog->TranslatePage()->Field(0), "1");
    EXPECT_TRUE(shown.dialog->ApplyButton()->isEnabled());
}

TEST(PartOperationDialog, MoveToPositionNeedsAPickedPoint)
{
    auto part = previewtest::makeBoxPart({0, 0, 0}, {10, 10, 10});
    const std::vector<float> before = previewtest::verticesOf(*part);
    ShownDialog shown(part.get());
    clickRadio(shown.dialog->TranslatePage()->ToPositionButton());
    // To-position mode relabels the fields as the coordinates of a target point.
    EXPECT_EQ(shown.dialog->TranslatePage()->Label(0)->text(), QStringLiteral("X="));
    shown.apply();
    // With nothing picked, the apply is refused with this message, Apply stays enabled and the
    // part is untouched.
    EXPECT_EQ(shown.messages, QStringList{QStringLiteral("请先选择点")});
    EXPECT_TRUE(shown.dialog->ApplyButton()->isEnabled());
    EXPECT_EQ(previewtest::verticesOf(*part), before);
}

TEST(PartOperationDialog, PickedCornerMovesToTheTypedPosition)
{
    auto part = previewtest::makeBoxPart({0, 0, 0}, {10, 20, 5});
    ShownDialog shown(part.get());
    auto& preview = *shown.dialog->Preview();
    clickRadio(shown.dialog->TranslatePage()->ToPositionButton());
    QTest::mouseClick(&preview, Qt::LeftButton, Qt::NoModifier, previewtest::windowPointOf(preview, {10, 20, 5}));
    // The click lands where windowPointOf puts the corner, and the pick is written with four
    // decimals.
    ASSERT_EQ(shown.dialog->PositionEdit()->text().toStdString(), "10.0000,20.0000,5.0000");
    shown.apply();
    // The fields hold their zero defaults, so corner (10,20,5) goes to the origin: x -10..0, y
    // -20..0, z -5..0.
    expectBox(*part, {0, -10, 0, -20, 0, -5});
    EXPECT_EQ(shown.refreshes, 1);
    // A completed move clears the text and the pick, and turns Apply off.
    EXPECT_TRUE(shown.dialog->PositionEdit()->text().isEmpty());
    float x = 0, y = 0, z = 0;
    EXPECT_FALSE(preview.GetSelectedPoint(x, y, z));
    EXPECT_FALSE(shown.dialog->ApplyButton()->isEnabled());
}

TEST(PartOperationDialog, RotateDefaultsTurnAQuarterCounterClockwiseAboutZ)
{
    auto part = previewtest::makeBoxPart({1, 0, 0}, {4, 2, 3});
    ShownDialog shown(part.get());
    // Applied with the page's defaults, which the last test reads back: the second axis point's z
    // is 1 and the angle is 90.
    clickRadio(shown.dialog->RotateButton());
    shown.apply();
    // x 1..4, y 0..2 turn to x -2..0, y 1..4.
    expectBox(*part, {0, -2, 4, 1, 3, 0});
    EXPECT_EQ(shown.refreshes, 1);
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST(PartOperationDialog, RotationAxisShorterThanAMicronIsRefused)
{
    auto part = previewtest::makeBoxPart({0, 0, 0}, {10, 10, 10});
    const std::vector<float> before = previewtest::verticesOf(*part);
    ShownDialog shown(part.get());
    auto* page = shown.dialog->RotatePage();
    clickRadio(shown.dialog->RotateButton());
    ShownDialog::type(page->SecondField(0), "0.0005");
    // An x of 0.0005 and a z of 0 on the second point make the axis shorter than the 0.001 given
    // as kMicronMm.
    ShownDialog::type(page->SecondField(2), "0");
    shown.apply();
    EXPECT_EQ(shown.messages, QStringList{QStringLiteral("旋转轴参数错误")});
    // Focus returns to the first point's x with its text selected, ready to be typed over.
    EXPECT_EQ(shown.dialog->focusWidget(), page->FirstField(0));
    EXPECT_EQ(page->FirstField(0)->selectedText(), QStringLiteral("0."));
    EXPECT_TRUE(shown.dialog->ApplyButton()->isEnabled());
    EXPECT_EQ(previewtest::verticesOf(*part), before);

    ShownDialog::type(page->SecondField(0), "0.002");
    shown.apply();
    // At 0.002 the axis passes: no new message appears, and the vertices change.
    EXPECT_EQ(shown.messages.size(), 1);
    EXPECT_NE(previewtest::verticesOf(*part), before);
}

TEST(PartOperationDialog, MirrorDirectionFromTheList)
{
    auto part = previewtest::makeBoxPart({1, 0, 0}, {3, 2, 2});
    ShownDialog shown(part.get());
    auto* page = shown.dialog->MirrorPage();
    clickRadio(shown.dialog->MirrorButton());
    page->DirectionList()->setCurrentIndex(2);  // X轴负向
    // A preset fills the three fields and disables them; choosing the list's first entry enables
    // them again.
    EXPECT_EQ(page->DirectionField(0)->text(), QStringLiteral("-1."));
    EXPECT_EQ(page->DirectionField(1)->text(), QStringLiteral("0."));
    EXPECT_EQ(page->DirectionField(2)->text(), QStringLiteral("0."));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_FALSE(page->DirectionField(axis)->isEnabled());
    }
    shown.apply();
    // The plane's normal is -x through the default position, here x = 0, so x 1..3 becomes -3..-1.
    expectBox(*part, {-1, -3, 2, 0, 2, 0});
    page->DirectionList()->setCurrentIndex(0);
    EXPECT_TRUE(page->DirectionField(0)->isEnabled());
}

TEST(PartOperationDialog, MirrorDirectionLengthDoesNotMatter)
{
    std::vector<float> mirrored[2];
    // Both runs set x to 0 and the position's z to 1, and differ only in a z of 1 or 5.
    const char* const lengths[2] = {"1", "5"};
    for (int run = 0; run < 2; ++run) {
        auto part = previewtest::makeBoxPart({0, 1, 2}, {3, 4, 6});
        ShownDialog shown(part.get());
        auto* page = shown.dialog->MirrorPage();
        clickRadio(shown.dialog->MirrorButton());
        ShownDialog::type(page->DirectionField(0), "0");
        ShownDialog::type(page->DirectionField(2), lengths[run]);
        ShownDialog::type(page->PositionField(2), "1");
        shown.apply();
        expectBox(*part, {3, 0, 4, 1, 0, -4});  // z 2..6 about z = 1
        mirrored[run] = previewtest::verticesOf(*part);
    }
    // The whole vertex lists match, not only the boxes, so the length changes no coordinate.
    EXPECT_EQ(mirrored[0], mirrored[1]);
}

TEST(PartOperationDialog, ZeroMirrorDirectionIsRefused)
{
    auto part = previewtest::makeBoxPart({0, 0, 0}, {1, 1, 1});
    const std::vector<float> before = previewtest::verticesOf(*part);
    ShownDialog shown(part.get());
    auto* page = shown.dialog->MirrorPage();
    clickRadio(shown.dialog->MirrorButton());
    ShownDialog::type(page->DirectionField(0), "0");
    // An x of 0 leaves a zero direction; the refusal puts focus on its first field, keeps Apply
    // enabled and leaves the part unchanged.
    shown.apply();
    EXPECT_EQ(shown.messages, QStringList{QStringLiteral("镜像平面方向参数错误")});
    EXPECT_EQ(shown.dialog->focusWidget(), page->DirectionField(0));
    EXPECT_TRUE(shown.dialog->ApplyButton()->isEnabled());
    EXPECT_EQ(previewtest::verticesOf(*part), before);
}

TEST(PartOperationDialog, RefusedTransformLeavesThePartAndDisablesApply)
{
    // Every vertex on the z axis: every box corner lies on the rotation axis.
    using T = testsupport::Triangle;
    auto part = testsupport::makeMesh({T{Point{0, 0, 0}, Point{0, 0, 1}, Point{0, 0, 2}}});
    const std::vector<float> before = previewtest::verticesOf(*part);
    ShownDialog shown(part.get());
    clickRadio(shown.dialog->RotateButton());
    shown.apply();
    EXPECT_EQ(shown.messages, QStringList{QStringLiteral("操作失败!")});
    EXPECT_EQ(previewtest::verticesOf(*part), before);
    // Unlike the field checks, this refusal comes from the apply itself, and it turns Apply off as
    // a success does, while calling no refresh.
    EXPECT_FALSE(shown.dialog->ApplyButton()->isEnabled());
    EXPECT_EQ(shown.refreshes, 0);
}

TEST(PartOperationDialog, EnterAppliesNothingEscClosesOnlyOutsideThePages)
{
    auto part = previewtest::makeBoxPart({0, 0, 0}, {1, 1, 1});
    const std::vector<float> before = previewtest::verticesOf(*part);
    ShownDialog shown(part.get());
    QLineEdit* field = shown.dialog->TranslatePage()->Field(0);
    field->setFocus();
    ShownDialog::type(field, "5");
    // Neither Return nor Enter applies the typed 5 or closes the dialog.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter);
    EXPECT_EQ(previewtest::verticesOf(*part), before);
    EXPECT_TRUE(shown.dialog->isVisible());

    // Escape with focus in a page field leaves the dialog open.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(shown.dialog->isVisible());

    shown.dialog->TranslateButton()->setFocus();
    // With focus on the translate radio button, outside the pages, Escape rejects and hides the
    // dialog.
    QTest::keyClick(shown.dialog->TranslateButton(), Qt::Key_Escape);
    EXPECT_FALSE(shown.dialog->isVisible());
    EXPECT_EQ(shown.dialog->result(), QDialog::Rejected);
}

TEST(PartOperationDialog, AppliesStayAfterClosingAndAReopenedDialogStartsFresh)
{
    auto part = previewtest::makeBoxPart({0, 0, 0}, {1, 1, 1});
    {
        ShownDialog shown(part.get());
        for (int step = 0; step < 3; ++step) {
            // Adding 2 to x three times moves x 0..1 to 6..7, as checked after the block.
            ShownDialog::type(shown.dialog->TranslatePage()->Field(0), "2");
            shown.apply();
        }
        EXPECT_EQ(shown.refreshes, 3);
        QTest::mouseClick(shown.dialog->CloseButton(), Qt::LeftButton);
    }
    // The dialog, closed and then destroyed at the block's end, leaves the moves in the part the
    // test owns.
    expectBox(*part, {7, 6, 1, 0, 1, 0});

    ShownDialog again(part.get());
    // A new dialog starts from its defaults: zero offset, translate mode, BoxButton checked, and a
    // rotate axis z of 1 with an angle of 90.
    EXPECT_EQ(again.dialog->TranslatePage()->Field(0)->text(), QStringLiteral("0."));
    EXPECT_TRUE(again.dialog->TranslateButton()->isChecked());
    EXPECT_TRUE(again.dialog->BoxButton()->isChecked());
    EXPECT_EQ(again.dialog->RotatePage()->SecondField(2)->text(), QStringLiteral("1."));
    EXPECT_EQ(again.dialog->RotatePage()->AngleField()->text(), QStringLiteral("90."));
}

}  // namespace
