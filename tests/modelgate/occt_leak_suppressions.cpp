// The geometry kernel keeps allocations for the life of the process (its type registry,
// static readers' settings); they are the kernel's own, never ours.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libTKernel.so\nleak:libTKXSBase.so\nleak:libTKSTEP\nleak:libTKIGES.so\nleak:libTKMesh.so\n"
           "leak:libTKBRep.so\nleak:libTKG3d.so\nleak:libTKShHealing.so\n";
}
