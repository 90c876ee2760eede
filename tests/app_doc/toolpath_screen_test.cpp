// The tool-path view's screen commands in the running program, on the X display:
// "屏幕距离" (32903) with its window and its red marks read back as pixels, "刷新" (32904),
// and "保存为位图" (32905) through the save dialog into files of all six formats, read
// back by Qt and by OpenJPEG.
#include "program_fixture.h"

#include "app/frame/toolpath_view_install.h"

#include "controls/widgets/icon_button.h"
#include "docview/command_ids.h"
#include "platform/gbk.h"
#include "settings/path_settings.h"
#include "support/file_size_limit.h"
#include "support/hang_bound.h"
#include "toolpath/ui/machining_time_dlg.h"
#include "toolpath/ui/screen_commands.h"
#include "toolpath/ui/screen_distance_dlg.h"
#include "toolpath/ui/simu_view.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImageReader>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <openjpeg.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace doctest {
namespace {

using toolpath::CScreenDistanceDlg;
using toolpath::SimuView;

// Grabbed pixels are compared with this on their RGB only, through sameRgb and closeColour, so the
// alpha a grab carries never matters.
constexpr QRgb kFeed = qRgb(0, 255, 0);
// redPixels counts only pixels of exactly this RGB, so a count of zero means no mark is drawn in
// this colour anywhere in the view.
constexpr QRgb kRed = qRgb(255, 0, 0);
// A JPEG at quality 100 keeps the inside of a block of one colour within this.
constexpr int kJpegTolerance = 12;

// Green feed lines 0.1 apart fill a block of 100 x 10 on a dark background, without axes.
std::string rasterProgram()
{
    // The rapid puts the tool at the origin; the first feed draws the block's lower edge from X0
    // to X100, and the later lines stay feeds because G1 stays in force.
    std::string program = "G90 G17 G0 X0 Y0 Z0\r\nG1 X100 F500\r\n";
    bool atRight = true;
    // A zigzag: step 1 writes "Y0.1" then "X0", step 2 "Y0.2" then "X100", and so on; step 37
    // gives "Y3.7", and step 100 gives "Y10.0", the block's top.
    for (int step = 1; step <= 100; ++step) {
        program += "Y" + std::to_string(step / 10) + "." + std::to_string(step % 10) + "\r\n";
        program += atRight ? "X0\r\n" : "X100\r\n";
        atRight = !atRight;
    }
    // M30 closes the program after the hundredth line.
    return program + "M30\r\n";
}

// Written into the program folder's Config before start, so the view draws with the colours and
// display switches that the pixel checks of every test rely on.
constexpr std::string_view kSimulatorIni =
    "[Setting]\r\ncolG0=0000FF00FF\r\ncolG1=00FF0000FF\r\ncolPreSel=FFFFFF00FD\r\ncolBG=0A141E0000\r\n"
    "bDisplayCoordinate=0\r\nbShortcutMenu=0\r\nbDisplayProgress=0\r\nLineWidth=1\r\n";

bool sameRgb(QRgb a, QRgb b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// Searches the square of side 2 * radius + 1 around the point and skips pixels off the image;
// radius 1 gives 3 x 3 pixels, which absorbs a pixel of rounding in clientOf.
bool colourNear(const QImage& image, QPoint at, QRgb colour, int radius = 1)
{
    for (int y = at.y() - radius; y <= at.y() + radius; ++y) {
        for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
            if (image.rect().contains(x, y) && sameRgb(image.pixel(x, y), colour)) {
                return true;
            }
        }
    }
    return false;
}

int redPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += sameRgb(image.pixel(x, y), kRed) ? 1 : 0;
        }
    }
    return count;
}

