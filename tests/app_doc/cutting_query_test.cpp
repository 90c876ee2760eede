// The cutting view's queries on a stock cut by the flat kernel, on the X display: the
// query overlay's marks read back as pixels (the scene image rendered only when the scene
// changes), the query entry's edge cases, the allowance map over a real STL part, and the
// query and allowance commands with the windows the other commands close.
#include "cutting_view_fixture.h"

#include "controls/widgets/display_controls.h"
#include "cutting/dialogs/distance_page.h"
#include "cutting/dialogs/query_dlg.h"
#include "cutting/dialogs/query_result_page.h"
#include "cutting/gl/cut_scene.h"
#include "cutting/view/solid_cut_view.h"
#include "docview/command_ids.h"
#include "modelgate/modelgate.h"
#include "platform/progress.h"
#include "support/hang_bound.h"
#include "zmap/cutting_model.h"
#include "zmap/stock_query.h"
#include "tests/zmap/rationed_allocator.h"

#include <QPointer>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace doctest {
namespace {

using cutting::CSolidCutView;
using cuttinggl::QueryPoint;

// A slot 20 deep cut by the default flat end mill (D12) across the middle of the blank.
constexpr std::string_view kSlot =
    "%\r\nO0001\r\nG90 G17\r\nG0 X-30 Y-20 Z5\r\nG1 Z-20 F300\r\nG1 X30 Y20\r\nM30\r\n%\r\n";

struct Pixel {
    int x;
    int y;
};

bool isMagenta(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) > 200; }
bool isWhite(QRgb c) { return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235; }
bool isBlue(QRgb c) { return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) > 200; }

// Some pixel within radius of at matches.
template <class Match>
bool near(const QImage& image, Pixel at, Match match, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int x = at.x + dx, y = at.y + dy;
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && match(image.pixel(x, y))) {
                return true;
            }
        }
    }
    return false;
}

template <class Match>
int count(const QImage& image, Match match)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += match(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return n;
}

struct CuttingQueryTest : CuttingViewFixture {
    CSolidCutView* startCutting(std::string_view program = kSlot)
    {
        EXPECT_TRUE(startWithCuttingSettings(std::string(kCuttingColoursOnBlack) +
                                             "DisplayProgress=0\r\nCuttingMode=0\r\n"));
        CSolidCutView* view = CuttingViewFixture::startCutting(open("slot.nc", program));
        messages.clear();
        return view;
    }
    // The grid made for the view's program with the view's bands; cut when asked.
    static void prepare(CSolidCutView& view, bool cut)
    {
        zmap::CutSettings settings;
        settings.programs = &view.Programs();
        settings.toolList = view.Services().toolList;
        settings.cuttingTolerance = 0.5f;
        settings.modelTolerance = 0.01f;
        for (const settings::Colour& colour : view.Settings().bands.colours) {
            settings.levelColours.push_back(colour.ref());
        }
        settings.levelValues = view.Settings().bands.limits;
        ASSERT_TRUE(view.Model()->PrepareCut(settings));
        if (cut) {
            platform::NullProgress progress;
            view.Model()->Cut(progress);
        }
        settle();
    }
    // The cut stock shown with its lists complete.
    static void showCutStock(CSolidCutView& view)
    {
        view.SetShowCutStock(true);
        for (int i = 0; i < 1000 && view.IsModelBusy(); ++i) {
            view.grabFramebuffer();
        }
        ASSERT_FALSE(view.IsModelBusy());
    }
    // The window pixel (y down) a model point shows at.
    static Pixel pixelOf(CSolidCutView& view, const QueryPoint& p)
    {
        float x = p[0], y = p[1], z = p[2];
        view.Viewport().ModelToEye(&x, &y, &z);
        return {static_cast<int>(std::lround(view.width() / 2.0 + x)),
                static_cast<int>(std::lround(view.height() / 2.0 - y))};
    }
    static QueryPoint pointOf(const zmap::SurfacePoint& p) { return {p.x, p.y, p.z}; }
    // Every pixel along the segment between a and b (its middle part) is white.
    static void expectWhiteLine(CSolidCutView& view, const QImage& image, const QueryPoint& a, const QueryPoint& b)
    {
        for (const float t : {0.3f, 0.5f, 0.7f}) {
            const QueryPoint m{a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
            const Pixel p = pixelOf(view, m);
            EXPECT_TRUE(near(image, p, isWhite)) << "t " << t << " at " << p.x << "," << p.y;
        }
    }
};

// The floor of the slot and a place on the uncut top, as the picks return them.
struct TwoPicks {
    Pixel firstPixel{};
    Pixel secondPixel{};
};

TwoPicks floorAndTop(CSolidCutView& view)
{
    return {CuttingQueryTest::pixelOf(view, {0.0f, 0.0f, -20.0f}), CuttingQueryTest::pixelOf(view, {70.0f, 35.0f, 0.0f})};
}

TEST_F(CuttingQueryTest, ThePointQueryMarksThePickInMagentaAndTheMarksNeverRenderTheSceneAgain)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    // The stock's list in many pieces, as on a large grid.
    view->Scene()->Painter().SetBandCells(2000);
    prepare(*view, true);
    showCutStock(*view);
    ASSERT_GT(view->Scene()->Painter().StockLists().size(), 3u);
    // From above the slot's floor shows.
    view->Viewport().ViewTop();
    ASSERT_TRUE(run(cmd::QueryPoint));
    ASSERT_NE(view->Queries().QueryDialog(), nullptr);
    const QImage plain = view->grabFramebuffer();
    const int whiteBefore = count(plain, isWhite);
    const int magentaBefore = count(plain, isMagenta);
    const std::uint64_t renders = view->Scene()->BackBufferRenders();
    EXPECT_GE(renders, 1u);

