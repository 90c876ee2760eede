// Part import and export of a document: real STL, STEP and IGES files in a temporary
// folder, the run's progress in a status bar, Esc and its question, swallowed input.
#include "part_files.h"

#include "app/doc/part_commands.h"
#include "app/doc/part_io_messages.h"
#include "app/doc/part_io_run.h"
#include "docview/part_view_roles.h"
#include "app/doc/quorel_doc.h"

#include "modelgate/triangles_handle.h"
#include "platform/ui/message_box.h"
#include "support/temp_dir.h"
#include "support/file_size_limit.h"
#include "support/hang_bound.h"
#include "support/thread_count.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace {

using quorel::CQuorelDoc;
using quorel::PartImportChoice;

// The tool-path view's side of a part change.
class RecordingPartView final : public QWidget, public quorel::IToolpathPartView {
public:
    void SetPartColor(const QColor& colour) override { lastColour = colour; }
    QColor PartColor() const override { return lastColour; }
    void ShowPart(bool show) override { shown = show; }
    bool IsPartShown() const override { return shown; }
    // Counts redraws and notes whether the last one ran on the UI thread; the imports check this
    // even though they read on a worker.
    void UpdatePart() override
    {
        ++updates;
        onUiThread = QThread::currentThread() == qApp->thread();
    }
    QColor lastColour;
    bool shown = false;
    int updates = 0;
    bool onUiThread = false;
};

class PartIoTest : public testing::Test {
protected:
    PartIoTest()
    {
        // The document gets empty services, and the recording view is attached before any import
        // so it sees every part change.
        document = CQuorelDoc::Create(quorel::DocumentServices{});
        document->AddView(&partView);
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        edit = new QLineEdit;
        button = new QPushButton(QStringLiteral("button"));
        layout->addWidget(edit);
        layout->addWidget(button);
        frame.setCentralWidget(central);
        // The bar starts hidden; the tests check that a run shows it and that it is hidden again
        // at the end.
        progress = new QProgressBar;
        progress->hide();
        hint = new QLabel;
        frame.statusBar()->addWidget(hint);
        frame.statusBar()->addPermanentWidget(progress);
        frame.show();
        // Keeps the largest value and range the bar ever showed, because the bar is back at 0 once
        // a run ends.
        QObject::connect(progress, &QProgressBar::valueChanged, [this](int value) {
            maxValue = std::max(maxValue, value);
            maxRange = std::max(maxRange, progress->maximum());
        });
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });

        // status wires the run to this window: the progress bar, a hint setter that also records
        // every hint, a way to show the status bar, and the main window.
        status.progress = progress;
        status.setHintText = [this](const QString& text) {
            hint->setText(text);
            hints << text;
        };
        status.showStatusBar = [this] { frame.statusBar()->show(); };
        status.mainWindow = &frame;
    }

    // Imports through the command as if the dialog returned these values.
    void import(const std::filesystem::path& file, std::string tolerance = "0.05", QColor colour = Qt::red)
    {
        // The chooser ignores its arguments and always returns the given path, tolerance and
        // colour; the trailing 1 is passed as it stands.
        quorel::ImportPart(*document, status, [&](const QString&, const std::string&) {
            return std::optional<PartImportChoice>(
                PartImportChoice{QString::fromStdString(file.string()), tolerance, colour, 1});
        });
    }
    void save(const std::filesystem::path& file, bool binary = true)
    {
        // SavePart's chooser returns the target path and whether to write binary STL.
        quorel::SavePart(*document, status, [&] {
            return std::optional<quorel::PartExportChoice>(quorel::PartExportChoice{QString::fromStdString(file.string()), binary});
        });
    }

    // Processes events in 10 ms slices until the condition holds, giving up after the limit (two
    // minutes by default). Anything the run hands to the UI thread can therefore proceed while the
    // test waits.
    bool waitUntil(const std::function<bool()>& condition, int milliseconds = 120000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > milliseconds) {
                return false;
            }
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }
    // m_bBusy is read atomically because the worker clears it from another thread; the run counts
    // as over once it reads false.
    bool waitForRun() { return waitUntil([this] { return !document->m_bBusy.load(); }); }
    bool running() const { return document->m_bBusy.load(); }

    // The exchange of the document's current run, through which tests pause, resume and read
    // progress.
    QLModelgate* exchange() { return quorel::PartIoRun::of(*document).Exchange(); }
    unsigned triangles() const { return document->GetPartTriangles()->GetTriangleCount(); }
    QString pathOf(const char* name) const { return QString::fromStdString((folder / name).string()); }

    // Message boxes are answered here; each request is kept.
    std::vector<platform::ui::MessageRequest> messages;
    // The default answer is Ok; tests that expect a question replace it before acting.
    std::function<int(const platform::ui::MessageRequest&)> answer = [](const auto&) { return QMessageBox::Ok; };
    // Every message box the program raises comes here instead of the screen; the request is stored
    // and answered by the current answer.
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages.push_back(request);
        // A box must come when the run has let go of the input, or it could not be answered.
        if (document && document->findChild<quorel::PartIoRun*>() != nullptr) {
            // The tests expect this count to stay zero.
            messagesWithInputHeld += document->findChild<quorel::PartIoRun*>()->Running() ? 1 : 0;
        }
        return answer(request);
    }};
    int messagesWithInputHeld = 0;

    // Every file a test writes lives in this temporary folder.
    testsupport::TempDir folder;
    std::unique_ptr<CQuorelDoc> document;
    RecordingPartView partView;
    QMainWindow frame;
    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* hint = nullptr;
    QStringList hints;
    quorel::PartIoStatus status;
    int maxValue = 0;
    int maxRange = 0;
    int clicks = 0;
};