// Each channel is compared on its own as an absolute difference and alpha is ignored; a tolerance
// of 0 asks for an exact match.
bool closeColour(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The picture in a JP2 file or a JPC code stream, as OpenJPEG decodes it.
QImage decodeJpeg2000(const std::filesystem::path& file, bool codeStream)
{
    // Each deleter goes with a unique_ptr, so every early return of an empty image frees whatever
    // OpenJPEG object was created up to then.
    const auto destroyStream = [](opj_stream_t* s) { opj_stream_destroy(s); };
    const auto destroyCodec = [](opj_codec_t* c) { opj_destroy_codec(c); };
    const auto destroyImage = [](opj_image_t* i) { opj_image_destroy(i); };
    // OPJ_TRUE opens the file as an input stream.
    std::unique_ptr<opj_stream_t, decltype(destroyStream)> stream(
        opj_stream_create_default_file_stream(file.c_str(), OPJ_TRUE), destroyStream);
    // A bare code stream (JPC) needs the J2K codec; a JP2 file wraps the stream in boxes and needs
    // the JP2 codec.
    std::unique_ptr<opj_codec_t, decltype(destroyCodec)> codec(
        opj_create_decompress(codeStream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2), destroyCodec);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_image_t* raw = nullptr;
    // The conditions short-circuit, so a null stream or codec is never passed on; a successful
    // header read is what allocates raw.
    if (!stream || !codec || !opj_setup_decoder(codec.get(), &parameters) ||
        !opj_read_header(stream.get(), codec.get(), &raw)) {
        return {};
    }
    // raw is owned only from here on, after the header has been read.
    std::unique_ptr<opj_image_t, decltype(destroyImage)> image(raw, destroyImage);
    // Only a three-component picture is turned into RGB; any other failure gives an empty QImage,
    // which the caller rejects with isNull.
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()) ||
        image->numcomps != 3) {
        return {};
    }
    // The size comes from component 0; components 1 and 2 are read with the same index.
    const int width = static_cast<int>(image->comps[0].w);
    const int height = static_cast<int>(image->comps[0].h);
    QImage decoded(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Row-major index, computed in size_t so that y * width cannot overflow int.
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            // Component samples go straight into qRgb as red, green and blue.
            decoded.setPixel(x, y, qRgb(image->comps[0].data[i], image->comps[1].data[i], image->comps[2].data[i]));
        }
    }
    return decoded;
}

// Every test starts with the raster program simulated in the top view of a 1000 x 700 window, with
// no messages recorded; TearDown removes any distance window the test left open.
struct ToolpathScreenTest : ProgramTest {
    void SetUp() override
    {
        // Must come before start so that the program reads these settings.
        appFolder.write("Config/Simulator.ini", kSimulatorIni);
        ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
        quorel::InstallToolpathView(*documents, app());
        app().MainFrame()->resize(1000, 700);
        QApplication::setActiveWindow(app().MainFrame());
        app().OpenDocumentByName(file("raster.nc", rasterProgram()));
        quorel::CChildFrame* frame = documents->ActiveFrame();
        // Activating a frame closes the measuring windows: it must be over before a test
        // opens one.
        ASSERT_TRUE(waitFor([&] { return app().MainFrame()->MdiArea()->activeSubWindow() == frame; }))
            << "the program's frame never became active";
        // The simulation command is what creates the frame's tool-path view, so the view is looked
        // up only after it.
        ASSERT_TRUE(execute(cmd::StartSimulation));
        view = dynamic_cast<SimuView*>(frame->ToolpathView());
        ASSERT_NE(view, nullptr);
        // Grabs and clicks need a view that is shown, so the test waits for exposure within the
        // hang bound.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view, testsupport::kHangBoundMs));
        settle();
        // clientOf maps model X and Y onto the screen, which the pixel checks of the tests rely
        // on.
        ASSERT_TRUE(execute(cmd::ViewTop));
        settle();
        // Dropped so each test sees only the messages it causes itself.
        messages.clear();
    }
    void TearDown() override
    {
        // Closed and then its deferred deletion flushed, so no distance window is left over for
        // the next test's fixture.
        toolpath::CloseScreenDistanceWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Five rounds of at most 20 ms each let queued signals, repaints and deferred work run before
    // a check.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    // Polls the condition between rounds of event handling of at most 10 ms; returns false once
    // the hang bound has passed without the condition holding.
    static bool waitFor(const std::function<bool()>& condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > testsupport::kHangBound.count()) {
                return false;
            }
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }
    bool execute(int id) { return app().MainFrame()->Commands().execute(id); }
    // updateStates is called first, because an action's enabled flag is only as fresh as the last
    // update.
    bool enabled(int id)
    {
        quorel::CommandTable& table = app().MainFrame()->Commands();
        table.updateStates();
        return table.action(id)->isEnabled();
    }