    // A click picks through the dialog; the mark is the pick's own point and normal.
    const TwoPicks at = floorAndTop(*view);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(at.firstPixel.x, at.firstPixel.y));
    ASSERT_TRUE(cuttinggl::IsQueryPointSet(view->Queries().Marks().picked));
    const std::optional<zmap::SurfacePoint> again = view->Queries().PickPoint(at.firstPixel.x, at.firstPixel.y);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(view->Queries().Marks().picked, pointOf(*again));
    EXPECT_NEAR(again->z, -20.0f, 0.5f) << "the slot's floor";
    EXPECT_NEAR(again->nz, 1.0f, 1e-3f);
    const QString shown = view->Queries().QueryDialog()->ResultPage()->Result()->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("点坐标:"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Z=-20.0000"))) << shown.toStdString();

    const QImage marked = view->grabFramebuffer();
    EXPECT_TRUE(near(marked, pixelOf(*view, view->Queries().Marks().picked), isMagenta));
    EXPECT_GT(count(marked, isMagenta), magentaBefore);
    EXPECT_EQ(count(marked, isWhite), whiteBefore) << "no line, no label";

    // The point query's point wins over distance points.
    ASSERT_TRUE(view->Queries().PickFirstPoint(at.firstPixel.x, at.firstPixel.y));
    ASSERT_TRUE(view->Queries().PickSecondPoint(at.secondPixel.x, at.secondPixel.y));
    const QImage both = view->grabFramebuffer();
    EXPECT_EQ(count(both, isWhite), whiteBefore);
    EXPECT_FALSE(near(both, pixelOf(*view, view->Queries().Marks().second), isMagenta, 2));

    // A click beside the stock fails and leaves the marks and the picture.
    const cuttinggl::QueryMarks kept = view->Queries().Marks();
    EXPECT_FALSE(view->Queries().PickPoint(2, 2).has_value());
    EXPECT_EQ(view->Queries().Marks().picked, kept.picked);
    EXPECT_EQ(view->grabFramebuffer(), both);

    // Picks and overlay modes, twenty in all, draw the marks over the kept scene image.
    for (int i = 0; i < 20; ++i) {
        if (i % 2 == 0) {
            view->Queries().PickPoint(at.firstPixel.x + i, at.firstPixel.y);
        } else {
            view->Queries().SetOverlayMode(i % 4);
        }
        view->grabFramebuffer();
    }
    EXPECT_EQ(view->Scene()->BackBufferRenders(), renders);
    view->Viewport().ViewFront();
    view->grabFramebuffer();
    EXPECT_EQ(view->Scene()->BackBufferRenders(), renders + 1) << "a view change renders the scene once";
}

