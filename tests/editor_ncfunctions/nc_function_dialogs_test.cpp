/*
 * Builds each NC function dialog on its own and checks defaults, how fields enable, and which
 * input is refused. A Quorel.ini is written to a temporary folder for the dialogs that read a
 * number format. Every message box is intercepted and answered OK, so refusals are checked through
 * the collected texts.
 */
#include "editor/ncfunctions/line_dialogs.h"
#include "editor/ncfunctions/mirror_dialog.h"
#include "editor/ncfunctions/number_format_group.h"
#include "editor/ncfunctions/rotate_dialog.h"
#include "editor/ncfunctions/speed_dialogs.h"
#include "editor/ncfunctions/translate_dialogs.h"

#include "numtext/format_nc_number.h"
#include "platform/ui/message_box.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace editor::ncfunctions;

// Near the left edge, where a check box or radio button has its box and text.
void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
}

class DialogTest : public testing::Test {
protected:
    // The file is written before any dialog is built, so a dialog given folder.path() opens with
    // this format.
    DialogTest() { folder.write("Quorel.ini", kIni); }

    // 3 integer and 3 decimal digits, leading zeros, no trailing zeros, the sign.
    static constexpr std::string_view kIni =
        "[Setting]\r\nIntegerBits=2\r\nDecimalBits=2\r\nLeadZero=1\r\nTrailZero=0\r\nSign=1\r\n";

    testsupport::TempDir folder;
    QStringList messages;
    // For the fixture's lifetime every message box is replaced: its text is collected and OK is
    // returned, so no box blocks the test.
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages << request.text;
        return int(QMessageBox::Ok);
    }};
};

TEST_F(DialogTest, FeedRefusesZeroAndKeepsTheDialogOpen)
{
    CFeedRateDlg dialog;
    dialog.show();
    EXPECT_TRUE(dialog.ByPercentButton()->isChecked());
    EXPECT_EQ(dialog.Slider()->value(), 150);
    EXPECT_EQ(dialog.Percent(), 150);
    EXPECT_EQ(dialog.Slider()->toolTip(), QStringLiteral("150%"));
    EXPECT_EQ(dialog.ValueEdit()->text(), QStringLiteral("1000."));
    EXPECT_FALSE(dialog.ValueEdit()->isEnabled());
    EXPECT_FALSE(dialog.AddZeroBox()->isChecked());

    dialog.Slider()->setValue(37);
    EXPECT_EQ(dialog.Slider()->toolTip(), QStringLiteral("37%"));
    // 0 percent is refused only when OK is pressed, with one message, and the dialog stays shown.
    dialog.Slider()->setValue(0);
    click(dialog.OkButton());
    EXPECT_EQ(messages, QStringList{QStringLiteral("百分比不能为0")});
    EXPECT_TRUE(dialog.isVisible());

    click(dialog.NewValueButton());
    EXPECT_FALSE(dialog.Slider()->isEnabled());
    EXPECT_TRUE(dialog.ValueEdit()->isEnabled());
    // An empty value edit is refused the same way as zero.
    dialog.ValueEdit()->clear();
    click(dialog.OkButton());
    EXPECT_EQ(messages.value(1), QStringLiteral("进给速度不能为0"));
    EXPECT_TRUE(dialog.isVisible());

    // Enter does not close it; "确定" with a value does.
    QTest::keyClicks(dialog.ValueEdit(), QStringLiteral("250"));
    QTest::keyClick(dialog.ValueEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    click(dialog.OkButton());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Value(), 250);
    // Accepting adds no message, so the two refusals are the only ones.
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(DialogTest, SpindleRefusesAZeroValue)
{
    CSpindleSpeedDlg dialog;
    dialog.show();
    // The spindle dialog opens with 2000 in the value edit.
    EXPECT_EQ(dialog.ValueEdit()->text(), QStringLiteral("2000"));
    click(dialog.NewValueButton());
    dialog.ValueEdit()->setText(QStringLiteral("0"));
    click(dialog.OkButton());
    EXPECT_EQ(messages, QStringList{QStringLiteral("主轴转速不能为0")});
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DialogTest, TheFormatGroupOpensFromQuorelIniAndTestsWithEnterOrSpace)
{
    const std::string iniBefore = folder.read("Quorel.ini");
    CTranslateDlg dialog(folder.path());
    dialog.show();
    CNumberFormatGroup& group = *dialog.FormatGroup();
    EXPECT_EQ(group.IntegerDigitsCombo()->currentText(), QStringLiteral("3"));
    EXPECT_EQ(group.DecimalDigitsCombo()->currentText(), QStringLiteral("3"));
    EXPECT_TRUE(group.LeadZeroBox()->isChecked());
    EXPECT_FALSE(group.TrailZeroBox()->isChecked());
    EXPECT_TRUE(group.SignBox()->isChecked());

    std::string expected = "1.5";
    // The expected text comes from the same formatter with the ini's settings, so the test does
    // not depend on how the formatter writes numbers.
    app::FormatNcNumberText(expected, 3, 3, true, false, true);
    // Both keys must format the test edit into the result label without changing the edit or
    // closing the dialog.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        group.TestResult()->clear();
        group.TestEdit()->setText(QStringLiteral("1.5"));
        group.TestEdit()->setFocus();
        QTest::keyClick(group.TestEdit(), key);
        EXPECT_EQ(group.TestResult()->text().toStdString(), expected) << key;
        EXPECT_EQ(group.TestEdit()->text(), QStringLiteral("1.5")) << key;
        EXPECT_TRUE(dialog.isVisible()) << key;
    }

    // Index 4 gives five integer digits, as the Format check below shows.
    group.IntegerDigitsCombo()->setCurrentIndex(4);
    group.SignBox()->setChecked(false);
    click(dialog.OkButton());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const editor::NcNumberFormat format = dialog.Format();
    EXPECT_EQ(format.integerDigits, 5);
    EXPECT_EQ(format.decimalDigits, 3);
    EXPECT_FALSE(format.sign);
    // Accepting does not write the chosen format back to Quorel.ini.
    EXPECT_EQ(folder.read("Quorel.ini"), iniBefore);
}

