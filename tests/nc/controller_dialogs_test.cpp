// The controller editor and the machine-and-controller setup dialog on real definition
// files in a temporary application folder: the axis checks at OK, loading and resetting
// the pages, creating, editing and copying definitions, and write failures that leave the
// old files whole.

#include "controls/widgets/flat_tab_ctrl.h"
#include "controls/widgets/grid_list.h"
#include "nc/ctl_format.h"
#include "nc/factory_controller.h"
#include "nc/ui/controller/address_page.h"
#include "nc/ui/controller/controller_editor_dlg.h"
#include "nc/ui/controller/controller_setup_dlg.h"
#include "nc/ui/controller/machine_page.h"
#include "nc/ui/controller/multi_axis_page.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/ui/message_box.h"
#include "run_fixture.h"
#include "support/temp_dir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using nc::ui::CControllerEditorDlg;
using nc::ui::CControllerSetupDlg;

// The title given to the editor decides whether it opens in edit mode or new mode, so the tests
// pass these exact strings.
const QString kEditTitle = QString::fromUtf8(CControllerEditorDlg::kEditTitle);
const QString kNewTitle = QString::fromUtf8(CControllerEditorDlg::kNewTitle);

QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Replaces the machine section of a sectioned definition with the given fields and joins every
// section back into file bytes.
std::string withMachine(nc::ControllerSections sections, std::vector<std::string> machine)
{
    sections[nc::kSectionMachine] = nc::JoinFields(machine);
    return nc::JoinSections(sections);
}

// A factory definition of the given kind whose direction vectors are the given texts.
std::string definition(const char* kind, const char* fourth, const char* fifth)
{
    // The machine fields are 0, the kind, a description and three 100. values. In the multi-axis
    // fields the fourth direction fills positions 2 to 4 and the fifth fills 10 to 12, out of 19
    // fields.
    nc::ControllerSections s = nc::FactoryControllerSections();
    s[nc::kSectionMachine] = nc::JoinFields({"0", kind, "d", "100.", "100.", "100."});
    s[nc::kSectionMultiAxis] = nc::JoinFields({"0", "0", fourth, fourth, fourth, "0.", "0.", "0.", "1", "0", fifth, fifth,
                                               fifth, "0.", "0.", "0.", "1", "0", "0."});
    return nc::JoinSections(s);
}

// Every write fails with no space on the device while reads go on, so a save fails after the
// dialog has read its input.
class FailingWrites final : public platform::FileFaultInjector {
public:
    std::error_code beforeRead(const std::filesystem::path&) override { return {}; }
    std::error_code beforeWrite(const std::filesystem::path&) override
    {
        return std::make_error_code(std::errc::no_space_on_device);
    }
};

// The interceptor records the text of each message box and answers Ok, so no modal box blocks a
// test and shown lists exactly what was reported. app is a temporary application folder, and file
// writes into it.
class ControllerDialogTest : public ::testing::Test {
protected:
    QStringList shown;
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        shown << request.text;
        return static_cast<int>(QMessageBox::Ok);
    }};
    testsupport::TempDir app;
    QString file(std::string_view name, const std::string& bytes) { return qpath(app.write(name, bytes)); }
};

