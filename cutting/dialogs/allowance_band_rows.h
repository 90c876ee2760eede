#pragma once

// The machining-allowance band rows of both cutting settings editors: the count box
// ("数量：" with "2" to "6"), "最大" above a bar of stacked colour swatches, one row per
// band (swatch, tick, limit edit, up/down pair) and "最小" under the last shown row.
// Rows run from the highest limit (top) to the lowest. The owner gives the step of the
// up/down pair and the default bands a new count starts from; the widget keeps the limits
// non-increasing when an edit is left.

#include "settings/allowance_bands.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace controls {
class CColorSwatch;
}

namespace cutting::dialogs {

// The controls' ids (object names), as the dialogs' tests find them.
namespace bandrow {
constexpr int Count = 1360;
constexpr int FirstSwatch = 1354;
constexpr int FirstLimit = 1361;
constexpr int FirstSpin = 1368;
constexpr int FirstTick = 1374;
constexpr int MinLabel = 1380;
constexpr int Rows = settings::kMaxAllowanceBands;
}  // namespace bandrow

class CAllowanceBandRows : public QWidget {
    Q_OBJECT
public:
    // The bands of a count chosen in the count box (colours and limits typed before are lost).
    using DefaultBands = std::function<settings::AllowanceBands(int count)>;

    CAllowanceBandRows(double step, DefaultBands defaults, QWidget* parent = nullptr);

    // Shows the bands and selects their count; bands that are not 2 to 6 show the default
    // four.
    void SetBands(const settings::AllowanceBands& bands);
    // The swatches' colours and the edits' limits of the shown rows, each edit's text
    // normalised first (a limit whose text was not changed keeps the value shown).
    settings::AllowanceBands Bands() const;
    int Count() const { return m_count; }

    // The count box chose item index (count index + 2).
    void OnCountChange(int index);
    // A change of the row's up/down pair: -1 (up) raises the limit by the step, +1 (down)
    // lowers it. Never reorders the rows.
    void OnSpin(int row, int delta);
    // The row's edit was left: the limit takes a neighbour's text when it breaks the order.
    void KeepBandOrder(int row);
    // The colour dialog on the row's colour; OK puts the chosen one in the swatch.
    void OnBandColor(int row);

    QComboBox* CountBox() const { return m_countBox; }
    controls::CColorSwatch* Swatch(int row) const;
    QLineEdit* LimitEdit(int row) const;
    QToolButton* UpButton(int row) const;
    QToolButton* DownButton(int row) const;
    QLabel* MinLabel() const { return m_minLabel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        controls::CColorSwatch* swatch = nullptr;
        QWidget* tick = nullptr;
        QLineEdit* limit = nullptr;
        QWidget* spin = nullptr;
        QToolButton* up = nullptr;
        QToolButton* down = nullptr;
        // The value last put in the edit and its text: a limit shown rounded to three
        // decimals (an inch limit, say) keeps its value until its text is changed.
        double shownValue = 0.0;
        QString shownText;
    };

    void buildRow(int index);
    void showBands(const settings::AllowanceBands& bands);
    void showLimit(int row, double value);
    double limitOf(int row) const;

    double m_step;
    DefaultBands m_defaults;
    int m_count = 0;
    std::array<Row, bandrow::Rows> m_rows{};
    QComboBox* m_countBox = nullptr;
    QLabel* m_minLabel = nullptr;
};

}  // namespace cutting::dialogs