TEST_F(CuttingQueryTest, TheDistanceOverlayLabelsItsPointsAndDrawsItsLineByMode)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    prepare(*view, true);
    showCutStock(*view);
    view->Viewport().ViewTop();
    ASSERT_TRUE(run(cmd::QueryDistance));
    const QImage plain = view->grabFramebuffer();
    const int whiteBefore = count(plain, isWhite);
    const int blueBefore = count(plain, isBlue);

    // The first point alone: its magenta point and label "1", no line.
    const TwoPicks at = floorAndTop(*view);
    const std::optional<zmap::SurfacePoint> first = view->Queries().PickFirstPoint(at.firstPixel.x, at.firstPixel.y);
    ASSERT_TRUE(first.has_value());
    const QueryPoint p1 = pointOf(*first);
    EXPECT_EQ(view->Queries().Marks().first, p1);
    EXPECT_FALSE(cuttinggl::IsQueryPointSet(view->Queries().Marks().second));
    const QImage one = view->grabFramebuffer();
    const Pixel m1 = pixelOf(*view, p1);
    EXPECT_TRUE(near(one, m1, isMagenta));
    EXPECT_EQ(count(one, isWhite), whiteBefore);
    EXPECT_GT(count(one, isBlue), blueBefore) << "label 1";
    // The label starts 5 pixels right of and 5 above its point (the glyph's own bearing aside).
    int left = one.width(), bottom = -1;
    for (int y = m1.y - 40; y <= m1.y; ++y) {
        for (int x = m1.x; x <= m1.x + 40; ++x) {
            if (x >= 0 && y >= 0 && x < one.width() && y < one.height() && isBlue(one.pixel(x, y))) {
                left = std::min(left, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_GE(left - m1.x, 5);
    EXPECT_LE(left - m1.x, 9);
    EXPECT_GE(m1.y - bottom, 4);
    EXPECT_LE(m1.y - bottom, 8);

    const std::optional<zmap::SurfacePoint> second = view->Queries().PickSecondPoint(at.secondPixel.x, at.secondPixel.y);
    ASSERT_TRUE(second.has_value());
    const QueryPoint p2 = pointOf(*second);
    ASSERT_GT(std::fabs(p2[2] - p1[2]), 10.0f) << "the line along z has a length to sample";
    // Every line seen at a slant, the z one too; the marks are model points.
    view->Viewport().ViewIso();
    const QImage turned = view->grabFramebuffer();
    const int whiteTurned = count(turned, isWhite);

    struct ModeCase {
        int mode;
        std::optional<QueryPoint> end;
    };
    const ModeCase cases[] = {
        {0, p2},
        {1, QueryPoint{p2[0], p1[1], p1[2]}},
        {2, QueryPoint{p1[0], p2[1], p1[2]}},
        {3, QueryPoint{p1[0], p1[1], p2[2]}},
        {7, std::nullopt},
    };
    const std::uint64_t renders = view->Scene()->BackBufferRenders();
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        view->Queries().SetOverlayMode(c.mode);
        const QImage image = view->grabFramebuffer();
        EXPECT_TRUE(near(image, pixelOf(*view, p1), isMagenta));
        EXPECT_TRUE(near(image, pixelOf(*view, p2), isMagenta));
        EXPECT_GT(count(image, isBlue), blueBefore);
        if (c.end) {
            expectWhiteLine(*view, image, p1, *c.end);
        } else {
            EXPECT_LE(count(image, isWhite), whiteTurned) << "points and labels only";
        }
        if (c.mode == 0) {
            if (const char* folder = std::getenv("QUOREL_QUERY_SHOT")) {
                image.save(QString::fromLocal8Bit(folder) + "/distance_mode0.png");
            }
        }
    }
    EXPECT_EQ(view->Scene()->BackBufferRenders(), renders);
}

TEST_F(CuttingQueryTest, TheQueryEntryMakesAndDropsTheQueryObject)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    // An uncut 100 x 50 x 20 blank.
    view->Scene()->SetBlankBox(-50, 50, -25, 25, 0, -20);
    EXPECT_FALSE(view->Queries().GetRemovedArea().has_value()) << "no query object yet";
    view->Queries().BeginQuery(true, false);
    EXPECT_EQ(view->Queries().Query(), nullptr) << "no grid";
    prepare(*view, false);

    view->Queries().SetOverlayMode(2);
    view->Queries().BeginQuery(true, false);
    ASSERT_NE(view->Queries().Query(), nullptr);
    EXPECT_EQ(view->Queries().Query()->pickTree(), nullptr);
    EXPECT_FALSE(view->Queries().Overlay().HasLabelLists());
    EXPECT_EQ(view->Queries().Marks().overlayMode, 2);
    const std::optional<float> area = view->Queries().GetRemovedArea();
    ASSERT_TRUE(area.has_value());
    EXPECT_NEAR(*area, 16000.0f, 1.0f);

    view->Queries().BeginQuery(true, true);
    ASSERT_NE(view->Queries().Query(), nullptr);
    EXPECT_NE(view->Queries().Query()->pickTree(), nullptr);
    view->grabFramebuffer();  // the labels' lists are built by the next paint
    EXPECT_TRUE(view->Queries().Overlay().HasLabelLists());
    EXPECT_EQ(view->Queries().Marks().overlayMode, 0);
    for (const QueryPoint& p : {view->Queries().Marks().picked, view->Queries().Marks().first, view->Queries().Marks().second}) {
        EXPECT_FALSE(cuttinggl::IsQueryPointSet(p));
    }

    // Off on a model without a grid keeps the query object.
    const zmap::CStockQuery* query = view->Queries().Query();
    view->Model()->Reset();
    view->Queries().BeginQuery(false, false);
    EXPECT_EQ(view->Queries().Query(), query);
    view->Queries().BeginQuery(true, false);
    EXPECT_EQ(view->Queries().Query(), query);

    // A cut's start drops it with the culling blocks it borrows.
    prepare(*view, false);
    view->Queries().BeginQuery(true, true);
    ASSERT_NE(view->Queries().Query(), nullptr);
    ASSERT_NE(view->Scene()->Painter().CullBlocks(), std::nullopt);
    view->grabFramebuffer();
    ASSERT_TRUE(view->Queries().Overlay().HasLabelLists());
    view->cutStarted();
    settle();
    EXPECT_EQ(view->Queries().Query(), nullptr);
    EXPECT_FALSE(view->Queries().Overlay().HasLabelLists());
    EXPECT_EQ(view->Scene()->Painter().CullBlocks(), std::nullopt);
}

// Dropping the query touches no GL outside paintGL: its label lists go at the next paint,
// or with the simulation when it ends first.
TEST_F(CuttingQueryTest, ADroppedQuerysLabelListsGoAtTheNextPaintOrWithTheSimulationsEnd)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    prepare(*view, true);
    view->Queries().BeginQuery(true, true);
    view->grabFramebuffer();
    ASSERT_TRUE(view->Queries().Overlay().HasLabelLists());

    // A cut's end drops the query, touching no GL outside paintGL.
    ASSERT_NO_FATAL_FAILURE(expectCutEndLeavesOtherContextCurrent(*view));
    EXPECT_EQ(view->Queries().Query(), nullptr);
    view->grabFramebuffer();  // a paint now: repaint() may only schedule one
    EXPECT_FALSE(view->Queries().Overlay().HasLabelLists());

    // A picking query begun over a dropped one keeps its own lists through the paint.
    view->Queries().BeginQuery(true, true);
    view->Queries().BeginQuery(true, true);
    view->grabFramebuffer();  // the paint builds the second query's lists
    EXPECT_TRUE(view->Queries().Overlay().HasLabelLists());

    // Dropped with no paint before the simulation ends: the end frees them.
    view->Queries().BeginQuery(false, false);
    ASSERT_EQ(view->Queries().Query(), nullptr);
    view->EndCutting();
    EXPECT_FALSE(view->Queries().Overlay().HasLabelLists());
}

