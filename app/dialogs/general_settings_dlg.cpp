/*
 * Shows the general settings as checkboxes driven by a table of ids, labels and GeneralSettings
 * members. The recent-file count, default file name, digit counts, unit and a number-format test
 * sit alongside them. The dialog loads the current settings on construction, and 恢复默认 reloads the
 * factory ones except for the two toolbar flags. Those two flags take effect and are written to
 * the settings file as soon as they are clicked. Everything else is only collected into m_values
 * on OK.
 */
#include "app/dialogs/general_settings_dlg.h"

#include "app/save_failure.h"
#include "app/toolbar_style.h"
#include "controls/widgets/number_edits.h"
#include "numtext/format_nc_number.h"
#include "platform/gbk.h"
#include "platform/gbk_bytes.h"
#include "settings/settings_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorel {

namespace {

using G = settings::GeneralSettings;

constexpr int kLargeIconsId = 1172;
constexpr int kTextToolbarId = 1173;
constexpr int kRecentFilesId = 1168;
// Up to 19 characters of the default name are shown, and at most 20 GBK bytes are stored.
constexpr int kShownNameLength = 19;
constexpr std::size_t kStoredNameBytes = 20;

// member points to the flag the row stands for, so one loop both fills and collects every box.
struct CheckRow {
    int id;
    const char* label;
    bool G::*member;
};

// In the order of the dialog; the first eleven are "一般项", the last three "数据格式".
constexpr std::array<CheckRow, 14> kCheckRows{{
    {1047, "启动程序窗口即最大化", &G::showMaxWindow},
    {1048, "检查硬件兼容性", &G::checkCompatible},
    {1140, "程序退出确认", &G::confirmWhenExit},
    {1141, "关闭文档确认", &G::confirmWhenCloseDoc},
    {1106, "程序只运行一个实例", &G::singleInstance},
    {1164, "通信监控面板成为子窗口", &G::childWindowForMonitor},
    {1167, "程序模拟之前进行语法检查", &G::checkGrammar},
    {1174, "主窗口标题栏显示完整文件路径", &G::displayTotalPath},
    {kLargeIconsId, "工具栏使用大按钮", &G::largeIcons},
    {kTextToolbarId, "工具栏同时显示文本", &G::textToolbar},
    {kRecentFilesId, "列出历史文件", &G::recentFiles},
    {1049, "前导零", &G::leadZero},
    {1050, "后补零", &G::trailZero},
    {1142, "显示符号", &G::sign},
}};
// Rows before this index go to the general group and the rest to the data format group.
constexpr std::size_t kGeneralChecks = 11;

QComboBox* digitList(QWidget* parent)
{
    auto* list = new QComboBox(parent);
    // Index i shows i + 1. The settings hold the index, while the format test passes the shown
    // number.
    for (int digits = 1; digits <= CGeneralSettingsDlg::kDigitChoices; ++digits) {
        list->addItem(QString::number(digits));
    }
    return list;
}

}  // namespace

