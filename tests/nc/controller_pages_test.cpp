// The controller editor's fixed-size pages: their section checks, what a refused section
// leaves in the controls, the machine kinds on the multi-axis page, the template choice
// of the machine page, and the factory defaults of all seven pages against the factory
// file.

#include "nc/ctl_format.h"
#include "nc/factory_controller.h"
#include "nc/ui/controller/address_page.h"
#include "nc/ui/controller/canned_cycle_page.h"
#include "nc/ui/controller/instruction_page.h"
#include "nc/ui/controller/machine_page.h"
#include "nc/ui/controller/motion_page.h"
#include "nc/ui/controller/multi_axis_page.h"
#include "nc/ui/controller/program_format_page.h"
#include "platform/gbk.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using nc::ui::CMachinePage;
using nc::ui::CMultiAxisPage;

// Section texts are GBK byte strings, so each literal written here in UTF-8 is converted before it
// is fed to a page or compared with what a page writes.
std::string gbk(const char* utf8) { return platform::utf8ToGbk(utf8); }

// Builds one section's text with the same joiner the pages read in SetSectionText and write in
// GetSectionText, so tests can state sections as plain lists of fields.
std::string fields(std::vector<std::string> parts) { return nc::JoinFields(parts); }

template <typename T>
T* child(QWidget& page, const char* name)
{
    // Object names are the only link between a test and a page's controls, so renaming a control
    // in a page breaks the lookups here.
    T* found = page.findChild<T*>(QString::fromLatin1(name));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void. A missing child is reported by its name and null is returned to the caller.
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A click on a radio button's indicator (its label may not fill its width).
void clickRadio(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

// Collects the text of every message the page would show while the fixture lives. Each message is
// answered with Ok, and tests then compare `shown` with the messages they expect.
struct Messages {
    QStringList shown;
    // Declared after `shown`, so the list is constructed before the lambda can append to it,
    // because members are initialised in declaration order.
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        shown << request.text;
        return static_cast<int>(QMessageBox::Ok);
    }};
};

// Only the first field decides here. "2" is refused, while "abc" and "0" are both taken, because
// text that is not a number reads as zero.
TEST(MachinePageTest, FirstFieldMustReadAsZero)
{
    struct Case {
        const char* name;
        const char* machine;
        bool accepted;
    };
    const Case cases[] = {{"two", "2", false}, {"letters read as zero", "abc", true}, {"zero", "0", true}};
    for (const Case& c : cases) {
        CMachinePage page;
        // A fresh page for each case, so a refused case cannot leave state behind for the next
        // one.
        EXPECT_EQ(page.SetSectionText(fields({c.machine, "1", "d", "1", "2", "3"})), c.accepted) << c.name;
    }
}

// Kinds run from 0 to 5, so 6 is refused. Kind 5 selects the twin rotary table entry, and reading
// and writing the page normalises the numbers.
TEST(MachinePageTest, KindOutsideTheSixFailsAndFiveSelectsTheTwinTable)
{
    CMachinePage page;
    EXPECT_FALSE(page.SetSectionText(fields({"0", "6", "d", "1", "2", "3"})));
    ASSERT_TRUE(page.SetSectionText(fields({"0", "5", "d", "1", "2.50", "3"})));
    EXPECT_EQ(child<QComboBox>(page, "kind")->currentText(), QStringLiteral("5轴双转台"));
    EXPECT_EQ(child<QLineEdit>(page, "referenceY")->text(), QStringLiteral("2.5"));
    // Traced through: "1" is written as "1.", "2.50" as "2.5" and "3" as "3.". Whole numbers keep
    // a trailing dot, and trailing zeros after the point are dropped.
    EXPECT_EQ(page.GetSectionText(), fields({"0", "5", "d", "1.", "2.5", "3."}));
    EXPECT_EQ(page.MachineKind(), 5);
}

