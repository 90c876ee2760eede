#include "modelgate/occt_reader.h"

#include "modelgate/declared_faces.h"
#include "modelgate/occt_mesh.h"
#include "modelgate/occt_mesh_groups.h"

#include "modelgate/occt_progress.h"
#include "modelgate/triangle_buffer.h"
#include "modelgate/triangle_normal.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESGeom_BoundedSurface.hxx>
#include <IGESGeom_TrimmedSurface.hxx>
#include <IGESSolid_Face.hxx>
#include <Interface_InterfaceModel.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <OSD_Parallel.hxx>
#include <Poly_Triangulation.hxx>
#include <STEPControl_Reader.hxx>
#include <StepShape_Face.hxx>
#include <StepShape_OrientedFace.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_TShape.hxx>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <fstream>
#include <mutex>
#include <unordered_set>
#include <utility>
#include <vector>

namespace modelgate {
namespace {

// The kernel keeps its exchange settings in one static interface for the whole process:
// one IGES or STEP read and transfer at a time.
std::mutex& exchangeMutex()
{
    static std::mutex mutex;
    return mutex;
}

void silenceKernelConsole()
{
    static std::once_flag once;
    std::call_once(once, [] { Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream)); });
}

int countFaces(const TopoDS_Shape& shape)
{
    int faces = 0;
    for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
        ++faces;
    }
    return faces;
}

// Appends the triangulation the mesher left on a face, placed by the face's location and
// wound counter-clockwise seen from outside (a reversed face, or a mirroring location, turns
// the kernel's node order around). A face without triangulation adds nothing.
bool appendFaceTriangles(const TopoDS_Face& face, QLTriangles& out, std::vector<TriVertex>& nodes)
{
    TopLoc_Location location;
    const Handle(Poly_Triangulation)& triangulation = BRep_Tool::Triangulation(face, location);
    if (triangulation.IsNull()) {
        return true;
    }
    const bool moved = !location.IsIdentity();
    const gp_Trsf transform = location.Transformation();
    bool reversed = face.Orientation() == TopAbs_REVERSED;
    if (moved && transform.IsNegative()) {
        reversed = !reversed;
    }

    const int nodeCount = triangulation->NbNodes();
    nodes.resize(static_cast<std::size_t>(nodeCount));
    for (int i = 1; i <= nodeCount; ++i) {
        gp_Pnt point = triangulation->Node(i);
        if (moved) {
            point.Transform(transform);
        }
        nodes[static_cast<std::size_t>(i - 1)] = {static_cast<float>(point.X()), static_cast<float>(point.Y()),
                                                  static_cast<float>(point.Z())};
    }
    const int triangleCount = triangulation->NbTriangles();
    for (int t = 1; t <= triangleCount; ++t) {
        int n1 = 0;
        int n2 = 0;
        int n3 = 0;
        triangulation->Triangle(t).Get(n1, n2, n3);
        if (reversed) {
            std::swap(n2, n3);
        }
        if (n1 < 1 || n2 < 1 || n3 < 1 || n1 > nodeCount || n2 > nodeCount || n3 > nodeCount) {
            continue;
        }
        const float* first = &nodes[static_cast<std::size_t>(n1 - 1)].x;
        const float* second = &nodes[static_cast<std::size_t>(n2 - 1)].x;
        const float* third = &nodes[static_cast<std::size_t>(n3 - 1)].x;
        float normal[3];
        if (!TriangleNormal(first, second, third, normal)) {
            continue;  // degenerate: three nodes on one line
        }
        if (!out.AddTriangle(first, second, third)) {
            return false;
        }
        out.AddNormal(normal);
    }
    return true;
}

// With every face meshed, the triangle count is known before any is added.
void reserveForMeshedFaces(const std::vector<TopoDS_Shape>& shapes, QLTriangles& out)
{
    auto* buffer = dynamic_cast<CTriangleBuffer*>(&out);
    if (buffer == nullptr) {
        return;
    }
    std::size_t triangles = 0;
    for (const TopoDS_Shape& shape : shapes) {
        for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
            TopLoc_Location location;
            const Handle(Poly_Triangulation)& triangulation =
                BRep_Tool::Triangulation(TopoDS::Face(explorer.Current()), location);
            if (!triangulation.IsNull()) {
                triangles += static_cast<std::size_t>(triangulation->NbTriangles());
            }
        }
    }
    buffer->reserveTriangles(triangles);
}

