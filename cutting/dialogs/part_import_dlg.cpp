/*
 * Shows and edits the settings for importing a part: the file path, the tolerance text, the colour
 * and whether to show the part. The constructor fills the fields from its arguments and
 * substitutes a default tolerance when the given one does not read above 0. It shows the look
 * controls only when look.editable is set. While the dialog is open, browsing and the colour
 * picker write straight into m_Path and m_Color, the show-part box writes into m_bShowPart, and an
 * event filter clamps the tolerance each time its field loses focus. accept copies the path and
 * tolerance fields back, and it closes the dialog only when the tolerance reads above 0 and the
 * path exists. Otherwise it shows an error and focuses the field at fault.
 */
#include "cutting/dialogs/part_import_dlg.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/icon_button.h"
#include "controls/widgets/number_edits.h"
#include "controls/widgets/own_ok_button.h"
#include "platform/number_scan.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cutting::dialogs {

namespace {

constexpr int kColorIcon = 238;
constexpr int kBrowseIcon = 304;
constexpr QSize kIconButtonSize{28, 24};
constexpr QSize kSwatchSize{40, 20};
constexpr int kPathEditWidth = 300;

// The tolerance a dialog opens with when it was given none above 0, and the bounds a
// typed one is held to when the field is left.
constexpr const char* kOpeningTolerance = "0.05";
// Both clamp values lie strictly inside (0, 1). The first replaces readings that are not positive,
// the second readings of 1 or more.
constexpr const char* kSmallestTolerance = "0.0001";
constexpr const char* kLargestTolerance = "0.9999";
// Because the test is >=, a reading of exactly 1.0 is clamped too.
constexpr double kToleranceLimit = 1.0;
// The longest path the file dialog may give.
constexpr qsizetype kMaxBrowsedPath = 254;

constexpr const char* kBrowseTitle = "导入零件";
constexpr const char* kBrowseFilter =
    "STL Files (*.stl *.STL);;IGES Files (*.iges *.igs *.IGES *.IGS);;"
    "STEP Files (*.step *.stp *.STEP *.STP);;All Files (*)";

constexpr const char* kToleranceNotPositive = "公差必须大于0,请重新设置";
constexpr const char* kEmptyPartFile = "零件文件不能为空,请重新设置";
constexpr const char* kInvalidPartFile = "无效零件文件";
constexpr const char* kInvalidFileName = "无效文件名";

// The number a tolerance text starts with, as atof reads it.
double toleranceOf(const QString& text) { return platform::leadingNumber(text.toStdString()); }

}  // namespace

CPartImportDlg::CPartImportDlg(const QString& path, const QString& tolerance, const PartLook& look, QWidget* parent)
    : QDialog(parent), m_Path(path), m_Tolerance(tolerance), m_Color(look.colour), m_bShowPart(look.showPart)
{
    setWindowTitle(QStringLiteral("零件"));

    auto* fileGroup = new QGroupBox(QStringLiteral("零件文件"), this);
    m_pathEdit = new QLineEdit(fileGroup);
    m_pathEdit->setMinimumWidth(kPathEditWidth);
    m_browse = new controls::CIconButton(fileGroup);
    m_browse->SetIcon(kBrowseIcon);
    m_browse->setFixedSize(kIconButtonSize);
    auto* fileRow = new QHBoxLayout(fileGroup);
    fileRow->addWidget(m_pathEdit);
    fileRow->addWidget(m_browse);

    m_toleranceEdit = new controls::CUnsignedNumberEdit(this);
    m_colorLabel = new QLabel(QStringLiteral("颜色："), this);
    m_swatch = new controls::CColorSwatch(this);
    m_swatch->setFixedSize(kSwatchSize);
    m_colorButton = new controls::CIconButton(this);
    m_colorButton->SetIcon(kColorIcon);
    m_colorButton->setFixedSize(kIconButtonSize);
    m_showPartBox = new QCheckBox(QStringLiteral("显示零件"), this);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("公差："), this), 0, 0);
    fields->addWidget(m_toleranceEdit, 0, 1, 1, 2);
    fields->addWidget(m_colorLabel, 1, 0);
    fields->addWidget(m_swatch, 1, 1);
    fields->addWidget(m_colorButton, 1, 2, Qt::AlignLeft);
    fields->addWidget(m_showPartBox, 2, 1, 1, 2);
    fields->setColumnStretch(3, 1);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileGroup);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    controls::UseOwnOkButton(*this, *m_ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_browse, &QPushButton::clicked, this, &CPartImportDlg::OnBrowse);
    connect(m_colorButton, &QPushButton::clicked, this, &CPartImportDlg::OnColor);
    // clicked is emitted only for user clicks, not for setChecked, so code that checks the box
    // must also set m_bShowPart itself.
    connect(m_showPartBox, &QCheckBox::clicked, this, [this](bool checked) { m_bShowPart = checked; });
    // The filter routes the field's focus-out events to OnToleranceKillFocus.
    m_toleranceEdit->installEventFilter(this);

    // What the dialog shows at its start.
    m_pathEdit->setText(m_Path);
    // The negated test also catches NaN and text that reads as 0 or below. Example: "-1" or "0"
    // opens as 0.05.
    if (!(toleranceOf(m_Tolerance) > 0.0)) {
        m_Tolerance = QString::fromUtf8(kOpeningTolerance);
    }
    m_toleranceEdit->setText(m_Tolerance);
    m_swatch->SetColor(m_Color);
    m_showPartBox->setChecked(m_bShowPart);
    // The casts give the initializer list a single element type.
    for (QWidget* control : {static_cast<QWidget*>(m_colorLabel), static_cast<QWidget*>(m_swatch),
                             static_cast<QWidget*>(m_colorButton), static_cast<QWidget*>(m_showPartBox)}) {
        control->setVisible(look.editable);
    }
}

