// The gouge check in the tool-path view on the X display, as a user reaches it: a program
// simulated over a part imported from an STL file the test writes, "过切碰撞检查" (32976)
// showing the panel, the panel's start running the animated and the fast check, the
// result box, the hit rows and a row chosen, the panel's status line at the end; a
// straight shank checked; the refusals, a check the engine cannot run, the settings
// command, one move's gouge, and the engine's memory question answered or cut short by a
// close.
#include "toolpath_run_fixture.h"

#include "app/doc/part_commands.h"
#include "app/doc/quorel_doc.h"
#include "controls/widgets/mark_icon_list.h"
#include "gouge/ui/gouge_check_dlg.h"
#include "gouge/ui/gouge_result_dlg.h"
#include "gouge/ui/gouge_settings_dlg.h"
#include "nc/factory_controller.h"
#include "platform/ui/message_box.h"
#include "support/modal_answer.h"
#include "toolpath/ui/sim_panel_dlg.h"
#include "toolpath/ui/tool_path_info_dlg.h"
#include "controls/widgets/number_edits.h"
#include "tools/tool_data.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <array>
#include <cfloat>
#include <cstring>
#include <fstream>
#include <vector>

namespace doctest {
namespace {

using gouge::ui::CGougeCheckDlg;
namespace panelid = gouge::ui::gougepanel;

// Down to z 1 over the plate (its top at 0), along x, then down to -1 and along y.
constexpr std::string_view kProgram =
    "G90 G17 G0 X-40 Y-40 Z5\r\nG1 Z1 F100\r\nG1 X40\r\nG1 Z-1\r\nG1 Y40\r\nG1 Z5\r\nM30\r\n";

using StlTriangle = std::array<float, 12>;  // normal, then three corners

// The square plate -50..50 at z 0: two triangles.
const std::vector<StlTriangle> kPlate{{0, 0, 1, -50, -50, 0, 50, -50, 0, 50, 50, 0},
                                      {0, 0, 1, -50, -50, 0, 50, 50, 0, -50, 50, 0}};
// The plate with the top of a block 40 high over x -10..10, y -36..-30 beside the move along
// x at y -40 (a height map sees no walls).
const std::vector<StlTriangle> kPlateAndBlock{kPlate[0],
                                              kPlate[1],
                                              {0, 0, 1, -10, -36, 40, 10, -36, 40, 10, -30, 40},
                                              {0, 0, 1, -10, -36, 40, 10, -30, 40, -10, -30, 40}};

// A binary STL of the triangles.
void writeStl(const std::filesystem::path& file, const std::vector<StlTriangle>& triangles)
{
    std::ofstream out(file, std::ios::binary);
    const char header[80] = "plate";
    out.write(header, sizeof header);
    const auto count = static_cast<std::uint32_t>(triangles.size());
    out.write(reinterpret_cast<const char*>(&count), sizeof count);
    for (const auto& t : triangles) {
        out.write(reinterpret_cast<const char*>(t.data()), sizeof(float) * t.size());
        const std::uint16_t attributes = 0;
        out.write(reinterpret_cast<const char*>(&attributes), sizeof attributes);
    }
}

// The current tool of these tests: a flat D10 L30, with no shank and no holder.
tools::ToolRecord flatD10()
{
    tools::ToolRecord tool;
    tool.name = "D10";
    tool.number = "1";
    tool.kind = tools::kind::Cylinder;
    tool.toolDims = {"10", "0", "0", "30"};
    tool.display = 1;
    return tool;
}

struct ToolpathGougeTest : ToolpathRunsTest {
    static void keep(const QImage& image, const char* name)
    {
        if (!qEnvironmentVariableIsEmpty("QUOREL_SCREENSHOT")) {
            image.save(qEnvironmentVariable("QUOREL_SCREENSHOT") + '-' + QLatin1String(name) + ".png");
        }
    }
    // The program simulated with the tool as the current tool.
    SimuView* open(std::string_view program = kProgram, const tools::ToolRecord& tool = flatD10())
    {
        const std::string controller = appFolder.write("Controller/Fanuc.ctl", nc::FactoryControllerFile()).string();
        const std::filesystem::path ini = appFolder.write(
            "Config/Simulator.ini", "[MachAndController]\r\nconfiguration=" + controller + "\r\n");
        tools::CToolData data;
        EXPECT_FALSE(data.SaveToIniKey("MetricCutting", "Paramerter", tool, ini));
        startWithView();
        return simulate("gouge.nc", "%\r\n" + std::string(program) + "%\r\n");
    }
    quorel::CQuorelDoc& document() { return *activeDocument(); }
    bool importPlate(const std::vector<StlTriangle>& triangles = kPlate)
    {
        const std::filesystem::path stl = appFolder / "plate.stl";
        writeStl(stl, triangles);
        quorel::ImportPart(document(), quorel::PartIoStatus{}, [&](const QString&, const std::string&) {
            return std::optional<quorel::PartImportChoice>(
                quorel::PartImportChoice{QString::fromStdString(stl.string()), "0.05", Qt::gray, 1});
        });
        return waitFor([&] {
            return document().GetPartTriangles()->GetTriangleCount() == triangles.size() && !document().m_bBusy;
        });
    }
    static gouge::OverCutSetting gougeOnly(bool report = true)
    {
        gouge::OverCutSetting s;
        s.fCutTolerance = 0.5f;
        s.nStartLine = 1;
        s.bCheckGouge = 1;
        s.bOutputReport = report ? 1 : 0;
        s.dTolerance = 0.01;
        return s;
    }
    // Presses the panel's start and closes the result box, keeping its two columns and the
    // panel's status line as the box showed.
    bool startAndReadResult(SimuView* view, QString& labels, QString& values, QString* status = nullptr)
    {
        bool shown = false;
        testsupport::answerNextModal<gouge::ui::CGougeResultDlg>([&](gouge::ui::CGougeResultDlg& box) {
            labels = box.LabelsText()->text();
            values = box.ValuesText()->text();
            if (status != nullptr) {
                *status = static_cast<QLabel*>(view->GougePanel()->Control(panelid::DetailText))->text();
            }
            shown = true;
            box.CloseButton()->click();
        });
        qobject_cast<QAbstractButton*>(view->GougePanel()->Control(panelid::Start))->click();
        return waitFor([&] { return shown && !view->IsChecking() && !view->IsRunning(); });
    }
    // Presses the panel's start where the check is not to run: the result boxes that come
    // anyway are closed and counted.
    int startAndCountResultBoxes(SimuView* view)
    {
        int boxes = 0;
        QTimer watch;
        watch.setInterval(testsupport::kModalPollMs);
        QObject::connect(&watch, &QTimer::timeout, [&boxes] {
            if (auto* box = qobject_cast<gouge::ui::CGougeResultDlg*>(QApplication::activeModalWidget())) {
                ++boxes;
                box->CloseButton()->click();
            }
        });
        watch.start();
        qobject_cast<QAbstractButton*>(view->GougePanel()->Control(panelid::Start))->click();
        EXPECT_TRUE(waitFor([&] { return !view->IsChecking() && !view->IsRunning(); }));
        settle();
        return boxes;
    }
};

TEST_F(ToolpathGougeTest, TheMenuCommandShowsThePanelInPlaceOfTheSimulationPanelAndStoppingHidesIt)
{
    SimuView* view = open();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GougePanel(), nullptr);
    EXPECT_FALSE(view->GougePanel()->isVisible()) << "made hidden at the first show";
    ASSERT_TRUE(view->Panel()->isVisible());
    view->SetCheckOptions(gougeOnly());
    EXPECT_TRUE(run(cmd::GougeCheck));
    settle();
    EXPECT_TRUE(view->GougePanel()->isVisible());
    EXPECT_FALSE(view->Panel()->isVisible());
    EXPECT_EQ(view->GougePanel()->Settings(), gougeOnly());
    view->StopAndHidePanels();
    EXPECT_FALSE(view->GougePanel()->isVisible());

