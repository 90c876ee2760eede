#include "modelgate/model_exchange.h"

#include "modelgate/model_format.h"
#include "modelgate/stl_reader.h"
#include "modelgate/stl_writer.h"

#include <new>
#include <thread>

namespace modelgate {

MeshOptions CModelExchange::defaultMeshOptions()
{
    MeshOptions options;
    options.parallel = std::thread::hardware_concurrency() > 1;
    return options;
}

bool CModelExchange::Import(std::string path, float deflection, QLTriangles* out)
{
    m_control.reset();
    if (out == nullptr) {
        return false;
    }
    switch (FormatOfPath(path)) {
    case ModelFormat::Iges:
        return ReadIges(path, deflection, *out, m_control, m_options);
    case ModelFormat::Step:
        return ReadStep(path, deflection, *out, m_control, m_options);
    case ModelFormat::Stl:
        return ReadStl(path, *out, m_control);
    case ModelFormat::Unknown:
        break;
    }
    return false;
}

bool CModelExchange::Export(std::string path, QLTriangles* in, bool binary)
{
    m_control.reset();
    if (in == nullptr) {
        return false;
    }
    return binary ? WriteBinaryStl(path, *in, m_control) : WriteAsciiStl(path, *in, m_control);
}

}  // namespace modelgate

QLModelgate* QLModelgate::Initial() { return new (std::nothrow) modelgate::CModelExchange(); }