// Kind 0 checks no vector, kinds 1 and 2 check the fourth, and kind 3 checks both, fourth first.
// "-0." and "0.000" count as zero while "0.001" passes. Kind 1 with a zero fifth vector passes,
// because that vector is not checked.
TEST_F(ControllerDialogTest, DirectionVectorsAreCheckedForTheAxesTheKindHas)
{
    struct Case {
        const char* name;
        const char* kind;
        const char* fourth;
        const char* fifth;
        const char* message;  // null: OK succeeds
    };
    const Case cases[] = {
        {"3 axes, all zero", "0", "0.", "0.", nullptr},
        {"4-axis table, zero", "2", "0.", "1.", "第四轴方向向量错误"},
        {"negative zero", "2", "-0.", "1.", "第四轴方向向量错误"},
        {"zero with decimals", "1", "0.000", "1.", "第四轴方向向量错误"},
        {"a thousandth", "1", "0.001", "0.", nullptr},
        {"5 axes, fourth first", "3", "0.", "0.", "第四轴方向向量错误"},
        {"5 axes, fifth", "3", "1.", "0.", "第五轴方向向量错误"},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the comparison sees only this case's messages.
        shown.clear();
        const QString path = file("c.ctl", definition(c.kind, c.fourth, c.fifth));
        CControllerEditorDlg editor(path, kEditTitle);
        editor.show();
        ASSERT_TRUE(editor.FileLoaded()) << c.name;
        // Clicking the real OK button goes through the same path as a user, including the switch
        // of tab and focus checked below.
        QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
        if (c.message == nullptr) {
            EXPECT_EQ(editor.result(), QDialog::Accepted) << c.name;
            EXPECT_TRUE(shown.isEmpty()) << c.name;
            continue;
        }
        EXPECT_EQ(editor.result(), QDialog::Rejected) << c.name;
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.message)}) << c.name;
        // On a failed check the editor switches to the multi-axis tab, moves focus to the first
        // component field of the offending vector and selects all of its text.
        EXPECT_EQ(editor.Tabs()->currentIndex(), CControllerEditorDlg::kMultiAxisTab) << c.name;
        auto* multiAxis = static_cast<nc::ui::CMultiAxisPage*>(editor.Page(nc::kSectionMultiAxis));
        // The expected message decides which vector's field should now have focus.
        const bool fifth = std::string_view(c.message) == "第五轴方向向量错误";
        QLineEdit* field = multiAxis->NumberField(fifth ? nc::ui::CMultiAxisPage::kFifthDirection
                                                        : nc::ui::CMultiAxisPage::kFourthDirection);
        EXPECT_EQ(field->objectName(), fifth ? QStringLiteral("fifthI") : QStringLiteral("fourthI"));
        EXPECT_EQ(editor.focusWidget(), field) << c.name;
        EXPECT_EQ(field->selectedText(), field->text()) << c.name;
    }
}

TEST_F(ControllerDialogTest, FixingTheFourthAxisLeadsToTheFifthAxisMessage)
{
    CControllerEditorDlg editor(file("c.ctl", definition("3", "0.", "0.")), kEditTitle);
    editor.show();
    editor.BuildFileText();
    auto* multiAxis = static_cast<nc::ui::CMultiAxisPage*>(editor.Page(nc::kSectionMultiAxis));
    // Offset 2 is the third component of the fourth direction. Setting it to 1 makes that vector
    // valid, so the second pass stops at the fifth one.
    multiAxis->NumberField(nc::ui::CMultiAxisPage::kFourthDirection + 2)->setText(QStringLiteral("1"));
    editor.BuildFileText();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("第四轴方向向量错误"), QStringLiteral("第五轴方向向量错误")}));
}

// With no kind chosen, the OK path rejects without a message, so nothing is collected or saved.
TEST_F(ControllerDialogTest, NoKindSelectedDoesNothingAndSaysNothing)
{
    CControllerEditorDlg editor(file("c.ctl", definition("1", "0.", "0.")), kEditTitle);
    editor.findChild<QComboBox*>(QStringLiteral("kind"))->setCurrentIndex(-1);
    editor.BuildFileText();
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_TRUE(shown.isEmpty());
}

// Only six sections are joined with the section separator. The constructor reports it once, and
// the pages stay empty: no address rows and no reference X.
TEST_F(ControllerDialogTest, ASixSectionFileIsReportedOnceAndThePagesAreLeftAlone)
{
    nc::ControllerSections s = nc::FactoryControllerSections();
    std::string six = s[0];
    for (int i = 1; i < 6; ++i) {
        six += nc::kSectionSeparator + s[static_cast<std::size_t>(i)];
    }
    CControllerEditorDlg editor(file("six.ctl", six), kEditTitle);
    EXPECT_EQ(shown, QStringList{QStringLiteral("机床及控制系统文件不存在或损坏")});
    EXPECT_FALSE(editor.FileLoaded());
    EXPECT_EQ(static_cast<nc::ui::CTablePage*>(editor.Page(nc::kSectionAddresses))->Grid()->rowCount(), 0);
    EXPECT_TRUE(editor.findChild<QLineEdit*>(QStringLiteral("referenceX"))->text().isEmpty());
}