    // A machine with rotary axes refuses.
    std::vector<QString> messages;
    platform::ui::ScopedMessageInterceptor answer([&](const platform::ui::MessageRequest& request) {
        messages.push_back(request.text);
        return static_cast<int>(QMessageBox::Ok);
    });
    toolpath::RotaryAxes table;
    table.machineKind = 2;
    table.axis4Direction = {0, 0, 1};
    view->SetRotaryAxes(table);
    EXPECT_TRUE(run(cmd::GougeCheck));
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("多轴加工不能使用此功能")});
    EXPECT_FALSE(view->GougePanel()->isVisible());
}

TEST_F(ToolpathGougeTest, TheSettingsCommandReplacesTheViewsSettingsOnlyOnOk)
{
    SimuView* view = open();
    ASSERT_NE(view, nullptr);
    view->SetCheckOptions(gougeOnly());
    testsupport::answerNextModal<gouge::ui::CGougeSettingsDlg>([](gouge::ui::CGougeSettingsDlg& dialog) {
        dialog.CancelButton()->click();
    });
    EXPECT_TRUE(run(cmd::GougeCheckSettings));
    EXPECT_EQ(view->CheckSettings(), gougeOnly());
    gouge::OverCutSetting seen;
    testsupport::answerNextModal<gouge::ui::CGougeSettingsDlg>([&](gouge::ui::CGougeSettingsDlg& dialog) {
        qobject_cast<QAbstractButton*>(dialog.Control(panelid::CheckShank))->click();
        dialog.OkButton()->click();
        seen = dialog.Setting();
    });
    EXPECT_TRUE(run(cmd::GougeCheckSettings));
    EXPECT_EQ(view->CheckSettings(), seen);
    EXPECT_EQ(view->GougePanel()->Settings(), seen);
}

