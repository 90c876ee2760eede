// The cut run of the cutting view in a program window on the X display, as the user
// reaches it: 开始 (33010) cuts the list on the view's worker while the status bar names
// the program and the frame is busy; the end says "切削完成"; 停止 (33009) stops it and
// the next start goes on from there; refusals start no thread; closing the window during
// a cut, also while the model asks its memory question, stops and joins the worker.
#include "program_fixture.h"

#include "app/frame/cutting_view_install.h"

#include "controls/widgets/slider_button.h"
#include "cutting/view/solid_cut_view.h"
#include "docview/command_ids.h"
#include "platform/progress.h"
#include "support/hang_bound.h"
#include "support/recording_prompt.h"
#include "support/thread_count.h"
#include "zmap/cutting_model.h"
#include "zmap/pacing_clock.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace doctest {
namespace {

using cutting::CSolidCutView;

// Far longer than an asked frame takes to be swapped.
constexpr int kHeldFrameWaitMs = 300;

const QString kRunningSuffix = QStringLiteral("进行中   按\"停止\"终止操作");

// A pocket of the given number of back-and-forth feeds across the default blank.
std::string pocket(int moves)
{
    std::string text = "G90 G17\r\nG0 X-80 Y-40 Z5\r\nG1 Z-5 F300\r\n";
    for (int i = 0; i < moves; ++i) {
        const int x = i % 2 == 0 ? 80 : -80;
        text += "G1 X" + std::to_string(x) + " Y" + std::to_string(-40 + (i * 80) / std::max(moves, 1)) + "\r\n";
    }
    return text + "M30\r\n";
}

// The steady clock of a paced cut, except that the cut waits at a pause once it has taken
// the pauses allowed, until the gate opens (or the hang bound passes): the test then sees the
// cut where it wants it however far a loaded machine lets the UI thread fall behind the worker.
class GatedPacingClock final : public zmap::IPacingClock {
public:
    explicit GatedPacingClock(int allowedPauses) : m_allowed(allowedPauses) {}
    std::int64_t nowMs() override { return zmap::steadyPacingClock().nowMs(); }
    void sleepMs(std::int64_t milliseconds) override
    {
        if (++m_pauses > m_allowed) {
            const auto giveUp = std::chrono::steady_clock::now() + testsupport::kHangBound;
            while (!m_open.load() && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        zmap::steadyPacingClock().sleepMs(milliseconds);
    }
    void open() { m_open = true; }

private:
    int m_allowed;
    int m_pauses = 0;  // the worker's alone
    std::atomic<bool> m_open{false};
};

struct CutRunViewTest : ProgramTest {
    void startWithView(bool spaceSaving = false)
    {
        appFolder.write("Config/CuttingSetting.ini",
                        std::string("[CuttingSimu]\r\nStockColor=00FF0000FF\r\nPartColor=FFC00000BF\r\n"
                                    "ModelColor=FFFF0000FE\r\nBGColor=0000000000\r\nDisplayProgress=0\r\nCuttingMode=") +
                            (spaceSaving ? "1" : "0") + "\r\n");
        ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
        quorel::InstallCuttingView(*documents, app());
        app().MainFrame()->resize(1000, 700);
        app().MainFrame()->show();
        QApplication::setActiveWindow(app().MainFrame());
        messages.clear();
        icons.clear();
    }
    CSolidCutView* openAndLoad(std::string_view name, std::string_view text)
    {
        app().OpenDocumentByName(file(name, text));
        quorel::CChildFrame* frame = documents->ActiveFrame();
        if (frame == nullptr) {
            return nullptr;
        }
        app().MainFrame()->MdiArea()->setActiveSubWindow(frame);
        EXPECT_TRUE(run(cmd::StartCutting));
        auto* view = dynamic_cast<CSolidCutView*>(frame->CuttingView());
        if (view == nullptr || !QTest::qWaitForWindowExposed(view, testsupport::kHangBoundMs)) {
            return nullptr;
        }
        return QTest::qWaitFor([view] { return view->Model() != nullptr; }, testsupport::kHangBound.count()) ? view
                                                                                                               : nullptr;
    }
    // Pauses a gated cut takes past the position the test waits for: the bar is told the
    // position at most every 50 ms, and a paced item takes 40.
    static constexpr int kShownBeforeTheGate = 4;
    // Lets a gated cut go and stops it when a test ends early, before its clock goes.
    class StopAtExit {
    public:
        StopAtExit(CutRunViewTest& test, GatedPacingClock& clock, CSolidCutView* view)
            : m_test(test), m_clock(clock), m_view(view)
        {
        }
        ~StopAtExit()
        {
            m_clock.open();
            if (m_view && m_view->IsCutting()) {
                m_test.run(cmd::StopCut);
            }
        }

    private:
        CutRunViewTest& m_test;
        GatedPacingClock& m_clock;
        QPointer<CSolidCutView> m_view;
    };
    quorel::CommandTable& table() { return app().MainFrame()->Commands(); }
    bool run(int id) { return table().execute(id); }
    void setSpeed(int speed) { app().MainFrame()->CuttingSpeedSlider()->SetValue(speed, false); }
    QString pane() const { return app().MainFrame()->Pane(3)->text(); }
    QProgressBar* bar() const { return app().MainFrame()->StatusProgress(); }
    bool waitForEnd(CSolidCutView& view)
    {
        return QTest::qWaitFor([&view] { return !view.IsCutting(); }, testsupport::kHangBound.count());
    }

    // Boxes and questions: the text and icon of each; questions get chooseAnswer, or
    // onQuestion decides.
    QList<QMessageBox::Icon> icons;
    int chooseAnswer = 2;
    std::function<int(const platform::ui::MessageRequest&)> onQuestion;
    platform::ui::ScopedMessageInterceptor recorder{[this](const platform::ui::MessageRequest& request) {
        messages << request.text;
        icons << request.icon;
        if (!request.choices.isEmpty()) {
            return onQuestion ? onQuestion(request) : chooseAnswer;
        }
        return int(QMessageBox::Ok);
    }};
};

class CutRunModes : public CutRunViewTest, public testing::WithParamInterface<bool> {};

TEST_P(CutRunModes, StartCutsTheListWithThePaneAndBarShownAndSaysCutCompleteAgainAfterASecondStart)
{
    const bool spaceSaving = GetParam();
    startWithView(spaceSaving);
    CSolidCutView* view = openAndLoad("pocket.nc", pocket(40));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->SpaceSaving(), spaceSaving);
    QString path;
    const int items = view->GetProgramInfo(0, &path);
    ASSERT_GT(items, 40);
    setSpeed(1000);
    table().updateStates();
    ASSERT_TRUE(table().action(cmd::StartCut)->isEnabled());
    ASSERT_FALSE(table().action(cmd::StopCut)->isEnabled());

    ASSERT_TRUE(run(cmd::StartCut));
    // Running from the start: the frame busy, pane 3 naming the program, the bar over
    // the program's items.
    EXPECT_TRUE(view->IsCutting());
    EXPECT_TRUE(app().MainFrame()->IsBusy());
    EXPECT_EQ(pane(), path + kRunningSuffix);
    EXPECT_EQ(view->Settings().speed, 1000);
    EXPECT_TRUE(QTest::qWaitFor([this] { return bar()->isVisible(); }, testsupport::kHangBound.count()));
    EXPECT_EQ(bar()->maximum(), items);
    table().updateStates();
    EXPECT_FALSE(table().action(cmd::StartCut)->isEnabled());

    ASSERT_TRUE(waitForEnd(*view));
    EXPECT_EQ(messages, QStringList{QStringLiteral("切削完成")});
    EXPECT_EQ(icons, QList<QMessageBox::Icon>{QMessageBox::Information});
    EXPECT_TRUE(view->CutRuns().IsCutComplete());
    EXPECT_FALSE(app().MainFrame()->IsBusy());
    EXPECT_TRUE(pane().isEmpty());
    // The picture after the cut may be rebuilt behind a bar of its own, which a busy
    // machine leaves up for a while: the cut's bar is judged once that is done.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar()->isVisible() == spaceSaving; }, testsupport::kHangBound.count()))
        << "the bar stays up in space-saving mode only";
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_TRUE(view->ShowsCutModel());
    EXPECT_FALSE(view->ShowsStock());

    // Nothing more to cut: the message again.
    ASSERT_TRUE(run(cmd::StartCut));
    ASSERT_TRUE(waitForEnd(*view));
    EXPECT_EQ(messages, (QStringList{QStringLiteral("切削完成"), QStringLiteral("切削完成")}));
    EXPECT_EQ(view->GetProgramInfo(0, nullptr), static_cast<int>(view->Model()->GetCurrentItem()));
}

INSTANTIATE_TEST_SUITE_P(SpaceSaving, CutRunModes, testing::Bool());

struct RefusalCase {
    const char* name;
    bool noMoves;  // false: an empty list
};

TEST_F(CutRunViewTest, AnEmptyListOrAProgramOfNoMovesAsksForAProgramAndStartsNoThread)
{
    startWithView();
    const RefusalCase cases[] = {{"empty list", false}, {"no moves", true}};
    for (const RefusalCase& c : cases) {
        CSolidCutView* view = openAndLoad(std::string(c.name) + ".nc", pocket(4));
        ASSERT_NE(view, nullptr) << c.name;
        view->Programs().clear();
        if (c.noMoves) {
            view->Programs().emplace_back();
        }
        messages.clear();
        icons.clear();
        const std::size_t workers = testsupport::unnamedWorkerCount();
        ASSERT_TRUE(run(cmd::StartCut)) << c.name;
        EXPECT_EQ(messages, QStringList{QStringLiteral("请输入数控程序")}) << c.name;
        EXPECT_EQ(icons, QList<QMessageBox::Icon>{QMessageBox::Critical}) << c.name;
        EXPECT_FALSE(view->IsCutting()) << c.name;
        EXPECT_FALSE(app().MainFrame()->IsBusy()) << c.name;
        EXPECT_EQ(testsupport::unnamedWorkerCount(), workers) << c.name;
        ASSERT_TRUE(run(cmd::EndCutting));
    }
}

// The memory question comes from the worker; 结束操作 refuses the preparation: no
// "切削完成", the frame no longer busy. While the question waits, the cut has exactly one
// worker.
TEST_F(CutRunViewTest, APreparationRefusedEndsTheCutWithoutCutCompleteAndTheFrameNoLongerBusy)
{
    startWithView();
    CSolidCutView* view = openAndLoad("fine.nc", pocket(4));
    ASSERT_NE(view, nullptr);
    view->SetCutSettings(0.001f, view->SpaceSaving(), view->Settings().showTool, view->Settings().bands);
    setSpeed(1000);
    const std::size_t workers = testsupport::unnamedWorkerCount();
    std::size_t workersAsked = 0;
    bool busyAsked = false;
    onQuestion = [&](const platform::ui::MessageRequest& request) {
        workersAsked = testsupport::unnamedWorkerCount();
        busyAsked = app().MainFrame()->IsBusy();
        return static_cast<int>(request.choices.size()) - 1;  // 结束操作
    };
    ASSERT_TRUE(run(cmd::StartCut));
    ASSERT_TRUE(waitForEnd(*view));
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    EXPECT_NE(messages[0], QStringLiteral("切削完成"));
    EXPECT_EQ(workersAsked, workers + 1);
    EXPECT_TRUE(busyAsked);
    EXPECT_FALSE(app().MainFrame()->IsBusy());
    EXPECT_TRUE(pane().isEmpty());
    EXPECT_FALSE(view->HasCutResult());
    EXPECT_EQ(testsupport::unnamedWorkerCount(), workers);
}

// At the slider's longest interval the cut asks for no frames, and the view draws none of
// its own while the cut runs (a frame would hold the cut and its end up): the picture from
// before stays until the end's frame, and a frame asked for meanwhile draws nothing (that the
// viewport does not even schedule it is the viewport's own test: here other widgets' repaints
// hand the view paint events as well). A turned view is drawn as usual, and so is every frame
// asked for when the cut asks for frames. The memory question holds the worker meanwhile.
TEST_F(CutRunViewTest, AtTheLongestIntervalTheViewDrawsNoFrameOfItsOwnWhileTheCutRuns)
{
    startWithView();
    struct HoldCase {
        int speed;
        bool held;
    };
    for (const HoldCase c : {HoldCase{1000, true}, HoldCase{0, false}}) {
        CSolidCutView* view = openAndLoad("held" + std::to_string(c.speed) + ".nc", pocket(4));
        ASSERT_NE(view, nullptr) << c.speed;
        ASSERT_TRUE(QTest::qWaitFor([view] { return !view->IsModelBusy(); }, testsupport::kHangBound.count()));
        view->SetCutSettings(0.001f, view->SpaceSaving(), view->Settings().showTool, view->Settings().bands);
        setSpeed(c.speed);
        int paints = 0;
        int swaps = 0;
        view->SetPaintHook([&paints] { ++paints; });
        const QMetaObject::Connection swapped =
            QObject::connect(view, &QOpenGLWidget::frameSwapped, [&swaps] { ++swaps; });
        // One frame through the event loop: the paints it drew. A held one draws nothing
        // while the event loop runs a good while, once what the start itself changed (the
        // status bar shown, the window laid out anew) has been drawn: on a busy machine that
        // can come later than one wait.
        const auto frame = [&](const std::function<void()>& ask, bool held) {
            if (held) {
                QDeadlineTimer settled(testsupport::kHangBound);
                for (int before = -1; paints != before && !settled.hasExpired();) {
                    before = paints;
                    QTest::qWait(kHeldFrameWaitMs);
                }
            }
            const int paintsBefore = paints;
            const int swapsBefore = swaps;
            ask();
            if (held) {
                QTest::qWait(kHeldFrameWaitMs);
            } else {
                EXPECT_TRUE(QTest::qWaitFor([&] { return swaps > swapsBefore; }, testsupport::kHangBound.count()));
            }
            return paints - paintsBefore;
        };
        int askedWhileCutting = -1;
        int turnedWhileCutting = -1;
        onQuestion = [&](const platform::ui::MessageRequest& request) {
            askedWhileCutting = frame([view] { view->Viewport().RequestFrame(); }, c.held);
            turnedWhileCutting = frame([view] { view->Viewport().ViewTop(); }, false);
            return static_cast<int>(request.choices.size()) - 1;  // 结束操作
        };
        const int paintsAtStart = paints;
        ASSERT_TRUE(run(cmd::StartCut));
        ASSERT_TRUE(waitForEnd(*view));
        EXPECT_EQ(askedWhileCutting, c.held ? 0 : 1) << c.speed;
        EXPECT_EQ(turnedWhileCutting, 1) << c.speed;
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints > paintsAtStart + askedWhileCutting + turnedWhileCutting; },
                                    testsupport::kHangBound.count()))
            << "the end's frame is drawn";
        QObject::disconnect(swapped);
        view->SetPaintHook({});
        onQuestion = nullptr;
        ASSERT_TRUE(run(cmd::EndCutting));
    }
}

