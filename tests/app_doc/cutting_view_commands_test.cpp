// The cutting view's view changes, tool commands and part commands in a program window
// on the X display: the seven standard views and fit read back as the blank's outline in
// pixels, the four mouse modes as the view a drag leaves, 当前刀具和夹头 (32995) before and
// after a cut, 刀具库 (32996), and the part commands the document runs for the cutting view.
#include "cutting_view_fixture.h"

#include "controls/gl/view_state.h"
#include "cutting/view/solid_cut_view.h"
#include "docview/command_ids.h"
#include "platform/progress.h"
#include "support/hang_bound.h"
#include "support/modal_answer.h"
#include "tools/ui/tool_holder_dlg.h"
#include "tools/ui/tool_library_dlg.h"
#include "tools/ui/tool_page.h"
#include "zmap/cutting_model.h"
#include "zmap/tool_shape.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace doctest {
namespace {

using cutting::CSolidCutView;

constexpr std::string_view kPocket =
    "%\r\nO0001\r\nG90 G17\r\nG0 X-20 Y-10 Z5\r\nG1 Z-2 F300\r\nG1 X20 Y10\r\nM30\r\n%\r\n";

constexpr int kViewCommands[] = {cmd::ViewTop,    cmd::ViewFront,  cmd::ViewLeft,  cmd::ViewRight,
                                 cmd::ViewIso,    cmd::ViewBottom, cmd::ViewBack,  cmd::ZoomFit,
                                 cmd::RotateMode, cmd::PanMode,    cmd::ZoomMode,  cmd::ZoomWindow};

struct CuttingViewCommandsTest : CuttingViewFixture {
    // Normal mode unless cuttingSimu says otherwise; a black background.
    CSolidCutView* startCutting(std::string_view cuttingSimu = "CuttingMode=0\r\n")
    {
        if (!startWithCuttingSettings(std::string(kCuttingColoursOnBlack) + "DisplayProgress=0\r\n" +
                                      std::string(cuttingSimu))) {
            return nullptr;
        }
        frame = open("pocket.nc", kPocket);
        if (frame == nullptr) {
            return nullptr;
        }
        for (const int id : kViewCommands) {
            EXPECT_FALSE(enabled(id)) << id << " before the cutting simulation";
        }
        CSolidCutView* view = CuttingViewFixture::startCutting(frame);
        messages.clear();
        return view;
    }
    // A move as the view receives it, with the buttons held, straight to the view (the
    // pointer's own moves reach it late under load).
    static void move(CSolidCutView* view, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
    static void drag(CSolidCutView* view, QPoint from, QPoint to)
    {
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        move(view, (from + to) / 2, Qt::LeftButton);
        move(view, to, Qt::LeftButton);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
        settle();
    }

    quorel::CChildFrame* frame = nullptr;
};

// The outline of the blank's pixels: green, the blank's colour, however lit (the axis
// triad's cyan and white are not).
QRect drawnOutline(const QImage& image)
{
    QRect outline;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qGreen(pixel) > 64 && qRed(pixel) < qGreen(pixel) / 2 && qBlue(pixel) < qGreen(pixel) / 2) {
                outline |= QRect(x, y, 1, 1);
            }
        }
    }
    return outline;
}

// The blank (200 by 100, 100 high) seen along each axis after fit: its outline has the
// proportions of the two sides the view shows.
struct StandardViewCase {
    int id;
    int kind;
    float widthByHeight;
};

