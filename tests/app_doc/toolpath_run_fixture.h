#pragma once

// The tool-path view in a program window on the X display, for the tests that run it: a
// program opened and simulated, the frame's commands, events handled until a condition
// holds (bounded by the hang bound), keys, the toolbar slider's speed, and the trace's
// pixels counted and compared.

#include "program_fixture.h"

#include "app/frame/toolpath_view_install.h"

#include "controls/widgets/slider_button.h"
#include "docview/command_ids.h"
#include "editor/view/quorel_view.h"
#include "support/hang_bound.h"
#include "toolpath/ui/simu_view.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <functional>
#include <string_view>

namespace doctest {

using toolpath::SimuView;

struct ToolpathRunsTest : ProgramTest {
    void startWithView()
    {
        ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
        quorel::InstallToolpathView(*documents, app(), toolpath::SimuViewCommandGroups());
        app().MainFrame()->resize(1000, 700);
        QApplication::setActiveWindow(app().MainFrame());
    }
    SimuView* simulate(std::string_view name, std::string_view program)
    {
        app().OpenDocumentByName(file(name, std::string(program)));
        frame = documents->ActiveFrame();
        if (frame == nullptr) {
            return nullptr;
        }
        app().MainFrame()->MdiArea()->setActiveSubWindow(frame);
        EXPECT_TRUE(run(cmd::StartSimulation));
        auto* view = dynamic_cast<SimuView*>(frame->ToolpathView());
        if (view != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(view, testsupport::kHangBoundMs));
            settle();
        }
        return view;
    }
    quorel::CommandTable& table() { return app().MainFrame()->Commands(); }
    bool run(int id) { return table().execute(id); }
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    // Handles events until the condition holds; false when that takes a hang's time.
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
    static void key(SimuView* view, Qt::Key k)
    {
        QTest::keyClick(view, k);
        settle();
    }
    void setSpeed(int speed)
    {
        app().MainFrame()->SimulationSpeedSlider()->SetValue(speed, true);
        settle();
    }
    editor::CQuorelView& editorView() { return *frame->EditorView(); }

    quorel::CChildFrame* frame = nullptr;
};

inline int differingPixels(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
        }
    }
    return differing;
}

inline int pathPixels(const QImage& image)
{
    const QRgb background = image.pixel(0, 0) & 0xFFFFFF;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += (image.pixel(x, y) & 0xFFFFFF) != background ? 1 : 0;
        }
    }
    return count;
}

}  // namespace doctest