// In new mode the save path is asked for at every OK, before any check runs.
TEST_F(ControllerDialogTest, NewModeAsksForThePathAtEveryOkUntilTheChecksPass)
{
    CControllerEditorDlg editor(QString(), kNewTitle);
    int asked = 0;
    QString answer;
    editor.SetSavePathChooser([&](const QString&, const QString& title, const QString& filter) {
        ++asked;
        EXPECT_EQ(title, QStringLiteral("保存机床及控制系统文件"));
        EXPECT_EQ(filter, QStringLiteral("ctl 文件(*.ctl)"));
        return answer;
    });
    auto* kind = editor.findChild<QComboBox*>(QStringLiteral("kind"));
    kind->setCurrentIndex(2);
    // The chooser returns an empty path, which cancels before the pages are collected. The machine
    // page reports kind -1 although the combo shows index 2.
    editor.BuildFileText();  // cancelled: nothing is collected
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(static_cast<nc::ui::CMachinePage*>(editor.Page(nc::kSectionMachine))->MachineKind(), -1);
    EXPECT_EQ(kind->currentIndex(), 2);

    answer = qpath(app / "new.ctl");
    // Index 2 is a kind with a fourth axis, and the default vectors are zero, so the check fails
    // after the path is chosen.
    editor.BuildFileText();  // the 4th axis of the defaults is zero
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(shown, QStringList{QStringLiteral("第四轴方向向量错误")});
    kind->setCurrentIndex(0);
    // Kind 0 checks no vector, so this pass is accepted and the file equals the factory
    // definition.
    editor.BuildFileText();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(editor.SavePath(), answer);
    EXPECT_EQ(editor.FileText(), nc::FactoryControllerFile());
}

// The file's addresses, instructions and machine fields differ from the factory ones. An empty
// load request resets every page, so the saved text is the factory file again.
TEST_F(ControllerDialogTest, AnEmptyLoadRequestResetsAllPagesToTheDefaults)
{
    nc::ControllerSections s = nc::FactoryControllerSections();
    s[nc::kSectionAddresses] = nc::JoinFields({"Q", "a", "0", "N", ""});
    s[nc::kSectionInstructions] = nc::JoinFields({"G7", "b", "0", ""});
    CControllerEditorDlg editor(file("c.ctl", withMachine(s, {"0", "0", "x", "1", "2", "3"})), kNewTitle);
    // New mode with a file is what the machine page's template makes of it.
    static_cast<nc::ui::CMachinePage*>(editor.Page(nc::kSectionMachine))->SendLoadRequest(QString());
    editor.SetSavePathChooser([this](const QString&, const QString&, const QString&) { return qpath(app / "x.ctl"); });
    editor.BuildFileText();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(editor.FileText(), nc::FactoryControllerFile());
}

// The editor runner presses OK without showing the editor, so OnNew writes its file without user
// input. The file is then loaded both by path and through its parsed sections.
TEST_F(ControllerDialogTest, TheFileANewDefinitionCreatesRunsAProgram)
{
    const QString target = qpath(app / "made.ctl");
    CControllerSetupDlg setup(QString(), app.path());
    setup.SetSaveChooser([&](const QString&, const QString&, const QString&) { return target; });
    setup.SetEditorRunner([](CControllerEditorDlg& editor) {
        editor.BuildFileText();
        return editor.result();
    });
    setup.OnNew();
    ASSERT_EQ(app.read("made.ctl"), nc::FactoryControllerFile());
    EXPECT_TRUE(nc::CNcInterpreter(target.toStdString()).IsControllerLoaded());
    nctest::Interpreter interpreter(*nc::ReadControllerSections(target.toStdString()));
    ASSERT_TRUE(interpreter.object().IsControllerLoaded());
    const nctest::RunOutcome run = interpreter.Run("%\nG0 X0 Y0 Z50\nG1 X10 F100\n");
    ASSERT_TRUE(run.ok);
    // The rapid line sets the start point; the feed move leaves it.
    EXPECT_EQ(nctest::RecordsAsText(run.results), "feed L2 M0 (0,0,50)->(10,0,50) F100\n");
}

// Before each test, puts the factory definition at Controller/Fanuc.ctl in the application folder
// and keeps its path. The dialog shows this file when it is given no stored path.
class SetupDialogTest : public ControllerDialogTest {
protected:
    void SetUp() override
    {
        factory = qpath(app.write("Controller/Fanuc.ctl", nc::FactoryControllerFile()));
    }
    QString factory;
};

