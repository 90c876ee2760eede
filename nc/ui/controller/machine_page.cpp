/*
 * Edits the machine section of a controller definition. It holds six fields in order: machine
 * index, kind index, description, and the reference point's X, Y and Z texts. Descriptions are
 * stored with CR LF and cut to kDescriptionBytes GBK bytes, then shown with plain line breaks. The
 * template group lets a new definition start from the factory defaults or from an existing file.
 * Choosing a source emits loadRequested for the editor to reload every page, and m_templateSource
 * keeps a click on the source already in use from loading again.
 */
#include "nc/ui/controller/machine_page.h"

#include "controls/widgets/file_dialogs.h"
#include "controls/widgets/number_edits.h"
#include "nc/ctl_format.h"
#include "platform/app_paths.h"
#include "platform/gbk_bytes.h"
#include "platform/ui/message_box.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <fstream>

namespace nc::ui {
namespace {

constexpr int kFieldCount = 6;
constexpr int kKindCount = 6;
constexpr std::size_t kMaxPathBytes = 254;
const char* const kKinds[kKindCount] = {"3轴", "4轴摆头", "4轴转台", "5轴双摆头", "5轴-摆头-转台", "5轴双转台"};

// The folder comes from platform::appFolder, not from a folder passed in.
QString controllerFolder() { return QString::fromStdString((platform::appFolder() / "Controller").string()); }

// The description edit holds line breaks as "\n"; the file keeps CR LF.
std::string descriptionBytes(const QString& shown)
{
    // Example: "ab\nc" becomes "ab\r\nc", 5 bytes, well under the cap; each CR LF pair counts two
    // bytes toward it.
    QString text = shown;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return std::string(platform::cutGbk(gbkOf(text), CMachinePage::kDescriptionBytes));
}

QString shownDescription(std::string_view stored)
{
    QString text = textOf(stored);
    // The reverse of descriptionBytes, so line breaks survive a round trip.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

CMachinePage::CMachinePage(QWidget* parent)
    : CSectionPage(parent),
      m_machine(new QComboBox(this)),
      m_kind(new QComboBox(this)),
      m_description(new QPlainTextEdit(this)),
      m_x(new controls::CSignedNumberEdit(this)),
      m_y(new controls::CSignedNumberEdit(this)),
      m_z(new controls::CSignedNumberEdit(this)),
      m_template(new QGroupBox(QStringLiteral("模板"), this)),
      m_general(new QRadioButton(QStringLiteral("一般型"), m_template)),
      m_fromFile(new QRadioButton(QStringLiteral("从文件"), m_template)),
      m_path(new controls::CLockableEdit(m_template)),
      m_browse(new QPushButton(QStringLiteral("..."), m_template))
{
    m_machine->setObjectName(QStringLiteral("machine"));
    m_kind->setObjectName(QStringLiteral("kind"));
    m_description->setObjectName(QStringLiteral("description"));
    m_x->setObjectName(QStringLiteral("referenceX"));
    m_y->setObjectName(QStringLiteral("referenceY"));
    m_z->setObjectName(QStringLiteral("referenceZ"));
    m_template->setObjectName(QStringLiteral("template"));
    m_general->setObjectName(QStringLiteral("general"));
    m_fromFile->setObjectName(QStringLiteral("fromFile"));
    m_path->setObjectName(QStringLiteral("templatePath"));
    m_browse->setObjectName(QStringLiteral("browse"));

    // The machine combo has a single entry, index 0, the only machine code SetSectionText accepts.
    m_machine->addItem(QStringLiteral("铣床"));
    for (const char* kind : kKinds) {
        m_kind->addItem(QString::fromUtf8(kind));
    }
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("机床："), m_machine);
    form->addRow(QStringLiteral("类型："), m_kind);
    form->addRow(QStringLiteral("描述："), m_description);

    auto* reference = new QGroupBox(QStringLiteral("机床参考点位置（工件坐标系下）"), this);
    auto* referenceRow = new QHBoxLayout(reference);
    for (auto [label, edit] : {std::pair{"X:", m_x}, std::pair{"Y:", m_y}, std::pair{"Z:", m_z}}) {
        referenceRow->addWidget(new QLabel(QString::fromLatin1(label), reference));
        referenceRow->addWidget(edit);
    }

    auto* templateGrid = new QGridLayout(m_template);
    templateGrid->addWidget(m_general, 0, 0);
    templateGrid->addWidget(m_fromFile, 0, 1);
    templateGrid->addWidget(m_path, 1, 0, 1, 2);
    templateGrid->addWidget(m_browse, 1, 2);
    // The path is display only; it changes through Browse.
    m_path->setReadOnly(true);

    auto* page = new QVBoxLayout(this);
    page->addLayout(form);
    page->addWidget(reference);
    page->addWidget(m_template);
    page->addStretch();

    // The opening state.
    m_machine->setCurrentIndex(0);
    m_kind->setCurrentIndex(0);
    m_general->setChecked(true);
    // Browse stays disabled until 从文件 is checked; checking 一般型 matches m_templateSource's starting
    // value.
    m_browse->setEnabled(false);

    connect(m_general, &QRadioButton::clicked, this, &CMachinePage::onGeneralClicked);
    connect(m_fromFile, &QRadioButton::clicked, this, &CMachinePage::onFromFileClicked);
    connect(m_browse, &QPushButton::clicked, this, &CMachinePage::onBrowse);
}

int CMachinePage::SelectedKind() const { return m_kind->currentIndex(); }

std::string CMachinePage::GetSectionText()
{
    // Records the kind as a side effect for MachineKind; currentIndex is -1 when nothing is
    // selected.
    m_machineKind = m_kind->currentIndex();
    return JoinFields({std::to_string(m_machine->currentIndex()), std::to_string(m_machineKind),
                       descriptionBytes(m_description->toPlainText()), gbkOf(m_x->text()), gbkOf(m_y->text()),
                       gbkOf(m_z->text())});
}

bool CMachinePage::SetSectionText(std::string_view text, bool showTemplateGroup)
{
    const auto read = [this, text] {
        const std::vector<std::string_view> fields = SplitFields(text);
        // Needs at least six fields, with extras ignored, and machine code 0.
        if (fields.size() < kFieldCount || ReadFieldInt(fields[0]) != 0) {
            return false;
        }
        m_machine->setCurrentIndex(0);
        const long long kind = ReadFieldInt(fields[1]);
        // Kind must be 0..5; a refused kind returns before the description and reference fields
        // change, though the machine combo has already been reset.
        if (kind < 0 || kind >= kKindCount) {
            return false;
        }
        m_kind->setCurrentIndex(static_cast<int>(kind));
        m_description->setPlainText(shownDescription(fields[2]));
        showNumberField(*m_x, fields[3]);
        showNumberField(*m_y, fields[4]);
        showNumberField(*m_z, fields[5]);
        return true;
    };
    const bool ok = read();
    // The template group is shown or hidden whether or not the text was accepted.
    showTemplate(showTemplateGroup);
    return ok;
}

void CMachinePage::SetDefaults()
{
    m_machine->setCurrentIndex(0);
    m_kind->setCurrentIndex(0);
    m_description->setPlainText(QStringLiteral("3轴fanuc,通用型"));
    for (QLineEdit* edit : {m_x, m_y, m_z}) {
        // Each reference coordinate defaults to "100.".
        edit->setText(QStringLiteral("100."));
    }
    showTemplate(true);
}

void CMachinePage::showTemplate(bool shown) { m_template->setVisible(shown); }

void CMachinePage::SendLoadRequest(const QString& path)
{
    // With no receiver connected nothing would load, so the user gets an error box instead.
    if (!isSignalConnected(QMetaMethod::fromSignal(&CMachinePage::loadRequested))) {
        platform::ui::showMessage(QStringLiteral("操作失败"), QMessageBox::Critical);
        return;
    }
    emit loadRequested(path);
}

bool CMachinePage::FileExists(const QString& path)
{
    const QByteArray bytes = path.toLocal8Bit();
    // Uses the same 1..254 byte rule as the setup dialog, and these same local 8-bit bytes are the
    // name given to ifstream.
    if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) > kMaxPathBytes) {
        return false;
    }
    return std::ifstream(bytes.toStdString(), std::ios::binary).is_open();
}

