// The cutting view's cut with a tool so small that its grid can fit in no memory, on the
// real path: the question about the grid that would be made, the go-ahead kept as it is,
// then the refusal naming what the system really has; the process's memory stays where
// it was.
#include "cutting/view/solid_cut_view.h"

#include "docview/frame_services.h"
#include "platform/system_info.h"
#include "platform/ui/message_box.h"
#include "simulate/unit_circle_table.h"
#include "support/default_app_services.h"
#include "support/hang_bound.h"
#include "tests/zmap/cut_fixture.h"
#include "zmap/grid_memory.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

class FrameServices : public quorel::IFrameServices {
public:
    const simulate::UnitCircleTable& UnitCircleTable() const override { return m_circle; }
    controls::CSliderButton* SimulationSpeedSlider() const override { return nullptr; }
    controls::CSliderButton* CuttingSpeedSlider() const override { return nullptr; }
    QComboBox* DisplayLayerCombo() const override { return nullptr; }
    void OnSetPaneText(int, const QString&) override {}
    void SetBusy(bool) override {}
    bool IsBusy() const override { return false; }

private:
    const simulate::UnitCircleTable m_circle = simulate::BuildUnitCircleTable();
};

// The process's peak resident memory so far (VmHWM), in bytes.
std::uint64_t peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            std::uint64_t kb = 0;
            status >> kb;
            return kb << 10;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

// The figure in MiB that follows `before` in text.
double figureAfter(const QString& text, const QString& before)
{
    const qsizetype from = text.indexOf(before) + before.size();
    return text.mid(from, text.indexOf(QLatin1Char('M'), from) - from).toDouble();
}

TEST(CutGridMemory, ASmallToolsGridBeyondTheMachineIsAskedAboutThenRefusedWithWhatTheSystemHas)
{
    testsupport::DefaultAppServices app;
    app.Cutting().cutTolerance = 0.1f;
    FrameServices frame;
    std::vector<tools::ToolRecord> toolList;
    const quorel::CommandGroups<cutting::CSolidCutView> groups;
    std::vector<platform::ui::MessageRequest> shown;
    const platform::ui::ScopedMessageInterceptor boxes([&shown](const platform::ui::MessageRequest& request) {
        shown.push_back(request);
        return static_cast<int>(request.choices.indexOf(QStringLiteral("不修改并执行")));
    });
    cutting::CSolidCutView view({app, frame, {}, {}, nullptr, &toolList, {}, groups, {}, {}, {}, {}});
    view.resize(320, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, testsupport::kHangBoundMs));
    view.PostLoad();
    ASSERT_TRUE(QTest::qWaitFor([&view] { return view.Model() != nullptr; }, testsupport::kHangBound.count()));

    // A 2 x 2 m blank cut with a tool of 0.001: cells of 0.0005, 64 TB of heights.
    view.ApplyStockBox({-1000.0f, 1000.0f, -1000.0f, 1000.0f, 0.0f, -50.0f});
    zmaptest::ProgramRecords records;
    records.line(-900, 0, -1, 900, 0, -1);
    view.Programs().push_back(records.entry(zmaptest::flatToolRecord("0.001"), 900, -900, 0, 0));
    shown.clear();
    const std::uint64_t peakBefore = peakResidentBytes();

    view.CutRuns().OnStartCut();
    ASSERT_TRUE(QTest::qWaitFor([&view] { return !view.IsCutting(); }, testsupport::kHangBound.count()));
    const std::uint64_t peakAfter = peakResidentBytes();
    const std::optional<std::uint64_t> available = platform::readAvailableMemory("/");

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("当前切削公差0.0005,本操作将耗费巨量内存")))
        << shown[0].text.toStdString();
    EXPECT_EQ(shown[0].choices,
              (QStringList{QStringLiteral("修改并执行"), QStringLiteral("不修改并执行"), QStringLiteral("结束操作")}));
    EXPECT_EQ(shown[1].icon, QMessageBox::Critical);
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("本操作将耗费内存"))) << shown[1].text.toStdString();
    EXPECT_TRUE(shown[1].text.endsWith(QStringLiteral("无法执行!"))) << shown[1].text.toStdString();
    // The grid as asked about, and what this machine has less the headroom (which moves a
    // little while the test runs).
    EXPECT_DOUBLE_EQ(figureAfter(shown[1].text, QStringLiteral("耗费内存")),
                     figureAfter(shown[0].text, QStringLiteral("巨量内存")));
    ASSERT_TRUE(available.has_value());
    const double roomMiB = static_cast<double>(*available - zmap::kMemoryHeadroomBytes) / 1048576.0;
    EXPECT_NEAR(figureAfter(shown[1].text, QStringLiteral("可用内存")), roomMiB, 512.0);
    EXPECT_LT(peakAfter - peakBefore, std::uint64_t{64} << 20);
    EXPECT_FALSE(view.HasCutResult());
    view.EndCutting();
}

}  // namespace
