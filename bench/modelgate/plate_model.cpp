/*
 * Builds drilled test solids with Open CASCADE and saves them as STEP files. A box is cut by one
 * cylinder per 10 mm grid cell in a single boolean cut, and that result, or a compound of
 * translated copies of it, goes to a STEP writer. Both public functions return false when the cut
 * does not finish or when transfer or writing does not return done. Writing removes the console
 * printers from the default messenger, which is a process-wide change that stays in force
 * afterwards.
 */
#include "plate_model.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPControl_Writer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <cmath>

namespace modelgate::bench {

namespace {

TopoDS_Shape drilledBlock(int holesX, int holesY)
{
    constexpr double pitch = 10.0;
    constexpr double radius = 3.0;
    constexpr double thickness = 10.0;
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(pitch * holesX, pitch * holesY, thickness).Shape();
    TopTools_ListOfShape tools;
    for (int i = 0; i < holesX; ++i) {
        for (int j = 0; j < holesY; ++j) {
            // Hole centres sit mid-cell, so for holesX 6 they run 5, 15 … 55 inside a 60 mm box.
            // The cylinders start 1 mm below the box and rise 1 mm above it, so they pass right
            // through both faces instead of ending flush with them.
            const gp_Ax2 axis(gp_Pnt(pitch * (i + 0.5), pitch * (j + 0.5), -1.0), gp_Dir(0, 0, 1));
            tools.Append(BRepPrimAPI_MakeCylinder(axis, radius, thickness + 2.0).Shape());
        }
    }
    TopTools_ListOfShape arguments;
    arguments.Append(block);
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(arguments);
    cut.SetTools(tools);
    cut.SetRunParallel(true);
    cut.Build();
    // A cut that does not finish yields a null shape, which the caller tests instead of a status.
    return cut.IsDone() ? cut.Shape() : TopoDS_Shape();
}

bool writeStep(const TopoDS_Shape& shape, const std::filesystem::path& file)
{
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));  // quiet writer
    STEPControl_Writer writer;
    if (writer.Transfer(shape, STEPControl_AsIs) != IFSelect_RetDone) {
        return false;
    }
    return writer.Write(file.c_str()) == IFSelect_RetDone;
}

}  // namespace

bool writeDrilledBlocks(int parts, const std::filesystem::path& file)
{
    const TopoDS_Shape block = drilledBlock(6, 9);
    if (block.IsNull()) {
        return false;
    }
    // The ceiling of the square root lays the copies out on a near-square grid: for 10 parts
    // perRow is 4, and part 9 goes to column 1, row 2. With zero parts the loop never runs, and an
    // empty compound is written.
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(parts))));
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (int k = 0; k < parts; ++k) {
        gp_Trsf place;
        // Steps of 70 and 100 mm leave a 10 mm gap beside each 60 x 90 mm block, so copies never
        // touch; part 9 lands at (70, 200, 0).
        place.SetTranslation(gp_Vec(70.0 * (k % perRow), 100.0 * (k / perRow), 0.0));
        builder.Add(compound, BRepBuilderAPI_Transform(block, place, Standard_True).Shape());  // a copy
    }
    return writeStep(compound, file);
}

bool writePlateWithHoles(int holesPerSide, const std::filesystem::path& file)
{
    constexpr double pitch = 10.0;
    constexpr double radius = 3.0;
    constexpr double thickness = 10.0;
    // The same drilling as drilledBlock on a square plate: 4 holes per side give a 40 x 40 mm
    // plate with 16 holes.
    const double side = pitch * holesPerSide;
    const TopoDS_Shape plate = BRepPrimAPI_MakeBox(side, side, thickness).Shape();

    TopTools_ListOfShape tools;
    for (int i = 0; i < holesPerSide; ++i) {
        for (int j = 0; j < holesPerSide; ++j) {
            const gp_Ax2 axis(gp_Pnt(pitch * (i + 0.5), pitch * (j + 0.5), -1.0), gp_Dir(0, 0, 1));
            tools.Append(BRepPrimAPI_MakeCylinder(axis, radius, thickness + 2.0).Shape());
        }
    }
    TopTools_ListOfShape arguments;
    arguments.Append(plate);
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(arguments);
    cut.SetTools(tools);
    cut.SetRunParallel(true);
    cut.Build();
    if (!cut.IsDone()) {
        return false;
    }
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));  // quiet writer
    STEPControl_Writer writer;
    if (writer.Transfer(cut.Shape(), STEPControl_AsIs) != IFSelect_RetDone) {
        return false;
    }
    return writer.Write(file.c_str()) == IFSelect_RetDone;
}

}  // namespace modelgate::bench