QLineEdit* CPartImportDlg::ToleranceEdit() const { return m_toleranceEdit; }
QPushButton* CPartImportDlg::BrowseButton() const { return m_browse; }
QPushButton* CPartImportDlg::ColorButton() const { return m_colorButton; }

bool CPartImportDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_toleranceEdit && event->type() == QEvent::FocusOut) {
        OnToleranceKillFocus();
    }
    // The event is passed on and not consumed, so the field still loses focus as usual.
    return QDialog::eventFilter(watched, event);
}

// Only out-of-range readings are rewritten. Example: "1.5" becomes "0.9999", "0" becomes "0.0001",
// and "0.3abc" reads 0.3, so it is left as typed.
void CPartImportDlg::OnToleranceKillFocus()
{
    const double tolerance = toleranceOf(m_toleranceEdit->text());
    if (!(tolerance > 0.0)) {
        m_toleranceEdit->setText(QString::fromUtf8(kSmallestTolerance));
    } else if (tolerance >= kToleranceLimit) {
        m_toleranceEdit->setText(QString::fromUtf8(kLargestTolerance));
    }
}

void CPartImportDlg::OnBrowse()
{
    // The dialog starts in the folder of m_Path. m_Path holds the path given at construction or
    // last browsed, not text typed since. An empty path passes an empty folder.
    const QString folder = m_Path.isEmpty() ? QString() : QFileInfo(m_Path).absolutePath();
    QFileDialog dialog(this, QString::fromUtf8(kBrowseTitle), folder, QString::fromUtf8(kBrowseFilter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // If the dialog is cancelled or nothing is selected, every field is left unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    m_Path = dialog.selectedFiles().front();
    // A path longer than kMaxBrowsedPath characters gets an error box, and the field keeps its
    // previous text.
    if (m_Path.isEmpty() || m_Path.size() > kMaxBrowsedPath) {
        platform::ui::showMessage(QString::fromUtf8(kInvalidFileName), QMessageBox::Critical, QMessageBox::Ok,
                                  QMessageBox::NoButton, this);
        return;
    }
    m_pathEdit->setText(m_Path);
    m_bShowPart = true;
    // setChecked emits no clicked, so the member is set on the line above as well.
    m_showPartBox->setChecked(true);
}

void CPartImportDlg::OnColor()
{
    // getColor returns an invalid colour when cancelled, and that case keeps the current one.
    const QColor chosen = QColorDialog::getColor(m_Color, this);
    if (!chosen.isValid()) {
        return;
    }
    m_Color = chosen;
    m_swatch->SetColor(chosen);
    update();
}

// This takes the same steps as RefuseEntry: an error box, then focus on the field with its text
// selected for retyping.
void CPartImportDlg::refuse(const char* message, QLineEdit& field)
{
    platform::ui::showMessage(QString::fromUtf8(message), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::NoButton,
                              this);
    field.setFocus();
    field.selectAll();
}

void CPartImportDlg::accept()
{
    // The fields are copied before the checks, so a refused accept still leaves m_Path and
    // m_Tolerance holding the typed text.
    m_Path = m_pathEdit->text();
    m_Tolerance = m_toleranceEdit->text();
    // The checks run in order: tolerance, empty path, then missing file. Only the first failure is
    // reported.
    if (!(toleranceOf(m_Tolerance) > 0.0)) {
        refuse(kToleranceNotPositive, *m_toleranceEdit);
        return;
    }
    if (m_Path.isEmpty()) {
        refuse(kEmptyPartFile, *m_pathEdit);
        return;
    }
    // QFileInfo::exists also returns true for a directory.
    if (!QFileInfo::exists(m_Path)) {
        refuse(kInvalidPartFile, *m_pathEdit);
        return;
    }
    QDialog::accept();
}

}  // namespace cutting::dialogs