struct FormatCase {
    const char* file;
    // Each case's captureless lambda converts to this plain function pointer.
    bool (*write)(const std::filesystem::path&);
};

TEST_F(PartIoTest, ImportsStlStepAndIgesIntoTheDocument)
{
    // Each source yields 12 triangles: the strip is written with 12, and the box has six faces of
    // two triangles each.
    const FormatCase cases[] = {
        {"strip.stl", [](const std::filesystem::path& f) { parttest::writeStripStl(f, 12); return true; }},
        {"box.step", [](const std::filesystem::path& f) { return parttest::writeBoxStep(f, 10); }},
        {"box.igs", [](const std::filesystem::path& f) { return parttest::writeBoxIges(f, 10); }},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(c.write(folder / c.file));
        hints.clear();
        const int updatesBefore = partView.updates;
        import(folder / c.file);
        // ImportPart returns with the run still going and the bar already shown.
        EXPECT_TRUE(running());
        EXPECT_TRUE(progress->isVisible());
        ASSERT_TRUE(waitForRun());
        EXPECT_EQ(triangles(), 12u);
        EXPECT_EQ(document->m_strPartPath, pathOf(c.file));
        // The hint shows the Esc text during the run and is cleared when the run ends.
        EXPECT_EQ(hints, (QStringList{QString::fromUtf8(quorel::partmsg::kEscToCancel), QString()}));
        EXPECT_FALSE(progress->isVisible());
        EXPECT_EQ(progress->value(), 0);
        // Exactly one redraw for each import.
        EXPECT_EQ(partView.updates, updatesBefore + 1);
        EXPECT_TRUE(partView.onUiThread);
        EXPECT_TRUE(messages.empty());
    }
    // The bounds are those of the last import, the IGES box; only the first two of the six values
    // are checked.
    float box[6];
    document->GetPartTriangles()->GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    EXPECT_FLOAT_EQ(box[0], 10.0f);
    EXPECT_FLOAT_EQ(box[1], 0.0f);
}

TEST_F(PartIoTest, LargeImportShowsItsWholeRangeInTheStatusBar)
{
    // 2 million triangles: 100 MB, far beyond a 16-bit range.
    parttest::writeStripStl(folder / "large.stl", 2'000'000);
    import(folder / "large.stl");
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(triangles(), 2'000'000u);
    // The bar's range is the file's byte size: 84 + 50 × 2,000,000 = 100,000,084. Progress
    // therefore counts bytes, and the value passes 65535, the largest 16-bit value.
    EXPECT_EQ(maxRange, 84 + 2'000'000 * 50);
    EXPECT_GT(maxValue, 65535);
    EXPECT_LE(maxValue, maxRange);
}