TEST_F(ToolpathGougeTest, AnAnimatedAndAFastCheckFromThePanelReportTheGougesAndARowPutsTheToolOnItsMove)
{
    SimuView* view = open();
    ASSERT_NE(view, nullptr);
    // Without a part the panel's start is refused.
    std::vector<QString> messages;
    {
        platform::ui::ScopedMessageInterceptor answer([&](const platform::ui::MessageRequest& request) {
            messages.push_back(request.text);
            return static_cast<int>(QMessageBox::Ok);
        });
        view->SetCheckOptions(gougeOnly());
        ASSERT_TRUE(run(cmd::GougeCheck));
        qobject_cast<QAbstractButton*>(view->GougePanel()->Control(panelid::Start))->click();
        settle();
    }
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("过切碰撞检查必须导入零件实体")});
    EXPECT_FALSE(view->IsChecking());

    ASSERT_TRUE(importPlate());
    setSpeed(40000);
    QString labels;
    QString values;
    QString status;
    ASSERT_TRUE(startAndReadResult(view, labels, values, &status));
    EXPECT_EQ(labels, QStringLiteral("检查完成\n发生过切的刀轨数: "));
    EXPECT_EQ(values, QStringLiteral("\n3"));
    EXPECT_EQ(status, QStringLiteral("检查完成")) << "the status line says the check has ended";
    CGougeCheckDlg* panel = view->GougePanel();
    // Down to -1, along y at -1, and up again from -1: program lines 5, 6 and 7 (the file's
    // first line is its "%").
    ASSERT_EQ(panel->GetHitCount(), 3);
    EXPECT_EQ(panel->HitList()->Row(0)->number, 5u);
    EXPECT_EQ(panel->HitList()->Row(1)->number, 6u);
    EXPECT_FALSE(panel->Control(panelid::Progress)->isVisible()) << "the panel is reset";
    // The deepest gouge: the tool 1 below the plate, less what the grids' cells take off.
    const QString deepest = static_cast<QLineEdit*>(panel->Control(panelid::MaxGouge))->text();
    EXPECT_EQ(deepest.size(), 6) << deepest.toStdString();
    EXPECT_NEAR(deepest.toDouble(), 1.0, 0.02);
    keep(view->grabFramebuffer(), "gouge-checked");

    // The second row: the tool on its move, the editor on its line.
    panel->HitList()->SelectRow(1);
    settle();
    EXPECT_EQ(view->CurrentMove(), 3u);  // the first positioning is no move
    EXPECT_EQ(editorView().Editor().SelStart().line, 5);
    keep(panel->grab().toImage(), "gouge-panel");
    // 刀轨信息 of the chosen row opens the view's information dialog over the panel.
    QString title;
    QString endY;
    testsupport::answerNextModal<toolpath::CToolPathInfoDlg>([&](toolpath::CToolPathInfoDlg& dialog) {
        title = dialog.Title()->text();
        endY = dialog.Field(9)->text();
        dialog.reject();
    });
    panel->ShowPathInfo();
    EXPECT_EQ(title, QStringLiteral("刀轨类型：LINE"));
    EXPECT_EQ(endY, QStringLiteral("40.0000"));

    // The fast check over the whole path.
    qobject_cast<QAbstractButton*>(panel->Control(panelid::FastMode))->click();
    ASSERT_TRUE(startAndReadResult(view, labels, values, &status));
    EXPECT_EQ(labels, QStringLiteral("检查完成\n发生刀具过切:"));
    EXPECT_EQ(values, QStringLiteral("\n有"));
    EXPECT_EQ(status, QStringLiteral("检查完成")) << "not the last pass's \"刀具过切检查中…\"";
    EXPECT_EQ(panel->GetHitCount(), 0) << "the fast check lists no hits";
}

