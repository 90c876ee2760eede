#pragma once

#include <filesystem>

namespace testsupport {

// The repository's folder, for the factory files and fixtures a test reads where they are
// kept (Config/, Controller/, Resource/, Help/, tests/.../golden). It is found at run time,
// not compiled in, so a test's objects are the same in every clone and the compiler cache
// serves them to all: CTest gives it as QUOREL_SOURCE_DIR; a test run by hand finds it in the
// CMake cache of the build its executable belongs to (<build>/bin/<test>). Throws when neither
// names a folder.
const std::filesystem::path& sourceFolder();

}  // namespace testsupport