bool finishMeshing(QLTriangles& out, const OperationControl& control)
{
    if (control.cancelled()) {
        out.Clear();
        return true;
    }
    return out.Compact();
}

// Faces the model holds, for telling a whole transfer from a partial one where the file's
// text has a layout its scan does not know.
int countModelFaces(const Handle(Interface_InterfaceModel)& model)
{
    int faces = 0;
    if (model.IsNull()) {
        return faces;
    }
    for (int i = 1; i <= model->NbEntities(); ++i) {
        const Handle(Standard_Transient)& entity = model->Value(i);
        const bool stepFace =
            entity->IsKind(STANDARD_TYPE(StepShape_Face)) && !entity->IsKind(STANDARD_TYPE(StepShape_OrientedFace));
        const bool igesFace = entity->IsKind(STANDARD_TYPE(IGESSolid_Face))
                              || entity->IsKind(STANDARD_TYPE(IGESGeom_TrimmedSurface))
                              || entity->IsKind(STANDARD_TYPE(IGESGeom_BoundedSurface));
        faces += stepFace || igesFace ? 1 : 0;
    }
    return faces;
}

// Faces the file's text declares, loaded or not: a damaged entity is missing from the model.
int countTextFaces(const std::string& path, int (*count)(std::istream&))
{
    std::ifstream in(path, std::ios::binary);
    return in ? count(in) : 0;
}

// Distinct faces of the transferred shapes: a face placed several times counts once, as it
// stands once in the file.
int countDistinctFaces(const std::vector<TopoDS_Shape>& shapes)
{
    std::unordered_set<const TopoDS_TShape*> faces;
    for (const TopoDS_Shape& shape : shapes) {
        for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
            faces.insert(explorer.Current().TShape().get());
        }
    }
    return static_cast<int>(faces.size());
}

// Notes the faces the transfer left out; false when it gave none at all: nothing of the file
// could be read.
bool noteUnreadFaces(int declared, const Handle(Interface_InterfaceModel)& model,
                     const std::vector<TopoDS_Shape>& shapes, KernelReadNotes& notes)
{
    const int transferred = countDistinctFaces(shapes);
    notes.unreadFaces = std::max(0, std::max(declared, countModelFaces(model)) - transferred);
    return transferred > 0;
}

// Groups that share nothing meshed side by side (each also over the cores inside, where the
// parameters ask for it), most faces first; on one core one after another. Progress moves a
// group at a time; pause and cancel reach every group's mesher.
void meshGroups(const std::vector<MeshGroup>& groups, const IMeshTools_Parameters& parameters,
                OperationControl& control, const MeshOptions& options)
{
    std::atomic<int> meshed{0};
    OSD_Parallel::For(
        0, static_cast<int>(groups.size()),
        [&](int g) {
            if (control.shouldStop()) {
                return;
            }
            const MeshGroup& group = groups[static_cast<std::size_t>(g)];
            Handle(KernelProgress) progress = new KernelProgress(control, 0, 0);
            for (const TopoDS_Shape& piece : group.pieces) {
                BRepMesh_IncrementalMesh mesher(piece, parameters, progress->Start());
                if (control.shouldStop()) {
                    return;
                }
            }
            control.advanceProgressTo(meshed.fetch_add(group.faces) + group.faces);
        },
        !options.parallel);
}

bool usableDeflection(double deflection) { return std::isfinite(deflection) && deflection > 0.0; }

