/*
 * Builds the receive page's controls and fills them from one machine's section of the config file;
 * Disable greys every input out. Values are only loaded here, and callers reach the controls
 * through the accessors.
 */
#include "transfer/ui/receive_param_page.h"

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

// Read sizes one above the edits' lengths: 10 delete characters plus one, one begin or end
// character plus one.
constexpr std::size_t kCharSetBuffer = 11;
constexpr std::size_t kOneCharBuffer = 2;
constexpr int kDefaultTimeout = 5;

}  // namespace

CReceiveParamPage::CReceiveParamPage(const MachineDialogServices& services, QWidget* parent)
    : QWidget(parent), m_services(services)
{
    m_timeout = new controls::CIntegerEdit(this);
    m_begin = new QLineEdit(this);
    m_begin->setMaxLength(1);
    m_end = new QLineEdit(this);
    m_end->setMaxLength(1);
    m_delete = new QLineEdit(this);
    m_delete->setMaxLength(kDeleteChars);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("接收超时(s)"), m_timeout);
    form->addRow(QStringLiteral("程序开始字符"), m_begin);
    form->addRow(QStringLiteral("程序结束字符"), m_end);
    form->addRow(QStringLiteral("删除字符"), m_delete);
    // The folder field's edit and browse button are kept so LoadMachine and Disable can reach
    // them.
    const FolderField folder =
        makeFolderField(QStringLiteral("接收目录"), QStringLiteral("选择接收目录"), m_services, this);
    m_folder = folder.edit;
    m_browse = folder.browse;
    m_sendXon = new QCheckBox(QStringLiteral("接收程序发送Xon"), this);
    m_deleteBlank = new QCheckBox(QStringLiteral("删除空行"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(folder.group);
    layout->addWidget(m_sendXon);
    layout->addWidget(m_deleteBlank);
    layout->addStretch();
}

void CReceiveParamPage::LoadMachine(const platform::IniFile& file, const std::string& machine)
{
    // A negative stored timeout shows as 0; a missing one as 5.
    m_timeout->setText(QString::number(std::max(0, file.readInt(machine, "ReceiveTimeout", kDefaultTimeout))));
    m_begin->setText(platform::fromGbk(file.readString(machine, "ReceiveBeginChar", "", kOneCharBuffer)));
    m_end->setText(platform::fromGbk(file.readString(machine, "ReceiveEndChar", "", kOneCharBuffer)));
    m_delete->setText(platform::fromGbk(file.readString(machine, "DeleChar", "", kCharSetBuffer)));
    const std::string folder = file.readString(machine, "ReceivePath", "", kPathBuffer);
    // An empty ReceivePath falls back to the services' receive folder, so the edit is empty only
    // when that is empty too.
    m_folder->setText(platform::fromGbk(folder.empty() ? m_services.receiveFolder : folder));
    // Only values above 0 tick a box: a missing SendXon ticks it, a missing DelSpaceLine does not,
    // and -1 leaves either clear.
    m_sendXon->setChecked(file.readInt(machine, "SendXon", 1) > 0);
    m_deleteBlank->setChecked(file.readInt(machine, "DelSpaceLine", 0) > 0);
}

void CReceiveParamPage::Disable()
{
    for (QWidget* control : std::initializer_list<QWidget*>{m_timeout, m_begin, m_end, m_delete, m_folder, m_browse,
                                                            m_sendXon, m_deleteBlank}) {
        control->setEnabled(false);
    }
}

}  // namespace transfer::ui
