/*
 * Shows a read-only page of system facts inside a fixed-size scroll host. CSystemInfoDlg builds
 * one group box per section from a table of field ids and labels. It fills them from
 * platform::readSystemFacts, the printer list and the primary screen, and refreshes the disk and
 * printer rows when their selectors change. The page keeps its height equal to what its layout
 * needs, and CSystemInfoScroller moves it by wheel steps sized from the scrollable range.
 * CEnvironmentInfoDlg fixes the page width in dialog units before fitting the height, then sizes
 * the host and adds a close button.
 */
#include "app/dialogs/environment_info_dlg.h"

#include "controls/widgets/icon_button.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace quorel {

namespace {

constexpr int kCloseIcon = 307;
constexpr int kPageWidthUnits = 260;
constexpr int kHostWidthUnits = 261;
// Dialog units: a quarter of the average character width, an eighth of the font height.
constexpr int kUnitsPerCharWidth = 4;
constexpr int kUnitsPerFontHeight = 8;

// Integer arithmetic; for example, 260 units at an average character width of 7 gives 260*7/4 =
// 455 pixels.
int unitsToPixelsX(const QWidget& widget, int units)
{
    return units * widget.fontMetrics().averageCharWidth() / kUnitsPerCharWidth;
}

// For example, 237 units at a font height of 16 gives 237*16/8 = 474 pixels.
int unitsToPixelsY(const QWidget& widget, int units)
{
    return units * widget.fontMetrics().height() / kUnitsPerFontHeight;
}

// The height the page's sections need at the given width, margins included.
int contentHeight(const QWidget& page, int width)
{
    // A layout whose height depends on its width answers for the given width; any other layout
    // gives its size hint's height.
    const QLayout* layout = page.layout();
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
}

QString fact(const std::string& text) { return QString::fromStdString(text); }

QString kilobytesText(std::uint64_t kb) { return QString::number(kb) + QStringLiteral(" KB"); }

// The id finds the label later through Field; an empty label text gives a row of its own that
// spans the form.
struct FieldRow {
    int id;
    const char* label;
};

struct Section {
    const char* title;
    std::vector<FieldRow> rows;
};

}  // namespace

CSystemInfoScroller::CSystemInfoScroller(QWidget* parent) : QScrollArea(parent)
{
    // The vertical bar is always shown, matching the host size, which reserves the bar's width.
    // Horizontal scrolling is off because the page width is fixed.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int CSystemInfoScroller::WheelStep() const
{
    // The maximum is the scrollable range in pixels; for example, 800 gives a step of 80 and 50
    // gives the floor of 10.
    const int scrollable = verticalScrollBar()->maximum();
    return std::max(scrollable / kWheelDivisor, kMinWheelStep);
}

void CSystemInfoScroller::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = verticalScrollBar();
    // Only the sign of the vertical delta is used. A zero or horizontal-only delta moves nothing.
    const int delta = event->angleDelta().y();
    if (delta < 0) {
        // Moving down stops at the maximum, and moving up stops at 0.
        bar->setValue(std::min(bar->value() + WheelStep(), bar->maximum()));
    } else if (delta > 0) {
        bar->setValue(std::max(bar->value() - WheelStep(), 0));
    }
    // The event is accepted in every case, so it never goes on to the parent.
    event->accept();
}

void CSystemInfoScroller::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // After the base class handles the resize, the arrow step becomes a twentieth of the range, at
    // least 5; for example, 300 gives 15.
    verticalScrollBar()->setSingleStep(std::max(verticalScrollBar()->maximum() / kLineDivisor, kMinLineStep));
}

