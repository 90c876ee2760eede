/*
 * Builds the part shapes the reader tests need with the geometry kernel and writes them out as
 * STEP or IGES. The make functions assemble solids, faces and located instances in memory, with
 * builders, compounds and translations. Each writer first takes one shared mutex. It then sets up
 * or quiets process-wide kernel state, transfers the shape and writes the file. It returns false
 * when the transfer or the write does not succeed.
 */
#include "occt_models.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <gp.hxx>
#include <gp_Circ.hxx>
#include <gp_Lin2d.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepAlgoAPI_BuilderAlgo.hxx>
#include <BRep_Builder.hxx>
#include <TopTools_ListOfShape.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <mutex>

namespace modelgate::test {
namespace {

// The kernel's exchange settings are process-wide, like its readers'.
std::mutex g_writerMutex;

}  // namespace

TopoDS_Shape makeBox(double dx, double dy, double dz) { return BRepPrimAPI_MakeBox(dx, dy, dz).Shape(); }

TopoDS_Shape makeCylinder(double radius, double height) { return BRepPrimAPI_MakeCylinder(radius, height).Shape(); }

TopoDS_Shape makeTenFaces()
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    // Each face is the unit square of a plane raised by i along z, so the ten faces are parallel,
    // disjoint, and run from z = 0 to z = 9.
    for (int i = 0; i < 10; ++i) {
        const gp_Pln plane(gp_Pnt(0, 0, i), gp_Dir(0, 0, 1));
        builder.Add(compound, BRepBuilderAPI_MakeFace(plane, 0, 1, 0, 1).Face());
    }
    return compound;
}

TopoDS_Shape makeBoxAndMovedInstance(double size, double dx)
{
    const TopoDS_Shape box = makeBox(size, size, size);
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(dx, 0, 0));
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    builder.Add(compound, box);
    // Moved keeps the same underlying box and only adds a location, so the compound holds one
    // definition placed twice rather than two copies.
    builder.Add(compound, box.Moved(TopLoc_Location(shift)));
    return compound;
}

TopoDS_Shape makeMixedAssembly()
{
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);

    BRepAlgoAPI_BuilderAlgo glue;  // splits the touching boxes so that they share their face
    TopTools_ListOfShape boxes;
    boxes.Append(makeBox(10, 10, 10));
    // The second box starts at x = 10, where the first ends, so the two touch over the face x =
    // 10.
    boxes.Append(BRepPrimAPI_MakeBox(gp_Pnt(10, 0, 0), 10, 10, 10).Shape());
    glue.SetArguments(boxes);
    // Build must run before Shape is read. The glued result goes into the compound as one piece.
    glue.Build();
    builder.Add(compound, glue.Shape());

    const TopoDS_Shape block = makeBox(4, 5, 6);
    // Both placements move the same block, to y = 30 and y = 45, so they stay instances of one
    // definition, clear of the boxes, which end at y = 10.
    for (const double dy : {30.0, 45.0}) {
        gp_Trsf shift;
        shift.SetTranslation(gp_Vec(0, dy, 0));
        builder.Add(compound, block.Moved(TopLoc_Location(shift)));
    }
    gp_Trsf aside;
    aside.SetTranslation(gp_Vec(50, 0, 0));
    // Moved 50 along x, the radius-5 cylinder spans x from 45 to 55, clear of the glued boxes,
    // which end at x = 20.
    builder.Add(compound, makeCylinder(5, 10).Moved(TopLoc_Location(aside)));
    // A 7 by 3 face in the plane z = 40, above everything else.
    builder.Add(compound, BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 40), gp_Dir(0, 0, 1)), 0, 7, 0, 3).Face());
    return compound;
}

TopoDS_Shape makeHelixTube(double turns)
{
    constexpr double kRadius = 10.0;
    constexpr double kPitch = 4.0;
    constexpr double kTubeRadius = 1.0;
    // The helix is a line on the unrolled cylinder: one turn climbs one pitch.
    const Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(gp::XOY(), kRadius);
    // On the cylinder, u is the angle and v the height, so the direction (2π, pitch) climbs one
    // pitch per full turn.
    const gp_Lin2d line(gp_Pnt2d(0, 0), gp_Dir2d(2 * M_PI, kPitch));
    // The edge is bounded by length along the 2D line. One turn spans hypot(2π, 4) ≈ 7.45, so two
    // turns give about 14.9.
    const double length = turns * std::hypot(2 * M_PI, kPitch);
    const TopoDS_Edge helix = BRepBuilderAPI_MakeEdge(new Geom2d_Line(line), cylinder, 0, length).Edge();
    // The edge has only its curve on the surface so far. The pipe sweep needs a 3D curve, which
    // this builds.
    BRepLib::BuildCurves3d(helix);
    const TopoDS_Wire spine = BRepBuilderAPI_MakeWire(helix).Wire();
    // The circle sits at the helix's start point (R, 0, 0) and faces along y, near the helix's
    // starting direction.
    const gp_Circ profile(gp_Ax2(gp_Pnt(kRadius, 0, 0), gp_Dir(0, 1, 0)), kTubeRadius);
    const TopoDS_Wire ring = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(profile).Edge()).Wire();
    const TopoDS_Face disc = BRepBuilderAPI_MakeFace(ring).Face();
    return BRepOffsetAPI_MakePipe(spine, disc).Shape();
}

bool writeStep(const TopoDS_Shape& shape, const std::filesystem::path& file)
{
    std::lock_guard lock(g_writerMutex);
    // Removing the console printers from the default messenger silences the writer for the whole
    // process, not just this call.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));  // quiet writer
    STEPControl_Writer writer;
    if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone) {
        return false;
    }
    return writer.Write(file.c_str()) == IFSelect_RetDone;
}

bool writeIges(const TopoDS_Shape& shape, const std::filesystem::path& file, IgesFaces faces)
{
    std::lock_guard lock(g_writerMutex);
    IGESControl_Controller::Init();
    // The second argument picks the face mode: 1 for B-rep faces, 0 for trimmed surfaces,
    // following IgesFaces.
    IGESControl_Writer writer("MM", faces == IgesFaces::BRep ? 1 : 0);
    writer.AddShape(shape);
    // ComputeModel turns the added shapes into the IGES model that Write then puts in the file.
    writer.ComputeModel();
    return writer.Write(file.c_str());
}

}  // namespace modelgate::test