TEST_F(CuttingViewCommandsTest, EachStandardViewShowsTheBlanksSidesInProportionAndFitBringsItWhole)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetBlankBox(), (cutting::BlankBox{-100.0f, 100.0f, -50.0f, 50.0f, 0.0f, -100.0f}));
    for (const int id : kViewCommands) {
        EXPECT_TRUE(enabled(id)) << id << " on the loaded view";
    }
    ASSERT_TRUE(run(cmd::ShowBlank));
    const StandardViewCase cases[] = {
        {cmd::ViewTop, controls::kFreeView, 2.0f},     {cmd::ViewBottom, controls::kBottomView, 2.0f},
        {cmd::ViewFront, controls::kFrontView, 2.0f},  {cmd::ViewBack, controls::kBackView, 2.0f},
        {cmd::ViewLeft, controls::kLeftView, 1.0f},    {cmd::ViewRight, controls::kRightView, 1.0f},
    };
    for (const StandardViewCase& c : cases) {
        ASSERT_TRUE(run(c.id)) << c.id;
        ASSERT_TRUE(run(cmd::ZoomFit)) << c.id;
        EXPECT_EQ(view->Viewport().View().viewKind(), c.kind) << c.id;
        const QRect outline = drawnOutline(view->grabFramebuffer());
        ASSERT_FALSE(outline.isEmpty()) << c.id;
        EXPECT_NEAR(float(outline.width()) / float(outline.height()), c.widthByHeight, 0.05f * c.widthByHeight)
            << c.id << " " << outline.width() << "x" << outline.height();
    }

    // Zoomed in by the wheel the blank overflows the view; fit brings the fitted view back.
    ASSERT_TRUE(run(cmd::ViewIso));
    ASSERT_TRUE(run(cmd::ZoomFit));
    const float fitted = view->Viewport().Zoom();
    const QRect whole = drawnOutline(view->grabFramebuffer());
    for (int step = 0; step < 5; ++step) {
        QWheelEvent wheel(QPointF(view->rect().center()), QPointF(view->mapToGlobal(view->rect().center())), {},
                          QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
    settle();
    ASSERT_GT(view->Viewport().Zoom(), fitted * 1.5f);
    ASSERT_TRUE(run(cmd::ZoomFit));
    EXPECT_FLOAT_EQ(view->Viewport().Zoom(), fitted);
    const QRect again = drawnOutline(view->grabFramebuffer());
    EXPECT_NEAR(again.center().x(), whole.center().x(), 2);
    EXPECT_NEAR(again.center().y(), whole.center().y(), 2);
    EXPECT_NEAR(again.width(), whole.width(), 2);
    EXPECT_NEAR(again.height(), whole.height(), 2);
}

// In space-saving mode the viewport only marks a change; the command still brings the
// frame of the new view.
TEST_F(CuttingViewCommandsTest, InSpaceSavingModeAStandardViewIsDrawnAtOnce)
{
    CSolidCutView* view = startCutting("CuttingMode=1\r\n");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(run(cmd::ShowBlank));
    ASSERT_TRUE(run(cmd::ViewLeft));
    ASSERT_TRUE(run(cmd::ZoomFit));
    settle();
    const QRect left = drawnOutline(view->grabFramebuffer());
    ASSERT_TRUE(run(cmd::ViewFront));
    ASSERT_TRUE(run(cmd::ZoomFit));
    settle();
    EXPECT_EQ(view->Viewport().GetRedrawPendingFlag()->load(), 0);
    const QRect front = drawnOutline(view->grabFramebuffer());
    EXPECT_NEAR(float(left.width()) / float(left.height()), 1.0f, 0.05f);
    EXPECT_NEAR(float(front.width()) / float(front.height()), 2.0f, 0.1f);
}

// Each mouse mode takes the next left drag (no Ctrl needed) and ends with its release.
struct MouseModeCase {
    int id;
    const char* name;
    bool (*changed)(const controls::ViewState& before, const controls::ViewState& after);
};

TEST_F(CuttingViewCommandsTest, TheMouseModesTakeTheNextLeftDragAndEndWithIt)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    const QPoint centre = view->rect().center();
    const MouseModeCase cases[] = {
        {cmd::RotateMode, "rotate",
         [](const controls::ViewState& b, const controls::ViewState& a) {
             return a.modelView()[0] != b.modelView()[0] && a.zoom() == b.zoom();
         }},
        {cmd::PanMode, "pan",
         [](const controls::ViewState& b, const controls::ViewState& a) {
             return a.modelView()[12] != b.modelView()[12] && a.modelView()[0] == b.modelView()[0];
         }},
        {cmd::ZoomMode, "zoom", [](const controls::ViewState& b, const controls::ViewState& a) { return a.zoom() != b.zoom(); }},
    };
    // Without a mode a plain drag leaves the view.
    controls::ViewState before = view->Viewport().View();
    drag(view, centre, centre + QPoint(60, 40));
    EXPECT_EQ(view->Viewport().View().modelView(), before.modelView());
    for (const MouseModeCase& c : cases) {
        ASSERT_TRUE(run(c.id)) << c.name;
        EXPECT_TRUE(view->Viewport().IsMouseModeActive()) << c.name;
        before = view->Viewport().View();
        drag(view, centre, centre + QPoint(60, 40));
        EXPECT_TRUE(c.changed(before, view->Viewport().View())) << c.name;
        EXPECT_FALSE(view->Viewport().IsMouseModeActive()) << c.name << " ends with the release";
    }

    // The zoom window: a click starts the band, the next one zooms to it.
    ASSERT_TRUE(run(cmd::ZoomFit));
    const float fitted = view->Viewport().Zoom();
    ASSERT_TRUE(run(cmd::ZoomWindow));
    QTest::mouseClick(view, Qt::LeftButton, {}, centre - QPoint(40, 30));
    move(view, centre + QPoint(40, 30), Qt::NoButton);
    QTest::mouseClick(view, Qt::LeftButton, {}, centre + QPoint(40, 30));
    settle();
    EXPECT_GT(view->Viewport().Zoom(), fitted * 2.0f);
    EXPECT_FALSE(view->Viewport().IsMouseModeActive());

    // A command in between ends an armed mode.
    ASSERT_TRUE(run(cmd::RotateMode));
    ASSERT_TRUE(run(cmd::ShowBlank));
    EXPECT_FALSE(view->Viewport().IsMouseModeActive());
}