TEST(MachinePageTest, LongDescriptionIsCutWithoutSplittingACharacter)
{
    CMachinePage page;
    // 99 ASCII bytes then a two-byte character: byte 100 is its first half.
    const std::string description = std::string(99, 'a') + gbk("轴") + std::string(49, 'b');
    // 99 + 2 + 49 bytes. The cut at 100 bytes would fall inside the two-byte character, so the
    // whole character is dropped and 99 bytes remain.
    ASSERT_EQ(description.size(), 150u);
    ASSERT_TRUE(page.SetSectionText(fields({"0", "0", description, "1", "2", "3"})));
    const std::string section = page.GetSectionText();
    const std::vector<std::string_view> written = nc::SplitFields(section);
    ASSERT_EQ(written.size(), 6u);
    EXPECT_EQ(written[2], std::string(99, 'a'));

    // Here 98 + 2 puts the character's second byte exactly at byte 100, so the first 100 bytes are
    // kept whole, character included.
    const std::string even = std::string(98, 'a') + gbk("轴") + std::string(50, 'b');
    ASSERT_TRUE(page.SetSectionText(fields({"0", "0", even, "1", "2", "3"})));
    EXPECT_EQ(nc::SplitFields(page.GetSectionText())[2], even.substr(0, 100));
}

// The stored CRLF appears in the control as a single newline and is written back as CRLF, so a
// round trip does not change the bytes.
TEST(MachinePageTest, DescriptionKeepsItsLineBreaks)
{
    CMachinePage page;
    ASSERT_TRUE(page.SetSectionText(fields({"0", "0", gbk("第一行\r\n第二行"), "1", "2", "3"})));
    EXPECT_EQ(child<QPlainTextEdit>(page, "description")->toPlainText(), QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(nc::SplitFields(page.GetSectionText())[2], gbk("第一行\r\n第二行"));
}

// The second argument sets the template group's visibility whatever the read returns. This is
// checked with a bad kind (9), an empty text and a three-field section.
TEST(MachinePageTest, TemplateGroupShownOrHiddenAsAskedEvenAfterAFailedRead)
{
    CMachinePage page;
    // isVisible is only true once the top-level widget has been shown.
    page.show();
    auto* group = child<QGroupBox>(page, "template");
    EXPECT_FALSE(page.SetSectionText(fields({"0", "9", "d", "1", "2", "3"}), false));
    EXPECT_FALSE(group->isVisible());
    EXPECT_FALSE(page.SetSectionText("", true));
    EXPECT_TRUE(group->isVisible());
    EXPECT_FALSE(page.SetSectionText(fields({"0", "0", "d"}), false));
    EXPECT_FALSE(group->isVisible());
}

// Each test gets a shown page, so clicks reach its controls, plus a temporary folder for template
// files and an interceptor for messages.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        page.show();
    }
    QString writeFile(const char* name)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        // Binary mode writes the factory bytes exactly, with no newline translation on any
        // platform.
        std::ofstream(path.toStdString(), std::ios::binary) << nc::FactoryControllerFile();
        return path;
    }
    QTemporaryDir folder;
    CMachinePage page;
    Messages messages;
};

// The general template is the initial source, so choosing it again sends no load request and shows
// no message.
TEST_F(TemplateTest, GeneralWhileAlreadyTheSourceDoesNothing)
{
    QSignalSpy requests(&page, &CMachinePage::loadRequested);
    clickRadio(child<QRadioButton>(page, "general"));
    EXPECT_EQ(requests.count(), 0);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(page.TemplateSource(), CMachinePage::kGeneralTemplate);
}

// Choosing "from file" only enables Browse. The source stays general until a file is actually
// chosen, so going back to general has nothing to reset.
TEST_F(TemplateTest, FromFileWithAnEmptyPathOnlyEnablesBrowse)
{
    QSignalSpy requests(&page, &CMachinePage::loadRequested);
    auto* browse = child<QPushButton>(page, "browse");
    EXPECT_FALSE(browse->isEnabled());
    clickRadio(child<QRadioButton>(page, "fromFile"));
    EXPECT_TRUE(browse->isEnabled());
    EXPECT_EQ(requests.count(), 0);
    EXPECT_EQ(page.TemplateSource(), CMachinePage::kGeneralTemplate);
    // Back to the general template: it is still the source, so nothing is reset.
    clickRadio(child<QRadioButton>(page, "general"));
    EXPECT_FALSE(browse->isEnabled());
    EXPECT_EQ(requests.count(), 0);
}

