// The text parser: any bytes either parse or fail with the parser's own
// errors, and a parsed tree written and parsed again is the same tree.

#include "FuzzSupport.h"

#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include <memory>

using namespace korvane;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::unique_ptr<XMLNode> tree;
    try {
        tree = XMLNode::Parse(reinterpret_cast<const char *>(data), qsizetype(size));
    } catch (const EInvalidXMLFile &) {
        return 0;
    } catch (const EDecompressionError &) {
        return 0;
    }
    if (!tree)
        fuzz::Violation("parse", QStringLiteral("no tree and no error"));
    const QByteArray written = tree->SaveToBytes();
    std::unique_ptr<XMLNode> again;
    try {
        again = XMLNode::Parse(written);
    } catch (const EKorvaneError &e) {
        fuzz::Violation("round trip", QStringLiteral("a written tree does not parse: ") + e.detail());
    }
    if (!(*again == *tree))
        fuzz::Violation("round trip", QStringLiteral("a written tree parses to another tree"));
    return 0;
}