    // The top view at zoom 2 about the view's centre.
    void zoomTwo()
    {
        // The window spans a quarter of the client size scaled by the current zoom on each side of
        // zero, and the assert checks that it comes out at zoom 2.
        view->Viewport().ChangeView([](controls::ViewState& state) {
            const float w = static_cast<float>(state.clientWidth()) * state.zoom() / 4.0f;
            const float h = static_cast<float>(state.clientHeight()) * state.zoom() / 4.0f;
            state.zoomToWindow(-w, -h, w, h);
        });
        // The trace is drawn again at the new zoom before anything is grabbed.
        view->InvalidateTrace();
        settle();
        ASSERT_NEAR(view->Viewport().View().zoom(), 2.0f, 1e-4f);
    }
    // Eye coordinates have their origin at the client's centre with y pointing up, while Qt's y
    // points down: eye (10, 20) in a 1000 x 600 client gives (510, 280).
    QPoint clientOf(const toolpath::Point3& model) const
    {
        const controls::ViewState state = view->Viewport().View();
        float x = model[0], y = model[1], z = model[2];
        state.modelToEye(x, y, z);
        return QPointF(x + state.clientWidth() / 2, state.clientHeight() / 2 - y).toPoint();
    }
    // The window is a parentless singleton fetched after the command; a null result is returned so
    // that callers can assert on it.
    CScreenDistanceDlg* openDistance()
    {
        EXPECT_TRUE(execute(cmd::ScreenDistance));
        CScreenDistanceDlg* window = toolpath::ScreenDistanceWindow();
        if (window != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window, testsupport::kHangBoundMs));
        }
        return window;
    }
    void click(QPoint at)
    {
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        settle();
    }
    // A synthetic move with no button held is sent straight to the view, so the rubber line
    // follows the pointer as it would between clicks.
    void hover(QPoint at)
    {
        QMouseEvent event(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
        settle();
    }
    // Pending repaints run first, so the grab shows the current marks and trace.
    QImage shown()
    {
        settle();
        return view->grabFramebuffer();
    }
    // A point of the green block the picture must show.
    QPoint blockPoint() const { return clientOf({50.0f, 5.0f, 0.0f}); }

    // What the driver saw of the dialogs, for the tests that check the title, the start folder and
    // the replace question.
    struct SaveDialog {
        bool seen = false;
        QString title;
        QString folder;
        bool askedToReplace = false;
    };
    // Runs the command that opens the save dialog, types the path into it and accepts it;
    // a question whether to replace a file is answered yes.
    SaveDialog saveAs(const QString& path, const std::function<void()>& command)
    {
        // The command runs the dialog modally inside its own event loop, so the timer's ticks, not
        // code after the call, fill it in and accept it.
        SaveDialog dialog;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Any message box that comes up, such as a replace question, is answered with Yes.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                dialog.askedToReplace = true;
                box->button(QMessageBox::Yes)->click();
            } else if (auto* files = qobject_cast<QFileDialog*>(modal); files != nullptr && !dialog.seen) {
                dialog.seen = true;
                dialog.title = files->windowTitle();
                dialog.folder = files->directory().absolutePath();
                files->selectFile(path);
                // Queued: the question it may ask is answered by a later tick of this timer.
                QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
            }
        });
        driver.start();
        // Returns only once the modal dialog has closed.
        command();
        // Lets the work queued by the accept, such as the write and any message, finish before the
        // result is read.
        settle();
        return dialog;
    }
    SaveDialog saveAs(const QString& path)
    {
        return saveAs(path, [this] { execute(cmd::SaveAsPicture); });
    }
    // Runs until the view's worker is asked to stop (a run, as the handlers see it).
    bool startRun()
    {
        // The worker only sleeps and polls KeepRunning, so a handler that stops runs is seen to
        // ask for the stop; the result says whether the worker started.
        return view->StartWorker([this] {
            while (view->KeepRunning()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }

    SimuView* view = nullptr;
};

TEST_F(ToolpathScreenTest, TwoClicksAHundredPixelsApartAtZoomTwoMeasureFiftyWithRedMarks)
{
    zoomTwo();
    CScreenDistanceDlg* window = openDistance();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "屏幕距离");
    EXPECT_EQ(window->parent(), nullptr);
    EXPECT_TRUE(window->FirstButton()->isChecked());
    EXPECT_FALSE(window->SecondButton()->isChecked());
    EXPECT_EQ(window->FirstText(), "请选择第一点");
    EXPECT_EQ(window->CloseButton()->text(), "关闭");
    EXPECT_TRUE(view->Measuring().IsMeasuring());

    // The two points are 100 pixels apart horizontally, 150 above the centre, where the test
    // expects them to measure 50 at zoom 2.
    const QPoint centre = view->rect().center();
    const QPoint a = centre + QPoint(-50, -150);
    const QPoint b = centre + QPoint(50, -150);
    click(a);
    // After the first point the checked button moves to the second one.
    EXPECT_TRUE(window->SecondButton()->isChecked()) << "the next click chooses the second point";
    EXPECT_FALSE(window->FirstButton()->isChecked());
    EXPECT_EQ(window->SecondText(), "请选择第二点");
    EXPECT_TRUE(window->FirstText().startsWith("X=")) << window->FirstText().toStdString();
    // One point alone draws no mark.
    EXPECT_EQ(redPixels(shown()), 0) << "no marks with one point";

    // With the pointer at (0, -250) from the centre, the rubber line from a at (-50, -150) passes
    // through its midpoint (-25, -200).
    hover(centre + QPoint(0, -250));
    const QImage band = shown();
    EXPECT_TRUE(colourNear(band, centre + QPoint(-25, -200), kRed)) << "the rubber line from the first point";

    click(b);
    EXPECT_EQ(window->DistanceText(), "距离=50.00");
    const QString first = window->FirstText();
    const QString second = window->SecondText();
    ASSERT_TRUE(second.startsWith("X=")) << second.toStdString();
    // Both points share the Z part of their text, since both lie on the view plane.
    EXPECT_EQ(first.mid(first.indexOf("Z=")), second.mid(second.indexOf("Z="))) << "both on the view plane";
    // Two spaces separate the three coordinates of a point's text.
    EXPECT_EQ(first.split("  ").size(), 3) << first.toStdString();

    hover(b);  // the band ends where the line does
    const QImage marked = shown();
    // The midpoint of a and b, (0, -150), lies on the line between them.
    EXPECT_TRUE(colourNear(marked, centre + QPoint(0, -150), kRed)) << "the line";
    for (const QPoint& end : {a, b}) {
        // Each point gets a diagonal cross whose arm ends lie 4 pixels out on both axes.
        for (const QPoint& arm : {QPoint(-4, -4), QPoint(4, 4), QPoint(4, -4), QPoint(-4, 4)}) {
            EXPECT_TRUE(colourNear(marked, end + arm, kRed)) << "the cross at " << end.x() << " arm " << arm.x() << "," << arm.y();
        }
        // Rows 8 to 10 below a point hold no red, so a cross stays within 10 x 10 pixels.
        EXPECT_FALSE(colourNear(marked, end + QPoint(0, 9), kRed, 1)) << "10 x 10 pixels";
    }
}

TEST_F(ToolpathScreenTest, AThirdClickMovesTheSecondPointAndPressingFirstPointForgetsBoth)
{
    zoomTwo();
    CScreenDistanceDlg* window = openDistance();
    ASSERT_NE(window, nullptr);
    const QPoint centre = view->rect().center();
    // a to b is 100 pixels across, and c lies 100 pixels above a.
    const QPoint a = centre + QPoint(-60, -150);
    const QPoint b = centre + QPoint(40, -150);
    const QPoint c = centre + QPoint(-60, -250);
    click(a);
    click(b);
    ASSERT_EQ(window->DistanceText(), "距离=50.00");
    click(c);
    // The third click replaces the second point, so a to c is also measured at 100 pixels, again
    // 50.
    EXPECT_EQ(window->DistanceText(), "距离=50.00") << "a hundred pixels again, upwards";
    EXPECT_TRUE(window->SecondButton()->isChecked());
    hover(c);
    const QImage moved = shown();
    EXPECT_FALSE(colourNear(moved, b + QPoint(4, 4), kRed, 1)) << "the old cross is gone";
    // (-10, -150) is the midpoint of the old line from a to b; (-60, -200) is the midpoint of the
    // new line from a to c.
    EXPECT_FALSE(colourNear(moved, centre + QPoint(-10, -150), kRed, 1)) << "the old line is gone";
    EXPECT_TRUE(colourNear(moved, c + QPoint(4, 4), kRed)) << "the new cross";
    EXPECT_TRUE(colourNear(moved, centre + QPoint(-60, -200), kRed)) << "the new line";

    // Pressing the first button forgets both points and clears both texts, but leaves the distance
    // text as it was.
    QTest::mouseClick(window->FirstButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(window->FirstButton()->isChecked());
    EXPECT_FALSE(window->SecondButton()->isChecked());
    EXPECT_EQ(window->FirstText(), "请选择第一点");
    EXPECT_EQ(window->SecondText(), "");
    EXPECT_EQ(window->DistanceText(), "距离=50.00") << "the old distance stays";
    EXPECT_EQ(redPixels(shown()), 0) << "every mark is gone";
    EXPECT_FALSE(view->Measuring().Measure().FirstChosen() || view->Measuring().Measure().SecondChosen());

    // Starting from the second button, the first click sets the second point and the first becomes
    // the next to choose.
    QTest::mouseClick(window->SecondButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(window->FirstText(), "");
    EXPECT_EQ(window->SecondText(), "请选择第二点");
    click(a);
    EXPECT_TRUE(window->FirstButton()->isChecked()) << "started on the second point, the first comes next";
    EXPECT_EQ(window->FirstText(), "请选择第一点");
}

TEST_F(ToolpathScreenTest, ASecondOpenDoesNothingAndAZoomTakesTheMarksOffUntilTheNextClick)
{
    zoomTwo();
    CScreenDistanceDlg* window = openDistance();
    ASSERT_NE(window, nullptr);
    const QPoint centre = view->rect().center();
    const QPoint a = centre + QPoint(-50, -150);
    click(a);
    click(centre + QPoint(50, -150));
    ASSERT_GT(redPixels(shown()), 0);

    // A second open while the window is up keeps the same window, its distance and its marks.
    EXPECT_TRUE(execute(cmd::ScreenDistance));
    EXPECT_EQ(toolpath::ScreenDistanceWindow(), window) << "the open window stays";
    EXPECT_EQ(window->DistanceText(), "距离=50.00");
    EXPECT_TRUE(view->Measuring().Measure().MarksShown());

    // Kept in model units, so its screen place can be worked out after the zoom has moved it.
    const toolpath::Point3 kept = view->Measuring().Measure().First();
    // One wheel notch (angle delta 120) at the centre changes the zoom, and the repaint that
    // follows drops the marks.
    QWheelEvent wheel(QPointF(centre), view->mapToGlobal(QPointF(centre)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_EQ(redPixels(shown()), 0) << "the repaint takes the marks off";
    EXPECT_TRUE(view->Measuring().Measure().FirstChosen() && view->Measuring().Measure().SecondChosen()) << "the points stay";

    const QPoint next = centre + QPoint(100, -100);
    click(next);
    const QImage redrawn = shown();
    // The marks come back on the next click at the first point's screen place under the new zoom,
    // found through clientOf.
    EXPECT_TRUE(colourNear(redrawn, clientOf(kept) + QPoint(4, 4), kRed)) << "the first point's cross where it is now";
    EXPECT_TRUE(colourNear(redrawn, next + QPoint(4, 4), kRed));
}

TEST_F(ToolpathScreenTest, ClosingTheWindowOrTheOtherQueriesEndTheMeasurementAndRepaint)
{
    zoomTwo();
    const QPoint centre = view->rect().center();
    // Returns a QPointer, which turns null once the window is deleted, so the checks can tell
    // whether it is gone.
    const auto measureOnce = [&] {
        CScreenDistanceDlg* window = openDistance();
        click(centre + QPoint(-50, -150));
        click(centre + QPoint(50, -150));
        EXPECT_GT(redPixels(shown()), 0);
        return QPointer<CScreenDistanceDlg>(window);
    };

    QPointer<CScreenDistanceDlg> window = measureOnce();
    ASSERT_FALSE(window.isNull());
    QTest::mouseClick(window->CloseButton(), Qt::LeftButton);
    settle();
    // The window's deletion is deferred, so deferred deletes are flushed before isNull is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "deleted";
    EXPECT_FALSE(view->Measuring().IsMeasuring());
    EXPECT_EQ(redPixels(shown()), 0);
    // With measuring over, a click on the view draws no mark.
    click(centre);
    EXPECT_EQ(redPixels(shown()), 0) << "a click measures nothing any more";

    window = measureOnce();
    ASSERT_FALSE(window.isNull());
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(view->Measuring().IsMeasuring()) << "Esc closes it as 关闭 does";

    window = measureOnce();
    // Closing with 2 leaves the distance window up; the machining-time command then closes it as
    // it opens its own window.
    view->CloseMeasureWindows(2);
    EXPECT_TRUE(view->Measuring().IsMeasuring()) << "2 keeps the screen distance";
    EXPECT_TRUE(execute(cmd::MachiningTime));
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the machining-time window replaces it";
    EXPECT_FALSE(view->Measuring().IsMeasuring());
    EXPECT_EQ(redPixels(shown()), 0);
    // Closed so the next measureOnce starts with no other measuring window open.
    toolpath::CloseMachiningTimeWindow();

    window = measureOnce();
    // Closing with 0 closes the distance window as well.
    view->CloseMeasureWindows(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(view->Measuring().IsMeasuring());
    EXPECT_EQ(redPixels(shown()), 0);

    window = measureOnce();
    // Clearing the program ends the measurement and closes its window, without a message.
    view->ClearProgram();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "clearing the program closes it";
    EXPECT_FALSE(view->Measuring().IsMeasuring());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(ToolpathScreenTest, RefreshRedrawsTheViewTakingTheMarksOffAndKeepingThePoints)
{
    zoomTwo();
    ASSERT_NE(openDistance(), nullptr);
    const QPoint centre = view->rect().center();
    click(centre + QPoint(-50, -150));
    click(centre + QPoint(50, -150));
    ASSERT_GT(redPixels(shown()), 0);
    // Taken with the marks shown; after the refresh the trace image must be equal to it.
    const QImage before = view->TraceImage();
    EXPECT_TRUE(execute(cmd::RefreshView));
    const QImage after = shown();
    EXPECT_EQ(redPixels(after), 0);
    EXPECT_TRUE(view->Measuring().Measure().FirstChosen() && view->Measuring().Measure().SecondChosen());
    EXPECT_TRUE(colourNear(after, blockPoint(), kFeed)) << "the path drawn again";
    EXPECT_EQ(view->TraceImage(), before) << "the same picture";
}

TEST_F(ToolpathScreenTest, EachScreenCommandEndsThePickModes)
{
    struct Case {
        const char* name;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"刷新", [this] { execute(cmd::RefreshView); }},
        {"屏幕距离", [this] { execute(cmd::ScreenDistance); }},
        {"保存为位图", [this] { saveAs(path("picked.png")); }},
    };
    // Each of the three commands runs once in each pick mode, six rounds in all.
    for (const int mode : {cmd::PickProgram, cmd::PickPath}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(mode);
            // Every round starts with no distance window, so that the distance command opens it
            // afresh.
            toolpath::CloseScreenDistanceWindow();
            settle();
            ASSERT_TRUE(execute(mode));
            settle();
            // Checks that the mode was entered, so the checks after the command mean something.
            ASSERT_TRUE(mode == cmd::PickPath ? view->IsPickPath() : view->IsPickProgram());
            c.command();
            EXPECT_FALSE(view->IsPickProgram());
            EXPECT_FALSE(view->IsPickPath());
            EXPECT_FALSE(view->ColorIdsKept()) << "the id image is no longer kept for the mode";
        }
    }
    // The save rounds wrote this file; the replace question of the second round is answered by the
    // driver.
    EXPECT_TRUE(QFileInfo::exists(path("picked.png")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(ToolpathScreenTest, ThePictureHoldsThePickedMovesHighlightShownWhenItWasTaken)
{
    // The colour the test expects the picked move to be lit in.
    constexpr QRgb kPreSelection = qRgb(255, 255, 255);
    // Zoomed to fit, so the block fills the view and its lines are about a pixel apart.
    ASSERT_TRUE(execute(cmd::ZoomFit));
    settle();
    ASSERT_TRUE(execute(cmd::PickPath));
    settle();
    // The first feed, the block's lower edge; the lines above it are a pixel apart, so the
    // pick may take one of them.
    const QPoint on = clientOf({50.0f, 0.0f, 0.0f});
    click(on);
    // The click must have picked a move.
    ASSERT_NE(view->PickedMove(), 0u);
    // A radius of 3 (7 x 7 pixels) allows for the pick taking a neighbouring line.
    ASSERT_TRUE(colourNear(shown(), on, kPreSelection, 3)) << "lit on the screen";

    ASSERT_TRUE(saveAs(path("lit.png")).seen);
    const QImage picture(path("lit.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(colourNear(picture, on, kPreSelection, 3)) << "and in the picture taken of it";
    // Taking the picture ends the pick mode as well.
    EXPECT_FALSE(view->IsPickPath()) << "the mode ends after the picture";
}

TEST_F(ToolpathScreenTest, DuringARunRefreshAndSaveSayTheRunMustStopAndDoNothing)
{
    const QString target = path("running.png");
    // With no run going on, all three commands are enabled.
    for (const int id : {cmd::ScreenDistance, cmd::RefreshView, cmd::SaveAsPicture}) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    ASSERT_TRUE(startRun());
    for (const int id : {cmd::ScreenDistance, cmd::RefreshView, cmd::SaveAsPicture}) {
        EXPECT_FALSE(enabled(id)) << "the route waits while a run goes on: " << id;
    }
    // The handler is called directly, past the disabled command, to see what it does during a run:
    // it opens no dialog, writes no file and shows the stop message.
    const SaveDialog dialog = saveAs(target, [this] { toolpath::OnSavePicture(*view); });
    EXPECT_FALSE(dialog.seen);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(messages, QStringList{"先必须停止模拟，然后请重复同一操作"});
    // The handler asked the worker to stop, so the run ends within the hang bound.
    EXPECT_TRUE(waitFor([this] { return !view->IsRunning(); }));

    messages.clear();
    ASSERT_TRUE(startRun());
    // Refresh shows the same message and asks the run to stop.
    toolpath::OnRefresh(*view);
    EXPECT_FALSE(view->KeepRunning());
    EXPECT_EQ(messages, QStringList{"先必须停止模拟，然后请重复同一操作"});
    EXPECT_TRUE(waitFor([this] { return !view->IsRunning(); }));

    ASSERT_TRUE(startRun());
    toolpath::OnScreenDistance(*view);
    EXPECT_FALSE(view->KeepRunning()) << "the distance stops a run silently";
    EXPECT_TRUE(waitFor([this] { return !view->IsRunning(); }));
    // The one message is the refresh's; the distance command added none.
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(ToolpathScreenTest, AllSixFormatsHoldTheViewsPictureAtItsSize)
{
    ASSERT_TRUE(execute(cmd::ZoomFit));
    // Zoomed to fit, and grabbed once as the reference for every format.
    const QImage view_ = shown();
    const QPoint known = blockPoint();
    ASSERT_TRUE(sameRgb(view_.pixel(known), kFeed)) << "a point inside the green block";
    struct Case {
        const char* name;
        const char* qtFormat;  // null: JPEG 2000, decoded by OpenJPEG
        bool codeStream;
        int tolerance;
    };
    // The upper-case endings (.BMP, .JPC) check that endings are matched whatever their case; only
    // JPEG gets a tolerance.
    const Case cases[] = {
        {"a.jpg", "jpeg", false, kJpegTolerance}, {"a.BMP", "bmp", false, 0}, {"a.png", "png", false, 0},
        {"a.tif", "tiff", false, 0},              {"a.jp2", nullptr, false, 0}, {"a.JPC", nullptr, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path(c.name);
        ASSERT_TRUE(saveAs(target).seen);
        QImage written;
        if (c.qtFormat != nullptr) {
            QImageReader reader(target);
            // QImageReader's format here comes from the file's content, so a file named .jpg but
            // written as another format fails.
            EXPECT_EQ(reader.format(), QByteArray(c.qtFormat)) << "the format, not only the name";
            written = reader.read();
        } else {
            // encodeName gives the local 8-bit path that OpenJPEG opens.
            written = decodeJpeg2000(QFile::encodeName(target).toStdString(), c.codeStream);
        }
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ(written.size(), view_.size());
        EXPECT_TRUE(closeColour(written.pixel(known), kFeed, c.tolerance)) << std::hex << written.pixel(known);
        // The pixel at (2, 2) is background in the view, so it checks the background's colour.
        EXPECT_TRUE(closeColour(written.pixel(2, 2), view_.pixel(2, 2), c.tolerance)) << "the background";
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(ToolpathScreenTest, TheDialogStartsInTheLastSavedFilesFolderAndRefusesBadNames)
{
    const QString folder = QString::fromStdString((appFolder / "pictures").string());
    ASSERT_TRUE(QDir().mkpath(folder));
    SaveDialog first = saveAs(folder + "/first.jpg");
    ASSERT_TRUE(first.seen);
    EXPECT_EQ(first.title, "保存为位图");
    EXPECT_TRUE(QFileInfo::exists(folder + "/first.jpg"));
    // The stored folder is kept in GBK with a trailing slash, so it is decoded before comparing.
    EXPECT_EQ(platform::fromGbk(app().Paths().savePicturePath), folder + "/");

    // ".jpeg" is no ending of the table: nothing is written and nothing said.
    const SaveDialog second = saveAs(path("a.jpeg"));
    // Compared as QDir objects rather than as strings.
    EXPECT_EQ(QDir(second.folder), QDir(folder)) << "opens where the last file went";
    EXPECT_FALSE(QFileInfo::exists(path("a.jpeg")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    // A path of 255 characters.
    const QString base = QString::fromStdString(appFolder.path().string()) + "/";
    // The d's fill the path up to 255 together with "/ab.jpg" (7 characters): a 40-character base
    // gets 208 of them, and 40 + 208 + 7 = 255.
    const QString longFolder = base + QString(255 - base.size() - 7, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(longFolder));
    const QString longPath = longFolder + "/ab.jpg";
    ASSERT_EQ(longPath.size(), 255);
    ASSERT_TRUE(saveAs(longPath).seen);
    // The name is taken from the dialog but refused with a message, and no file is written.
    EXPECT_EQ(messages, QStringList{"无效文件名"});
    EXPECT_FALSE(QFileInfo::exists(longPath));
    // The stored folder is the test folder's root, not the long folder.
    EXPECT_EQ(platform::fromGbk(app().Paths().savePicturePath), QString::fromStdString(appFolder.path().string()) + "/")
        << "the folder of the last name taken";
}

TEST_F(ToolpathScreenTest, AFailedWriteLeavesTheOldFileAndSaysSoWithThePath)
{
    const QString target = path("old.png");
    appFolder.write("old.png", "old picture");
    SaveDialog dialog;
    {
        // The size limit holds only while the save runs, inside this block; the file is read back
        // after it ends.
        const testsupport::FileSizeLimit limit(64);
        dialog = saveAs(target);
    }
    ASSERT_TRUE(dialog.seen);
    // The driver saw and answered the question whether to replace the existing file.
    EXPECT_TRUE(dialog.askedToReplace) << "the dialog asks before replacing a file";
    EXPECT_EQ(appFolder.read("old.png"), "old picture");
    ASSERT_EQ(messages.size(), 1);
    // The message is laid out as its text, a line break, the target path and another line break.
    EXPECT_TRUE(messages[0].startsWith("文件保存失败\n" + target + "\n")) << messages[0].toStdString();
    // Hidden files are listed too, so a leftover temporary file whose name holds old.png would
    // show up in the list.
    EXPECT_EQ(QDir(QString::fromStdString(appFolder.path().string())).entryList({"*old.png*"}, QDir::Files | QDir::Hidden),
              QStringList{"old.png"})
        << "no temporary file left";
}

}  // namespace
}  // namespace doctest
