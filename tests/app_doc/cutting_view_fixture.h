#pragma once

// The program started with the tool-path and cutting views installed as main.cpp installs
// them, a program opened in its own window and 切削仿真 开始 (32990) run on it: the cutting
// view shown and its start events handled.

#include "program_fixture.h"

#include "app/doc/toolpath_part_commands.h"
#include "app/frame/cutting_view_install.h"
#include "app/frame/toolpath_view_install.h"

#include "cutting/view/solid_cut_view.h"
#include "docview/command_ids.h"
#include "platform/progress.h"
#include "support/hang_bound.h"
#include "zmap/cutting_model.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QTest>

#include <string>
#include <string_view>

namespace doctest {

// CuttingSetting.ini's colours with a black background, so that drawn pixels stand out.
constexpr std::string_view kCuttingColoursOnBlack =
    "[CuttingSimu]\r\nStockColor=00FF0000FF\r\nPartColor=FFC00000BF\r\nModelColor=FFFF0000FE\r\n"
    "BGColor=0000000000\r\n";

class CuttingViewFixture : public ProgramTest {
protected:
    // Starts the program on this CuttingSetting.ini and Quorel.ini [Setting] text; a
    // closed document never asks to be saved.
    bool startWithCuttingSettings(std::string_view cuttingIni, std::string_view general = "")
    {
        appFolder.write("Config/CuttingSetting.ini", cuttingIni);
        if (!start("ConfirmWhenCloseDoc=0\r\n" + std::string(general))) {
            return false;
        }
        quorel::InstallToolpathView(*documents, app());
        documents->CommandGroups().document.add(quorel::ToolpathPartCommands);
        quorel::InstallCuttingView(*documents, app());
        app().MainFrame()->resize(1000, 700);
        QApplication::setActiveWindow(app().MainFrame());
        messages.clear();
        return true;
    }
    quorel::CChildFrame* open(std::string_view name, std::string_view text)
    {
        app().OpenDocumentByName(file(name, text));
        return documents->ActiveFrame();
    }
    // 开始 on the frame's program; the view once shown, or null when none was made.
    cutting::CSolidCutView* startCutting(quorel::CChildFrame* frame)
    {
        if (frame == nullptr) {
            ADD_FAILURE() << "no program window to cut";
            return nullptr;
        }
        app().MainFrame()->MdiArea()->setActiveSubWindow(frame);
        EXPECT_TRUE(run(cmd::StartCutting));
        auto* view = dynamic_cast<cutting::CSolidCutView*>(frame->CuttingView());
        if (view == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view, testsupport::kHangBoundMs));
        settle();
        return view;
    }

    quorel::CommandTable& table() { return app().MainFrame()->Commands(); }
    bool run(int id) { return table().execute(id); }
    bool enabled(int id)
    {
        table().updateStates();
        return table().action(id)->isEnabled();
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    // The view's whole program list cut into the stock on this thread, its events handled.
    static void cutAll(cutting::CSolidCutView& view)
    {
        zmap::CutSettings settings;
        settings.programs = &view.Programs();
        settings.toolList = view.Services().toolList;
        settings.cuttingTolerance = 0.5f;
        settings.modelTolerance = 0.01f;
        ASSERT_TRUE(view.Model()->PrepareCut(settings));
        platform::NullProgress progress;
        view.Model()->Cut(progress);
        settle();
    }
};

// A step that touches no GL outside paintGL: a context made current elsewhere is still
// current after it.
template <class Step>
void expectStepLeavesOtherContextCurrent(Step&& step)
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext other;
    ASSERT_TRUE(other.create());
    ASSERT_TRUE(other.makeCurrent(&surface));
    step();
    EXPECT_EQ(QOpenGLContext::currentContext(), &other);
    other.doneCurrent();
}

// The same for a cut's end, once the view has taken it.
inline void expectCutEndLeavesOtherContextCurrent(cutting::CSolidCutView& view)
{
    expectStepLeavesOtherContextCurrent([&view] {
        view.cutFinished(0);
        QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
    });
}

}  // namespace doctest