// Runs a read with every kernel error turned into a false result.
template <typename Read>
bool guarded(Read read) noexcept
{
    try {
        silenceKernelConsole();
        return read();
    } catch (const Standard_Failure&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool meshShapes(const std::vector<TopoDS_Shape>& shapes, double deflection, QLTriangles& out,
                OperationControl& control, const MeshOptions& options, KernelReadNotes& notes)
{
    int total = 0;
    for (const TopoDS_Shape& shape : shapes) {
        total += countFaces(shape);
    }
    control.setTotal(total);
    control.setProgress(0);

    IMeshTools_Parameters parameters;
    parameters.Deflection = deflection;
    parameters.InParallel = options.parallel;

    const std::vector<MeshGroup> groups = independentGroups(shapes);
    if (groups.size() > 1) {
        meshGroups(groups, parameters, control, options);
    } else {
        int meshed = 0;
        for (const TopoDS_Shape& shape : shapes) {
            const int shapeFaces = countFaces(shape);
            if (shapeFaces == 0) {
                continue;
            }
            Handle(KernelProgress) progress = new KernelProgress(control, meshed, meshed + shapeFaces);
            BRepMesh_IncrementalMesh mesher(shape, parameters, progress->Start());
            if (control.shouldStop()) {
                break;
            }
            meshed += shapeFaces;
            control.advanceProgressTo(meshed);
        }
    }
    if (control.shouldStop()) {
        return finishMeshing(out, control);
    }

    reserveForMeshedFaces(shapes, out);
    std::vector<TriVertex> nodes;
    for (const TopoDS_Shape& shape : shapes) {
        for (TopExp_Explorer explorer(shape, TopAbs_FACE); explorer.More(); explorer.Next()) {
            if (control.shouldStop()) {
                return finishMeshing(out, control);
            }
            const TopoDS_Face& face = TopoDS::Face(explorer.Current());
            TopLoc_Location location;
            if (BRep_Tool::Triangulation(face, location).IsNull()) {
                ++notes.unmeshedFaces;
                continue;
            }
            if (!appendFaceTriangles(face, out, nodes)) {
                return false;
            }
        }
    }
    return finishMeshing(out, control);
}

bool readIgesInProcess(const std::string& path, double deflection, QLTriangles& out, OperationControl& control,
                       const MeshOptions& options, KernelReadNotes& notes)
{
    if (!usableDeflection(deflection)) {
        return false;
    }
    return guarded([&] {
        const int declared = countTextFaces(path, &countDeclaredIgesFaces);
        std::vector<TopoDS_Shape> shapes;
        bool facesRead = false;
        {
            std::lock_guard lock(exchangeMutex());
            IGESControl_Reader reader;
            if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
                return false;
            }
            // Entities the load complained about are left to the transfer, which takes what it
            // can: the faces it leaves out are counted below, and a fault it meets in a damaged
            // entity ends the kernel process only, never the importer's.
            IGESControl_Controller::Init();
            // Prefer 3D curves where a surface carries both 2D and 3D boundaries.
            Interface_Static::SetIVal("read.surfacecurve.mode", 3);
            // The transfer runs under the exchange lock: it stops for a cancel but never waits
            // there for a resume; a pause takes hold at the first face.
            Handle(KernelProgress) progress = new KernelProgress(control, 0, 0, KernelProgress::Pause::Ignore);
            reader.TransferRoots(progress->Start());
            if (const TopoDS_Shape shape = reader.OneShape(); !shape.IsNull()) {
                shapes.push_back(shape);
            }
            facesRead = noteUnreadFaces(declared, reader.Model(), shapes, notes);
        }
        if (control.cancelled()) {
            out.Clear();
            return true;
        }
        return facesRead && meshShapes(shapes, deflection, out, control, options, notes);
    });
}

bool readStepInProcess(const std::string& path, double deflection, QLTriangles& out, OperationControl& control,
                       const MeshOptions& options, KernelReadNotes& notes)
{
    if (!usableDeflection(deflection)) {
        return false;
    }
    return guarded([&] {
        const int declared = countTextFaces(path, &countDeclaredStepFaces);
        std::vector<TopoDS_Shape> shapes;
        bool facesRead = false;
        {
            std::lock_guard lock(exchangeMutex());
            STEPControl_Reader reader;
            if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
                return false;
            }
            // As for IGES, the transfer decides what a file with load messages gives.
            Handle(KernelProgress) progress = new KernelProgress(control, 0, 0, KernelProgress::Pause::Ignore);
            const int roots = reader.NbRootsForTransfer();
            for (int i = 1; i <= roots && !control.cancelled(); ++i) {
                reader.TransferRoot(i, progress->Start());
            }
            for (int i = 1; i <= reader.NbShapes(); ++i) {
                shapes.push_back(reader.Shape(i));
            }
            facesRead = noteUnreadFaces(declared, reader.Model(), shapes, notes);
        }
        if (control.cancelled()) {
            out.Clear();
            return true;
        }
        return facesRead && meshShapes(shapes, deflection, out, control, options, notes);
    });
}

}  // namespace modelgate