CSystemInfoDlg::CSystemInfoDlg(const std::filesystem::path& root, QWidget* parent) : QWidget(parent), m_root(root)
{
    // Facts are read once, when the page is built. Only the disk space and the printer details are
    // read again on selection.
    const platform::SystemFacts facts = platform::readSystemFacts(root);
    const std::vector<Section> sections{
        {"CPU", {{1193, "名称："}, {1194, "数量："}, {1196, "速度:"}, {1197, "标识:"}, {1198, "生产厂商："}}},
        {"BIOS", {{1199, "名称:"}, {1200, "版本:"}, {1201, "日期:"}, {1202, "标识:"}}},
        {"内存信息", {{1189, ""}, {1190, ""}, {1191, ""}, {1192, ""}}},
        {"磁盘", {{1187, "分区容量"}, {1188, "可用空间"}}},
        {"显卡", {{1203, "名称:"}, {1204, "厂商:"}, {1205, "BIOS 版本:"}, {1206, "BIOS 日期:"}}},
        {"网卡", {{1207, "名称："}, {1208, "数量："}}},
        {"声卡", {{1210, "名称:"}, {1211, "产品ID:"}, {1212, "驱动版本:"}}},
        {"打印机", {{1213, "使用端口："}, {1215, "打印机处理器："}, {1216, "驱动程序名称："}, {1217, "分辨率 ："}}},
        {"显示屏幕", {{1218, "名称:"}, {1219, "分辨率:"}, {1220, "扫描频率:"}}},
        {"操作系统",
         {{1221, "名称:"}, {1222, "版本号码:"}, {1223, "Service Pack:"}, {1224, "授权用户:"}, {1225, "序列号:"}}},
    };
    auto* layout = new QVBoxLayout(this);
    for (const Section& section : sections) {
        auto* group = new QGroupBox(QString::fromUtf8(section.title), this);
        auto* form = new QFormLayout(group);
        // The disk and printer sections are recognised by their first field id and get a selector
        // row ahead of their fields.
        if (section.rows.front().id == 1187) {
            m_drives = new QComboBox(group);
            form->addRow(QStringLiteral("分区盘符:"), m_drives);
        }
        if (section.rows.front().id == 1213) {
            m_printers = new QComboBox(group);
            form->addRow(QStringLiteral("名称："), m_printers);
        }
        for (const FieldRow& row : section.rows) {
            QLabel* field = addField(row.id);
            // An empty label puts the field alone on a full-width row.
            if (*row.label == '\0') {
                form->addRow(field);
            } else {
                form->addRow(QString::fromUtf8(row.label), field);
            }
        }
        layout->addWidget(group);
    }
    layout->addStretch();

    // Mount names get a trailing space for display; showDisk trims it off before looking up the
    // mount.
    for (const std::string& mount : facts.mounts) {
        m_drives->addItem(fact(mount) + QLatin1Char(' '));
    }
    // With no mounts nothing is selected, and showDisk then blanks both disk fields.
    m_drives->setCurrentIndex(m_drives->count() > 0 ? 0 : -1);
    showDisk();
    // Connected after the fill, so adding items does not trigger extra disk reads.
    connect(m_drives, &QComboBox::currentIndexChanged, this, [this] { showDisk(); });

    Field(1193)->setText(fact(facts.cpu.name));
    Field(1194)->setText(QString::number(facts.cpu.count));
    Field(1196)->setText(fact(facts.cpu.speed));
    Field(1197)->setText(fact(facts.cpu.identifier));
    Field(1198)->setText(fact(facts.cpu.vendor));
    Field(1199)->setText(fact(facts.bios.name));
    Field(1200)->setText(fact(facts.bios.version));
    Field(1201)->setText(fact(facts.bios.date));
    Field(1202)->setText(fact(facts.bios.identifier));
    Field(1189)->setText(QStringLiteral("内存负荷：%1%").arg(facts.memory.loadPercent));
    Field(1190)->setText(QStringLiteral("物理内存总数：") + kilobytesText(facts.memory.totalKb));
    Field(1191)->setText(QStringLiteral("物理内存可用：") + kilobytesText(facts.memory.availableKb));
    Field(1192)->setText(QStringLiteral("虚拟内存总数：") + kilobytesText(facts.memory.virtualKb));
    Field(1203)->setText(fact(facts.videoName));
    Field(1204)->setText(fact(facts.videoVendor));
    // Only the first network card's name is shown; the count field tells how many there are.
    Field(1207)->setText(facts.networkCards.empty() ? QString() : fact(facts.networkCards.front()));
    Field(1208)->setText(QString::number(facts.networkCards.size()));
    Field(1210)->setText(fact(facts.soundName));
    Field(1221)->setText(fact(facts.systemName));
    Field(1222)->setText(fact(facts.systemVersion));

    // Printer names go through platform::factText like the other shown facts.
    for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters()) {
        m_printers->addItem(QString::fromStdString(platform::factText(printer.printerName().toStdString())));
    }
    m_printers->setCurrentIndex(m_printers->count() > 0 ? 0 : -1);
    // Shows the first printer, or blank fields when there is none (index -1).
    showPrinter(m_printers->currentIndex());
    connect(m_printers, &QComboBox::currentIndexChanged, this, &CSystemInfoDlg::showPrinter);

    // Without a primary screen the screen fields stay empty.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Manufacturer and model are joined; when both are empty, the screen's name is used
        // instead.
        const QString model = (screen->manufacturer() + QLatin1Char(' ') + screen->model()).trimmed();
        Field(1218)->setText(QString::fromStdString(
            platform::factText((model.isEmpty() ? screen->name() : model).toStdString())));
        Field(1219)->setText(QStringLiteral("%1 x %2").arg(screen->size().width()).arg(screen->size().height()));
        // The refresh rate is rounded to whole hertz.
        Field(1220)->setText(QStringLiteral("%1 Hz").arg(qRound(screen->refreshRate())));
    }
}

