// The text parser: any bytes either parse or fail with the parser's own
// errors, and a tree once written reads back as itself. (The first writing
// may change a parsed tree: a wide text value with blanks or control
// characters at its ends that fits the code page is written plain, and
// plain text content loses those when it is read.)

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
    std::unique_ptr<XMLNode> once;
    std::unique_ptr<XMLNode> twice;
    try {
        once = XMLNode::Parse(tree->SaveToBytes());
        twice = XMLNode::Parse(once->SaveToBytes());
    } catch (const EKorvaneError &e) {
        fuzz::Violation("round trip", QStringLiteral("a written tree does not parse: ") + e.detail());
    }
    if (!(*twice == *once))
        fuzz::Violation("round trip", QStringLiteral("a written tree parses to another tree"));
    return 0;
}
