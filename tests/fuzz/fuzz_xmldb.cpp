// The record-database opener and loader on a real file: damage is refused
// with the storage errors, never a crash or an endless walk.

#include "FuzzSupport.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include <QtEndian>

using namespace korvane;

namespace {
QString g_file;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_file = fuzz::Scratch() + QStringLiteral("/DB.DAT");
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize, unsigned int seed)
{
    // libFuzzer's own mutation comes first; three seeds in four then pass the bytes to
    // ResealDatabase, and the remaining quarter keeps them exactly as mutated.
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 4 != 0)
        fuzz::ResealDatabase(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::WriteInput(g_file, data, size);
    try {
        XMLDB db(g_file, XMLDB::ReadSubSign(g_file));
        int loaded = 0;
        for (const auto &h : db.XMList()) {
            // At most 64 listed records are loaded per input, so a listing that claims very many
            // records cannot make one run last long.
            if (++loaded > 64)
                break;
            // A record that fails to load is caught here, so the walk goes on to the next listed
            // record; a failure to open the file itself reaches the outer handlers.
            try {
                if (const XMLNode *node = db.Load(h->hXMLID, DataPassString(), h->hXMLDate))
                    (void)node->Name;
            } catch (const EInvalidXMLFile &) {
            } catch (const EXMLIOError &) {
            }
        }
    } catch (const EInvalidXMLFile &) {
    } catch (const EXMLIOError &) {
    }
    return 0;
}
