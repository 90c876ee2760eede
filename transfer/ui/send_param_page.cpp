/*
 * Builds the sending page of the parameter sheet, fills it from one machine's section of the ini
 * file and can make it read-only. The constructor lays out the two numeric edits, the ignore,
 * begin and end character edits, the send-folder field and four check boxes. LoadMachine reads
 * every value with its own default, Disable greys every control, and the sheet reads the values
 * back through the header's accessors.
 */
#include "transfer/ui/send_param_page.h"

#include "transfer/ui/folder_field.h"

#include "controls/widgets/number_edits.h"
#include "platform/gbk.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace transfer::ui {
namespace {

// Each read buffer is one larger than the matching edit's maximum length: 11 against kIgnoreChars'
// 10, and 2 against the single begin or end character.
constexpr std::size_t kCharSetBuffer = 11;
constexpr std::size_t kOneCharBuffer = 2;

}  // namespace

CSendParamPage::CSendParamPage(const MachineDialogServices& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    m_timeout = new controls::CIntegerEdit(this);
    m_delay = new controls::CIntegerEdit(this);
    m_ignore = new QLineEdit(this);
    m_ignore->setMaxLength(kIgnoreChars);
    m_begin = new QLineEdit(this);
    m_begin->setMaxLength(1);
    m_end = new QLineEdit(this);
    m_end->setMaxLength(1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("发送超时(s)"), m_timeout);
    form->addRow(QStringLiteral("每行延时(ms)"), m_delay);
    form->addRow(QStringLiteral("下列字符后所有为注释（忽略）"), m_ignore);
    form->addRow(QStringLiteral("程序开始字符"), m_begin);
    form->addRow(QStringLiteral("程序结束字符"), m_end);
    // makeFolderField returns the group, its edit and its browse button; the page keeps the edit
    // and the button so that LoadMachine and Disable can reach them.
    const FolderField folder =
        makeFolderField(QStringLiteral("发送目录"), QStringLiteral("选择发送目录"), m_services, this);
    m_folder = folder.edit;
    m_browse = folder.browse;
    m_waitXon = new QCheckBox(QStringLiteral("发送程序等待Xon"), this);
    m_ignoreNull = new QCheckBox(QStringLiteral("忽略空字符"), this);
    m_ignoreBlank = new QCheckBox(QStringLiteral("忽略空行"), this);
    m_ignoreNumbers = new QCheckBox(QStringLiteral("忽略行号"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(folder.group);
    for (QCheckBox* box : {m_waitXon, m_ignoreNull, m_ignoreBlank, m_ignoreNumbers}) {
        layout->addWidget(box);
    }
    layout->addStretch();
}

void CSendParamPage::LoadMachine(const platform::IniFile& file, const std::string& machine)
{
    // A negative stored count shows as 0, and so does a missing key: SendTimeout=-5 shows 0.
    m_timeout->setText(QString::number(std::max(0, file.readInt(machine, "SendTimeout", 0))));
    m_delay->setText(QString::number(std::max(0, file.readInt(machine, "DelayEveryLine", 0))));
    m_ignore->setText(platform::fromGbk(file.readString(machine, "IgnoreChar", "", kCharSetBuffer)));
    m_begin->setText(platform::fromGbk(file.readString(machine, "BeginChar", "", kOneCharBuffer)));
    m_end->setText(platform::fromGbk(file.readString(machine, "EndChar", "", kOneCharBuffer)));
    const std::string folder = file.readString(machine, "SendPath", "", kPathBuffer);
    // An empty or missing SendPath falls back to the services' send folder, so a new machine
    // starts with that folder.
    m_folder->setText(platform::fromGbk(folder.empty() ? m_services.sendFolder : folder));
    // A flag is on for any stored value above zero; WaitXon and IgnoreNULL default to on, the
    // blank-line and line-number flags to off.
    m_waitXon->setChecked(file.readInt(machine, "WaitXon", 1) > 0);
    m_ignoreNull->setChecked(file.readInt(machine, "IgnoreNULL", 1) > 0);
    m_ignoreBlank->setChecked(file.readInt(machine, "IgnoreSpaceLine", 0) > 0);
    m_ignoreNumbers->setChecked(file.readInt(machine, "IgnoreLineNumber", 0) > 0);
}

void CSendParamPage::Disable()
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_timeout, m_delay, m_ignore, m_begin, m_end, m_folder,
                                                            m_browse, m_waitXon, m_ignoreNull, m_ignoreBlank,
                                                            m_ignoreNumbers}) {
        control->setEnabled(false);
    }
}

}  // namespace transfer::ui