// 停止 during a slow cut (one item a frame) and 开始 again: the cut goes on from the item
// where it stopped, and the grid equals the same list cut without a stop.
TEST_F(CutRunViewTest, StopThenStartGoesOnFromTheItemWhereTheCutStopped)
{
    startWithView();
    CSolidCutView* view = openAndLoad("stop.nc", pocket(400));
    ASSERT_NE(view, nullptr);
    GatedPacingClock clock(kShownBeforeTheGate + 8);
    const StopAtExit stopAtExit(*this, clock, view);
    view->Model()->SetPacingClock(clock);
    setSpeed(0);
    const QImage before = view->grabFramebuffer();
    ASSERT_TRUE(run(cmd::StartCut));
    ASSERT_TRUE(QTest::qWaitFor([this] { return bar()->value() >= 8; }, testsupport::kHangBound.count()));
    QString path;
    view->GetProgramInfo(0, &path);
    EXPECT_EQ(pane(), path + kRunningSuffix);
    // The stock on screen changes while the cut runs.
    const QImage during = view->grabFramebuffer();
    EXPECT_NE(during, before);
    table().updateStates();
    ASSERT_TRUE(table().action(cmd::StopCut)->isEnabled());
    clock.open();  // the stop joins the worker
    ASSERT_TRUE(run(cmd::StopCut));
    ASSERT_TRUE(waitForEnd(*view));
    view->Model()->SetPacingClock(zmap::steadyPacingClock());
    const unsigned stoppedAt = view->Model()->GetCurrentItem();
    const int items = view->GetProgramInfo(0, nullptr);
    ASSERT_LT(static_cast<int>(stoppedAt), items);
    EXPECT_TRUE(messages.isEmpty()) << "a stop is not the end";
    EXPECT_FALSE(app().MainFrame()->IsBusy());
    EXPECT_TRUE(view->HasCutResult());

    setSpeed(1000);
    ASSERT_TRUE(run(cmd::StartCut));
    ASSERT_TRUE(waitForEnd(*view));
    EXPECT_EQ(messages, QStringList{QStringLiteral("切削完成")});
    for (int frame = 0; frame < 10000 && view->IsModelBusy(); ++frame) {
        view->grabFramebuffer();  // the stock's lists compiled a piece a frame
    }
    const QImage after = view->grabFramebuffer();
    EXPECT_NE(after, during) << "the rest of the pocket shows at the end";

    // The same list cut in one go from the blank.
    zmap::NullStockDisplay display;
    testsupport::RecordingPrompt prompt;
    zmap::CCuttingModel whole(display, prompt, view->Model()->m_LengthEpsilon);
    const cutting::BlankBox& b = view->GetBlankBox();
    whole.SetBlankBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    ASSERT_TRUE(whole.PrepareCut(view->CutRuns().CurrentCutSettings()));
    platform::NullProgress progress;
    whole.Cut(progress);
    const zmap::CCuttingModel& cut = *view->Model();
    ASSERT_EQ(whole.m_Rows, cut.m_Rows);
    ASSERT_EQ(whole.m_Cols, cut.m_Cols);
    int differing = 0;
    for (int r = 0; r < cut.m_Rows; ++r) {
        for (int c = 0; c < cut.m_Cols; ++c) {
            differing += whole.m_Heights.row(r)[c] != cut.m_Heights.row(r)[c] ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

// 切削速度 while the slider holds the keyboard focus: the command reaches the cutting
// view, whose running cut takes the new refresh interval; the view takes the focus back.
TEST_F(CutRunViewTest, TheSpeedSliderSetsTheRefreshIntervalOfTheRunningCutWhileItHoldsTheFocus)
{
    startWithView();
    // Few moves: at one item a frame the cut is still running when the slider moves, and
    // its rest is cut in one go.
    CSolidCutView* view = openAndLoad("speed.nc", pocket(12));
    ASSERT_NE(view, nullptr);
    controls::CSliderButton* button = app().MainFrame()->CuttingSpeedSlider();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->Maximum(), 1000);
    setSpeed(0);
    ASSERT_TRUE(run(cmd::StartCut));
    ASSERT_TRUE(view->IsCutting());
    QSlider* slider = nullptr;
    for (QSlider* candidate : app().MainFrame()->findChildren<QSlider*>()) {
        if (candidate->toolTip() == QStringLiteral("切削速度")) {
            slider = candidate;
        }
    }
    ASSERT_NE(slider, nullptr);
    slider->setFocus(Qt::OtherFocusReason);
    slider->setValue(700);
    EXPECT_EQ(view->Settings().speed, 700);
    EXPECT_EQ(view->Model()->refreshInterval(), 700);
    ASSERT_TRUE(waitForEnd(*view));
    EXPECT_EQ(messages, QStringList{QStringLiteral("切削完成")});
}

// Closing the program window during a cut stops and joins the worker: with the cut
// running, and while the memory question is open.
TEST_F(CutRunViewTest, ClosingTheWindowDuringACutStopsAndJoinsItsOneWorker)
{
    startWithView();
    for (const bool whileAsking : {false, true}) {
        CSolidCutView* view = openAndLoad(whileAsking ? "asking.nc" : "running.nc", pocket(200));
        ASSERT_NE(view, nullptr);
        const QPointer<CSolidCutView> alive(view);
        quorel::CChildFrame* frame = documents->ActiveFrame();
        const std::size_t workers = testsupport::unnamedWorkerCount();
        std::size_t workersAsked = 0;
        bool closed = false;
        GatedPacingClock clock(kShownBeforeTheGate + 2);
        const StopAtExit stopAtExit(*this, clock, view);
        view->Model()->SetPacingClock(clock);
        if (whileAsking) {
            view->SetCutSettings(0.001f, view->SpaceSaving(), view->Settings().showTool, view->Settings().bands);
            onQuestion = [&](const platform::ui::MessageRequest&) {
                workersAsked = testsupport::unnamedWorkerCount();
                clock.open();  // the close joins the worker
                closed = frame->close();
                return 0;
            };
        }
        setSpeed(0);
        ASSERT_TRUE(run(cmd::StartCut));
        if (whileAsking) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, testsupport::kHangBound.count()));
            EXPECT_EQ(workersAsked, workers + 1);
        } else {
            ASSERT_TRUE(QTest::qWaitFor([this] { return bar()->value() >= 2; }, testsupport::kHangBound.count()));
            EXPECT_EQ(testsupport::unnamedWorkerCount(), workers + 1);
            clock.open();  // the close joins the worker
            ASSERT_TRUE(frame->close());
        }
        EXPECT_EQ(testsupport::unnamedWorkerCount(), workers) << whileAsking;
        EXPECT_FALSE(app().MainFrame()->IsBusy()) << whileAsking;
        EXPECT_TRUE(pane().isEmpty()) << whileAsking;
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, testsupport::kHangBound.count())) << whileAsking;
        onQuestion = {};
        EXPECT_FALSE(messages.contains(QStringLiteral("切削完成")));
    }
}

