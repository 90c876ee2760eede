/*
 * Runs the document's import-part and save-part commands. Each command asks through the dialog
 * callback it is given, checks the answer, copies it into the document's fields and starts the
 * document's PartIoRun. The tolerance helpers turn typed text into a usable deflection:
 * partToleranceText keeps only text that reads as a number above 0, and PartIoRun parses the kept
 * text again with partToleranceValue. Both commands do nothing while the document's m_bBusy flag
 * is set.
 */
#include "app/doc/part_commands.h"

#include "app/doc/part_io_messages.h"
#include "app/doc/part_io_run.h"

#include "platform/ui/message_box.h"

#include <QFileInfo>

#include <charconv>

namespace quorel {

// Only the leading number counts. " +0.2" skips the blank and the plus sign and reads 0.2; "0.1mm"
// reads 0.1; "abc" or "" reads 0.0.
double partToleranceValue(const std::string& text)
{
    // std::from_chars accepts neither leading blanks nor a '+', so both are stepped over by hand
    // first.
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) {
        ++start;
    }
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') {
        ++first;
    }
    double value = 0.0;
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() ? value : 0.0;
}

std::string partToleranceText(const std::string& typed)
{
    // A negative or zero value such as "-1" or "0" also falls back to the default text.
    return partToleranceValue(typed) > 0.0 ? typed : std::string(partmsg::kDefaultTolerance);
}

void ImportPart(CQuorelDoc& doc, const PartIoStatus& status, const PartImportDialog& dialog)
{
    if (doc.m_bBusy.load()) {
        return;
    }
    // The old path is saved before the dialog can change it, so the checks below and
    // PartIoRun::Finish can put it back.
    doc.m_strPrevPartPath = doc.m_strPartPath;
    const std::string previousTolerance = doc.m_strPartTolerance;
    const bool previousShow = doc.m_bShowPart;
    const QColor previousColour = doc.m_crPart;

    // With no dialog callback the command behaves as if the dialog was cancelled.
    const std::optional<PartImportChoice> choice = dialog ? dialog(doc.m_strPartPath, doc.m_strPartTolerance)
                                                          : std::nullopt;
    if (!choice) {
        return;
    }
    doc.m_strPartPath = choice->path;
    doc.m_strPartTolerance = partToleranceText(choice->tolerance);
    // The path and tolerance are already overwritten here, so an empty path is left in the
    // document.
    if (doc.m_strPartPath.isEmpty()) {
        platform::ui::showMessage(QString::fromUtf8(partmsg::kEmptyPath), QMessageBox::Critical);
        return;
    }
    if (!QFileInfo::exists(doc.m_strPartPath)) {
        platform::ui::showMessage(QString::fromUtf8(partmsg::kInvalidPartFile), QMessageBox::Critical);
        doc.m_strPartPath = doc.m_strPrevPartPath;
        return;
    }
    doc.m_crPart = choice->colour;
    // The choice's integer flag counts as shown for any value of 1 or more.
    doc.m_bShowPart = choice->showPart >= 1;

    QLTriangles* part = doc.GetPartTriangles();
    const bool hasPart = part != nullptr && part->GetTriangleCount() > 0;
    // Same path and tolerance means a new import would produce the same mesh, so it is skipped
    // when a mesh is already loaded.
    const bool sameFile = doc.m_strPartTolerance == previousTolerance && doc.m_strPartPath == doc.m_strPrevPartPath;
    if (sameFile && hasPart) {
        if (doc.m_crPart != previousColour || doc.m_bShowPart != previousShow) {
            doc.RefreshPartViews();
        }
        return;
    }
    // Start returns false while another run is going; the command ignores that result.
    PartIoRun::of(doc).Start(PartIoKind::Import, status);
}

void SavePart(CQuorelDoc& doc, const PartIoStatus& status, const PartExportDialog& dialog)
{
    if (doc.m_bBusy.load()) {
        return;
    }
    QLTriangles* part = doc.GetPartTriangles();
    if (part == nullptr || part->GetTriangleCount() == 0) {
        platform::ui::showMessage(QString::fromUtf8(partmsg::kNoPart), QMessageBox::Critical);
        return;
    }
    const std::optional<PartExportChoice> choice = dialog ? dialog() : std::nullopt;
    if (!choice) {
        return;
    }
    doc.m_strExportPath = choice->path;
    doc.m_bBinaryStl = choice->binary;
    PartIoRun::of(doc).Start(PartIoKind::Export, status);
}

}  // namespace quorel