// The injected chooser stands in for the file dialog and returns the written file. This checks the
// dialog's title and filter, and that it opens in a folder ending in /Controller.
TEST_F(TemplateTest, BrowsingAnExistingFileAsksForItsLoad)
{
    const QString path = writeFile("Mill.ctl");
    QString shownFolder;
    page.SetFileChooser([&](const QString& folder, const QString&, const QString& title, const QString& filter) {
        shownFolder = folder;
        EXPECT_EQ(title, QStringLiteral("选择机床及控制系统文件"));
        EXPECT_EQ(filter, QStringLiteral("ctl 文件(*.ctl)"));
        return path;
    });
    QSignalSpy requests(&page, &CMachinePage::loadRequested);
    clickRadio(child<QRadioButton>(page, "fromFile"));
    QTest::mouseClick(child<QPushButton>(page, "browse"), Qt::LeftButton);
    // A single request carries the chosen path. The path is also shown in the path field, and the
    // source switches to file.
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).toString(), path);
    EXPECT_TRUE(shownFolder.endsWith(QStringLiteral("/Controller")));
    EXPECT_EQ(child<QLineEdit>(page, "templatePath")->text(), path);
    EXPECT_EQ(page.TemplateSource(), CMachinePage::kFileTemplate);
    // Back to the general template: the pages are reset once.
    clickRadio(child<QRadioButton>(page, "general"));
    // Leaving a file template sends one more request, with an empty path, which resets the pages
    // to the general template.
    ASSERT_EQ(requests.count(), 2);
    EXPECT_TRUE(requests.at(1).at(0).toString().isEmpty());
}

// Each bad path gives exactly one message and no load request. A file that does not exist and a
// 255-character name give different messages.
TEST_F(TemplateTest, BrowsingABadFileSaysWhyAndLoadsNothing)
{
    struct Case {
        const char* name;
        QString path;
        const char* message;
    };
    const Case cases[] = {
        {"missing", folder.filePath(QStringLiteral("none.ctl")), "文件名无效或不存在"},
        {"too long", QString(255, QLatin1Char('a')), "无效文件名"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so each case sees only its own messages.
        messages.shown.clear();
        page.SetFileChooser([&](const QString&, const QString&, const QString&, const QString&) { return c.path; });
        QSignalSpy requests(&page, &CMachinePage::loadRequested);
        clickRadio(child<QRadioButton>(page, "fromFile"));
        QTest::mouseClick(child<QPushButton>(page, "browse"), Qt::LeftButton);
        EXPECT_EQ(requests.count(), 0) << c.name;
        EXPECT_EQ(messages.shown, QStringList{QString::fromUtf8(c.message)}) << c.name;
    }
}

TEST_F(TemplateTest, WithoutAnEditorTheRequestFails)
{
    // The page stands alone here with no editor to take the request, so the failure message is the
    // only outcome.
    page.SendLoadRequest(QString());
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("操作失败")});
}

// A valid 19-field multi-axis section. Field 1 sets the non-orthogonal check, fields 4 and 7 feed
// fourthK and fourthZ, fields 8, 9, 16 and 17 are radio flags, and field 18 is the pivot length.
std::vector<std::string> multiAxisFields()
{
    return {"0", "1", "0.", "0.", "1.", "10", "20", "30", "1", "0", "1", "0", "0", "4", "5", "6", "0", "1", "25"};
}

// The field count is checked before any control is set, so 18 fields are refused and the written
// section matches the defaults exactly.
TEST(MultiAxisPageTest, EighteenFieldsFailWithoutChangingAControl)
{
    CMultiAxisPage page;
    page.SetDefaults();
    const std::string before = page.GetSectionText();
    std::vector<std::string> short_ = multiAxisFields();
    short_.pop_back();
    EXPECT_FALSE(page.SetSectionText(fields(short_)));
    EXPECT_EQ(page.GetSectionText(), before);
}

