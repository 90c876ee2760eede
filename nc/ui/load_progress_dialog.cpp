#include "nc/ui/load_progress_dialog.h"

#include <QMetaObject>

#include <algorithm>
#include <limits>

namespace nc::ui {
namespace {

// Each step of the modal dialog's bar repaints and composes the windows on the UI thread
// (with software GL several milliseconds): steps closer than the eye follows only take
// that time from the run and the view coming up beside it.
constexpr std::chrono::milliseconds kPositionInterval{40};

// The bar counts in int; longer programs are shown scaled.
int barValue(qint64 value, qint64 total)
{
    constexpr qint64 kMax = std::numeric_limits<int>::max();
    if (total <= kMax) {
        return static_cast<int>(std::clamp<qint64>(value, 0, kMax));
    }
    return static_cast<int>(static_cast<double>(value) / static_cast<double>(total) * static_cast<double>(kMax));
}

}  // namespace

CLoadProgressDlg::CLoadProgressDlg(QWidget* parent) : QProgressDialog(parent)
{
    setWindowTitle(QString());
    setLabelText(QString());
    setCancelButtonText(QStringLiteral("取消"));
    setWindowModality(Qt::ApplicationModal);
    setMinimumDuration(0);
    setAutoClose(false);
    setAutoReset(false);
    setRange(0, 0);
    setValue(0);
}

void CLoadProgressDlg::OnSetRange(qint64 total)
{
    setProperty("total", total);
    setRange(0, barValue(total, total));
}

void CLoadProgressDlg::OnSetPos(qint64 position)
{
    const qint64 total = property("total").toLongLong();
    setValue(barValue(position, total));
}

LoadProgress::LoadProgress(CLoadProgressDlg& dialog) : m_dialog(dialog) {}

void LoadProgress::setRange(std::int64_t total)
{
    QMetaObject::invokeMethod(&m_dialog, "OnSetRange", Qt::QueuedConnection, Q_ARG(qint64, total));
}

void LoadProgress::setPosition(std::int64_t position)
{
    const auto now = std::chrono::steady_clock::now();
    if (m_positioned && now - m_lastPosition < kPositionInterval) {
        return;
    }
    m_positioned = true;
    m_lastPosition = now;
    QMetaObject::invokeMethod(&m_dialog, "OnSetPos", Qt::QueuedConnection, Q_ARG(qint64, position));
}

}  // namespace nc::ui