// Starts a long import and holds it paused once its progress shows.
class PausedImportTest : public PartIoTest {
protected:
    void startPausedImport()
    {
        // A million triangles keep the import running long enough to catch it after its first
        // progress.
        parttest::writeStripStl(folder / "large.stl", 1'000'000);
        import(folder / "large.stl");
        // The wait also ends if the run finishes first, which the next assertion turns into a
        // failure.
        ASSERT_TRUE(waitUntil([this] { return progress->value() > 0 || !running(); }));
        ASSERT_TRUE(running()) << "the import ended before it could be paused";
        // Pausing holds the worker, so the test can act while the import is known to be mid-run.
        exchange()->Pause();
    }
    void resume() { exchange()->Resume(); }
};

TEST_F(PausedImportTest, EscPausesAndYesCancelsKeepingTheOldPart)
{
    ASSERT_TRUE(parttest::writeBoxStep(folder / "box.step", 10));
    import(folder / "box.step");
    ASSERT_TRUE(waitForRun());
    ASSERT_EQ(triangles(), 12u);

    // The finished box import leaves an old part to keep.
    startPausedImport();
    // Resumed so that Esc meets a running import; the pause only made sure the import had started.
    resume();
    int positionWhileAsked = -1;
    bool heldWhileAsked = false;
    // The answer runs while the question is up. Progress is read 50 ms in and again 200 ms later,
    // and the two must match, so the worker stays held while the user is asked. Only the interrupt
    // question is answered Yes.
    answer = [&](const platform::ui::MessageRequest& request) {
        QThread::msleep(50);  // the record under way when Esc came may still be counted
        positionWhileAsked = exchange()->GetProgress();
        QThread::msleep(200);
        heldWhileAsked = exchange()->GetProgress() == positionWhileAsked;
        return request.text == QString::fromUtf8(quorel::partmsg::kConfirmInterrupt) ? QMessageBox::Yes
                                                                                   : QMessageBox::Ok;
    };
    // Esc is sent to the line edit, yet the run must catch it while it holds the input.
    QTest::keyClick(edit, Qt::Key_Escape);
    ASSERT_TRUE(waitForRun());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, QMessageBox::Question);
    EXPECT_EQ(messages[0].standardButtons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(heldWhileAsked);
    // Yes cancels the import: the 12-triangle box and its path stay.
    EXPECT_EQ(triangles(), 12u);
    EXPECT_EQ(document->m_strPartPath, pathOf("box.step"));
}

TEST_F(PausedImportTest, EscAnsweredNoLetsTheImportFinish)
{
    startPausedImport();
    resume();
    // No lets the run go on and read all million triangles.
    answer = [](const platform::ui::MessageRequest&) { return QMessageBox::No; };
    QTest::keyClick(edit, Qt::Key_Escape);
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(triangles(), 1'000'000u);
    EXPECT_EQ(document->m_strPartPath, pathOf("large.stl"));
}