// Space-saving mode: a burst of wheel steps shows the coarse drawing and puts the
// full-quality frame off until the last step has settled; a release after a drag brings
// it at once; a view command's pending frame comes with the next poll.
TEST_F(CutRunViewTest, InSpaceSavingModeTheFullQualityFrameFollowsTheLastWheelStepTheReleaseAndAViewCommand)
{
    startWithView(true);
    CSolidCutView* view = openAndLoad("wheel.nc", pocket(4));
    ASSERT_NE(view, nullptr);
    view->SetShowBlank(true);
    const auto wheelStep = [view] {
        QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    };
    for (int step = 0; step < 3; ++step) {
        wheelStep();
        ASSERT_TRUE(view->RedrawDue()) << step;
        view->grabFramebuffer();
        EXPECT_EQ(view->LastRenderMode(), 2) << "coarse while the wheel turns";
    }
    ASSERT_TRUE(QTest::qWaitFor([view] { return !view->RedrawDue(); }, testsupport::kHangBound.count()));
    view->grabFramebuffer();
    EXPECT_EQ(view->LastRenderMode(), 1) << "full quality once the wheel settled";

    // A drag: coarse meanwhile, full quality at the release.
    view->Viewport().SetRotateMode();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(40, 40));
    QMouseEvent move(QEvent::MouseMove, QPointF(90, 70), view->mapToGlobal(QPointF(90, 70)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    ASSERT_NE(view->Viewport().GetViewChangedFlag()->load(), 0);
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(90, 70));
    EXPECT_EQ(view->Viewport().GetViewChangedFlag()->load(), 0);
    EXPECT_EQ(view->Viewport().GetRedrawPendingFlag()->load(), 0) << "drawn at the release";

    // A standard view in deferred mode leaves its frame pending: the poll draws it.
    view->Viewport().ViewTop();
    ASSERT_NE(view->Viewport().GetRedrawPendingFlag()->load(), 0);
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->Viewport().GetRedrawPendingFlag()->load() == 0; },
                                testsupport::kHangBound.count()));
}

}  // namespace
}  // namespace doctest
