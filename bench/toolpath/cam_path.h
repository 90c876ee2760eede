#pragma once

// The records of a CAM finishing program as the view receives them: the program of
// bench/editor/cam_program.h (short feeds over a 1000 by 1000 area, an arc every 16th
// move), loaded and interpreted with the factory definition, so the drawing sees the
// moves, arcs and extents the interpreter makes. Or the long random segments of
// support/random_program.h, the shape whose every segment crosses much of the picture.

#include "editor/cam_program.h"
#include "support/fresh_process.h"
#include "support/random_program.h"

#include "editor/model/program_text_reader.h"
#include "editor/model/text_editor.h"
#include "nc/factory_controller.h"
#include "nc/nc_interpreter.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace benchtoolpath {

inline const std::filesystem::path& camFolder()
{
    static const benchsupport::TempFolder folder("bench_toolpath_drawing_");
    return folder.path();
}

struct CamPath {
    nc::PathResults records;
    nc::PathExtents extents;
};

inline std::optional<CamPath> camPath(std::size_t lines, bool random = false)
{
    const std::filesystem::path file = camFolder() / ((random ? "random_" : "program_") + std::to_string(lines) + ".nc");
    const std::filesystem::path definition = camFolder() / "factory.ctl";
    if (random) {
        std::ofstream(file, std::ios::binary) << benchsupport::randomProgram(lines);
    } else {
        benchprogram::writeCamProgramLines(file, lines, true);
    }
    std::ofstream(definition, std::ios::binary) << nc::FactoryControllerFile();
    editor::CTextEditor program;
    if (program.LoadFile(file) != editor::LoadStatus::Loaded) {
        return std::nullopt;
    }
    std::filesystem::remove(file);
    nc::CNcInterpreter interpreter{definition};
    const editor::ProgramTextReader text(program.Text());
    if (!interpreter.IsControllerLoaded() || !interpreter.Run(text, {})) {
        return std::nullopt;
    }
    CamPath path;
    path.extents = interpreter.GetExtents();
    path.records = interpreter.TakeResults();
    return path;
}

}  // namespace benchtoolpath