CGeneralSettingsDlg::CGeneralSettingsDlg(GeneralDialogHost host, QWidget* parent)
    : QDialog(parent), m_host(std::move(host))
{
    setWindowTitle(QStringLiteral("一般环境设置"));
    for (std::size_t i = 0; i < kCheckRows.size(); ++i) {
        m_checks[i] = new QCheckBox(QString::fromUtf8(kCheckRows[i].label), this);
    }
    m_recentCount = new QSpinBox(this);
    m_recentCount->setRange(0, kMaxRecentFiles);
    // Typed counts are not taken: the arrows alone change it.
    m_recentCount->findChild<QLineEdit*>()->setReadOnly(true);
    m_defaultName = new QLineEdit(this);
    m_integerDigits = digitList(this);
    m_decimalDigits = digitList(this);
    m_mm = new QRadioButton(QStringLiteral("mm"), this);
    m_inch = new QRadioButton(QStringLiteral("inch"), this);
    m_testEdit = new controls::CSignedNumberEdit(this);
    m_testResult = new QLabel(this);
    m_testResult->setMinimumWidth(100);
    m_restore = new QPushButton(QStringLiteral("恢复默认"), this);
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    // Enter in the format test formats; it must not end the dialog through a default button.
    for (QPushButton* button : {m_restore, m_ok, cancel}) {
        button->setAutoDefault(false);
    }

    auto* general = new QGroupBox(QStringLiteral("一般项"), this);
    auto* generalLayout = new QGridLayout(general);
    for (std::size_t i = 0; i < kGeneralChecks; ++i) {
        // Two boxes per row; for example, box 4 goes to row 2, column 0.
        generalLayout->addWidget(m_checks[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    auto* recentRow = new QHBoxLayout;
    recentRow->addWidget(m_recentCount);
    recentRow->addWidget(new QLabel(QStringLiteral("个"), general));
    recentRow->addStretch();
    // The count sits at row 5, column 1, beside the eleventh box (index 10, row 5, column 0).
    generalLayout->addLayout(recentRow, static_cast<int>(kGeneralChecks / 2), 1);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("默认文件名"), general));
    nameRow->addWidget(m_defaultName);
    generalLayout->addLayout(nameRow, static_cast<int>(kGeneralChecks / 2) + 1, 0, 1, 2);

    auto* unit = new QGroupBox(QStringLiteral("单位"), this);
    auto* unitLayout = new QVBoxLayout(unit);
    unitLayout->addWidget(m_mm);
    unitLayout->addWidget(m_inch);

    auto* format = new QGroupBox(QStringLiteral("数据格式"), this);
    auto* formatLayout = new QGridLayout(format);
    formatLayout->addWidget(new QLabel(QStringLiteral("整数位数"), format), 0, 0);
    formatLayout->addWidget(m_integerDigits, 0, 1);
    formatLayout->addWidget(new QLabel(QStringLiteral("小数位数"), format), 1, 0);
    formatLayout->addWidget(m_decimalDigits, 1, 1);
    for (std::size_t i = kGeneralChecks; i < kCheckRows.size(); ++i) {
        // The three format boxes take rows 0 to 2 of column 2.
        formatLayout->addWidget(m_checks[i], static_cast<int>(i - kGeneralChecks), 2);
    }

    auto* test = new QGroupBox(QStringLiteral("格式测试"), this);
    auto* testLayout = new QHBoxLayout(test);
    testLayout->addWidget(new QLabel(QStringLiteral("数值"), test));
    testLayout->addWidget(m_testEdit);
    testLayout->addWidget(m_testResult);

    auto* lower = new QHBoxLayout;
    lower->addWidget(unit);
    lower->addWidget(format, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_restore);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addLayout(lower);
    layout->addWidget(test);
    layout->addLayout(buttons);

    // true: the toolbar flags are also taken from the current file.
    showValues(settings::loadGeneralSettings(m_host.configFolder, settings::SettingsSource::Current), true);

    // clicked comes only from the user, not from setChecked in showValues, so loading values
    // neither resets the count nor rewrites the toolbar flags.
    connect(Check(kRecentFilesId), &QCheckBox::clicked, this, &CGeneralSettingsDlg::onRecentFiles);
    connect(Check(kLargeIconsId), &QCheckBox::clicked, this, [this] { onToolbarFlag(kLargeIconsId); });
    connect(Check(kTextToolbarId), &QCheckBox::clicked, this, [this] { onToolbarFlag(kTextToolbarId); });
    connect(m_restore, &QPushButton::clicked, this, [this] {
        // Factory values leave the toolbar flags as they are, since those are already stored as
        // shown.
        showValues(settings::loadGeneralSettings(m_host.configFolder, settings::SettingsSource::Factory), false);
    });
    connect(m_ok, &QPushButton::clicked, this, &CGeneralSettingsDlg::onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The filter catches key presses in the test edit for the format test.
    m_testEdit->installEventFilter(this);
}

QCheckBox* CGeneralSettingsDlg::Check(int id) const
{
    for (std::size_t i = 0; i < kCheckRows.size(); ++i) {
        if (kCheckRows[i].id == id) {
            return m_checks[i];
        }
    }
    // An id outside the table gives null.
    return nullptr;
}

void CGeneralSettingsDlg::showValues(const settings::GeneralSettings& values, bool withToolbarFlags)
{
    for (std::size_t i = 0; i < kCheckRows.size(); ++i) {
        const int id = kCheckRows[i].id;
        if (!withToolbarFlags && (id == kLargeIconsId || id == kTextToolbarId)) {
            continue;
        }
        m_checks[i]->setChecked(values.*kCheckRows[i].member);
    }
    // With the list turned off, the count shows 0 and is locked.
    m_recentCount->setValue(values.recentFiles ? values.recentFileCount : 0);
    m_recentCount->setEnabled(values.recentFiles);
    // The stored name is decoded from GBK and cut to the shown length.
    m_defaultName->setText(platform::fromGbk(values.defaultFileName).left(kShownNameLength));
    m_integerDigits->setCurrentIndex(values.integerBits);
    m_decimalDigits->setCurrentIndex(values.decimalBits);
    (values.metric ? m_mm : m_inch)->setChecked(true);
}

void CGeneralSettingsDlg::onRecentFiles()
{
    // Either way the count starts again at 0; it is enabled only while the box is checked.
    m_recentCount->setValue(0);
    m_recentCount->setEnabled(Check(kRecentFilesId)->isChecked());
}

void CGeneralSettingsDlg::onToolbarFlag(int id)
{
    const bool on = Check(id)->isChecked();
    if (id == kLargeIconsId) {
        // The change is applied to the host's toolbars at once, before it is stored.
        applyLargeIcons(m_host.toolbars, on);
    } else {
        for (QToolBar* bar : m_host.toolbars) {
            applyTextLabels(bar, on);
        }
    }
    // When given, applied is updated so the caller's copy matches what the toolbars show.
    if (m_host.applied != nullptr) {
        (id == kLargeIconsId ? m_host.applied->largeIcons : m_host.applied->textToolbar) = on;
    }
    // Only this one key is written, without waiting for OK, so Cancel does not undo it.
    const char* key = id == kLargeIconsId ? "DisLargeIcons" : "DisTextToolbar";
    const std::filesystem::path file = m_host.configFolder / settings::kGeneralSettingsFile;
    const std::error_code ec =
        settings::updateSettingsFile(file, [&](platform::IniFile& ini) { ini.writeInt("Setting", key, on ? 1 : 0); });
    // A failed write is reported over this dialog; the toolbars keep their new look.
    ShowSaveFailure(file, ec, this);
}

bool CGeneralSettingsDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_testEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter, Return or Space runs the format test. The event is not consumed here and still
        // reaches the edit.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            runFormatTest();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CGeneralSettingsDlg::runFormatTest()
{
    std::string text = m_testEdit->text().toStdString();
    // The text is formatted in place with the shown digit counts and the current states of the
    // leading-zero, trailing-zero and sign boxes.
    app::FormatNcNumberText(text, m_integerDigits->currentText().toInt(), m_decimalDigits->currentText().toInt(),
                            Check(1049)->isChecked(), Check(1050)->isChecked(), Check(1142)->isChecked());
    m_testResult->setText(QString::fromStdString(text));
}

void CGeneralSettingsDlg::onOk()
{
    for (std::size_t i = 0; i < kCheckRows.size(); ++i) {
        // Every row is collected, including the two toolbar flags already stored.
        m_values.*kCheckRows[i].member = m_checks[i]->isChecked();
    }
    // The count is taken as shown, which is 0 while the list is off.
    m_values.recentFileCount = m_recentCount->value();
    // Encoded to GBK and cut to at most 20 bytes by cutGbk.
    m_values.defaultFileName = std::string(platform::cutGbk(platform::toGbk(m_defaultName->text()), kStoredNameBytes));
    m_values.integerBits = m_integerDigits->currentIndex();
    m_values.decimalBits = m_decimalDigits->currentIndex();
    m_values.metric = m_mm->isChecked();
    // Only m_values changes; nothing is written here.
    accept();
}

}  // namespace quorel
