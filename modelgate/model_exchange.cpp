/*
 * Implements QLModelgate by choosing a reader or writer from the path's extension and handing it
 * the shared OperationControl and notes. Each Import and Export first resets the control and
 * clears the notes, so progress and notes speak of the current call only.
 */
#include "modelgate/model_exchange.h"

#include "modelgate/kernel_process.h"
#include "modelgate/model_format.h"
#include "modelgate/stl_reader.h"
#include "modelgate/stl_writer.h"

#include <new>
#include <thread>

namespace modelgate {

MeshOptions CModelExchange::defaultMeshOptions()
{
    MeshOptions options;
    // hardware_concurrency may return 0 when the count is unknown, which also leaves parallel
    // meshing off.
    options.parallel = std::thread::hardware_concurrency() > 1;
    return options;
}

bool CModelExchange::Import(std::string path, float deflection, QLTriangles* out)
{
    m_control.reset();
    m_notes = ImportNotes{};
    if (out == nullptr) {
        return false;
    }
    bool read = false;
    switch (FormatOfPath(path)) {
    case ModelFormat::Iges:
        read = ReadIges(path, deflection, *out, m_control, m_options, m_notes);
        break;
    case ModelFormat::Step:
        read = ReadStep(path, deflection, *out, m_control, m_options, m_notes);
        break;
    case ModelFormat::Stl:
        read = ReadStl(path, *out, m_control, m_notes);
        break;
    case ModelFormat::Unknown:
        return false;  // the container stays as it was
    }
    if (!read) {
        out->Clear();  // nothing of a failed read stays behind, as after a cancel
    }
    return read;
}

bool CModelExchange::Export(std::string path, QLTriangles* in, bool binary)
{
    m_control.reset();
    m_notes = ImportNotes{};
    // Only Export clears m_exportError; Import leaves it alone, so LastExportError still speaks of
    // the last Export.
    m_exportError.clear();
    if (in == nullptr) {
        return false;
    }
    return binary ? WriteBinaryStl(path, *in, m_control, &m_exportError)
                  : WriteAsciiStl(path, *in, m_control, &m_exportError);
}

}  // namespace modelgate

// The nothrow new gives null when allocation fails, as Initial's contract states.
QLModelgate* QLModelgate::Initial() { return new (std::nothrow) modelgate::CModelExchange(); }
