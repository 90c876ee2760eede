// Colour-id picking in the tool-path view, on the X display: the id image drawn while a
// pick mode keeps it, the move found under a client point, the picking box, the piece of
// a stopped run's move, the capacity of forced small depths, and the confirmation in
// selection mode.
#include "program_fixture.h"

#include "app/frame/toolpath_view_install.h"

#include "controls/gl/view_state.h"
#include "docview/command_ids.h"
#include "nc/factory_controller.h"
#include "support/hang_bound.h"
#include "toolpath/ui/simu_view.h"

#include <QTest>

#include <string>

namespace doctest {
namespace {

using toolpath::SimuView;

// Two-pixel lines, no axes, black ground; the picking box comes with each test.
constexpr std::string_view kSimulatorIni =
    "[Setting]\r\ncolG0=FF000000FF\r\ncolG1=00FF0000FF\r\ncolG2=0080FF007F\r\ncolG3=FF00FF00FE\r\n"
    "colOther=FFFF0000FE\r\ncolPreSel=FFFFFF00FD\r\ncolBG=0000000000\r\ncolPart=C0C0C00040\r\n"
    "bDisplayCoordinate=0\r\nbShortcutMenu=0\r\nbDisplayProgress=0\r\nLineWidth=1\r\n";

// Feeds along rows of the given count and length, the rows the given distance apart and
// run both ways, each row reached by a feed; the first line goes to the origin.
std::string rows(int rowCount, int perRow, int length, int apart)
{
    std::string text = "G90 G17 G0 X0 Y0 Z0\r\n";
    for (int r = 0; r < rowCount; ++r) {
        if (r > 0) {
            text += "G1 Y" + std::to_string(r * apart) + "\r\n";
        }
        for (int c = 1; c <= perRow; ++c) {
            const int x = r % 2 == 0 ? c * length : (perRow - c) * length;
            text += "G1 X" + std::to_string(x) + " F100\r\n";
        }
    }
    return text + "M30\r\n";
}

// 1000 short lines: 24 rows of 40 feeds of 10, the rows 20 apart.
const std::string kThousand = rows(24, 40, 10, 20);
// 54 long lines: 5 rows of 10 feeds of 10, the rows 25 apart.
const std::string kLong = rows(5, 10, 10, 25);

struct ToolpathPickingTest : ProgramTest {
    SimuView* load(std::string_view program, int pickingBox)
    {
        const std::string controller = appFolder.write("Controller/Fanuc.ctl", nc::FactoryControllerFile()).string();
        appFolder.write("Config/Simulator.ini", std::string(kSimulatorIni) +
                                                    "SizeOfPickingBox=" + std::to_string(pickingBox) +
                                                    "\r\n[MachAndController]\r\nconfiguration=" + controller + "\r\n");
        if (!start("ConfirmWhenCloseDoc=0\r\n")) {
            return nullptr;
        }
        quorel::InstallToolpathView(*documents, app());
        app().MainFrame()->resize(1200, 900);
        QApplication::setActiveWindow(app().MainFrame());
        app().OpenDocumentByName(file("picked.nc", "%\r\n" + std::string(program) + "%\r\n"));
        quorel::CChildFrame* frame = documents->ActiveFrame();
        if (frame == nullptr) {
            return nullptr;
        }
        app().MainFrame()->MdiArea()->setActiveSubWindow(frame);
        frame->showMaximized();
        if (!app().MainFrame()->Commands().execute(cmd::StartSimulation)) {
            return nullptr;
        }
        auto* view = dynamic_cast<SimuView*>(frame->ToolpathView());
        if (view == nullptr || !QTest::qWaitForWindowExposed(view, testsupport::kHangBoundMs)) {
            return nullptr;
        }
        view->SetShowEnvelope(false);
        view->OnStandardView(controls::StandardView::Top);
        view->OnFit();
        settle();
        return view;
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    // The id image kept: a frame draws it.
    static void keepIds(SimuView* view)
    {
        view->KeepColorIds(true);
        view->update();
        settle();
    }
    static void keep(const QImage& image, const char* name)
    {
        if (!qEnvironmentVariableIsEmpty("QUOREL_SCREENSHOT")) {
            image.save(qEnvironmentVariable("QUOREL_SCREENSHOT") + '-' + QLatin1String(name) + ".png");
        }
    }
    // Where a model point shows in the view's client area.
    static QPoint pixelOf(const SimuView& view, float x, float y)
    {
        const controls::ViewState state = view.Viewport().View();
        float z = 0;
        state.modelToEye(x, y, z);
        return QPointF(x + state.clientWidth() / 2, state.clientHeight() / 2 - y).toPoint();
    }
    // A point along a line move: 0 its start, 1 its end.
    static QPoint along(const SimuView& view, std::uint32_t move, float t)
    {
        const nc::PathRecordsView records = view.Records();
        const nc::PathLine& line = records.lines[static_cast<std::size_t>(records.items[move].index)];
        return pixelOf(view, line.startX + t * (line.endX - line.startX), line.startY + t * (line.endY - line.startY));
    }
    static bool isFeed(const SimuView& view, std::uint32_t move)
    {
        return move < view.Records().items.size() && view.Records().items[move].kind == nc::kItemFeed;
    }
};

TEST_F(ToolpathPickingTest, TheMoveUnderTheCursorIsFoundByItsNumber)
{
    SimuView* view = load(kThousand, 5);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(isFeed(*view, 537));
    EXPECT_EQ(view->FindMoveAt(along(*view, 537, 0.5f).x(), along(*view, 537, 0.5f).y()), 0u)
        << "no id image before a pick mode keeps it";
    keepIds(view);
    keep(view->grabFramebuffer(), "thousand");
    keep(view->ColorIdImage(), "thousand-ids");
    EXPECT_EQ(view->ColorIds().GroupSize(), 1u);
    EXPECT_TRUE(view->ColorIds().Ids().FourChannels());

    const QPoint on = along(*view, 537, 0.5f);
    EXPECT_EQ(view->FindMoveAt(on.x(), on.y()), 538u);
    EXPECT_EQ(view->FindMoveAt(on.x(), on.y() + 2), 538u) << "within the picking box";
    for (const std::uint32_t move : {1u, 100u, 999u}) {
        if (isFeed(*view, move)) {
            const QPoint p = along(*view, move, 0.5f);
            EXPECT_EQ(view->FindMoveAt(p.x(), p.y()), move + 1);
        }
    }
    // Half-way to the next row, further than the box reaches.
    const int halfRow = pixelOf(*view, 0, 0).y() - pixelOf(*view, 0, 10).y();
    ASSERT_GT(halfRow, 5);
    EXPECT_EQ(view->FindMoveAt(on.x(), on.y() - halfRow), 0u);

    // The view's corners: only pixels inside the image are read.
    const int width = view->width();
    const int height = view->height();
    EXPECT_EQ(view->FindMoveAt(0, 0), 0u);
    EXPECT_EQ(view->ColorIds().LastBlock(), (toolpath::PixelBlock{0, height - 5, 5, 5}));
    EXPECT_EQ(view->FindMoveAt(width - 1, height - 1), 0u);
    EXPECT_EQ(view->ColorIds().LastBlock(), (toolpath::PixelBlock{width - 5, 0, 5, 5}));
    EXPECT_EQ(view->FindMoveAt(width + 20, 10), 0u);
    EXPECT_TRUE(view->ColorIds().LastBlock().Empty());

    // Turned, the image follows the view while kept; once let go it is no longer read.
    view->OnStandardView(controls::StandardView::Front);
    view->OnStandardView(controls::StandardView::Top);
    view->SetShownRange(0, 600);
    settle();
    EXPECT_EQ(view->FindMoveAt(on.x(), on.y()), 538u);
    view->KeepColorIds(false);
    view->SetShownRange(0, 500);
    settle();
    EXPECT_EQ(view->FindMoveAt(on.x(), on.y()), 0u) << "the image of the wider range is not read";
}

TEST_F(ToolpathPickingTest, APickingBoxOfZeroReadsNothingAndOfOneOnlyTheCursorsPixel)
{
    for (const int box : {0, 1}) {
        SCOPED_TRACE(box);
        SimuView* view = load(kThousand, box);
        ASSERT_NE(view, nullptr);
        keepIds(view);
        const QPoint on = along(*view, 537, 0.5f);
        const int row = view->height() - 1 - on.y();
        if (box == 0) {
            EXPECT_EQ(view->FindMoveAt(on.x(), on.y()), 0u);
            EXPECT_TRUE(view->ColorIds().LastBlock().Empty());
        } else {
            EXPECT_EQ(view->FindMoveAt(on.x(), on.y()), 538u);
            EXPECT_EQ(view->ColorIds().LastBlock(), (toolpath::PixelBlock{on.x(), row, 1, 1}));
            EXPECT_EQ(view->FindMoveAt(on.x(), on.y() + 3), 0u) << "the line is two pixels wide";
        }
        app().ExitInstance();
    }
}

TEST_F(ToolpathPickingTest, TheDrawnPartOfTheMoveARunStoppedInBeyondTheRangeHasAnIdOfItsOwn)
{
    SimuView* view = load(kLong, 3);
    ASSERT_NE(view, nullptr);
    constexpr std::uint32_t kStopped = 25;
    ASSERT_TRUE(isFeed(*view, kStopped));
    const nc::PathRecordsView records = view->Records();
    const nc::PathLine& line = records.lines[static_cast<std::size_t>(records.items[kStopped].index)];
    const simulate::Point3f half{(line.startX + line.endX) / 2, (line.startY + line.endY) / 2, line.startZ};
    view->SetShownRange(0, kStopped);
    view->SetEdgeStop({half, kStopped, true});
    keepIds(view);
    keep(view->grabFramebuffer(), "edge-stop");
    const QPoint drawn = along(*view, kStopped, 0.3f);
    const QPoint notDrawn = along(*view, kStopped, 0.8f);
    EXPECT_EQ(view->FindMoveAt(drawn.x(), drawn.y()), kStopped + 1);
    EXPECT_EQ(view->FindMoveAt(notDrawn.x(), notDrawn.y()), 0u);
    const QPoint shown = along(*view, kStopped - 1, 0.5f);
    EXPECT_EQ(view->FindMoveAt(shown.x(), shown.y()), kStopped);
}

TEST_F(ToolpathPickingTest, MovesBeyondTheCapacityOfSmallDepthsAreNeitherDrawnNorFound)
{
    SimuView* view = load(kLong, 3);
    ASSERT_NE(view, nullptr);
    // Red 3 bits, green 2, blue 1, no alpha: 8 x 4 x 1 = 32 ids for 64 colours, so one
    // move per colour and the moves from index 32 on without one.
    view->ColorIds().ForceDepths(toolpath::ChannelDepths{3, 2, 1, 0});
    keepIds(view);
    const toolpath::ColourIds& ids = view->ColorIds().Ids();
    ASSERT_FALSE(ids.FourChannels());
    ASSERT_EQ(ids.Capacity(), 32u);
    ASSERT_EQ(view->ColorIds().GroupSize(), 1u);
    ASSERT_GT(view->Records().items.size(), 40u);
    EXPECT_EQ(ids.Step(toolpath::kRedChannel), 36) << "255 / 7 read back";
    for (const std::uint32_t move : {1u, 20u, 31u}) {
        const QPoint p = along(*view, move, 0.5f);
        EXPECT_EQ(view->FindMoveAt(p.x(), p.y()), move + 1) << move;
    }
    const QImage image = view->ColorIdImage();
    keep(image, "capacity-ids");
    for (const std::uint32_t move : {33u, 40u}) {
        const QPoint p = along(*view, move, 0.5f);
        EXPECT_EQ(view->FindMoveAt(p.x(), p.y()), 0u) << move;
        EXPECT_EQ(image.pixel(p) & 0xFFFFFF, 0u) << "not drawn";
    }
}

TEST_F(ToolpathPickingTest, AnInexactChannelHasTheCandidateConfirmedUnderTheCursor)
{
    SimuView* view = load(kLong, 3);
    ASSERT_NE(view, nullptr);
    keepIds(view);
    ASSERT_FALSE(view->ColorIds().Ids().ConfirmNeeded()) << "the framebuffer's own channels read back exactly";
    view->ColorIds().ForceMismatch(toolpath::kBlueChannel, true);
    constexpr std::uint32_t kMove = 26;
    const QPoint on = along(*view, kMove, 0.5f);
    EXPECT_EQ(view->FindMoveAt(on.x(), on.y()), kMove + 1);
    // 20 pixels off the path, below its first row: neither the candidate nor any move the
    // pixel's widened id range reaches is under the pick box.
    const QPoint off = along(*view, 5, 0.5f) + QPoint(0, 20);
    EXPECT_EQ(view->ConfirmMoveAt(kMove + 1, off.x(), off.y()), 0u);
    EXPECT_EQ(view->ConfirmMoveAt(kMove + 1, on.x(), on.y()), kMove + 1);
    // A wrong candidate under the cursor gives way to the lowest move of the range there.
    EXPECT_EQ(view->ConfirmMoveAt(3, on.x(), on.y()), kMove + 1);
}

TEST_F(ToolpathPickingTest, AWideIdRangeIsSearchedBlockByBlockForItsLowestMoveUnderTheCursor)
{
    SimuView* view = load(kThousand, 3);
    ASSERT_NE(view, nullptr);
    keepIds(view);
    view->ColorIds().ForceMismatch(toolpath::kBlueChannel, true);
    // A step between two rows past the first block of moves: nothing else within the box.
    const nc::PathRecordsView records = view->Records();
    std::uint32_t step = 300;
    while (step < records.items.size() &&
           !(isFeed(*view, step) &&
             records.lines[static_cast<std::size_t>(records.items[step].index)].startX ==
                 records.lines[static_cast<std::size_t>(records.items[step].index)].endX)) {
        ++step;
    }
    ASSERT_LT(step, records.items.size());
    const QPoint on = along(*view, step, 0.5f);
    EXPECT_EQ(view->FindMoveAt(on.x(), on.y()), step + 1);
    // The blue digit inexact: the ids from the alpha digit up, over several blocks.
    ASSERT_GT(step, toolpath::kSelectionBlock);
    EXPECT_EQ(view->ConfirmMoveAt(3, on.x(), on.y()), step + 1);
    EXPECT_EQ(view->ConfirmMoveAt(3, on.x() + 30, on.y()), 0u) << "beyond the ends of the rows";
}

TEST_F(ToolpathPickingTest, MovesSharingAColourGiveTheFirstOfTheirGroupUnderTheCursor)
{
    SimuView* view = load(kLong, 3);
    ASSERT_NE(view, nullptr);
    view->ColorIds().ForceGroupSize(4);
    keepIds(view);
    ASSERT_EQ(view->ColorIds().GroupSize(), 4u);
    // Moves 24 .. 27 share a colour and run along one row.
    for (std::uint32_t move = 24; move < 28; ++move) {
        ASSERT_TRUE(isFeed(*view, move)) << move;
    }
    const QPoint third = along(*view, 26, 0.5f);
    EXPECT_EQ(view->FindMoveAt(third.x(), third.y()), 27u);
    const QPoint corner = along(*view, 25, 1.0f);
    EXPECT_EQ(view->FindMoveAt(corner.x(), corner.y()), 26u) << "25 and 26 meet there; 25 comes first";

    // Multisampled, the group form runs whatever the group size.
    view->ColorIds().ForceGroupSize(std::nullopt);
    view->ColorIds().SetMultisampling(true);
    view->update();
    settle();
    EXPECT_EQ(view->ColorIds().GroupSize(), 1u);
    const QPoint second = along(*view, 25, 0.5f);
    EXPECT_EQ(view->FindMoveAt(second.x(), second.y()), 26u);
    EXPECT_EQ(view->FindMoveAt(third.x(), third.y()), 27u);
}

}  // namespace
}  // namespace doctest