// Beginning a picking query touches no GL outside paintGL: the next paint builds the
// labels' lists before the overlay draws, so its frame shows the labels as later ones do.
TEST_F(CuttingQueryTest, APickingQuerysLabelsAreBuiltByTheNextPaintAndShowInItsFrame)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    prepare(*view, true);
    showCutStock(*view);
    view->Viewport().ViewTop();
    const int blueBefore = count(view->grabFramebuffer(), isBlue);

    ASSERT_NO_FATAL_FAILURE(expectStepLeavesOtherContextCurrent([view] { view->Queries().BeginQuery(true, true); }));
    ASSERT_NE(view->Queries().Query(), nullptr);
    EXPECT_FALSE(view->Queries().Overlay().HasLabelLists()) << "not before the paint";

    // Both points marked before any paint: the first frame labels them.
    const TwoPicks at = floorAndTop(*view);
    ASSERT_TRUE(view->Queries().PickFirstPoint(at.firstPixel.x, at.firstPixel.y));
    ASSERT_TRUE(view->Queries().PickSecondPoint(at.secondPixel.x, at.secondPixel.y));
    const QImage first = view->grabFramebuffer();
    EXPECT_TRUE(view->Queries().Overlay().HasLabelLists());
    EXPECT_GT(count(first, isBlue), blueBefore) << "labels 1 and 2";
    EXPECT_EQ(view->grabFramebuffer(), first) << "as a frame drawn with the lists in place";
}