TEST_F(ToolpathGougeTest, OneMovesGougeIsTheEnginesDepthOrZeroOrARefusal)
{
    SimuView* view = open();
    ASSERT_NE(view, nullptr);
    std::vector<QString> messages;
    platform::ui::ScopedMessageInterceptor answer([&](const platform::ui::MessageRequest& request) {
        messages.push_back(request.text);
        return static_cast<int>(QMessageBox::Ok);
    });
    view->SetCheckOptions(gougeOnly());
    EXPECT_EQ(view->GetMoveGouge(3), -FLT_MAX);
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("过切碰撞检查必须导入零件实体")});
    ASSERT_TRUE(importPlate());
    // Moves: down to 1, along x, down to -1, along y, up, the end.
    EXPECT_NEAR(view->GetMoveGouge(3), 1.0, 0.02) << "along y at -1";
    EXPECT_EQ(view->GetMoveGouge(1), 0.0) << "along x at 1";
    EXPECT_EQ(view->GetMoveGouge(100), 0.0) << "beyond the program";
    gouge::OverCutSetting shankOnly = gougeOnly();
    shankOnly.bCheckGouge = 0;
    shankOnly.bCheckShank = 1;
    view->SetCheckOptions(shankOnly);
    EXPECT_EQ(view->GetMoveGouge(3), 0.0) << "the gouge check off";
    EXPECT_FALSE(view->IsChecking());
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ToolpathGougeTest, AProgramWithoutMovesCompletesAtOnceWithNothingFound)
{
    SimuView* view = open("(NOTHING)\r\n");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(importPlate());
    ASSERT_EQ(view->PathRecords().items.size(), 0u);
    for (const bool fast : {false, true}) {
        gouge::OverCutSetting s = gougeOnly();
        s.bFastMode = fast ? 1 : 0;
        view->SetCheckOptions(s);
        view->OnGougeCheck();
        QString labels;
        QString values;
        ASSERT_TRUE(startAndReadResult(view, labels, values)) << fast;
        EXPECT_TRUE(labels.startsWith(QStringLiteral("检查完成"))) << fast;
        EXPECT_EQ(values, fast ? QStringLiteral("\n无") : QStringLiteral("\n0"));
        EXPECT_FALSE(view->GougePanel()->Control(panelid::Progress)->isVisible());
    }
}