// The stored path was empty and OK leaves the factory path, so the dialog counts this as changed.
TEST_F(SetupDialogTest, WithoutAStoredPathTheFactoryFileIsShownAndOkMarksItChanged)
{
    CControllerSetupDlg setup(QString(), app.path());
    EXPECT_EQ(setup.findChild<QLineEdit*>(QStringLiteral("path"))->text(), factory);
    EXPECT_EQ(setup.findChild<QLineEdit*>(QStringLiteral("machine"))->text(), QStringLiteral("铣床"));
    EXPECT_EQ(setup.findChild<QLineEdit*>(QStringLiteral("kind"))->text(), QStringLiteral("3轴"));
    EXPECT_EQ(setup.findChild<QPlainTextEdit*>(QStringLiteral("description"))->toPlainText(),
              QStringLiteral("3轴fanuc,通用型"));
    setup.OnOK();
    EXPECT_EQ(setup.result(), QDialog::Accepted);
    EXPECT_TRUE(setup.Changed());
    EXPECT_EQ(setup.Path(), factory);
    EXPECT_TRUE(shown.isEmpty());
}

// Both spellings are written to disk, so OK accepts either. Only the exact comparison of the path
// text decides Changed.
TEST_F(SetupDialogTest, PathsCompareExactly)
{
    struct Case {
        const char* name;
        bool sameCase;
        bool changed;
    };
    const Case cases[] = {{"same path", true, false}, {"other letter case", false, true}};
    const QString lower = qpath(app.write("Controller/mill.ctl", nc::FactoryControllerFile()));
    const QString upper = qpath(app.write("Controller/MILL.ctl", nc::FactoryControllerFile()));
    for (const Case& c : cases) {
        CControllerSetupDlg setup(lower, app.path());
        setup.findChild<QLineEdit*>(QStringLiteral("path"))->setText(c.sameCase ? lower : upper);
        setup.OnOK();
        EXPECT_EQ(setup.result(), QDialog::Accepted) << c.name;
        EXPECT_EQ(setup.Changed(), c.changed) << c.name;
    }
}

// A first field of "3" still succeeds, with an empty machine box. The description is stored in GBK
// and shows as its Unicode text. Kind 12 and an empty first field make ShowTextInfo return false.
TEST_F(SetupDialogTest, SummaryOfTheMachineSection)
{
    const nc::ControllerSections s = nc::FactoryControllerSections();
    CControllerSetupDlg setup(QString(), app.path());
    EXPECT_TRUE(setup.ShowTextInfo(withMachine(s, {"3", "4", platform::utf8ToGbk("描述"), "1", "2", "3"})));
    EXPECT_TRUE(setup.findChild<QLineEdit*>(QStringLiteral("machine"))->text().isEmpty());
    EXPECT_EQ(setup.findChild<QLineEdit*>(QStringLiteral("kind"))->text(), QStringLiteral("5轴-摆头-转台"));
    EXPECT_EQ(setup.findChild<QPlainTextEdit*>(QStringLiteral("description"))->toPlainText(), QStringLiteral("描述"));
    EXPECT_FALSE(setup.ShowTextInfo(withMachine(s, {"0", "12", "d", "1", "2", "3"})));
    EXPECT_FALSE(setup.ShowTextInfo(withMachine(s, {"", "1", "d", "1", "2", "3"})));
}

// OnNew saves a new file and leaves the shown definition as it was. OnEdit then edits the file the
// dialog was opened with, not the path typed into the box, so Fanuc.ctl stays untouched while
// mill.ctl gets kind 2.
TEST_F(SetupDialogTest, NewLeavesTheShownDefinitionAndEditWorksOnTheOpenedFile)
{
    const QString mill = qpath(app.write("Controller/mill.ctl", definition("1", "1.", "0.")));
    CControllerSetupDlg setup(mill, app.path());
    EXPECT_EQ(setup.findChild<QLineEdit*>(QStringLiteral("kind"))->text(), QStringLiteral("4轴摆头"));
    setup.SetSaveChooser([this](const QString&, const QString&, const QString&) { return qpath(app / "n.ctl"); });
    QStringList titles;
    QString changeKindTo = QStringLiteral("3轴");
    setup.SetEditorRunner([&](CControllerEditorDlg& editor) {
        titles << editor.windowTitle();
        editor.findChild<QComboBox*>(QStringLiteral("kind"))->setCurrentText(changeKindTo);
        editor.BuildFileText();
        return editor.result();
    });
    setup.OnNew();
    EXPECT_EQ(app.read("n.ctl"), nc::FactoryControllerFile());
    EXPECT_EQ(setup.findChild<QLineEdit*>(QStringLiteral("kind"))->text(), QStringLiteral("4轴摆头"));

    setup.findChild<QLineEdit*>(QStringLiteral("path"))->setText(factory);
    changeKindTo = QStringLiteral("4轴转台");
    setup.OnEdit();
    EXPECT_EQ(titles, (QStringList{kNewTitle, kEditTitle}));
    EXPECT_EQ(app.read("Controller/Fanuc.ctl"), nc::FactoryControllerFile());
    // Choosing "4轴转台" in the editor writes kind field "2". The rest of the definition is kept byte
    // for byte.
    EXPECT_EQ(app.read("Controller/mill.ctl"), definition("2", "1.", "0."));
    EXPECT_EQ(setup.findChild<QLineEdit*>(QStringLiteral("kind"))->text(), QStringLiteral("4轴转台"));
    EXPECT_TRUE(shown.isEmpty());
}