// Fields are applied in order until one is refused. Flag "2" at index 8 fails after fields 0 to 7
// are already in the controls, while later controls keep their defaults.
TEST(MultiAxisPageTest, BadFlagStopsAfterTheFieldsBeforeIt)
{
    CMultiAxisPage page;
    page.SetDefaults();
    std::vector<std::string> bad = multiAxisFields();
    bad[8] = "2";
    EXPECT_FALSE(page.SetSectionText(fields(bad)));
    EXPECT_TRUE(child<QCheckBox>(page, "nonOrthogonal")->isChecked());
    EXPECT_EQ(child<QLineEdit>(page, "fourthK")->text(), QStringLiteral("1."));
    EXPECT_EQ(child<QLineEdit>(page, "fourthZ")->text(), QStringLiteral("30."));
    EXPECT_TRUE(child<QRadioButton>(page, "fourthCcw")->isChecked());  // still the default
    EXPECT_EQ(child<QLineEdit>(page, "fifthI")->text(), QStringLiteral("0."));
}

// Writing normalises copies of the numbers ("007.50" becomes "7.5", and "10" becomes "10."). It
// leaves the typed text in the control and keeps the normalised copies, which KeptTexts returns.
TEST(MultiAxisPageTest, WritesNormalisedCopiesAndKeepsWhatWasTyped)
{
    CMultiAxisPage page;
    ASSERT_TRUE(page.SetSectionText(fields(multiAxisFields())));
    auto* pivot = child<QLineEdit>(page, "pivotLength");
    pivot->setText(QStringLiteral("007.50"));
    const std::string section = page.GetSectionText();
    const std::vector<std::string_view> written = nc::SplitFields(section);
    ASSERT_EQ(written.size(), 19u);
    EXPECT_EQ(written[18], "7.5");
    EXPECT_EQ(written[5], "10.");
    EXPECT_EQ(pivot->text(), QStringLiteral("007.50"));
    EXPECT_EQ(page.KeptTexts()[12], "7.5");
    EXPECT_EQ(page.KeptTexts()[2], "1.");
}

// The machine kind enables only the controls that kind uses. Under kind 1 the fourth-axis
// controls, RTCP, non-orthogonal and pivot are enabled, but the fifth-axis controls are not.
TEST(MultiAxisPageTest, MachineKindEnablesWhatTheMachineHas)
{
    CMultiAxisPage page;
    page.SetDefaults();
    auto* rtcp = child<QCheckBox>(page, "rtcp");
    auto* pivot = child<QLineEdit>(page, "pivotLength");
    page.ApplyMachineKind(1);  // 4轴摆头
    EXPECT_TRUE(rtcp->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(page, "nonOrthogonal")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>(page, "fourthI")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(page, "fourthCw")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(page, "fifthI")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(page, "fifthZ")->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(page, "fifthCcw")->isEnabled());
    EXPECT_TRUE(pivot->isEnabled());
    // Shown first so the mouse clicks reach the check box.
    page.show();
    QTest::mouseClick(rtcp, Qt::LeftButton);
    EXPECT_TRUE(rtcp->isChecked());
    // With RTCP checked the pivot length is disabled, and unchecking it enables the pivot again.
    EXPECT_FALSE(pivot->isEnabled());
    QTest::mouseClick(rtcp, Qt::LeftButton);
    EXPECT_TRUE(pivot->isEnabled());

    // Under kind 0 every line edit and button on the page is disabled.
    page.ApplyMachineKind(0);  // 3轴
    for (QWidget* control : page.findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractButton*>(control)) {
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        }
    }
    page.ApplyMachineKind(4);
    EXPECT_TRUE(child<QLineEdit>(page, "fifthI")->isEnabled());
}

