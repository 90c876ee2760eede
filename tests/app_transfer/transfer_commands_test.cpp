// The transfer commands in the running program: a machine chosen, a file chosen, the
// transfer run by its job against a machine on a pseudo-terminal, and what its end does.

#include "transfer_fixture.h"

#include "transfer/serial_comm.h"
#include "transfer/ui/machine_list_ctrl.h"

#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <random>

namespace transfercmdtest {
namespace {

using namespace std::chrono_literals;

// Builds deterministic G-code of exactly bytes characters; the fixed seed 7 makes every call with
// the same size return the same text, which later tests rely on when they call program(n) again to
// compare. Lines are N<count>G01X<0..999> with CRLF, and bytes must be at least 2.
std::string program(std::size_t bytes)
{
    std::string text;
    std::mt19937 random(7);
    int line = 1;
    while (text.size() < bytes) {
        text += "N" + std::to_string(line++) + "G01X" + std::to_string(random() % 1000) + "\r\n";
    }
    // The cut may split a line; appending CRLF ends that line, so program(3000) is 2998 characters
    // and then CRLF, and its line count equals its LF count.
    text.resize(bytes - 2);
    text += "\r\n";
    return text;
}

TEST_F(TransferCommandTest, SendFileSendsTheFilesBytesAndPlacesTheEndBoxAtTheListsCentre)
{
    writeMachines({{"Mill1"}});
    ASSERT_TRUE(start());
    monitor().listRect = QRect(QPoint(100, 50), QPoint(400, 250));  // right 401, bottom 251 exclusive
    const std::string bytes = program(3000);
    chosenFile = QString::fromStdString(appFolder.write("send/O1.nc", bytes).string());

    ASSERT_TRUE(run(cmd::SendFile));
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_FALSE(fileDialogs[0].save);
    EXPECT_EQ(fileDialogs[0].title, QStringLiteral("选择程序文件"));
    EXPECT_EQ(fileDialogs[0].folder, path("send") + "/");
    EXPECT_TRUE(frame().Slots().InUse(0)) << "the slot is taken before the worker runs";
    // The test waits for the end box; the received bytes are compared only after it has come.
    ASSERT_TRUE(until([&] { return !messages.empty(); }));
    EXPECT_EQ(receivedBy(0, bytes.size()), bytes);
    // When the count is wrong, the first box's text is streamed to show which box came
    // unexpectedly.
    ASSERT_EQ(messages.size(), 1u) << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].text, QStringLiteral("机床Mill1程序发送结束"));
    EXPECT_EQ(messages[0].icon, QMessageBox::Information);
    // The point (250, 150) is the centre of listRect, (100+400)/2 by (50+250)/2, and the box's
    // top-left corner is expected there.
    EXPECT_EQ(messages[0].topLeft, QPoint(250, 150));
    EXPECT_TRUE(allSlotsFree());
    EXPECT_TRUE(monitor().isVisible());
}