TEST_F(PausedImportTest, OtherInputIsSwallowedWhileItRuns)
{
    startPausedImport();
    // While the run holds the input, the keys, the click and the close request are all swallowed.
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::mouseClick(button, Qt::LeftButton);
    frame.close();
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(clicks, 0);
    // The close was refused, so the window is still shown.
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(messages.empty());
    resume();
    ASSERT_TRUE(waitForRun());
    // Input works again afterwards.
    QTest::keyClicks(edit, QStringLiteral("abc"));
    QTest::mouseClick(button, Qt::LeftButton);
    // Both the text and the click arrive once the run has let go.
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PausedImportTest, ClosingTheDocumentStopsTheImport)
{
    startPausedImport();
    document.reset();  // with the import held paused: the run must stop and be joined
    // Delivers whatever events the stopped run left; none of them may raise a box.
    QApplication::processEvents();
    EXPECT_TRUE(messages.empty());
    // Input is the program's again.
    QTest::keyClicks(edit, QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
}

// A cancel through the run's progress reaches the import's one worker, which stops
// without the UI thread's help and before the file is read, and keeps the old part as Yes
// to the Esc question would. (How soon: bench_modelgate's BM_ImportCancel.)
TEST_F(PartIoTest, CancelThroughTheProgressStopsTheImportOnItsOneWorker)
{
    // This 2-triangle part must survive the cancelled import.
    parttest::writeStripStl(folder / "small.stl", 2);
    import(folder / "small.stl");
    ASSERT_TRUE(waitForRun());
    ASSERT_EQ(triangles(), 2u);

    parttest::writeStripStl(folder / "large.stl", 2'000'000);
    import(folder / "large.stl");
    ASSERT_TRUE(waitUntil([this] { return progress->value() > 0 || !running(); }));
    ASSERT_TRUE(running()) << "the import ended before it could be cancelled";
    // One worker during the run and none after it: the import runs on a single worker that ends
    // with the run.
    EXPECT_EQ(testsupport::unnamedWorkerCount(), 1u);
    quorel::StatusBarProgress* runProgress = quorel::PartIoRun::of(*document).Progress();
    ASSERT_NE(runProgress, nullptr);
    QLModelgate* exchange = quorel::PartIoRun::of(*document).Exchange();
    const int readAtCancel = exchange->GetProgress();
    // cancel is called straight on the run's progress, not through Esc, so no question is asked.
    runProgress->cancel();
    // The cancel reaches the library at once: the worker stops while the UI thread waits here.
    QElapsedTimer sinceCancel;
    sinceCancel.start();
    // The UI thread polls here without processing events, bounded by kHangBound; WorkDone turning
    // true shows the worker stopped without UI help.
    while (!quorel::PartIoRun::of(*document).WorkDone() && sinceCancel.elapsed() < testsupport::kHangBound.count()) {
        QThread::msleep(1);
    }
    ASSERT_TRUE(quorel::PartIoRun::of(*document).WorkDone()) << "the worker did not stop";
    // It stopped for the cancel, not at the file's end: most of what was left stays unread.
    EXPECT_LT(exchange->GetProgress() - readAtCancel, (exchange->GetTotal() - readAtCancel) / 2);
    ASSERT_TRUE(waitForRun());
    EXPECT_EQ(testsupport::unnamedWorkerCount(), 0u);
    EXPECT_EQ(triangles(), 2u);
    // The old part and its path remain, as after Yes to the Esc question.
    EXPECT_EQ(document->m_strPartPath, pathOf("small.stl"));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(PartIoTest, ExportWritesABinaryStlThatReadsBackTheSame)
{
    ASSERT_TRUE(parttest::writeCylinderStep(folder / "cylinder.step", 20, 40));
    import(folder / "cylinder.step", "0.01");
    ASSERT_TRUE(waitForRun());
    const unsigned count = triangles();
    ASSERT_GT(count, 100u);

    // Hiding the status bar first shows that SavePart brings it back for the run's progress.
    frame.statusBar()->hide();
    save(folder / "out.stl");
    // Checked right after SavePart returns, before the run has ended.
    EXPECT_TRUE(frame.statusBar()->isVisibleTo(&frame));
    ASSERT_TRUE(waitForRun());
    EXPECT_TRUE(messages.empty());
    // The header count equals the triangle count, and the file size is 84 + 50 bytes per triangle,
    // as a binary STL must be.
    EXPECT_EQ(parttest::binaryStlCount(folder / "out.stl"), count);
    EXPECT_EQ(std::filesystem::file_size(folder / "out.stl"), 84u + 50u * count);

    // Reading the written file back through a fresh importer gives the same count.
    auto reread = modelgate::makeTriangles();
    ASSERT_TRUE(modelgate::makeModelgate()->Import((folder / "out.stl").string(), 0.05f, reread.get()));
    EXPECT_EQ(reread->GetTriangleCount(), count);
}

TEST_F(PartIoTest, FailuresAreReportedAndKeepThePart)
{
    ASSERT_TRUE(parttest::writeBoxStep(folder / "box.step", 10));
    import(folder / "box.step");
    ASSERT_TRUE(waitForRun());
    folder.write("broken.step", "ISO-10303-21;\nthis is not a model\n");

    // A failed export names the file and the system's reason, as a failed program save does.
    const auto exportFailed = [&](const char* file, std::errc reason) {
        return QString::fromUtf8(quorel::partmsg::kExportFailed) + QStringLiteral("\n") + pathOf(file)
               + QStringLiteral("\n") + QString::fromStdString(std::make_error_code(reason).message());
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        QString message;
        QString pathAfter;
    };
    // The cases run in order against one document, so each path after depends on the ones before.
    // The unreadable STEP still sets the part path, and both export failures then keep it, while
    // the empty path clears it. The triangle count stays 12 throughout.
    const Case cases[] = {
        {"missing file", [&] { import(folder / "missing.step"); }, QString::fromUtf8(quorel::partmsg::kInvalidPartFile),
         pathOf("box.step")},
        {"empty path", [&] { import(""); }, QString::fromUtf8(quorel::partmsg::kEmptyPath), QString()},
        {"unreadable file", [&] { import(folder / "broken.step"); }, QString::fromUtf8(quorel::partmsg::kImportFailed),
         pathOf("broken.step")},
        {"export into a missing folder", [&] { save(folder / "no" / "such" / "out.stl"); },
         exportFailed("no/such/out.stl", std::errc::no_such_file_or_directory), pathOf("broken.step")},
        {"export onto a full disk",
         [&] {
             const testsupport::FileSizeLimit limit(100);  // writes past 100 bytes fail, as on a full disk
             save(folder / "full.stl");
             // The wait sits inside the lambda so that the limit is still in force while the
             // worker writes; the loop's own wait then returns at once.
             ASSERT_TRUE(waitForRun());
         },
         exportFailed("full.stl", std::errc::file_too_large), pathOf("broken.step")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        c.act();
        ASSERT_TRUE(waitForRun());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.message);
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_EQ(document->m_strPartPath, c.pathAfter);
        EXPECT_EQ(triangles(), 12u);
        EXPECT_FALSE(progress->isVisible());
    }
    // No failure box came while the run still held the input.
    EXPECT_EQ(messagesWithInputHeld, 0);
}

TEST_F(PartIoTest, PartlyReadModelIsKeptOrDroppedAsTheUserAnswers)
{
    ASSERT_TRUE(parttest::writeBoxStep(folder / "box.step", 10));
    // A STEP box whose shell lost a face, one whose face record is gone (the shell still
    // names it), and a binary STL cut inside its records.
    const std::string box = folder.read("box.step");
    std::string step = box;
    // Removes the shell's first face reference and its comma, leaving that face's record in the
    // file.
    const std::size_t shell = step.find("CLOSED_SHELL('',(") + std::string("CLOSED_SHELL('',(").size();
    step.erase(shell, step.find(',', shell) + 1 - shell);
    folder.write("open.step", step);
    // Cuts out the whole line holding the first ADVANCED_FACE record, while the shell still names
    // it.
    const std::size_t face = box.rfind('\n', box.find("ADVANCED_FACE(")) + 1;
    folder.write("gone.step", box.substr(0, face) + box.substr(box.find('\n', face) + 1));
    parttest::writeStripStl(folder / "strip.stl", 8);
    const std::string strip = folder.read("strip.stl");
    // The 8-triangle strip is 84 + 400 = 484 bytes; dropping 120 leaves 364. That is 280 bytes of
    // whole records, five triangles, plus 30 bytes of a sixth, so the question reports 5.
    folder.write("cut.stl", strip.substr(0, strip.size() - 120));

    struct Case {
        const char* name;
        const char* file;
        QString question;
        QMessageBox::StandardButton answer;
        unsigned trianglesAfter;
        const char* pathAfter;
    };
    // A kept answer leaves 10 of the box's 12 triangles, with one two-triangle face gone; No falls
    // back to the previous box.
    const Case cases[] = {
        {"a face missing, kept", "open.step", QString::fromUtf8(quorel::partmsg::kPartlyRead).arg(1), QMessageBox::Yes,
         10, "open.step"},
        {"a face missing, dropped", "open.step", QString::fromUtf8(quorel::partmsg::kPartlyRead).arg(1),
         QMessageBox::No, 12, "box.step"},
        {"a face record gone, kept", "gone.step", QString::fromUtf8(quorel::partmsg::kPartlyRead).arg(1),
         QMessageBox::Yes, 10, "gone.step"},
        {"cut short, kept", "cut.stl", QString::fromUtf8(quorel::partmsg::kCutShort).arg(5), QMessageBox::Yes, 5,
         "cut.stl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        import(folder / "box.step");
        ASSERT_TRUE(waitForRun());
        // A fresh box import before each case gives No a part to fall back to.
        ASSERT_EQ(triangles(), 12u);
        messages.clear();
        // answer captures c by reference and is replaced on each pass.
        answer = [&](const platform::ui::MessageRequest&) { return c.answer; };
        import(folder / c.file);
        ASSERT_TRUE(waitForRun());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.question);
        EXPECT_EQ(messages[0].icon, QMessageBox::Question);
        EXPECT_EQ(triangles(), c.trianglesAfter);
        EXPECT_EQ(document->m_strPartPath, pathOf(c.pathAfter));
    }
    EXPECT_EQ(messagesWithInputHeld, 0);
}

TEST_F(PartIoTest, TextStlWithABrokenNumberIsRefusedNamingItsLine)
{
    // 1e999 overflows a float on the file's fifth line; the message names that line and the
    // document stays without a part.
    folder.write("broken.stl", "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1e999 0 0\n"
                               "vertex 0 1 0\nendloop\nendfacet\nendsolid x\n");
    import(folder / "broken.stl");
    ASSERT_TRUE(waitForRun());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8(quorel::partmsg::kImportFailed) + QLatin1Char('\n')
                                    + QString::fromUtf8(quorel::partmsg::kBadNumberLine).arg(5));
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(triangles(), 0u);
}

TEST_F(PartIoTest, ExportWithoutAPartSaysSo)
{
    bool asked = false;
    quorel::SavePart(*document, status, [&] {
        asked = true;
        return std::optional<quorel::PartExportChoice>();
    });
    // Without a part the chooser is never asked; one message is shown and no run starts.
    EXPECT_FALSE(asked);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8(quorel::partmsg::kNoPart));
    EXPECT_FALSE(running());
}

