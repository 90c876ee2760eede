// The tool-and-holder dialog over real Config files in a temporary program folder.

#include "support/hang_bound.h"
#include "tools/ui/tool_holder_dlg.h"

#include "controls/widgets/flat_tab_ctrl.h"
#include "page_fixture.h"
#include "platform/ui/message_box.h"
#include "support/file_size_limit.h"
#include "tools/tool_data.h"
#include "tools/ui/holder_page.h"
#include "tools/ui/tool_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using namespace tools::ui;
using platform::ui::MessageRequest;

class ToolHolderDlgTest : public ::testing::Test, public tooltest::PageFixture {
protected:
    // The interceptor catches each message box the dialog raises, records its text and icon in
    // call order, and replies with the button held in answer. A test therefore sets answer before
    // the click that raises the box.
    ToolHolderDlgTest()
        : interceptor([this](const MessageRequest& request) {
              messages.push_back(request.text.toStdString());
              icons.push_back(request.icon);
              // answer is read when each box appears, not when the fixture is built, so changing
              // it between two clicks changes the reply to the next box.
              return static_cast<int>(answer);
          })
    {
    }

    // Shows the dialog and waits, at most kHangBoundMs, until it is the active window, because the
    // focus and selection checks later need keyboard focus inside it. A timeout is recorded as a
    // test failure, but the dialog is still returned.
    std::unique_ptr<CToolHolderDlg> open(std::unique_ptr<CToolHolderDlg> dialog)
    {
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get(), testsupport::kHangBoundMs));
        return dialog;
    }
    QLineEdit* toolEdit(CToolHolderDlg& dialog, int id) { return dialog.ToolPage().ControlAs<QLineEdit>(id); }
    // Sets the kind combo and then emits activated by hand. setCurrentIndex alone emits only
    // currentIndexChanged, so a page that reacts to a user's choice through activated would not
    // see the change.
    void chooseKind(CToolHolderDlg& dialog, int index)
    {
        auto* kinds = dialog.ToolPage().ControlAs<QComboBox>(toolpage::Kind);
        kinds->setCurrentIndex(index);
        emit kinds->activated(index);
    }
    // Library file inside the temporary program folder. Tests compare its bytes before and after
    // an action to prove whether the dialog wrote it.
    std::filesystem::path library() const { return folder / "Config/ToolLib.ini"; }

    // messages and icons grow together, one entry per box, so icons.back() belongs to the last
    // message.
    std::vector<std::string> messages;
    std::vector<QMessageBox::Icon> icons;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    platform::ui::ScopedMessageInterceptor interceptor;
};

