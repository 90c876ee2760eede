/*
 * Grows a part bounding box into a stock box by one allowance on every side. The constructor
 * stores the part in BlankBox order, shows its two corners read-only and offers a signed allowance
 * edit. accept works from the stored part on each try and runs its checks in a fixed order: shrink
 * against the part, overflow, too small, too large. It sets Box only when all checks pass.
 */
#include "cutting/dialogs/stock_from_part_dlg.h"

#include "controls/widgets/number_edits.h"
#include "controls/widgets/own_ok_button.h"
#include "cutting/dialogs/entry_refusal.h"
#include "cutting/dialogs/resource_picture.h"
#include "numtext/normalize_number_text.h"
#include "numtext/printf_text.h"
#include "platform/number_scan.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cfloat>
#include <cmath>

namespace cutting::dialogs {

namespace {

constexpr const char* kPictureFile = "box_corner.bmp";
constexpr int kCornerDecimals = 4;
constexpr const char* kOpeningAllowance = "0.";

constexpr const char* kBadEntry = "参数错误,请重新设置";
constexpr const char* kTooLarge = "参数太大,请重新设置";
constexpr const char* kStockTooSmall = "毛坯尺寸太小,请重新设置";
constexpr const char* kStockTooLarge = "毛坯尺寸太大,请重新设置";

// A side this short or shorter makes no stock; one this long or longer is too much.
constexpr float kShortestSide = 0.001f;
constexpr float kLongestSide = 100000.0f;

// "%.4f", normalised.
QString cornerText(float value)
{
    std::string text;
    app::detail::appendFixed(text, value, kCornerDecimals);
    app::NormalizeNumberText(text);
    return QString::fromStdString(text);
}

// Side lengths along x, y and z; z is box[4] minus box[5] because z max comes before z min.
std::array<float, 3> extents(const BlankBox& box) { return {box[1] - box[0], box[3] - box[2], box[4] - box[5]}; }

}  // namespace

// The arguments come max before min on each axis, and m_Part reorders them to x min, x max, y min,
// y max, z max, z min.
CStockFromPartDlg::CStockFromPartDlg(float xMax, float xMin, float yMax, float yMin, float zMax, float zMin,
                                     const std::filesystem::path& appFolder, QWidget* parent)
    : QDialog(parent), m_Part{xMin, xMax, yMin, yMax, zMax, zMin}
{
    setWindowTitle(QStringLiteral("由零件包围盒创建毛坯"));

    auto* partGroup = new QGroupBox(QStringLiteral("零件包围盒"), this);
    auto* corners = new QGridLayout(partGroup);
    // Corner #1 takes the maxima and corner #2 the minima, so corner*3 + axis is both the grid row
    // and the CornerField index; for example, y min is 1*3 + 1 = 4.
    const std::array<float, 6> values{xMax, yMax, zMax, xMin, yMin, zMin};
    const std::array<const char*, 3> axes{"X:", "Y:", "Z:"};
    for (int corner = 0; corner < 2; ++corner) {
        corners->addWidget(new QLabel(corner == 0 ? QStringLiteral("角点#1") : QStringLiteral("角点#2"), partGroup),
                           corner * 3, 0);
        for (int axis = 0; axis < 3; ++axis) {
            const int index = corner * 3 + axis;
            m_corners[index] = new QLineEdit(cornerText(values[index]), partGroup);
            m_corners[index]->setReadOnly(true);
            corners->addWidget(new QLabel(QString::fromUtf8(axes[axis]), partGroup), index, 1);
            corners->addWidget(m_corners[index], index, 2);
        }
    }

    m_allowance = new controls::CSignedNumberEdit(this);
    m_allowance->setText(QString::fromUtf8(kOpeningAllowance));
    auto* allowanceRow = new QHBoxLayout;
    allowanceRow->addWidget(new QLabel(QStringLiteral("单边附加:"), this));
    allowanceRow->addWidget(m_allowance);

    m_picture = new QLabel(this);
    m_picture->setPixmap(ResourcePicture(appFolder, kPictureFile));

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto* entries = new QVBoxLayout;
    entries->addWidget(partGroup);
    entries->addLayout(allowanceRow);
    entries->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(entries);
    body->addWidget(m_picture, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);

    controls::UseOwnOkButton(*this, *m_ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CStockFromPartDlg::accept()
{
    const float a = static_cast<float>(platform::leadingNumber(m_allowance->text().toStdString()));
    if (a < 0.0f) {
        for (float extent : extents(m_Part)) {
            // Shrinking takes |a| from both ends, so each side must be longer than twice it. A
            // part 10 by 4 by 6 with allowance -2 is refused on y, since 4 <= 4.
            if (extent <= 2.0f * std::fabs(a)) {
                RefuseEntry(kBadEntry, *m_allowance, *this);
                return;
            }
        }
    }
    // Lows go down and highs up by the allowance: x min, x max, y min, y max, z max, z min.
    const BlankBox grown{m_Part[0] - a, m_Part[1] + a, m_Part[2] - a, m_Part[3] + a, m_Part[4] + a, m_Part[5] - a};
    // A huge allowance can push a grown coordinate to the float limit even when the part itself
    // fits.
    for (float value : grown) {
        if (std::fabs(value) >= FLT_MAX) {
            RefuseEntry(kTooLarge, *m_allowance, *this);
            return;
        }
    }
    const std::array<float, 3> sides = extents(grown);
    for (float side : sides) {
        // A shrink that passed the first check can still leave a short side: a side of 4 with
        // allowance -1.9996 leaves 0.0008.
        if (side <= kShortestSide) {
            RefuseEntry(kStockTooSmall, *m_allowance, *this);
            return;
        }
    }
    // This runs only after all three sides pass the small test, so a box too small on one side and
    // too large on another gets the too-small refusal.
    for (float side : sides) {
        if (side >= kLongestSide) {
            RefuseEntry(kStockTooLarge, *m_allowance, *this);
            return;
        }
    }
    // Box changes only here, so after a refusal it keeps the previous accepted box or its initial
    // value.
    m_Box = grown;
    QDialog::accept();
}

}  // namespace cutting::dialogs