TEST_F(PartIoTest, UnchangedDialogDoesNothingAndAColourChangeOnlyRedraws)
{
    ASSERT_TRUE(parttest::writeBoxStep(folder / "box.step", 10));
    import(folder / "box.step");
    ASSERT_TRUE(waitForRun());
    const int updates = partView.updates;

    import(folder / "box.step");
    // Same file, tolerance and colour: nothing runs and nothing is redrawn.
    EXPECT_FALSE(running());
    EXPECT_EQ(partView.updates, updates);

    import(folder / "box.step", "0.05", Qt::blue);
    // Only the colour changed, so the part is recoloured and redrawn once without reading the file
    // again.
    EXPECT_FALSE(running());
    EXPECT_EQ(partView.updates, updates + 1);
    EXPECT_EQ(partView.lastColour, QColor(Qt::blue));

    // A new tolerance reads the file again.
    import(folder / "box.step", "0.1", Qt::blue);
    // A changed tolerance reads the file again, so a run starts.
    EXPECT_TRUE(running());
    ASSERT_TRUE(waitForRun());
}

TEST(PartTolerance, TextsThatAreNotAPositiveNumberBecomeTheDefault)
{
    // Zero, negatives, non-numbers and empty text fall back to 0.05; other text passes through
    // untouched, even with a leading space or a trailing unit.
    const std::pair<const char*, const char*> cases[] = {
        {"0.1", "0.1"}, {"0", "0.05"}, {"-1", "0.05"}, {"abc", "0.05"}, {"", "0.05"}, {" 0.2", " 0.2"}, {"0.3mm", "0.3mm"},
    };
    for (const auto& [typed, used] : cases) {
        EXPECT_EQ(quorel::partToleranceText(typed), used) << typed;
    }
}

}  // namespace