TEST_F(ToolHolderDlgTest, ARejectionSelectsTheFieldOnItsTab)
{
    struct Case {
        const char* name;
        bool holderField;
        const char* message;
    };
    // Each case fails validation on a different tab. A corner radius of 15 is refused on the tool
    // tab. A radius of 2 is accepted, so the holder's zero top diameter becomes the first and only
    // failure.
    for (const Case& c : {Case{"corner radius on the tool tab", false, "刀角半径太大，不能大于刀具直径的一半,请重新设置"},
                          Case{"holder top diameter", true, "夹头上底直径必须大于0,请重新设置"}}) {
        SCOPED_TRACE(c.name);
        // The fixture, and with it the message list, lives across the whole loop, while each case
        // opens a fresh dialog.
        messages.clear();
        auto dialog = open(CToolHolderDlg::ForSimulator(1, services()));
        chooseKind(*dialog, tools::kind::BullNose);
        toolEdit(*dialog, toolpage::CornerRadius)->setText(c.holderField ? "2" : "15");
        QLineEdit* field = toolEdit(*dialog, toolpage::CornerRadius);
        // The holder's top diameter is filled only after ticking Defined on tab 1. The test then
        // goes back to tab 0, so the checks prove that OK brings the failing tab forward.
        if (c.holderField) {
            dialog->Tabs().setCurrentIndex(1);
            dialog->HolderPage().ControlAs<QCheckBox>(holderpage::Defined)->click();
            field = dialog->HolderPage().ControlAs<QLineEdit>(holderpage::TopDiameter);
            field->setText("0");
            dialog->Tabs().setCurrentIndex(0);
        }
        dialog->OkButton()->click();
        // ASSERT ends the case on a different message, since the tab and focus checks below only
        // apply to this rejection.
        ASSERT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_EQ(icons.back(), QMessageBox::Critical);
        EXPECT_EQ(dialog->Tabs().currentIndex(), c.holderField ? 1 : 0);
        // The refused field gets focus with all of its text selected, and the dialog stays open
        // for correction.
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->selectedText(), field->text());
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(ToolHolderDlgTest, ARejectedOkThenCancelRejects)
{
    auto dialog = open(CToolHolderDlg::ForSimulator(1, services()));
    // An empty name makes OK fail. Cancel afterwards must still close with Rejected, so a refused
    // OK leaves nothing behind that blocks Cancel.
    toolEdit(*dialog, toolpage::Name)->clear();
    dialog->OkButton()->click();
    EXPECT_EQ(messages, std::vector<std::string>{"刀具名称不能为空,请重新设置"});
    dialog->CancelButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(ToolHolderDlgTest, EnterDoesNotCloseAndEscapeInsideAPageIsIgnored)
{
    auto dialog = open(CToolHolderDlg::ForSimulator(1, services()));
    QLineEdit* name = toolEdit(*dialog, toolpage::Name);
    // Return and Escape pressed in a line edit on the page both leave the dialog open. Escape only
    // rejects once focus is on the dialog's own Cancel button.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    dialog->CancelButton()->setFocus();
    QTest::keyClick(dialog->CancelButton(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(ToolHolderDlgTest, AnAcceptedToolIsTheResult)
{
    // Opened for the library with the name TOOL and kind 0. The number typed as 007 comes back as
    // 7, so an accepted number loses its leading zeros.
    auto dialog = open(CToolHolderDlg::ForLibrary("TOOL", 0, true, services()));
    toolEdit(*dialog, toolpage::Number)->setText("007");
    dialog->OkButton()->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Tool().name, "TOOL");
    EXPECT_EQ(dialog->Tool().number, "7");
    EXPECT_EQ(dialog->Tool().kind, 0);
}

TEST_F(ToolHolderDlgTest, SavingToTheLibraryWritesTheEntryInTheLibraryNumbering)
{
    // One existing entry makes sure the library file exists before the save, so its bytes can be
    // compared afterwards.
    putLibraryTool(tooltest::solidTool("OLD", 0));
    auto dialog = open(CToolHolderDlg::ForSimulator(1, services()));
    toolEdit(*dialog, toolpage::Name)->setText("NEWCYL");

    // Answering No to the confirmation must leave the library unchanged, byte for byte.
    answer = QMessageBox::No;
    const std::string before = testsupport::readBytes(library());
    dialog->SaveButton()->click();
    EXPECT_EQ(messages, std::vector<std::string>{"你确定要将当前刀具存入刀库吗?"});
    EXPECT_EQ(testsupport::readBytes(library()), before);

    // With Yes, the confirmation is followed by a second box, of kind Information.
    answer = QMessageBox::Yes;
    messages.clear();
    dialog->SaveButton()->click();
    EXPECT_EQ(messages, (std::vector<std::string>{"你确定要将当前刀具存入刀库吗?", "刀具已经成功存入刀库"}));
    EXPECT_EQ(icons.back(), QMessageBox::Information);

    // expected holds, field by field, what the dialog should store for a new cylinder named
    // NEWCYL. Saving it through CToolData into a copy of the old file gives the exact bytes the
    // dialog's save must produce, including where the section lands.
    tools::ToolRecord expected;
    expected.name = "NEWCYL";
    expected.kind = 0;
    expected.toolDims = {"20.", "0.", "0.", "80."};
    expected.display = 1;
    expected.colour = kStartToolColour;
    expected.shankDisplay = 1;
    expected.shankColour = kStartToolColour;
    expected.shankDims = {"0.", "0.", "0.", "0."};
    expected.holderDims = {"0.", "0.", "0.", "0."};
    tools::CToolData data;
    const auto expectedFile = folder / "expected.ini";
    testsupport::writeBytes(expectedFile, before);
    data.SaveToIni(expected, expectedFile);
    EXPECT_EQ(testsupport::readBytes(library()), testsupport::readBytes(expectedFile));
}

TEST_F(ToolHolderDlgTest, SavingRefusesNonSolidKindsAndDuplicates)
{
    // Both refusals come after the confirmation, and neither one writes the file.
    putLibraryTool(tooltest::solidTool("OLD", 0));
    const std::string before = testsupport::readBytes(library());
    struct Case {
        const char* name;
        int kind;
        const char* toolName;
        const char* message;
    };
    // Kind Line is refused because it is not a solid tool. A Cylinder named OLD is refused because
    // the library already holds OLD.
    for (const Case& c : {Case{"line", tools::kind::Line, "NEW", "点、直线等非实体刀具不能存入刀库"},
                          Case{"duplicate", tools::kind::Cylinder, "OLD", "刀具名称与刀库中已有的刀具重复,请重新设置"}}) {
        SCOPED_TRACE(c.name);
        messages.clear();
        auto dialog = open(CToolHolderDlg::ForSimulator(1, services()));
        chooseKind(*dialog, c.kind);
        toolEdit(*dialog, toolpage::Name)->setText(c.toolName);
        dialog->SaveButton()->click();
        EXPECT_EQ(messages, (std::vector<std::string>{"你确定要将当前刀具存入刀库吗?", c.message}));
        EXPECT_EQ(testsupport::readBytes(library()), before);
    }
}

TEST_F(ToolHolderDlgTest, AFailedLibraryWriteIsReportedAndKeepsTheFile)
{
    // Forty entries make the file large enough that a limit of half its size cuts a rewrite off
    // partway.
    for (int i = 0; i < 40; ++i) {
        putLibraryTool(tooltest::solidTool(("OLD" + std::to_string(i)).c_str(), 0));
    }
    const std::string before = testsupport::readBytes(library());
    auto dialog = open(CToolHolderDlg::ForSimulator(1, services()));
    toolEdit(*dialog, toolpage::Name)->setText("NEWCYL");
    {
        // The limit lasts only for the save click. The error box follows the confirmation, and the
        // file keeps its old bytes, so a failed write leaves no partial library behind.
        testsupport::FileSizeLimit limit(before.size() / 2);
        dialog->SaveButton()->click();
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"你确定要将当前刀具存入刀库吗?", "刀具库文件不存在或损坏"}));
    EXPECT_EQ(testsupport::readBytes(library()), before);
}

TEST_F(ToolHolderDlgTest, LoadingFromTheLibraryFillsBothPagesOrReportsTheFailure)
{
    // GOOD has kind 2, which is expected to reload as BullNose. BADHOLDER stores a holder total
    // length of 60000, which the load refuses.
    tools::ToolRecord good = tooltest::solidTool("GOOD", 2);
    tools::ToolRecord badHolder = tooltest::solidTool("BADHOLDER", 0);
    badHolder.holderDims[tools::cone::TotalLength] = "60000";
    putLibraryTool(good);
    putLibraryTool(badHolder);
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        bool loaded;
    };
    // chosen is what the chooser hands back: a present name, an absent name, a name whose holder
    // is refused, and an empty choice. Every case except the first gives the single load-failure
    // message.
    for (const Case& c : {Case{"good entry", "GOOD", true}, Case{"missing entry", "NONE", false},
                          Case{"holder refused", "BADHOLDER", false}, Case{"empty choice", "", false}}) {
        SCOPED_TRACE(c.name);
        messages.clear();
        auto dialog = open(CToolHolderDlg::ForSimulator(1, services()));
        // The lambda captures c by reference; each dialog is created and destroyed within the same
        // iteration as its c.
        dialog->SetLibraryChooser([&c] { return c.chosen; });
        dialog->LoadButton()->click();
        if (c.loaded) {
            // A successful load fills both pages: the tool's name and kind, plus a ticked Defined
            // box on the holder page.
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(toolEdit(*dialog, toolpage::Name)->text(), "GOOD");
            EXPECT_EQ(dialog->ToolPage().Values().kind, tools::kind::BullNose);
            EXPECT_TRUE(dialog->HolderPage().ControlAs<QCheckBox>(holderpage::Defined)->isChecked());
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{"从刀库载入刀具失败"});
        }
    }
}

}  // namespace