// 当前刀具和夹头 (32995) on the view's tool, typed into the dialog's tool page.
struct ToolAnswer {
    const char* diameter;
    const char* length;
};

void answerTool(ToolAnswer typed, bool ok = true)
{
    testsupport::answerNextModal<tools::ui::CToolHolderDlg>([typed, ok](tools::ui::CToolHolderDlg& dialog) {
        tools::ui::CToolPage& page = dialog.ToolPage();
        page.ControlAs<QLineEdit>(tools::ui::toolpage::Diameter)->setText(QString::fromLatin1(typed.diameter));
        page.ControlAs<QLineEdit>(tools::ui::toolpage::Length)->setText(QString::fromLatin1(typed.length));
        (ok ? dialog.OkButton() : dialog.CancelButton())->click();
    });
}

float diameterOf(const tools::ToolRecord& tool) { return zmap::parseDimension(tool.toolDims[tools::dim::Diameter]); }
float lengthOf(const tools::ToolRecord& tool) { return zmap::parseDimension(tool.toolDims[tools::dim::Length]); }

TEST_F(CuttingViewCommandsTest, BeforeACutANewToolAsksNothingResetsNothingAndGoesIntoTheFirstEntry)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(diameterOf(view->Settings().tool), 12.0f);
    ASSERT_EQ(view->Programs().size(), 1u);
    const std::shared_ptr<const nc::PathResults> records = view->Programs()[0].m_RecordsOwner;

    answerTool({"16", "60"});
    ASSERT_TRUE(run(cmd::CutToolAndHolder));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(diameterOf(view->Settings().tool), 16.0f);
    EXPECT_EQ(lengthOf(view->Settings().tool), 60.0f);
    EXPECT_EQ(view->Programs()[0].m_Tool, view->Settings().tool);
    EXPECT_EQ(view->Programs()[0].m_RecordsOwner, records) << "the rest of the entry stays";
    EXPECT_FALSE(view->HasCutResult());

    answerTool({"20", "60"}, false);
    ASSERT_TRUE(run(cmd::CutToolAndHolder));
    EXPECT_EQ(diameterOf(view->Settings().tool), 16.0f) << "cancelled";
    EXPECT_EQ(view->Programs()[0].m_Tool, view->Settings().tool);
}