// A straight shank (top and bottom ∅12) is checked like any other: the move along x at
// y -40 takes it (radius 6, from 31 up) into the block's top at 40 beside it.
TEST_F(ToolpathGougeTest, AStraightShankIsCheckedInBothChecks)
{
    tools::ToolRecord tool = flatD10();
    tool.shankDefined = 1;
    tool.shankDims = {"12", "12", "5", "20"};
    SimuView* view = open(kProgram, tool);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(importPlate(kPlateAndBlock));
    setSpeed(40000);
    gouge::OverCutSetting shank = gougeOnly();
    shank.bCheckGouge = 0;
    shank.bCheckShank = 1;
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "animated");
        shank.bFastMode = fast ? 1 : 0;
        view->SetCheckOptions(shank);
        view->OnGougeCheck();
        QString labels;
        QString values;
        QString status;
        ASSERT_TRUE(startAndReadResult(view, labels, values, &status));
        EXPECT_EQ(labels, fast ? QStringLiteral("检查完成\n发生刀柄碰撞:") : QStringLiteral("检查完成\n发生刀柄碰撞的刀轨数: "));
        EXPECT_EQ(values, fast ? QStringLiteral("\n有") : QStringLiteral("\n1"));
        EXPECT_EQ(status, QStringLiteral("检查完成"));
        if (!fast) {
            // "G1 X40": the file's fourth line.
            ASSERT_EQ(view->GougePanel()->GetHitCount(), 1);
            EXPECT_EQ(view->GougePanel()->HitList()->Row(0)->number, 4u);
            keep(view->GougePanel()->grab().toImage(), "straight-shank-panel");
        }
    }
}

// A check the engine cannot run says why and shows no result: here the panel's tool type
// makes the D10 record a taper, whose top diameter (its second dimension, 0) is no shape.
TEST_F(ToolpathGougeTest, ACheckThatCannotRunSaysWhyAndShowsNoResult)
{
    SimuView* view = open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(importPlate());
    ASSERT_TRUE(view->ApplyToolType(tools::kind::Taper));
    std::vector<QString> messages;
    platform::ui::ScopedMessageInterceptor answer([&](const platform::ui::MessageRequest& request) {
        messages.push_back(request.text);
        return static_cast<int>(QMessageBox::Ok);
    });
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast" : "animated");
        messages.clear();
        gouge::OverCutSetting s = gougeOnly();
        s.bFastMode = fast ? 1 : 0;
        view->SetCheckOptions(s);
        view->OnGougeCheck();
        EXPECT_EQ(startAndCountResultBoxes(view), 0);
        EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("锥度刀参数错误")});
        EXPECT_TRUE(static_cast<QLineEdit*>(view->GougePanel()->Control(panelid::MaxGouge))->text().isEmpty());
    }
}

// A cell of 0.0001 over the path asks whether to go on with that much memory. The
// question reaches the UI thread queued while the worker waits for its answer; the
// answers come from the message seam there, as a user's click would.
TEST_F(ToolpathGougeTest, TheMemoryQuestionEndsTheCheckOnEndOrWhenTheWindowCloses)
{
    SimuView* view = open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(importPlate());
    gouge::OverCutSetting fine = gougeOnly();
    fine.fCutTolerance = 0.0001f;
    view->SetCheckOptions(fine);
    view->OnGougeCheck();
    const QPointer<SimuView> alive(view);
    bool asked = false;
    bool runningWhenAsked = false;
    bool closeWhenAsked = false;
    platform::ui::ScopedMessageInterceptor answer([&](const platform::ui::MessageRequest& request) {
        const int end = static_cast<int>(request.choices.indexOf(QStringLiteral("结束操作")));
        if (end < 0) {
            return static_cast<int>(QMessageBox::Ok);
        }
        asked = true;
        runningWhenAsked = alive != nullptr && alive->IsRunning() && alive->IsChecking();
        if (closeWhenAsked) {
            // The view goes while its worker waits for this answer.
            frame->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return end;
    });
    // 结束操作: no check and no result box, checking cleared.
    EXPECT_EQ(startAndCountResultBoxes(view), 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(runningWhenAsked);
    EXPECT_EQ(view->GougePanel()->GetHitCount(), 0);

    // The fast check's question, and the window closes meanwhile: the worker is joined
    // before the view goes.
    gouge::OverCutSetting fast = fine;
    fast.bFastMode = 1;
    view->SetCheckOptions(fast);
    view->OnGougeCheck();
    asked = runningWhenAsked = false;
    closeWhenAsked = true;
    qobject_cast<QAbstractButton*>(view->GougePanel()->Control(panelid::Start))->click();
    ASSERT_TRUE(waitFor([&] { return alive == nullptr; }));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(runningWhenAsked);
    settle();
}

}  // namespace
}  // namespace doctest
