// libmodelgate.so loaded at run time from elsewhere than its build folder, as a program that
// keeps a link to it, or a copy of it, would. This program does not link the library: each
// load below is the library's first in the process.
#include "modelgate/import_notes.h"
#include "modelgate/modelgate.h"
#include "occt_models.h"
#include "platform/app_paths.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cerrno>
#include <filesystem>
#include <memory>

namespace {

// Built into the run folder, beside this test.
const std::filesystem::path kLibrary = platform::appFolder() / "libmodelgate.so";

// The library's exported factories, found by their symbol names.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const std::filesystem::path& file) : m_handle(::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        if (m_handle != nullptr) {
            m_makeExchange = reinterpret_cast<QLModelgate* (*)()>(::dlsym(m_handle, "_ZN11QLModelgate7InitialEv"));
            m_makeTriangles = reinterpret_cast<QLTriangles* (*)()>(::dlsym(m_handle, "_ZN11QLTriangles7InitialEv"));
            m_release = reinterpret_cast<void (*)(const void*, QLTriangles*)>(
                ::dlsym(m_handle, "_ZNK9modelgate16TrianglesDeleterclEP11QLTriangles"));
            m_notes = reinterpret_cast<modelgate::ImportNotes (*)(const QLModelgate&)>(
                ::dlsym(m_handle, "_ZN9modelgate15LastImportNotesERK11QLModelgate"));
        }
    }
    // Left loaded: the library's objects may be in use until the process ends.
    bool loaded() const { return m_makeExchange && m_makeTriangles && m_release && m_notes; }

    struct Import {
        bool ok = false;
        unsigned triangles = 0;
        modelgate::ImportNotes notes;
    };
    Import import(const std::filesystem::path& file) const
    {
        const std::unique_ptr<QLModelgate> exchange(m_makeExchange());
        QLTriangles* triangles = m_makeTriangles();
        Import result;
        result.ok = exchange->Import(file.string(), 0.1f, triangles);
        result.triangles = triangles->GetTriangleCount();
        result.notes = m_notes(*exchange);
        m_release(this, triangles);  // the deleter holds no state: any object stands for it
        return result;
    }

private:
    void* m_handle;
    QLModelgate* (*m_makeExchange)() = nullptr;
    QLTriangles* (*m_makeTriangles)() = nullptr;
    void (*m_release)(const void*, QLTriangles*) = nullptr;
    modelgate::ImportNotes (*m_notes)(const QLModelgate&) = nullptr;
};

}  // namespace

TEST(ModelgateLoad, LibraryLoadedThroughALinkFindsItsKernelAndACopyWithoutOneSaysWhereItLooked)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(modelgate::test::writeStep(modelgate::test::makeBox(10, 20, 30), dir / "box.step"));
    std::filesystem::create_directory(dir / "links");
    std::filesystem::create_symlink(kLibrary, dir / "links" / "libmodelgate.so");
    std::filesystem::create_directory(dir / "copy");
    std::filesystem::copy_file(kLibrary, dir / "copy" / "libmodelgate.so");

    const LoadedLibrary linked(dir / "links" / "libmodelgate.so");
    ASSERT_TRUE(linked.loaded()) << ::dlerror();
    const LoadedLibrary::Import fromLink = linked.import(dir / "box.step");
    EXPECT_TRUE(fromLink.ok);
    EXPECT_EQ(fromLink.triangles, 12u);
    EXPECT_TRUE(fromLink.notes.kernelNotStarted.empty());

    const LoadedLibrary copied(dir / "copy" / "libmodelgate.so");
    ASSERT_TRUE(copied.loaded()) << ::dlerror();
    const LoadedLibrary::Import fromCopy = copied.import(dir / "box.step");
    EXPECT_FALSE(fromCopy.ok);
    EXPECT_EQ(fromCopy.triangles, 0u);
    EXPECT_EQ(fromCopy.notes.kernelNotStarted,
              (std::filesystem::canonical(dir / "copy") / "modelgate_kernel").string());
    EXPECT_EQ(fromCopy.notes.kernelStartError, ENOENT);
    EXPECT_FALSE(fromCopy.notes.kernelFault);
}