// After a cut the question comes first: No changes nothing, Yes with a valid tool resets
// the cut, and a tool the cutting check refuses changes nothing even after a Yes.
struct ToolAfterCutCase {
    const char* name;
    int answer;
    ToolAnswer typed;
    QStringList messages;
    float diameterAfter;
    float lengthAfter;
    bool cutKept;
};

TEST_F(CuttingViewCommandsTest, AfterACutTheToolAsksAndYesWithAValidToolResetsTheCut)
{
    const QString question = QStringLiteral("此操作将重置先前的切削，你确定要继续吗?");
    const ToolAfterCutCase cases[] = {
        {"No", QMessageBox::No, {"16", "60"}, {question}, 20.0f, 30.0f, true},
        // The dialog takes a ball just longer than its radius; in single precision the
        // length is the radius, which the cutting check refuses.
        {"refused", QMessageBox::Yes, {"20", "10.0000001"}, {question, QStringLiteral("球形刀参数错误")}, 20.0f,
         30.0f, true},
        {"Yes", QMessageBox::Yes, {"16", "60"}, {question}, 16.0f, 60.0f, false},
    };
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    tools::ToolRecord ball = view->Settings().tool;
    ball.kind = zmap::kBallTool;
    ball.toolDims[tools::dim::Diameter] = "20";
    ball.toolDims[tools::dim::Length] = "30";
    view->Settings().tool = ball;
    view->Programs()[0].m_Tool = ball;
    for (const ToolAfterCutCase& c : cases) {
        if (!view->HasCutResult()) {
            cutAll(*view);
        }
        ASSERT_TRUE(view->HasCutResult()) << c.name;
        messages.clear();
        answer = c.answer;
        answerTool(c.typed);
        ASSERT_TRUE(run(cmd::CutToolAndHolder)) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name << ": " << messages.join('|').toStdString();
        EXPECT_EQ(diameterOf(view->Settings().tool), c.diameterAfter) << c.name;
        EXPECT_EQ(lengthOf(view->Settings().tool), c.lengthAfter) << c.name;
        EXPECT_EQ(view->Programs()[0].m_Tool, view->Settings().tool) << c.name << ": the entry follows the view";
        EXPECT_EQ(view->HasCutResult(), c.cutKept) << c.name;
    }
}

TEST_F(CuttingViewCommandsTest, TheToolLibraryOpensInItsManagementModeAndChangesNoTool)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    const tools::ToolRecord kept = view->Settings().tool;
    bool seen = false;
    testsupport::answerNextModal<tools::ui::CToolLibraryDlg>([&seen](tools::ui::CToolLibraryDlg& dialog) {
        seen = true;
        dialog.accept();
    });
    ASSERT_TRUE(run(cmd::CutToolLibrary));
    EXPECT_TRUE(seen);
    EXPECT_EQ(view->Settings().tool, kept);
    EXPECT_EQ(view->Programs()[0].m_Tool, kept);
}

// 导入零件 (33054) and 操作 (33051) are the document's, enabled by the cutting view's rule;
// 操作 without a part says so.
TEST_F(CuttingViewCommandsTest, ThePartCommandsRunTheDocumentsOwnWhileTheCuttingViewIsLoaded)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(enabled(cmd::CutImportPart));
    EXPECT_TRUE(enabled(cmd::CutPartOperation));
    ASSERT_TRUE(run(cmd::CutPartOperation));
    EXPECT_EQ(messages, QStringList{QStringLiteral("请先导入零件")});

    ASSERT_TRUE(run(cmd::EndCutting));
    EXPECT_FALSE(enabled(cmd::CutImportPart));
    EXPECT_FALSE(enabled(cmd::CutPartOperation));
}

}  // namespace
}  // namespace doctest