// The file is missing, so OK is rejected with one message. The path field takes focus with all of
// its text selected, ready to be retyped.
TEST_F(SetupDialogTest, OkWithAMissingFileSaysSoAndSelectsThePath)
{
    CControllerSetupDlg setup(QString(), app.path());
    setup.show();
    QLineEdit* path = setup.findChild<QLineEdit*>(QStringLiteral("path"));
    path->setText(qpath(app / "Controller/none.ctl"));
    setup.OnOK();
    EXPECT_EQ(setup.result(), QDialog::Rejected);
    EXPECT_EQ(shown, QStringList{QStringLiteral("机床及控制系统文件无效，或不存在")});
    EXPECT_EQ(setup.focusWidget(), path);
    EXPECT_EQ(path->selectedText(), path->text());
}

// Both the stored file and the factory fallback are missing. One message is shown, Edit and Save
// As are disabled, and only New stays usable.
TEST_F(SetupDialogTest, NeitherFileReadableDisablesEditAndSaveAs)
{
    std::filesystem::remove(app / "Controller/Fanuc.ctl");
    CControllerSetupDlg setup(qpath(app / "gone.ctl"), app.path());
    EXPECT_EQ(shown, QStringList{QStringLiteral("机床及控制系统文件不存在或损坏")});
    EXPECT_FALSE(setup.findChild<QPushButton*>(QStringLiteral("edit"))->isEnabled());
    EXPECT_FALSE(setup.findChild<QPushButton*>(QStringLiteral("saveAs"))->isEnabled());
    EXPECT_TRUE(setup.findChild<QPushButton*>(QStringLiteral("new"))->isEnabled());
}

TEST_F(SetupDialogTest, WriteFailuresSaySoAndLeaveTheOldFilesWhole)
{
    const std::string old = definition("1", "1.", "0.");
    const QString mill = qpath(app.write("Controller/mill.ctl", old));
    app.write("Controller/copy.ctl", "old copy");
    CControllerSetupDlg setup(mill, app.path());
    setup.SetEditorRunner([](CControllerEditorDlg& editor) {
        editor.findChild<QComboBox*>(QStringLiteral("kind"))->setCurrentIndex(0);
        editor.BuildFileText();
        return editor.result();
    });
    setup.SetSaveChooser([this](const QString&, const QString&, const QString&) { return qpath(app / "Controller/copy.ctl"); });
    FailingWrites faults;
    // The injector stays in force until the guard leaves scope at the end of the test, so both
    // calls below fail their writes.
    platform::ScopedFileFaultInjector guard(faults);
    setup.OnEdit();
    setup.OnSaveAs();
    // Each action reports its own failure once. Both files keep their old bytes, so neither write
    // got as far as replacing a file.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("保存机床及控制系统文件失败"), QStringLiteral("当前机床及控制系统另存为失败")}));
    EXPECT_EQ(app.read("Controller/mill.ctl"), old);
    EXPECT_EQ(app.read("Controller/copy.ctl"), "old copy");
}

// Save As copies the current file's bytes as they are and does not switch the dialog to the copy.
TEST_F(SetupDialogTest, SaveAsCopiesTheCurrentFile)
{
    const std::string bytes = definition("2", "1.", "0.");
    const QString mill = qpath(app.write("Controller/mill.ctl", bytes));
    CControllerSetupDlg setup(mill, app.path());
    setup.SetSaveChooser([this](const QString&, const QString&, const QString&) { return qpath(app / "copy.ctl"); });
    setup.OnSaveAs();
    EXPECT_EQ(app.read("copy.ctl"), bytes);
    EXPECT_EQ(setup.findChild<QLineEdit*>(QStringLiteral("path"))->text(), mill);
    EXPECT_TRUE(shown.isEmpty());
}

}  // namespace