// Both radios of a pair can stay checked, as stored, until a kind is applied. Applying kind 3
// leaves one radio per pair checked: fourth keeps CCW and fifth takes CW. Afterwards clicks toggle
// the pair as usual.
TEST(MultiAxisPageTest, RadioPairsStayAsStoredUntilTheKindIsApplied)
{
    CMultiAxisPage page;
    std::vector<std::string> both = multiAxisFields();
    both[8] = "1";
    both[9] = "1";
    both[16] = "0";
    both[17] = "0";
    ASSERT_TRUE(page.SetSectionText(fields(both)));
    auto* ccw = child<QRadioButton>(page, "fourthCcw");
    auto* cw = child<QRadioButton>(page, "fourthCw");
    EXPECT_TRUE(ccw->isChecked());
    EXPECT_TRUE(cw->isChecked());
    page.ApplyMachineKind(3);
    EXPECT_TRUE(ccw->isChecked());
    EXPECT_FALSE(cw->isChecked());
    EXPECT_FALSE(child<QRadioButton>(page, "fifthCcw")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(page, "fifthCw")->isChecked());
    page.show();
    clickRadio(cw);
    EXPECT_FALSE(ccw->isChecked());
    EXPECT_TRUE(cw->isChecked());
}

// A first field of 7 is refused. "2, -1" is refused at its second field, after R-plane index 2 has
// already been set. With no R-plane selection the page writes "1".
TEST(CannedCyclePageTest, ModesOutsideTheListFailAndNoSelectionWritesAbsolute)
{
    nc::ui::CCannedCyclePage page;
    EXPECT_FALSE(page.SetSectionText(fields({"7", "1"})));
    EXPECT_FALSE(page.SetSectionText(fields({"2", "-1"})));
    EXPECT_EQ(child<QComboBox>(page, "rPlane")->currentIndex(), 2);  // set before the bad field
    ASSERT_TRUE(page.SetSectionText(fields({"4", "3"})));
    EXPECT_EQ(child<QComboBox>(page, "holeBottom")->currentText(), QStringLiteral("相对R面"));
    child<QComboBox>(page, "rPlane")->setCurrentIndex(-1);
    EXPECT_EQ(page.GetSectionText(), fields({"1", "3"}));
}

// Valid sections round-trip byte for byte. A flag of "2", a missing field, a motion section of "",
// 1, 3 and an empty text are all refused.
TEST(ProgramFormatAndMotionPageTest, SectionsRoundTripAndBadFlagsFail)
{
    nc::ui::CProgramFormatPage format;
    const std::string markers = fields({"%", gbk("结束"), "(", ")", "1"});
    ASSERT_TRUE(format.SetSectionText(markers));
    EXPECT_EQ(format.GetSectionText(), markers);
    EXPECT_FALSE(format.SetSectionText(fields({"%", "%", "(", ")", "2"})));
    EXPECT_FALSE(format.SetSectionText(fields({"%", "%", "(", ")"})));

    nc::ui::CMotionPage motion;
    const std::string motionText = fields({"G00", "1", "0"});
    ASSERT_TRUE(motion.SetSectionText(motionText));
    EXPECT_EQ(motion.GetSectionText(), motionText);
    EXPECT_FALSE(motion.SetSectionText(fields({"", "1", "3"})));
    EXPECT_FALSE(motion.SetSectionText(""));
}

// The defaults of all seven pages, joined in file order, must equal the factory file byte for
// byte.
TEST(ControllerPagesTest, DefaultsOfAllSevenPagesAreTheFactoryFile)
{
    CMachinePage machine;
    CMultiAxisPage multiAxis;
    nc::ui::CAddressPage addresses;
    nc::ui::CMotionPage motion;
    nc::ui::CCannedCyclePage cannedCycle;
    nc::ui::CProgramFormatPage programFormat;
    nc::ui::CInstructionPage instructions;
    // In file order.
    nc::ui::CSectionPage* pages[] = {&machine, &multiAxis, &addresses, &motion, &cannedCycle, &programFormat, &instructions};
    nc::ControllerSections sections;
    // The loop is bounded by the section count, so `pages` must hold one page per section, in file
    // order.
    for (std::size_t i = 0; i < sections.size(); ++i) {
        pages[i]->SetDefaults();
        sections[i] = pages[i]->GetSectionText();
    }
    EXPECT_EQ(nc::JoinSections(sections), nc::FactoryControllerFile());
}

}  // namespace
