// The container loader on a real file: damage is refused with the storage
// errors, never a crash; the mutator re-seals so mutations reach the parser.

#include "FuzzSupport.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLUtil.h"

using namespace korvane;

namespace {
QString g_file;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_file = fuzz::Scratch() + QStringLiteral("/C.DAT");
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize, unsigned int seed)
{
    return fuzz::MutateContainer(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WriteInput(g_file, data, size);
    try {
        const auto tree = LoadNodeFromFile(g_file, DataPassString());
        if (tree)
            (void)tree->SaveToBytes();
    } catch (const EInvalidXMLFile &) {
    } catch (const EXMLIOError &) {
    }
    return 0;
}