void CMachinePage::onGeneralClicked()
{
    m_browse->setEnabled(m_fromFile->isChecked());
    // Emits only when switching from the file source; the empty path asks for all pages to be
    // reset to defaults.
    if (m_general->isChecked() && m_templateSource != kGeneralTemplate) {
        SendLoadRequest(QString());
        m_templateSource = kGeneralTemplate;
    }
}

void CMachinePage::onFromFileClicked()
{
    m_browse->setEnabled(m_fromFile->isChecked());
    // Switches only when the path box names a file that opens; otherwise the radio is checked but
    // the source and the pages stay as they were.
    if (m_fromFile->isChecked() && m_templateSource != kFileTemplate && FileExists(m_path->text())) {
        SendLoadRequest(m_path->text());
        m_templateSource = kFileTemplate;
    }
}

void CMachinePage::onBrowse()
{
    platform::SetCurrentDirToAppFolder();
    // A path that no longer opens is not proposed.
    const QString proposed = FileExists(m_path->text()) ? m_path->text() : QString();
    const QString title = QStringLiteral("选择机床及控制系统文件");
    const QString filter = QStringLiteral("ctl 文件(*.ctl)");
    QString chosen;
    if (m_chooseFile) {
        chosen = m_chooseFile(controllerFolder(), proposed, title, filter);
    } else {
        // The real dialog starts at the proposed file, else at the controller folder.
        chosen = controls::chooseOpenFile(this, title, proposed.isEmpty() ? controllerFolder() : proposed, filter);
    }
    platform::SetCurrentDirToAppFolder();
    if (chosen.isEmpty()) {
        return;
    }
    const auto bytes = static_cast<std::size_t>(chosen.toLocal8Bit().size());
    if (bytes < 1 || bytes > kMaxPathBytes) {
        platform::ui::showMessage(QStringLiteral("无效文件名"), QMessageBox::Warning, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
        return;
    }
    if (!FileExists(chosen)) {
        platform::ui::showMessage(QStringLiteral("文件名无效或不存在"), QMessageBox::Warning, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
        return;
    }
    m_path->setText(chosen);
    // Loads even when the source was already from-file, since a newly chosen file changes the
    // template.
    SendLoadRequest(chosen);
    m_templateSource = kFileTemplate;
}

}  // namespace nc::ui