// An ASCII STL of the box from lo to hi: two triangles a face, outward normals.
void writeBoxStl(const std::string& path, const QueryPoint& lo, const QueryPoint& hi)
{
    std::ofstream out(path, std::ios::binary);
    out << "solid box\n";
    const auto corner = [&](int i) {
        return QueryPoint{(i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]};
    };
    // Each face's corners counter-clockwise from outside, with its normal.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const float normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    for (int f = 0; f < 6; ++f) {
        for (const auto& tri : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
            out << "facet normal " << normals[f][0] << ' ' << normals[f][1] << ' ' << normals[f][2] << "\nouter loop\n";
            for (int k : tri) {
                const QueryPoint p = corner(faces[f][k]);
                out << "vertex " << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
            }
            out << "endloop\nendfacet\n";
        }
    }
    out << "endsolid box\n";
}

struct AllowanceCase {
    bool failAllocation;
};

class CuttingAllowance : public CuttingQueryTest, public testing::WithParamInterface<AllowanceCase> {};

TEST_P(CuttingAllowance, TheMapOverARealPartColoursThePocketFloorByItsBandWithTheLegend)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    QLTriangles* part = view->Services().part;
    ASSERT_NE(part, nullptr);
    // A box under the blank: the slot's floor lies 5 above it, the uncut top 25.
    const std::string stl = (appFolder / "box.stl").string();
    writeBoxStl(stl, {-60, -40, -60}, {60, 40, -25});
    std::unique_ptr<QLModelgate> gate(QLModelgate::Initial());
    ASSERT_TRUE(gate->Import(stl, 0.01f, part));
    ASSERT_EQ(part->GetTriangleCount(), 12u);
    view->ApplyPartModel();
    prepare(*view, true);
    showCutStock(*view);
    view->Viewport().ViewTop();
    view->Viewport().ZoomToFit();

    // The raster's prepared row, then no grid row.
    zmaptest::RationedAllocator oneRow(1);
    // Bands that tell the floor (5 over the part) from the top (25 over it).
    const std::vector<tools::Colour> bandColours{tools::rgb(0, 0, 255), tools::rgb(255, 255, 0), tools::rgb(0, 255, 0),
                                                 tools::rgb(255, 0, 0)};
    view->Model()->LoadLevelColours(bandColours, {20.0f, 3.0f, 0.0f, -1.0f});
    if (GetParam().failAllocation) {
        view->Model()->SetRowAllocator(oneRow);
    }
    // The switch touches no GL outside paintGL: the paint that shows the map builds the legend.
    bool ran = false;
    ASSERT_NO_FATAL_FAILURE(expectStepLeavesOtherContextCurrent([&] { ran = run(cmd::Allowance); }));
    ASSERT_TRUE(ran);
    EXPECT_TRUE(view->IsAllowanceShown());
    const QImage map = view->grabFramebuffer();
    EXPECT_EQ(view->LastRenderMode(), cuttinggl::kAllowanceCulled);
    const QRgb background = map.pixel(2, 2);
    if (const char* folder = std::getenv("QUOREL_QUERY_SHOT")) {
        map.save(QString::fromLocal8Bit(folder) + (GetParam().failAllocation ? "/allowance_failed.png" : "/allowance.png"));
    }

    // The legend at the lower right shows every band's colour in its bar and labels.
    const auto showsIn = [](const QImage& image, const std::array<float, 3>& c) {
        for (int y = image.height() / 3; y < image.height(); ++y) {
            for (int x = image.width() * 2 / 3; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (std::abs(qRed(p) - std::lround(c[0] * 255)) <= 3 && std::abs(qGreen(p) - std::lround(c[1] * 255)) <= 3 &&
                    std::abs(qBlue(p) - std::lround(c[2] * 255)) <= 3) {
                    return true;
                }
            }
        }
        return false;
    };
    ASSERT_GT(view->Model()->levelCount(), 1);
    for (const std::array<float, 3>& c : view->Model()->levelColours()) {
        EXPECT_TRUE(showsIn(map, c)) << c[0] << ' ' << c[1] << ' ' << c[2];
    }

    const Pixel floor = pixelOf(*view, {0, 0, -20});
    if (GetParam().failAllocation) {
        EXPECT_EQ(messages, QStringList{QStringLiteral("内存不足或分配错误")});
        EXPECT_TRUE(view->Model()->m_PartHeights.empty());
        EXPECT_EQ(map.pixel(floor.x, floor.y), background) << "no stock without part heights";
        return;
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    ASSERT_FALSE(view->Model()->m_PartHeights.empty());
    // The band of an allowance of 5, its colour nearest the floor's among the bands.
    const std::vector<std::array<float, 3>>& colours = view->Model()->levelColours();
    const std::vector<float>& values = view->Model()->levelValues();
    std::size_t band = colours.size() - 1;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (5.0f + view->Model()->m_AllowanceTolerance >= values[i]) {
            band = i;
            break;
        }
    }
    const QRgb seen = map.pixel(floor.x, floor.y);
    const auto direction = [](float r, float g, float b) {
        const float length = std::sqrt(r * r + g * g + b * b) + 1e-6f;
        return std::array<float, 3>{r / length, g / length, b / length};
    };
    const std::array<float, 3> s = direction(qRed(seen), qGreen(seen), qBlue(seen));
    std::size_t nearest = 0;
    float best = -2.0f;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const std::array<float, 3> c = direction(colours[i][0], colours[i][1], colours[i][2]);
        const float cosine = s[0] * c[0] + s[1] * c[1] + s[2] * c[2];
        if (cosine > best) {
            best = cosine;
            nearest = i;
        }
    }
    EXPECT_EQ(band, 1u);
    EXPECT_EQ(nearest, band) << "seen " << std::hex << seen;

    // Off: the part heights and the legend go; the stock is drawn plain again.
    ASSERT_NO_FATAL_FAILURE(expectStepLeavesOtherContextCurrent([&] { ran = run(cmd::Allowance); }));
    ASSERT_TRUE(ran);
    EXPECT_FALSE(view->IsAllowanceShown());
    EXPECT_TRUE(view->Model()->m_PartHeights.empty());
    view->grabFramebuffer();
    EXPECT_EQ(view->LastRenderMode(), cuttinggl::kStockList);

    // On again: the legend is built afresh for the map's first frame.
    ASSERT_TRUE(run(cmd::Allowance));
    const QImage again = view->grabFramebuffer();
    for (const std::array<float, 3>& c : view->Model()->levelColours()) {
        EXPECT_TRUE(showsIn(again, c)) << c[0] << ' ' << c[1] << ' ' << c[2];
    }
}

