#pragma once

// A transfer's view of the communication monitor. Its calls come from the transfer's
// thread (and from the UI thread's echo switches) under the transfer's lock: each is
// posted to the UI thread, tagged with the transfer, and never waits. The UI thread
// writes it into the row that holds the transfer's tag when it arrives, so the row
// number passed in is not trusted (rows above may have been deleted meanwhile).

#include "transfer/transfer_monitor.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class QObject;

namespace transfer::ui {

// What the UI thread does with the posted calls; the monitor implements it.
class ITransferRowSink {
public:
    virtual ~ITransferRowSink() = default;
    virtual void setTransferCell(int tag, int column, const std::string& text) = 0;
    virtual void repaintTransferRow(int tag) = 0;
    virtual void clearEcho() = 0;
    virtual void appendEcho(const std::string& programBytes) = 0;
    virtual void keepLastOfEcho(std::size_t characters) = 0;
    virtual void forgetTransfer(int tag) = 0;
};

// Shared by the monitor and its transfers' monitors: the monitor closes it when it goes,
// after which nothing more is posted.
class TransferPostBox {
public:
    TransferPostBox(QObject* context, ITransferRowSink* sink, std::shared_ptr<std::atomic<bool>> echoInUse)
        : m_context(context), m_sink(sink), m_echoInUse(std::move(echoInUse))
    {
    }
    // Posts call(sink) to the UI thread unless the box is closed.
    template <typename F>
    void post(F&& call);
    void close();

    // The echo edit's in-use flag.
    std::atomic<bool>& echoInUse() { return *m_echoInUse; }

private:
    std::mutex m_mutex;  // held only to post
    QObject* m_context;
    ITransferRowSink* m_sink;
    const std::shared_ptr<std::atomic<bool>> m_echoInUse;
};

class PostedTransferMonitor final : public ITransferMonitor {
public:
    PostedTransferMonitor(std::shared_ptr<TransferPostBox> box, int tag);
    ~PostedTransferMonitor() override;
    PostedTransferMonitor(const PostedTransferMonitor&) = delete;
    PostedTransferMonitor& operator=(const PostedTransferMonitor&) = delete;

    int Tag() const { return m_tag; }

    void setCellText(int row, int column, std::string_view text) override;
    void repaintList() override;
    void clearEcho() override;
    void appendEcho(std::string_view programBytes) override;
    void keepLastOfEcho(std::size_t characters) override;
    bool echoInUse() const override;
    void setEchoInUse(bool inUse) override;

private:
    std::shared_ptr<TransferPostBox> m_box;
    int m_tag;
};

}  // namespace transfer::ui
