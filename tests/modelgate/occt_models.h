#pragma once

// Part models made with the geometry kernel and written as STEP or IGES for the tests.

#include <TopoDS_Shape.hxx>

#include <filesystem>

namespace modelgate::test {

TopoDS_Shape makeBox(double dx, double dy, double dz);
TopoDS_Shape makeCylinder(double radius, double height);
// Ten separate square faces, one above the other.
TopoDS_Shape makeTenFaces();
// The same box twice: in place and moved by (dx, 0, 0) as a located instance.
TopoDS_Shape makeBoxAndMovedInstance(double size, double dx);

// Parts that the mesher may or may not take apart: two boxes glued on a shared face, a
// block placed twice as instances of one definition, a cylinder and a loose face, each
// sharing nothing with the others.
TopoDS_Shape makeMixedAssembly();

// A tube swept along a helix of the given turns: its side is one face that takes long to mesh
// at a fine deflection.
TopoDS_Shape makeHelixTube(double turns);

// IGES faces as B-rep faces of solids and shells, or as trimmed surfaces.
enum class IgesFaces { BRep, TrimmedSurfaces };

bool writeStep(const TopoDS_Shape& shape, const std::filesystem::path& file);
bool writeIges(const TopoDS_Shape& shape, const std::filesystem::path& file, IgesFaces faces = IgesFaces::BRep);

}  // namespace modelgate::test