QLabel* CSystemInfoDlg::addField(int id)
{
    auto* label = new QLabel(this);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Fields are kept in creation order. Field searches them linearly by id and gives null for an
    // id it does not have.
    m_fields.emplace_back(id, label);
    return label;
}

QLabel* CSystemInfoDlg::Field(int id) const
{
    const auto found = std::find_if(m_fields.begin(), m_fields.end(), [id](const auto& f) { return f.first == id; });
    return found != m_fields.end() ? found->second : nullptr;
}

void CSystemInfoDlg::showDisk()
{
    const std::string mount = m_drives->currentText().trimmed().toStdString();
    const std::optional<platform::DiskSpace> space =
        mount.empty() ? std::nullopt : platform::readDiskSpace(m_root, mount);
    Field(1187)->setText(space ? QStringLiteral("：%1 MB").arg(space->totalMb) : QString());
    Field(1188)->setText(space ? QStringLiteral("：%1 MB").arg(space->freeMb) : QString());
}

void CSystemInfoDlg::showPrinter(int index)
{
    // Printers are listed again here and index is taken into that list; an index outside it blanks
    // the fields.
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    const bool have = index >= 0 && index < printers.size();
    const QPrinterInfo printer = have ? printers.at(index) : QPrinterInfo();
    const auto shown = [](const QString& text) { return QString::fromStdString(platform::factText(text.toStdString())); };
    Field(1213)->setText(have ? shown(printer.location()) : QString());
    Field(1215)->setText(QString());
    Field(1216)->setText(have ? shown(printer.makeAndModel()) : QString());
    int dpi = 0;
    if (have) {
        // The highest supported resolution is shown; when the printer lists none, the field stays
        // empty.
        for (const int resolution : printer.supportedResolutions()) {
            dpi = std::max(dpi, resolution);
        }
    }
    Field(1217)->setText(dpi > 0 ? QStringLiteral("%1 dpi").arg(dpi) : QString());
}

void CSystemInfoDlg::FitHeightToSections()
{
    const int height = contentHeight(*this, width());
    // Also applied when the height already matches but is not yet fixed, so afterwards the page
    // cannot be resized away from its content height.
    if (height != this->height() || minimumHeight() != maximumHeight()) {
        setFixedHeight(height);
    }
}

bool CSystemInfoDlg::event(QEvent* event)
{
    // The base class handles the event first, so the layout has settled before its height is read.
    const bool handled = QWidget::event(event);
    // The sections grow when the style and fonts come (at the first show) or a text
    // changes; the page follows them.
    if (event->type() == QEvent::LayoutRequest) {
        FitHeightToSections();
    }
    return handled;
}

void CSystemInfoDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter neither closes the host nor reaches a control.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

CEnvironmentInfoDlg::CEnvironmentInfoDlg(const std::filesystem::path& root, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("环境信息"));
    // The page is made without a parent; setWidget makes the scroller its owner.
    m_page = new CSystemInfoDlg(root);
    m_scroller = new CSystemInfoScroller(this);
    m_scroller->setWidget(m_page);
    // The width is fixed before the height is fitted, because the content height is asked for at
    // this width.
    m_page->setFixedWidth(unitsToPixelsX(*this, kPageWidthUnits));
    m_page->FitHeightToSections();
    m_scroller->setFrameShape(QFrame::NoFrame);
    // The host is one unit wider than the page plus the scroll bar's width, and kHostHeightUnits
    // tall.
    m_scroller->setFixedSize(unitsToPixelsX(*this, kHostWidthUnits) + m_scroller->verticalScrollBar()->sizeHint().width(),
                             unitsToPixelsY(*this, kHostHeightUnits));
    auto* close = new controls::CIconButton(QStringLiteral("关闭"), this);
    close->SetFlat(false);
    close->SetIcon(kCloseIcon);
    close->setToolTip(QStringLiteral("关闭"));
    close->setAutoDefault(false);
    close->setMinimumSize(80, 26);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_scroller);
    layout->addLayout(buttons);
}

}  // namespace quorel