// A send that ends before its program does says so once, naming the lines that left
// whole, and its row's kept progress ends at that count; no end box follows, since the
// program has not ended.
TEST_F(TransferCommandTest, ASendCutShortSaysSoOnceAndItsRowEndsAtTheLinesItNames)
{
    using transfertest::PeerStep;
    // Each case has a name for the trace, an optional change to the machine's settings and the
    // script the pseudo-terminal peer plays.
    struct Case {
        const char* name;
        std::function<void(transfer::CommSettings&)> change;
        std::vector<PeerStep> machine;
    };
    // In the first case the peer takes 20 000 bytes and hangs up. In the second, with flow control
    // 1 and a one-second send time-out, it takes 20 000 bytes and then sends the XOFF byte and
    // nothing more, so the send is held past its time-out.
    const Case cases[] = {
        {"the machine hangs up", {}, {PeerStep::waitForBytes(20'000), PeerStep::hangUp()}},
        {"the machine holds the line past the send time-out",
         [](transfer::CommSettings& s) {
             s.flowControl = 1;
             s.sendTimeoutMs = 1000;
         },
         {PeerStep::waitForBytes(20'000), PeerStep::send("\x13")}},
    };
    // 500 000 bytes is far more than the 20 000 either peer takes, so each send ends well before
    // its program does.
    const std::string bytes = program(500'000);
    // The LF count is the total the progress column must end with.
    const auto total = std::count(bytes.begin(), bytes.end(), '\n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeMachines({{"Mill1", c.change}});
        ASSERT_TRUE(start());
        chosenFile = QString::fromStdString(appFolder.write("send/O1.nc", bytes).string());
        // The script is set before the command runs, so the peer is ready when the send begins.
        peer(0).play(c.machine);
        ASSERT_TRUE(run(cmd::SendFile));
        ASSERT_TRUE(until([&] { return allSlotsFree(); }));
        // Gives queued events a turn before the row and the messages are read.
        QCoreApplication::processEvents();
        const QString progress = monitor().MachineList()->topLevelItem(0)->text(transfer::ProgressColumn);
        // Only the total is checked, because the count before the slash depends on timing; the
        // message must name that same progress text.
        EXPECT_TRUE(progress.endsWith(QStringLiteral("/%1").arg(total))) << progress.toStdString();
        EXPECT_EQ(messageTexts(),
                  QStringList{QStringLiteral("Mill1：程序传送中断，已传送 ") + progress + QStringLiteral(" 行")});
        EXPECT_EQ(messages.at(0).icon, QMessageBox::Warning);
        // Each case ends the program and drops its peers and messages, so the next start begins
        // with no running transfer.
        app().ExitInstance();
        peers.clear();
        messages.clear();
    }
}

// A whole send is announced and its row reads all its lines, counted as the total counts
// them (blank lines dropped, a last line without its LF); one the operator stopped is not.
TEST_F(TransferCommandTest, AWholeSendIsAnnouncedWithAllItsLinesAndAStoppedOneIsNot)
{
    // Mill1 drops blank lines; Mill2 waits for an XON, which holds its send so that the stop below
    // reaches it before any byte leaves.
    writeMachines({{"Mill1", [](transfer::CommSettings& s) { s.ignoreBlankLines = true; }},
                   {"Mill2", [](transfer::CommSettings& s) { s.waitXon = true; }}});
    ASSERT_TRUE(start());
    // The text has six CRLF-separated parts, the last % without an LF, and the row is expected to
    // read 5 of 5.
    chosenFile = QString::fromStdString(appFolder.write("send/O1.nc", "%\r\n\r\nG00X1\r\n \r\nM30\r\n%").string());
    ASSERT_TRUE(run(cmd::SendFile));
    ASSERT_TRUE(until([&] { return allSlotsFree() && !messages.empty(); }));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("机床Mill1程序发送结束")});
    EXPECT_EQ(monitor().MachineList()->topLevelItem(0)->text(transfer::ProgressColumn), QStringLiteral("5/5"));

    messages.clear();
    // Row 1 is Mill2; stopping its held send must end it with no box and no byte at its peer.
    chosenRow = 1;
    chosenFile = QString::fromStdString(appFolder.write("send/O2.nc", program(50'000)).string());
    ASSERT_TRUE(run(cmd::SendFile));
    ASSERT_TRUE(sending(1));
    frame().Slots().At(1)->StopSendOrReceive();
    ASSERT_TRUE(until([&] { return allSlotsFree(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.empty()) << messageTexts().join(",").toStdString();
    EXPECT_EQ(peer(1).receivedCount(), 0u);
}

TEST_F(TransferCommandTest, SendCurrentWindowSendsTheEditorsTextAsItStoodWhateverIsTypedMeanwhile)
{
    writeMachines({{"Mill1", [](transfer::CommSettings& s) { s.waitXon = true; }}});
    ASSERT_TRUE(start(false));
    // Closing the edited programs saves nothing.
    answer = [](const platform::ui::MessageRequest&) { return int(QMessageBox::No); };
    // The same check runs for 9901 bytes and for 5 000 000; the answer set above declines every
    // save question asked when the documents close.
    for (const std::size_t size : {std::size_t{9901}, std::size_t{5'000'000}}) {
        SCOPED_TRACE(size);
        const std::string saved = program(size);
        app().OpenDocumentByName(QString::fromStdString(appFolder.write("O2.nc", saved).string()));
        editor::CQuorelView* view = activeEditor();
        ASSERT_NE(view, nullptr);
        // An edit not saved goes with the text.
        view->InsertText(0, -1, "(EDIT)");
        // Taken after the edit and before the send, so it holds the unsaved edit but not the text
        // typed once the command has returned.
        const std::string expected = editorText(*view);
        ASSERT_NE(expected, saved);
        // The machine waits with its XON until the test has typed on.
        const std::size_t before = peer(0).receivedCount();
        ASSERT_TRUE(run(cmd::SendCurrentWindow));
        // Typed after run() has returned while the send still waits for its XON, so it lands in
        // the editor while the transfer is pending.
        view->InsertText(1, -1, "(TYPED DURING THE SEND)");
        ASSERT_TRUE(sending(0));
        ASSERT_TRUE(release(0));
        ASSERT_TRUE(until([&] { return allSlotsFree(); }));
        // The send ends once its last bytes are written; the machine may still be reading
        // them from the line.
        until([&] { return peer(0).receivedCount() >= before + expected.size(); });
        // substr(before) drops the earlier round's bytes; what remains must equal the text as it
        // stood when the command ran.
        EXPECT_EQ(peer(0).received().substr(before), expected);
        // Closing asks the save question, which is answered No, so the next round starts with no
        // document open.
        documents->CloseAllDocuments();
    }
    // Any box other than the closing's save question, such as an end-of-transfer box, fails here.
    for (const QString& text : messageTexts()) {
        EXPECT_TRUE(text.startsWith(QStringLiteral("文件已被修改，你要保存修改吗?"))) << "only the closing's question";
    }
}

TEST_F(TransferCommandTest, AReceptionIsSavedAsKeptAndOpensAsADocumentAfterItsBox)
{
    writeMachines({{"Lathe"}});
    ASSERT_TRUE(start());
    chosenFile = path("receive/R1.txt");
    const std::string sent = "%\r\nG00X1\r\nG01Z-2\r\nM30\r\n%";
    std::vector<std::string> seen;
    // Records whether the file exists when each box is answered; the expected single record of 0
    // means the end box comes before the file is written.
    answer = [&](const platform::ui::MessageRequest&) {
        seen.push_back("box, file exists: " + std::to_string(std::filesystem::exists(appFolder / "receive/R1.txt")));
        return int(QMessageBox::Ok);
    };
    ASSERT_TRUE(run(cmd::ReceiveProgram));
    ASSERT_EQ(fileDialogs.size(), 1u);
    EXPECT_TRUE(fileDialogs[0].save);
    EXPECT_EQ(fileDialogs[0].title, QStringLiteral("程序文件保存为"));
    EXPECT_EQ(fileDialogs[0].folder, path("receive") + "/");
    // Bytes before the first % and after the last are sent too; the file must hold only the span
    // from % to %, and the editor shows it with a CRLF appended after the last %.
    sendWhenAsked(0, "BEFORE THE START" + sent + "IGNORED AFTER THE END");
    ASSERT_TRUE(until([&] { return activeEditor() != nullptr; }));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("机床Lathe程序接收结束")});
    EXPECT_EQ(seen, std::vector<std::string>{"box, file exists: 0"});
    EXPECT_EQ(appFolder.read("receive/R1.txt"), sent);
    EXPECT_EQ(activeEditor()->PathName(), chosenFile);
    EXPECT_EQ(editorText(*activeEditor()), "%\r\nG00X1\r\nG01Z-2\r\nM30\r\n%\r\n");
    EXPECT_TRUE(allSlotsFree());
}

TEST_F(TransferCommandTest, AReceptionThatReceivesNothingSavesNothingAndOpensNothing)
{
    // A one-second receive time-out with nothing sent ends the reception empty: the end box still
    // comes, but no file is written and no document opens.
    writeMachines({{"Lathe", [](transfer::CommSettings& s) { s.receiveTimeoutMs = 1000; }}});
    ASSERT_TRUE(start());
    chosenFile = path("receive/R2.txt");
    ASSERT_TRUE(run(cmd::ReceiveProgram));
    ASSERT_TRUE(until([&] { return allSlotsFree(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("机床Lathe程序接收结束")});
    EXPECT_FALSE(std::filesystem::exists(appFolder / "receive/R2.txt"));
    EXPECT_EQ(app().ActiveDocument(), nullptr);
}

TEST_F(TransferCommandTest, AReceptionThatCannotBeSavedSaysSoAndOpensItsTextUntitled)
{
    writeMachines({{"Lathe"}});
    ASSERT_TRUE(start(false));
    // The folder does not exist, so saving fails; the error text joins the fixed message, a
    // newline and the chosen path, and the received text opens untitled and modified.
    chosenFile = path("no such folder/R3.txt");
    ASSERT_TRUE(run(cmd::ReceiveProgram));
    sendWhenAsked(0, "%\r\nG00X1\r\n%");
    ASSERT_TRUE(until([&] { return activeEditor() != nullptr; }));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("文件保存失败\n") + chosenFile});
    EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(activeEditor()->PathName(), QString()) << "the stale path is never opened";
    EXPECT_EQ(editorText(*activeEditor()), "%\r\nG00X1\r\n%\r\n");
    EXPECT_TRUE(activeDocument()->IsModified());
}

TEST_F(TransferCommandTest, WithoutTheMessageFlagNoBoxComesAndTheMonitorStillComesToTheFront)
{
    writeMachines({{"Mill1"}});
    ASSERT_TRUE(start(false));
    chosenFile = QString::fromStdString(appFolder.write("send/O1.nc", "G00X1\r\n").string());
    ASSERT_TRUE(run(cmd::SendFile));
    monitor().hide();
    ASSERT_TRUE(until([&] { return allSlotsFree(); }));
    EXPECT_TRUE(monitor().isVisible());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(receivedBy(0, 7), "G00X1\r\n");
}

TEST_F(TransferCommandTest, RefusalsShowTheirErrorBoxAndStartNothing)
{
    // Each refusal case runs its scene after start, and then the command, which must show the one
    // error text given in message, held as UTF-8.
    struct Case {
        const char* name;
        int command;
        // Sets the scene; the command then runs.
        std::function<void(TransferCommandTest&)> scene;
        const char* message;
    };
    // Starts a reception on row 0 that receives nothing, so the machine stays busy for the command
    // under test; its file dialog is cleared so that only later ones would count.
    const auto busyReceiving = [](TransferCommandTest& t) {
        t.chosenFile = t.path("receive/busy.txt");
        ASSERT_TRUE(t.run(cmd::ReceiveProgram));
        t.fileDialogs.clear();
    };
    // Returns a scene choosing send/<name>. An empty missing.nc is the one pair not written, which
    // gives the path of a file that does not exist; any other pair is written, so empty.nc becomes
    // an existing empty file. bytes is copied into the lambda, so the string_view need not outlive
    // this call.
    const auto fileNamed = [](const char* name, std::string_view bytes) {
        return [name, bytes = std::string(bytes)](TransferCommandTest& t) {
            t.chosenFile = bytes.empty() && std::string_view(name) == "missing.nc"
                               ? t.path("send/missing.nc")
                               : QString::fromStdString(t.appFolder.write(std::string("send/") + name, bytes).string());
        };
    };
    const std::vector<Case> cases = {
        {"send file to a receiving machine", cmd::SendFile, busyReceiving, "此机床正在通信中，请重新选择"},
        {"send window to a receiving machine", cmd::SendCurrentWindow,
         [&](TransferCommandTest& t) {
             busyReceiving(t);
             t.app().OpenDocumentByName(QString::fromStdString(t.appFolder.write("O3.nc", "G00\r\n").string()));
         },
         "此机床正在通信中，请重新选择"},
        {"receive on a receiving machine", cmd::ReceiveProgram, busyReceiving, "此机床正在通信中，请重新选择"},
        {"a file that is not there", cmd::SendFile, fileNamed("missing.nc", ""), "文件不存在或损坏，请重新选择"},
        {"an empty file", cmd::SendFile, fileNamed("empty.nc", ""), "空文件，请重新选择"},
        {"no program window", cmd::SendCurrentWindow, [](TransferCommandTest&) {}, "当前窗口不存在"},
        {"an empty program window", cmd::SendCurrentWindow,
         [](TransferCommandTest& t) {
             // A new document is opened and its text cleared, so a program window exists but holds
             // nothing to send.
             t.app().OnFileNew();
             t.activeEditor()->Editor().Text().Clear();
         },
         "程序为空"},
        {"a row beyond the list", cmd::SendCurrentWindow,
         [](TransferCommandTest& t) {
             t.app().OpenDocumentByName(QString::fromStdString(t.appFolder.write("O4.nc", "G00\r\n").string()));
             // Row 7 lies beyond the single-machine list written for every case.
             t.chosenRow = 7;
         },
         "操作错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeMachines({{"Mill1"}});
        ASSERT_TRUE(start());
        c.scene(*this);
        // Jobs already running from the scene, such as the busy reception, are counted, so the
        // check below allows them but no new one.
        const std::size_t busyBefore = frame().Slots().Running().size();
        messages.clear();
        ASSERT_TRUE(run(c.command));
        ASSERT_TRUE(until([&] { return !messages.empty(); }));
        EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(messages[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(until([&] { return frame().Slots().Running().size() <= busyBefore; }));
        // Only XON bytes from a busy reception may have reached the peer; any other byte would
        // mean the refused command transmitted.
        EXPECT_EQ(peer(0).received().find_first_not_of('\x11'), std::string::npos) << "nothing but a reception's XON";
        // The program, peers, row and dialogs are reset, so each case starts alone.
        app().ExitInstance();
        peers.clear();
        chosenRow = 0;
        fileDialogs.clear();
    }
}

TEST_F(TransferCommandTest, AnEmptyRowCanBeChosenAndTheCommandGoesOnWithTheEmptyName)
{
    // The middle machine has an empty name; choosing it must still reach the file dialog, which is
    // given no folder, with no error and no job.
    writeMachines({{"A"}, {""}, {"B"}});
    ASSERT_TRUE(start(false));
    ASSERT_EQ(monitor().MachineRows(), (std::vector<std::string>{"A", "", "B"}));
    chosenRow = 1;
    chosenFile.clear();
    ASSERT_TRUE(run(cmd::ReceiveProgram));
    ASSERT_EQ(fileDialogs.size(), 1u) << "the command went on to its file dialog";
    EXPECT_EQ(fileDialogs[0].folder, QString()) << "no section, no folder";
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(allSlotsFree());
}

TEST_F(TransferCommandTest, TwoSendsToOneMachineInOneTurnStartOneTransfer)
{
    writeMachines({{"Mill1"}});
    ASSERT_TRUE(start(false));
    chosenFile = QString::fromStdString(appFolder.write("send/O1.nc", program(2000)).string());
    // Both runs happen before any wait, so the second finds the slot taken and is refused; the
    // peer receives the program once.
    ASSERT_TRUE(run(cmd::SendFile));
    ASSERT_TRUE(run(cmd::SendFile));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("此机床正在通信中，请重新选择")});
    ASSERT_TRUE(until([&] { return allSlotsFree(); }));
    EXPECT_EQ(receivedBy(0, program(2000).size()), program(2000)) << "the program went once";
}

TEST_F(TransferCommandTest, DeletingTheMachineAboveMovesTheTransferAndItsSlotUpARow)
{
    writeMachines({{"A"}, {"B"}, {"C"}, {"D", [](transfer::CommSettings& s) { s.waitXon = true; }}});
    ASSERT_TRUE(start(false));
    chosenRow = 3;
    chosenFile = QString::fromStdString(appFolder.write("send/O1.nc", program(4000)).string());
    ASSERT_TRUE(run(cmd::SendFile));
    // The slot's job pointer is kept, to show after the row change that the same job moved rather
    // than a new one started.
    const auto job = frame().Slots().At(3);
    ASSERT_NE(job, nullptr);
    QTreeWidget& list = *monitor().MachineList();
    ASSERT_TRUE(sending(3));

    // Row 1 (B) is removed from the list and UpdateMachineSlots is told of it, so D's job must
    // move from slot 3 to slot 2 and leave slot 3 empty.
    delete list.takeTopLevelItem(1);
    frame().UpdateMachineSlots(1, true);
    EXPECT_EQ(frame().Slots().At(2), job);
    EXPECT_EQ(frame().Slots().At(3), nullptr);
    ASSERT_TRUE(sending(2));
    // The peer is still addressed by its original index 3; peers keep their numbering while the
    // slots move.
    ASSERT_TRUE(release(3));
    ASSERT_TRUE(until([&] { return allSlotsFree(); }));
    EXPECT_EQ(receivedBy(3, program(4000).size()), program(4000));
    EXPECT_EQ(list.topLevelItem(2)->text(0), QStringLiteral("D"));
}

TEST_F(TransferCommandTest, SixteenMachinesTransferAtOnceEveryByteArrivesAndEverySlotIsFreed)
{
    constexpr int kMachines = 16;
    // The programs run from 200 000 down to 199 985 bytes, one per machine, so each has its own
    // length.
    constexpr std::size_t kBytes = 200'000;
    std::vector<Machine> machines;
    for (int i = 0; i < kMachines; ++i) {
        machines.push_back({"M" + std::to_string(i)});
    }
    writeMachines(machines);
    ASSERT_TRUE(start(false));
    std::vector<std::string> programs;
    for (int i = 0; i < kMachines; ++i) {
        programs.push_back(program(kBytes - static_cast<std::size_t>(i)));
    }
    for (int i = 0; i < kMachines; ++i) {
        chosenRow = i;
        // Even rows send a file and odd rows receive a program framed by %, and all sixteen start
        // before any wait, so every slot must be running at once.
        if (i % 2 == 0) {
            chosenFile = QString::fromStdString(appFolder.write("send/P" + std::to_string(i) + ".nc", programs[static_cast<std::size_t>(i)]).string());
            ASSERT_TRUE(run(cmd::SendFile));
        } else {
            chosenFile = path("receive/R" + std::to_string(i) + ".txt");
            ASSERT_TRUE(run(cmd::ReceiveProgram));
            sendWhenAsked(static_cast<std::size_t>(i), "%" + programs[static_cast<std::size_t>(i)] + "%");
        }
    }
    EXPECT_EQ(frame().Slots().Running().size(), static_cast<std::size_t>(kMachines));
    // The wait also covers the eight documents opened by the eight receptions.
    ASSERT_TRUE(until([&] { return allSlotsFree() && documents->Documents().size() == kMachines / 2; }));
    for (int i = 0; i < kMachines; ++i) {
        const auto& expected = programs[static_cast<std::size_t>(i)];
        if (i % 2 == 0) {
            EXPECT_EQ(receivedBy(static_cast<std::size_t>(i), expected.size()), expected) << i;
        } else {
            EXPECT_EQ(appFolder.read("receive/R" + std::to_string(i) + ".txt"), "%" + expected + "%") << i;
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(TransferCommandTest, ExitAsksFirstAndNoKeepsTheTransfersRunning)
{
    writeMachines({{"Mill1", [](transfer::CommSettings& s) { s.waitXon = true; }}});
    ASSERT_TRUE(start(false));
    chosenFile = QString::fromStdString(appFolder.write("send/O1.nc", program(5000)).string());
    ASSERT_TRUE(run(cmd::SendFile));
    ASSERT_TRUE(sending(0));
    answer = [](const platform::ui::MessageRequest&) { return int(QMessageBox::No); };
    // The single question is answered No, so QueryClose returns false and leaves slot 0 busy; the
    // released send then delivers its whole program.
    EXPECT_FALSE(frame().QueryClose());
    EXPECT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(frame().Slots().InUse(0));
    ASSERT_TRUE(release(0));
    ASSERT_TRUE(until([&] { return allSlotsFree(); }));
    EXPECT_EQ(receivedBy(0, program(5000).size()), program(5000));
}

TEST_F(TransferCommandTest, ClosingStopsAndJoinsEveryJobAlsoOneWhoseWorkerWaitsOnABox)
{
    // Bad, on row 1, is given a missing file, so its worker raises an error box that is never
    // answered.
    writeMachines({{"Mill1", [](transfer::CommSettings& s) { s.waitXon = true; }}, {"Bad"}});
    ASSERT_TRUE(start(false));
    chosenFile = QString::fromStdString(appFolder.write("send/O1.nc", program(5000)).string());
    ASSERT_TRUE(run(cmd::SendFile));
    ASSERT_TRUE(sending(0));
    // The second worker's box waits for the UI thread, which does not come back to it.
    chosenRow = 1;
    chosenFile = path("send/missing.nc");
    ASSERT_TRUE(run(cmd::SendFile));
    ASSERT_EQ(frame().Slots().Running().size(), 2u);
    // QueryClose must still succeed with only its question, and ExitInstance must join both jobs,
    // including the one blocked on its box; the held send never got an XON, so the peer has no
    // bytes.
    EXPECT_TRUE(frame().QueryClose());
    EXPECT_EQ(messageTexts().size(), 1) << "the question";
    app().ExitInstance();
    EXPECT_EQ(peer(0).receivedCount(), 0u) << "the send waiting for its XON was stopped";
}

// The exit's questions answered Yes: a send held by the machine's XOFF, or a reception the
// machine has begun, ended by the first question, ends while the exit question waits; no box
// says it ended, and the part of a program received is neither saved nor opened.
TEST_F(TransferCommandTest, ATransferEndedByTheExitEndsQuietlyWhileTheExitQuestionWaits)
{
    writeMachines({{"Mill1", [](transfer::CommSettings& s) { s.waitXon = true; }}, {"Lathe"}});
    // ConfirmWhenExit=1 adds the exit question after the one about running transfers.
    ASSERT_TRUE(start(true, "ConfirmWhenExit=1\r\n"));
    chosenFile = QString::fromStdString(appFolder.write("send/O1.nc", program(5000)).string());
    ASSERT_TRUE(run(cmd::SendFile));
    ASSERT_TRUE(sending(0));
    chosenRow = 1;
    chosenFile = path("receive/R1.txt");
    // The peer waits for the reception's XON, sends a program with no closing %, and waits until
    // it is taken, so the reception is mid-program when the exit comes.
    peer(1).play({transfertest::PeerStep::waitForText("\x11"), transfertest::PeerStep::send("%\r\nG00X1\r\nG01Z-2\r\n"),
                  transfertest::PeerStep::waitUntilTaken()});
    ASSERT_TRUE(run(cmd::ReceiveProgram));
    peer(1).finish();
    ASSERT_EQ(frame().Slots().Running().size(), 2u);

    bool endedWhileAsked = false;
    // While the exit question is up, the answer waits for every slot to free and records whether
    // they did; every question is answered Yes.
    answer = [&](const platform::ui::MessageRequest& request) {
        if (request.text == QStringLiteral("你确定要退出程序吗?")) {
            endedWhileAsked = until([&] { return allSlotsFree(); });
        }
        return int(QMessageBox::Yes);
    };
    EXPECT_TRUE(frame().QueryClose());
    EXPECT_TRUE(endedWhileAsked);
    // Gives any late end box a turn to be recorded before the messages are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(messageTexts(), (QStringList{"有通信正在进行中，你确定要终止所有通信吗?", "你确定要退出程序吗?"}));
    EXPECT_FALSE(std::filesystem::exists(appFolder / "receive/R1.txt"));
    EXPECT_EQ(activeDocument(), nullptr);
    ASSERT_TRUE(release(0));
    // After release, no byte reaches Mill1 within 300 ms, which shows the send was stopped rather
    // than only held.
    EXPECT_FALSE(peer(0).waitForBytes(1, 300ms));
}

// 文件 → 退出 in the program's own event loop, with the monitor on screen, hidden again by
// its caption's close button, or brought up by a send that the machine holds with XOFF;
// the monitor a window of its own (the factory setting) or the main window's child. The
// loop ends as the program's does, the monitor has gone with the main window, and the
// send was stopped by the exit: the machine's XON afterwards brings it nothing.
struct ExitCase {
    // sending starts a send held by the machine before the exit; monitorClosedByUser shows the
    // monitor and then closes it; childWindow sets ChildWindowForMonitor=1.
    const char* name;
    bool sending;
    bool monitorClosedByUser;
    bool childWindow;
};

class ExitInTheEventLoop : public TransferCommandTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(ExitInTheEventLoop, EndsTheProgramWithTheMonitorAndStopsTheSend)
{
    const ExitCase c = GetParam();
    writeMachines({{"Mill1", [](transfer::CommSettings& s) { s.waitXon = true; }}});
    ASSERT_TRUE(start(true, c.childWindow ? "ConfirmWhenExit=0\r\nChildWindowForMonitor=1\r\n" : "ConfirmWhenExit=0\r\n"));
    frame().OnShowCommMonitor();
    const QPointer<QWidget> monitorWindow = &monitor();
    if (c.monitorClosedByUser) {
        monitorWindow->close();
        ASSERT_FALSE(monitorWindow->isVisible());
    }
    if (c.sending) {
        chosenFile = QString::fromStdString(appFolder.write("send/O1.nc", program(5000)).string());
        ASSERT_TRUE(run(cmd::SendFile));
        ASSERT_TRUE(sending(0));
    }

    bool hung = false;
    // If the program does not end within kHangBound, the guard sets hung and ends the loop with
    // code 1, so a hang fails the test instead of blocking the run.
    QTimer hangGuard;
    hangGuard.setSingleShot(true);
    QObject::connect(&hangGuard, &QTimer::timeout, [&hung] {
        hung = true;
        QCoreApplication::exit(1);
    });
    hangGuard.start(testsupport::kHangBound);
    // Queued with zero delay, so the exit command runs inside the loop that exec starts rather
    // than before it.
    QTimer::singleShot(0, [this] { run(cmd::AppExit); });
    // Turned on just for this loop, so closing the last window ends exec with 0; it is turned off
    // again afterwards.
    QApplication::setQuitOnLastWindowClosed(true);
    const int result = QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(false);

    EXPECT_FALSE(hung) << c.name << ": the program did not end";
    EXPECT_EQ(result, 0) << c.name;
    // QPointer becomes null once the monitor widget is destroyed, which shows the monitor went
    // with the main window.
    EXPECT_TRUE(monitorWindow.isNull()) << c.name;
    EXPECT_EQ(frame().GetCommMonitor(), nullptr) << c.name;
    EXPECT_TRUE(frame().hasClosed()) << c.name;
    if (c.sending) {
        EXPECT_EQ(messageTexts(), QStringList{"有通信正在进行中，你确定要终止所有通信吗?"}) << c.name;
        EXPECT_TRUE(until([] { return CSerialComm::GetRunningTransferCount() == 0; }))
            << c.name << ": the send ends with the exit, before the frame goes";
        ASSERT_TRUE(release(0));
        // After the XON no byte arrives within 300 ms, so the exit stopped the send.
        EXPECT_FALSE(peer(0).waitForBytes(1, 300ms)) << c.name;
        EXPECT_TRUE(allSlotsFree()) << c.name;
    }
    EXPECT_EQ(messageTexts().size(), c.sending ? 1 : 0) << c.name << ": no end-of-transfer box after the exit";
}

INSTANTIATE_TEST_SUITE_P(Monitor, ExitInTheEventLoop,
                         testing::Values(ExitCase{"shown", false, false, false},
                                         ExitCase{"closed by the user", false, true, false},
                                         ExitCase{"shown while sending", true, false, false},
                                         ExitCase{"child window shown while sending", true, false, true},
                                         ExitCase{"child window closed by the user", false, true, true}),
                         [](const testing::TestParamInfo<ExitCase>& info) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so "shown while sending" becomes shown_while_sending.
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) == 0; }, '_');
                             return name;
                         });

}  // namespace
}  // namespace transfercmdtest
