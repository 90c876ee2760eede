/*
 * Computes the machining-time estimate for a dialog. The rapid feed is checked first, then the
 * override, then the G1, G2 and G3 feeds in that order, but only when the dialog uses set feeds.
 * The first refusal, or a No to a question, stops the computation before anything is written. The
 * checked values go to one of the two estimators, and the formatted minutes become the dialog's
 * result.
 */
#include "toolpath/ui/machining_time_compute.h"

#include "toolpath/machining_time.h"
#include "toolpath/ui/machining_time_dlg.h"

#include "platform/ui/message_box.h"

#include <array>
#include <optional>

namespace toolpath {

namespace {

struct FeedTexts {
    const char* zero;
    const char* small;
};

constexpr FeedTexts kRapidTexts{"G0进给率不能为0，请重新输入", "G0进给率太小，确定使用该数值?"};
// This table is indexed like CuttingFeedText: 0 for G1, 1 for G2, 2 for G3.
constexpr std::array<FeedTexts, 3> kCuttingTexts{{
    {"G1进给率不能为0，请重新输入", "G1进给率太小，确定使用该数值?"},
    {"G2进给率不能为0，请重新输入", "G2进给率太小，确定使用该数值?"},
    {"G3进给率不能为0，请重新输入", "G3进给率太小，确定使用该数值?"},
}};
const char* const kOverrideZero = "进给率不能为0,请重新调整进给率";

// The feed of a text, or nothing when it is refused or its smallness not confirmed. A
// negative feed passes (its moves are then left out of the sum).
std::optional<double> checkedFeed(const QString& text, const FeedTexts& messages, CMachiningTimeDlg& dialog)
{
    const double feed = FeedOfText(text.toStdString());
    // Only an exact zero is refused outright. The user must retype, and the computation ends.
    if (feed == 0.0) {
        platform::ui::showMessage(QString::fromUtf8(messages.zero), QMessageBox::Warning, QMessageBox::Ok,
                                  QMessageBox::NoButton, &dialog);
        return std::nullopt;
    }
    // Because of the short-circuit, the question is shown only for a feed at or below
    // kSmallestPlainFeed. Any answer but Yes ends the computation.
    if (feed <= kSmallestPlainFeed &&
        platform::ui::showMessage(QString::fromUtf8(messages.small), QMessageBox::Question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton,
                                  &dialog) != QMessageBox::Yes) {
        return std::nullopt;
    }
    return feed;
}

}  // namespace

void ComputeMachiningTime(const nc::PathRecordsView& records, CMachiningTimeDlg& dialog)
{
    const std::optional<double> rapid = checkedFeed(dialog.RapidFeedText(), kRapidTexts, dialog);
    if (!rapid) {
        return;
    }
    const int overridePercent = WholeNumberOfText(dialog.OverrideFieldText().toStdString());
    // Zero is the only override refused here. Other values go to the estimate as parsed.
    if (overridePercent == 0) {
        platform::ui::showMessage(QString::fromUtf8(kOverrideZero), QMessageBox::Warning, QMessageBox::Ok,
                                  QMessageBox::NoButton, &dialog);
        return;
    }
    // The minutes are kept as long double until they are formatted.
    long double minutes = 0.0L;
    if (dialog.UsesProgramFeeds()) {
        minutes = EstimateTimeProgramFeeds(records, *rapid, overridePercent);
    } else {
        std::array<double, 3> feeds{};
        // The loop stops at the first refused feed, so the feeds after it are never asked about.
        for (std::size_t i = 0; i < feeds.size(); ++i) {
            const std::optional<double> feed =
                checkedFeed(dialog.CuttingFeedText(static_cast<int>(i)), kCuttingTexts[i], dialog);
            if (!feed) {
                return;
            }
            feeds[i] = *feed;
        }
        minutes = EstimateTimeSetFeeds(records, *rapid, feeds[0], feeds[1], feeds[2], overridePercent);
    }
    dialog.SetResult(QString::fromStdString(MachiningTimeResult(minutes)));
}

}  // namespace toolpath