INSTANTIATE_TEST_SUITE_P(Rasters, CuttingAllowance, testing::Values(AllowanceCase{false}, AllowanceCase{true}));

TEST_F(CuttingQueryTest, TheQueryAndAllowanceCommandsRefuseWithoutWhatTheyNeed)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    for (const int id : {cmd::QueryPoint, cmd::QueryDistance, cmd::QueryArea, cmd::QueryVolume}) {
        messages.clear();
        ASSERT_TRUE(run(id));
        EXPECT_EQ(messages, QStringList{QStringLiteral("没有切削模型")}) << id;
        EXPECT_EQ(view->Queries().QueryDialog(), nullptr);
    }
    // 加工余量: the part first, then something cut.
    messages.clear();
    ASSERT_TRUE(run(cmd::Allowance));
    EXPECT_EQ(messages, QStringList{QStringLiteral("请先导入零件")});
    QLTriangles* part = view->Services().part;
    const float a[3] = {-60, -40, -30}, b[3] = {60, -40, -30}, c[3] = {60, 40, -30};
    ASSERT_TRUE(part->AddTriangle(a, b, c));
    messages.clear();
    ASSERT_TRUE(run(cmd::Allowance));
    EXPECT_EQ(messages, QStringList{QStringLiteral("没有切削模型")});
    EXPECT_FALSE(view->IsAllowanceShown());
}

