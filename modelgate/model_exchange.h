#pragma once

#include "modelgate/import_notes.h"
#include "modelgate/modelgate.h"
#include "modelgate/occt_reader.h"
#include "modelgate/operation_control.h"

#include <system_error>

namespace modelgate {

// The one importer and exporter behind QLModelgate: dispatches on the file's extension and
// holds the pause, cancel and progress of the running operation.
class CModelExchange final : public QLModelgate {
public:
    explicit CModelExchange(MeshOptions options = defaultMeshOptions()) : m_options(options) {}

    bool Import(std::string path, float deflection, QLTriangles* out) override;
    bool Export(std::string path, QLTriangles* in, bool binary) override;
    void Pause() override { m_control.pause(); }
    void Resume() override { m_control.resume(); }
    void Cancel() override { m_control.cancel(); }
    int GetProgress() override { return m_control.progress(); }
    int GetTotal() override { return m_control.total(); }

    const ImportNotes& lastNotes() const { return m_notes; }
    const std::error_code& lastExportError() const { return m_exportError; }

    // Meshing spread over the machine's cores when it has more than one.
    static MeshOptions defaultMeshOptions();

private:
    MeshOptions m_options;
    OperationControl m_control;
    ImportNotes m_notes;
    std::error_code m_exportError;
};

}  // namespace modelgate
