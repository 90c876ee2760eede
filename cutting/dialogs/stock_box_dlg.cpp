/*
 * Builds and checks the stock box dialog. The constructor lays out the picture, the reference list
 * and six number edits, then fills them from the setting. accept reads them back in StockBoxField
 * order, refuses at the first bad entry, and only when all entries pass builds the box with
 * StockBoxAt and checks its sides. The setting is updated as each entry passes, so a refusal
 * partway leaves the reference and earlier texts stored while Box keeps its last accepted value.
 */
#include "cutting/dialogs/stock_box_dlg.h"

#include "controls/widgets/number_edits.h"
#include "controls/widgets/own_ok_button.h"
#include "cutting/dialogs/entry_refusal.h"
#include "cutting/dialogs/resource_picture.h"
#include "numtext/normalize_number_text.h"
#include "platform/number_scan.h"

#include <QComboBox>
#include <QFormLayout>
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

constexpr const char* kPictureFile = "stock.bmp";

constexpr std::array<const char*, kStockReferenceCount> kReferenceTexts{
    "顶面中心#1", "顶面角点#2", "顶面角点#3", "顶面角点#4", "顶面角点#5",
    "底面角点#6", "底面角点#7", "底面角点#8", "底面角点#9"};
constexpr std::array<const char*, kStockFieldCount> kFieldLabels{"X:", "Y:", "Z:", "长(L):", "宽(W):", "高(H):"};

constexpr const char* kBadEntry = "参数错误,请重新设置";
constexpr const char* kTooLarge = "参数太大,请重新设置";
constexpr const char* kNotPositive = "参数必须大于0,请重新设置";

// A size must stay below this; a coordinate only below the largest float.
constexpr double kSizeLimit = 100000.0;
// A box side this short or shorter was lost to float precision.
constexpr float kShortestSide = 0.001f;

// Copies the entry's text and normalises it with NormalizeNumberText, the form that is stored back
// into the setting.
std::string normalized(const QString& text)
{
    std::string value = text.toStdString();
    app::NormalizeNumberText(value);
    return value;
}

}  // namespace

CStockBoxDlg::CStockBoxDlg(StockBoxSetting setting, const std::filesystem::path& appFolder, QWidget* parent)
    : QDialog(parent), m_Setting(std::move(setting))
{
    setWindowTitle(QStringLiteral("设置毛坯"));

    m_picture = new QLabel(this);
    m_picture->setPixmap(ResourcePicture(appFolder, kPictureFile));

    auto* placeGroup = new QGroupBox(QStringLiteral("位置"), this);
    m_reference = new QComboBox(placeGroup);
    for (const char* text : kReferenceTexts) {
        m_reference->addItem(QString::fromUtf8(text));
    }
    auto* place = new QFormLayout(placeGroup);
    place->addRow(m_reference);
    auto* sizeGroup = new QGroupBox(QStringLiteral("尺寸"), this);
    auto* size = new QFormLayout(sizeGroup);
    for (int field = 0; field < kStockFieldCount; ++field) {
        // Fields 0 to 2 are the X, Y and Z coordinates in the place group, and 3 to 5 are the
        // sizes.
        const bool coordinate = field < kStockLength;
        QWidget* group = coordinate ? placeGroup : sizeGroup;
        // Coordinates take a sign; sizes never do.
        m_fields[field] = coordinate ? static_cast<QLineEdit*>(new controls::CSignedNumberEdit(group))
                                     : static_cast<QLineEdit*>(new controls::CUnsignedNumberEdit(group));
        (coordinate ? place : size)->addRow(QString::fromUtf8(kFieldLabels[field]), m_fields[field]);
    }

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto* entries = new QVBoxLayout;
    entries->addWidget(placeGroup);
    entries->addWidget(sizeGroup);
    entries->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(m_picture, 0, Qt::AlignTop);
    body->addLayout(entries);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);

    controls::UseOwnOkButton(*this, *m_ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A stored reference outside 0 to 8 falls back to the top centre before it picks the list row,
    // so setCurrentIndex always gets a row the list has.
    if (m_Setting.reference < 0 || m_Setting.reference >= kStockReferenceCount) {
        m_Setting.reference = kTopCentre;
    }
    m_reference->setCurrentIndex(m_Setting.reference);
    // Texts are normalised in m_Setting itself, so Setting() returns the normalised form even
    // after a cancel.
    for (int field = 0; field < kStockFieldCount; ++field) {
        app::NormalizeNumberText(m_Setting.texts[field]);
        m_fields[field]->setText(QString::fromStdString(m_Setting.texts[field]));
    }
}

void CStockBoxDlg::accept()
{
    const int reference = m_reference->currentIndex();
    // currentIndex is -1 when no row is selected, and that case gets the general refusal with
    // focus on the list.
    if (reference < 0 || reference >= kStockReferenceCount) {
        ShowRefusal(kBadEntry, *this);
        m_reference->setFocus();
        return;
    }
    m_Setting.reference = reference;

    std::array<float, kStockFieldCount> values{};
    for (int field = 0; field < kStockFieldCount; ++field) {
        QLineEdit& edit = *m_fields[field];
        // The text is read as a double, so a value too large for a float is caught before the cast
        // below.
        const double value = platform::leadingNumber(edit.text().toStdString());
        if (field < kStockLength) {
            if (std::fabs(value) >= FLT_MAX) {
                RefuseEntry(kTooLarge, edit, *this);
                return;
            }
        } else if (std::fabs(value) >= kSizeLimit) {
            RefuseEntry(kTooLarge, edit, *this);
            return;
        } else if (!(value > 0.0)) {
            RefuseEntry(kNotPositive, edit, *this);
            return;
        }
        m_Setting.texts[field] = normalized(edit.text());
        values[field] = static_cast<float>(value);
    }

    const BlankBox box = StockBoxAt(reference, values[kStockX], values[kStockY], values[kStockZ],
                                    values[kStockLength], values[kStockWidth], values[kStockHeight]);
    // Sides come from the float box, so precision lost far from the origin shows up here. At a
    // coordinate near 10000000, where neighbouring floats are a whole unit apart, a length of 0.5
    // can give equal min and max. The z side is box[4] minus box[5], since z max comes first.
    if (std::fabs(box[1] - box[0]) <= kShortestSide || std::fabs(box[3] - box[2]) <= kShortestSide ||
        std::fabs(box[4] - box[5]) <= kShortestSide) {
        ShowRefusal(kBadEntry, *this);
        return;
    }
    m_Box = box;
    QDialog::accept();
}

}  // namespace cutting::dialogs