TEST_F(CuttingQueryTest, TheQueryCommandsOpenKeepAndReplaceTheirDialogAndClicksPick)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    prepare(*view, true);
    showCutStock(*view);
    const TwoPicks at = floorAndTop(*view);
    const QPoint floorAt(at.firstPixel.x, at.firstPixel.y);
    const QPoint topAt(at.secondPixel.x, at.secondPixel.y);

    // 点信息 twice keeps the dialog and its query.
    ASSERT_TRUE(run(cmd::QueryPoint));
    const QPointer<cutting::dialogs::CQueryDlg> pointDialog = view->Queries().QueryDialog();
    ASSERT_NE(pointDialog, nullptr);
    EXPECT_TRUE(pointDialog->isVisible());
    EXPECT_EQ(pointDialog->windowTitle(), QStringLiteral("点信息"));
    EXPECT_EQ(view->Queries().QueryStep(), 0);
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    QTest::mouseClick(view, Qt::LeftButton, {}, floorAt);
    const QueryPoint picked = view->Queries().Marks().picked;
    ASSERT_TRUE(cuttinggl::IsQueryPointSet(picked));
    ASSERT_TRUE(run(cmd::QueryPoint));
    EXPECT_EQ(view->Queries().QueryDialog(), pointDialog.data());
    EXPECT_EQ(view->Queries().Marks().picked, picked) << "the same query goes on";
    // A view command keeps it.
    view->CloseQueryDialogs(cmd::ViewTop);
    EXPECT_EQ(view->Queries().QueryDialog(), pointDialog.data());

    // 距离 replaces it; the first click sets the first point, later clicks the second.
    ASSERT_TRUE(run(cmd::QueryDistance));
    EXPECT_TRUE(pointDialog.isNull());
    ASSERT_NE(view->Queries().QueryDialog(), nullptr);
    EXPECT_EQ(view->Queries().QueryDialog()->windowTitle(), QStringLiteral("距离"));
    ASSERT_NE(view->Queries().QueryDialog()->DistancePage(), nullptr);
    EXPECT_FALSE(cuttinggl::IsQueryPointSet(view->Queries().Marks().picked));
    EXPECT_EQ(view->Queries().QueryStep(), 1);
    const TwoPicks now = floorAndTop(*view);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(now.firstPixel.x, now.firstPixel.y));
    const QueryPoint first = view->Queries().Marks().first;
    ASSERT_TRUE(cuttinggl::IsQueryPointSet(first));
    EXPECT_EQ(view->Queries().QueryStep(), 2);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(now.secondPixel.x, now.secondPixel.y));
    const QueryPoint second = view->Queries().Marks().second;
    ASSERT_TRUE(cuttinggl::IsQueryPointSet(second));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(now.secondPixel.x + 10, now.secondPixel.y + 5));
    EXPECT_EQ(view->Queries().Marks().first, first);
    EXPECT_NE(view->Queries().Marks().second, second) << "a later click replaces the second point";
    EXPECT_EQ(view->Queries().QueryStep(), 2);
    EXPECT_FALSE(view->Queries().QueryDialog()->DistancePage()->Distance()->toPlainText().isEmpty());

    // With Ctrl held the click moves the view and picks nothing.
    const cuttinggl::QueryMarks kept = view->Queries().Marks();
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, QPoint(now.firstPixel.x, now.firstPixel.y));
    EXPECT_EQ(view->Queries().Marks().second, kept.second);

    // 表面积 and 体积 show their value once and take no picks.
    for (const int id : {cmd::QueryArea, cmd::QueryVolume}) {
        ASSERT_TRUE(run(id));
        ASSERT_NE(view->Queries().QueryDialog(), nullptr);
        ASSERT_NE(view->Queries().QueryDialog()->ResultPage(), nullptr);
        const QString value = view->Queries().QueryDialog()->ResultPage()->Result()->toPlainText();
        EXPECT_FALSE(value.isEmpty()) << id;
        QTest::mouseClick(view, Qt::LeftButton, {}, floorAt);
        EXPECT_EQ(view->Queries().QueryDialog()->ResultPage()->Result()->toPlainText(), value);
        EXPECT_FALSE(cuttinggl::IsQueryPointSet(view->Queries().Marks().picked));
        EXPECT_FALSE(cuttinggl::IsQueryPointSet(view->Queries().Marks().first));
        EXPECT_EQ(view->Queries().Query()->pickTree(), nullptr);
    }

    // Any other command ends the query and closes its window.
    const QPointer<cutting::dialogs::CQueryDlg> volumeDialog = view->Queries().QueryDialog();
    ASSERT_TRUE(run(cmd::ShowBlank));
    EXPECT_TRUE(volumeDialog.isNull());
    EXPECT_EQ(view->Queries().Query(), nullptr);
    EXPECT_EQ(view->Queries().QueryStep(), -1);
    EXPECT_FALSE(view->Queries().IsQueryPick());
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);

    // The end of the simulation closes it without ending the query first.
    ASSERT_TRUE(run(cmd::QueryPoint));
    view->CloseQueryDialogs(cmd::EndCutting);
    EXPECT_EQ(view->Queries().QueryDialog(), nullptr);
    EXPECT_NE(view->Queries().Query(), nullptr);
    EXPECT_TRUE(run(cmd::EndCutting));
    EXPECT_EQ(view->Queries().Query(), nullptr);
}

TEST_F(CuttingQueryTest, TheAllowanceMapGoesWithAQueryAndComesWithTheWaitCursor)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    QLTriangles* part = view->Services().part;
    const float a[3] = {-90, -45, -30}, b[3] = {90, -45, -30}, c[3] = {90, 45, -30};
    ASSERT_TRUE(part->AddTriangle(a, b, c));
    prepare(*view, true);
    ASSERT_TRUE(run(cmd::Allowance));
    EXPECT_TRUE(view->IsAllowanceShown());
    EXPECT_FALSE(view->Model()->m_PartHeights.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor only around the build";
    ASSERT_TRUE(run(cmd::QueryPoint));
    EXPECT_FALSE(view->IsAllowanceShown());
    EXPECT_TRUE(view->Model()->m_PartHeights.empty());
    EXPECT_NE(view->Queries().QueryDialog(), nullptr);
}

}  // namespace
}  // namespace doctest