// With no Quorel.ini the format is three and three digits with every flag off, and the dialog need
// not be shown to read it.
TEST_F(DialogTest, TheFormatOpensAtThreeDigitsWithoutQuorelIni)
{
    testsupport::TempDir empty;
    CMirrorDlg dialog(empty.path());
    const editor::NcNumberFormat format = dialog.Format();
    EXPECT_EQ(format.integerDigits, 3);
    EXPECT_EQ(format.decimalDigits, 3);
    EXPECT_FALSE(format.leadZero || format.trailZero || format.sign);
}

TEST_F(DialogTest, ThePointAndPlaneEditsFollowTheRadioButtons)
{
    CRotateDlg rotate(folder.path());
    rotate.show();
    EXPECT_EQ(rotate.AngleEdit()->text(), QStringLiteral("90."));
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_FALSE(rotate.CentreEdit(axis)->isEnabled());
        rotate.CentreEdit(axis)->setText(QStringLiteral("5"));
    }
    // While the origin is chosen, the centre getters return 0 whatever the edits hold.
    EXPECT_EQ(rotate.CentreX(), 0.0F);
    EXPECT_EQ(rotate.CentreY(), 0.0F);
    EXPECT_EQ(rotate.CentreZ(), 0.0F);
    click(rotate.GivenPointButton());
    EXPECT_TRUE(rotate.CentreEdit(2)->isEnabled());
    EXPECT_EQ(rotate.CentreY(), 5.0F);

    CMirrorDlg mirror(folder.path());
    mirror.show();
    // Axis 0 enables only the X edit; choosing the ZX plane makes it axis 1 and enables only the Y
    // edit.
    EXPECT_EQ(mirror.Axis(), 0);
    EXPECT_TRUE(mirror.XEdit()->isEnabled());
    EXPECT_FALSE(mirror.YEdit()->isEnabled());
    click(mirror.ParallelZXButton());
    EXPECT_EQ(mirror.Axis(), 1);
    EXPECT_FALSE(mirror.XEdit()->isEnabled());
    EXPECT_TRUE(mirror.YEdit()->isEnabled());
}

TEST_F(DialogTest, LineNumbersRefuseOutOfRangeValuesNamingTheLimits)
{
    struct Case {
        const char* start;
        const char* maximum;
        const char* step;
        const char* limit;  // named in the message; null: accepted
    };
    // 2147483648 is above the start limit. An empty maximum is refused with the same 2147483647
    // limit. A step of 1001 is over the maximum of 1000, so 1000 is the limit named.
    const Case cases[] = {
        {"1", "1000", "1", nullptr},
        {"2147483648", "1000", "1", "2147483647"},
        {"1", "", "1", "2147483647"},
        {"1", "1000", "1001", "1000"},
    };
    for (const Case& c : cases) {
        messages.clear();
        CLineNumbersDlg dialog;
        dialog.show();
        // Start 1, maximum 1000 and step 1, joined together.
        EXPECT_EQ(dialog.StartEdit()->text() + dialog.MaximumEdit()->text() + dialog.StepEdit()->text(),
                  QStringLiteral("110001"));
        dialog.StartEdit()->setText(QString::fromLatin1(c.start));
        dialog.MaximumEdit()->setText(QString::fromLatin1(c.maximum));
        dialog.StepEdit()->setText(QString::fromLatin1(c.step));
        // Unlike in the feed dialog, Return here accepts when every value is in range.
        QTest::keyClick(dialog.StepEdit(), Qt::Key_Return);
        if (c.limit == nullptr) {
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_TRUE(messages.isEmpty());
            continue;
        }
        EXPECT_TRUE(dialog.isVisible()) << c.limit;
        ASSERT_EQ(messages.size(), 1) << c.limit;
        EXPECT_TRUE(messages[0].contains(QString::fromLatin1(c.limit))) << messages[0].toStdString();
    }
}

}  // namespace
