/*
 * Exercises XMLNode and the number helpers it relies on. The tests cover value round trips through
 * SaveToBytes and Parse, exact byte layouts from Render, and the choice between plain, compressed
 * ('#') and binary ('>') output. They also cover the exceptions raised for malformed, oversized or
 * damaged input, and the fixed-width real format with the attribute readers built on it. RoundTrip
 * always goes through SaveToBytes, so it tests whichever form that function picks.
 */
#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include "TestSupport.h"

#include <QBuffer>

#include <cmath>
#include <functional>
#include <limits>

using namespace korvane;

namespace {

std::unique_ptr<XMLNode> RoundTrip(const XMLNode &node)
{
    return XMLNode::Parse(node.SaveToBytes());
}

QByteArray Wide(const QString &s)
{
    QByteArray out;
    for (QChar c : s) {
        // Each UTF-16 unit is written low byte first, so U+0416 becomes 0x16 followed by 0x04.
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    // Two zero bytes end a wide value; the UnterminatedWide rejection case is a wide value that
    // lacks them.
    out.append(2, '\0');
    return out;
}

} // namespace

// --- Values: escaping, plain and wide forms -----------------------------------

class ValueRoundTrip : public ::testing::TestWithParam<QString>
{};

TEST_P(ValueRoundTrip, AttributeKeepsEveryCharacter)
{
    XMLNode node(QStringLiteral("R"));
    node.AddAttr(QStringLiteral("V"), GetParam());
    const auto back = RoundTrip(node);
    EXPECT_EQ(back->GetAttrS(u"V"), GetParam());
}

TEST_P(ValueRoundTrip, TextContentKeepsInnerCharacters)
{
    XMLNode node(QStringLiteral("R"), GetParam());
    // Text is compared after trimmed() because the parser drops leading and trailing blanks from
    // element text, while attributes keep them, as AttributeKeepsBlanksAndLineBreaksTextLosesThem
    // shows.
    EXPECT_EQ(RoundTrip(node)->Value, GetParam().trimmed());
}

INSTANTIATE_TEST_SUITE_P(
    Storage, ValueRoundTrip,
    ::testing::Values(QStringLiteral("&lt;"), QStringLiteral("a < b > c \" d ' e & f"), QStringLiteral("&amp;amp;"),
                      QStringLiteral("&apos;&quot;"), QStringLiteral("caf\u00e9 \u20ac 5"),
                      QStringLiteral("\u0416\u0438\u0440 \u9e21\u8089"), QStringLiteral("emoji \U0001F600"),
                      QStringLiteral("\u0081\u008d\u008f\u0090\u009d"), QStringLiteral("&unknown; & alone")));

TEST(XMLData, LiteralEntityTextIsEscapedOnWrite)
{
    XMLNode node(QStringLiteral("R"));
    node.AddAttr(QStringLiteral("V"), QStringLiteral("&lt;"));
    // With no text and no children, the element is still written as a start tag, CRLF and an end
    // tag, because the parser rejects the self-closing form.
    EXPECT_EQ(node.Render(), QByteArray("<R V=\"&amp;lt;\">\r\n</R>\r\n"));
}

TEST(XMLData, AttributeKeepsBlanksAndLineBreaksTextLosesThem)
{
    XMLNode node(QStringLiteral("R"), QStringLiteral("  \r\n padded \r\n"));
    node.AddAttr(QStringLiteral("V"), QStringLiteral("  two\r\nlines  "));
    const auto back = RoundTrip(node);
    EXPECT_EQ(back->Value, QStringLiteral("padded"));
    EXPECT_EQ(back->GetAttrS(u"V"), QStringLiteral("  two\r\nlines  "));
}

TEST(XMLData, CharactersOutsideTheCodePageUseTheWideForm)
{
    const QString cyrillic = QStringLiteral("\u0416<");
    XMLNode node(QStringLiteral("R"), cyrillic);
    node.AddAttr(QStringLiteral("A"), cyrillic);
    node.AddAttr(QStringLiteral("B"), QStringLiteral("\u00e9"));
    // A value with a character outside the code page is written in the wide form, opened by an
    // apostrophe. Escaping happens before widening, so '<' arrives as the wide bytes of &lt;. The
    // element text uses the same form right after the start tag's '>', while é stays a single 0xE9
    // byte inside double quotes.
    const QByteArray expected = QByteArray("<R A='") + Wide(QStringLiteral("\u0416&lt;")) + QByteArray(" B=\"\xE9\">'")
                                + Wide(QStringLiteral("\u0416&lt;")) + QByteArray("</R>\r\n");
    EXPECT_EQ(node.Render(), expected);
    // Parsing the hand-built bytes gives back an equal tree, so the reader accepts the wide form
    // both in attributes and in text.
    EXPECT_TRUE(*XMLNode::Parse(expected) == node);
}

// --- Element layout ---------------------------------------------------------------

TEST(XMLData, ElementWithTextAndChildrenLayout)
{
    XMLNode root(QStringLiteral("Root"), QStringLiteral("text"));
    root.AddNode(QStringLiteral("Leaf"))->Value = QStringLiteral("v");
    XMLNode *empty = root.AddNode(QStringLiteral("Empty"));
    empty->AddAttrI(QStringLiteral("N"), -42);
    // Text is followed by CRLF before the first child, each child ends with CRLF, and an element
    // that has text but no children closes on the same line.
    EXPECT_EQ(root.Render(),
              QByteArray("<Root>text\r\n<Leaf>v</Leaf>\r\n<Empty N=\"-42\">\r\n</Empty>\r\n</Root>\r\n"));
    const auto back = XMLNode::Parse(root.Render());
    EXPECT_TRUE(*back == root);
    // Parse links each child back to the node that holds it.
    EXPECT_EQ(back->Children[0]->Parent, back.get());
    EXPECT_EQ(back->FindNode(u"Empty")->GetAttrI(u"N"), -42);
    EXPECT_EQ(back->FindNodeWithAttr(u"N", u"-42"), back->FindNode(u"Empty"));
}

TEST(XMLData, AttributeOrderAndDuplicatesArePreserved)
{
    XMLNode node(QStringLiteral("R"));
    node.AddAttr(QStringLiteral("b"), QStringLiteral("1"));
    node.AddAttr(QStringLiteral("a"), QStringLiteral("2"));
    node.AddAttr(QStringLiteral("b"), QStringLiteral("3"));
    const auto back = RoundTrip(node);
    // All three attributes survive in order. GetAttrS returns the first "b", and lookup by "B"
    // finds nothing.
    ASSERT_EQ(back->Attrs.size(), 3);
    EXPECT_EQ(back->Attrs[2].Value, QStringLiteral("3"));
    EXPECT_EQ(back->GetAttrS(u"b"), QStringLiteral("1"));
    EXPECT_EQ(back->FindAttr(u"B"), nullptr); // case-sensitive
}

TEST(XMLData, CompressionOnlyWhenShorter)
{
    XMLNode small(QStringLiteral("A"));
    // A small tree stays plain text, starting with '<'. Two hundred items compress to fewer bytes,
    // so the output starts with '#', and SaveToStream writes exactly the same bytes.
    EXPECT_EQ(small.SaveToBytes().at(0), '<');
    XMLNode large(QStringLiteral("List"));
    for (int i = 0; i < 200; ++i)
        large.AddNode(QStringLiteral("Item"))->AddAttrI(QStringLiteral("N"), i);
    const QByteArray bytes = large.SaveToBytes();
    EXPECT_EQ(bytes.at(0), '#');
    EXPECT_LT(bytes.size(), large.Render().size());
    EXPECT_TRUE(*XMLNode::Parse(bytes) == large);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    large.SaveToStream(buffer);
    EXPECT_EQ(buffer.data(), bytes);
}

TEST(XMLData, BytesAfterTheRootAreIgnored)
{
    // Blanks before the root are skipped, and nothing after the root's closing tag is read, so the
    // unbalanced quotes there cause no error.
    const auto node = XMLNode::Parse(QByteArray("\r\n <A x=\"1\"></A>\r\n<garbage \"'"));
    EXPECT_EQ(node->Name, QStringLiteral("A"));
    EXPECT_EQ(node->GetAttrI(u"x"), 1);
}

TEST(XMLData, ParserToleratesWhitespaceWhereTheWriterPutsNone)
{
    // Blanks around '=', before '>' and in a closing tag are accepted, and no blank is needed
    // between attributes. A tab between attributes is still rejected, as a case below shows.
    const auto node = XMLNode::Parse(QByteArray("<A   k = \"v\"a=\"b\" >  <B>x</B > </A>"));
    EXPECT_EQ(node->GetAttrS(u"k"), QStringLiteral("v"));
    EXPECT_EQ(node->GetAttrS(u"a"), QStringLiteral("b"));
    EXPECT_EQ(node->FindNode(u"B")->Value, QStringLiteral("x"));
}

// --- Rejections --------------------------------------------------------------------

struct BadPayload
{
    const char *name;
    QByteArray bytes;
};

// Lets gtest print the case name instead of raw bytes.
void PrintTo(const BadPayload &c, std::ostream *os)
{
    *os << c.name;
}

class RejectedPayload : public ::testing::TestWithParam<BadPayload>
{};

TEST_P(RejectedPayload, RaisesInvalidXMLFile)
{
    EXPECT_THROW(XMLNode::Parse(GetParam().bytes), EInvalidXMLFile);
}

INSTANTIATE_TEST_SUITE_P(
    Storage, RejectedPayload,
    ::testing::Values(BadPayload{"Empty", QByteArray()}, BadPayload{"SelfClosing", QByteArray("<A><B/></A>")},
                      BadPayload{"Declaration", QByteArray("<?xml version=\"1.0\"?><A></A>")},
                      BadPayload{"Comment", QByteArray("<A><!-- c --></A>")},
                      BadPayload{"TabBetweenAttributes", QByteArray("<A a=\"1\"\tb=\"2\"></A>")},
                      BadPayload{"UnquotedValue", QByteArray("<A a=1></A>")},
                      BadPayload{"DigitInName", QByteArray("<A1></A1>")},
                      BadPayload{"HyphenInName", QByteArray("<A-B></A-B>")},
                      BadPayload{"MissingClosingTag", QByteArray("<A><B></B>")},
                      BadPayload{"MismatchedClosingTag", QByteArray("<A></a>")},
                      BadPayload{"TextAfterChild", QByteArray("<A><B></B>text</A>")},
                      BadPayload{"ValueClosedByApostrophe", QByteArray("<A a=\"1'></A>")},
                      BadPayload{"UnterminatedWide", QByteArray("<A a='x\0y", 9)},
                      BadPayload{"NoRoot", QByteArray("   \r\n")}, BadPayload{"TextOnly", QByteArray("hello")},
                      BadPayload{"BinaryNegativeSize", QByteArray(">\xfe\xff\xff\xff", 5)},
                      BadPayload{"BinaryBeyondEnd", QByteArray(">\x10\x00\x00\x00"
                                                               "abc",
                                                               8)},
                      BadPayload{"BinaryTrailingBytes", QByteArray(">\x01\x00\x00\x00"
                                                                   "ab",
                                                                   7)},
                      BadPayload{"BinaryShortHeader", QByteArray(">\x01\x00", 3)},
                      BadPayload{"BinaryEmptyMarkerLater", QByteArray(">\x00\x00\x00\x00>\xff\xff\xff\xff", 10)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(XMLData, DeepNestingIsRejectedNotOverflowed)
{
    QByteArray deep;
    // A hundred thousand unclosed levels must end in EInvalidXMLFile; the parse has to stop on
    // depth rather than recurse that far.
    for (int i = 0; i < 100000; ++i)
        deep.append("<a>");
    EXPECT_THROW(XMLNode::Parse(deep), EInvalidXMLFile);
}

namespace {

struct Bomb
{
    const char *name;
    std::function<QByteArray()> text;
    const char *reason;
};

QByteArray Repeated(const QByteArray &head, const QByteArray &unit, qsizetype count, const QByteArray &tail)
{
    QByteArray out = head;
    // Reserving once avoids repeated reallocation for the 17 Mi appends. For example,
    // Repeated("<R>", "x", 3, "</R>") gives "<R>xxx</R>".
    out.reserve(head.size() + unit.size() * count + tail.size());
    for (qsizetype i = 0; i < count; ++i)
        out += unit;
    return out + tail;
}

class Limits : public ::testing::TestWithParam<Bomb>
{};

} // namespace

// Small compressed payloads that would fill the memory: refused with the
// limit they pass, before the tree grows past it.
TEST_P(Limits, CompressedBombsAreRefusedWithTheirLimit)
{
    const QByteArray text = GetParam().text();
    const QByteArray packed = '#' + ZCompress(text.constData(), text.size());
    // The compressed input stays under 1 MiB, so each limit is crossed by inflation and not by the
    // size of the input.
    EXPECT_LT(packed.size(), 1024 * 1024);
    try {
        XMLNode::Parse(packed);
        FAIL() << "accepted";
    } catch (const EInvalidXMLFile &e) {
        // The detail text must name the limit that was crossed, not just report some failure.
        EXPECT_TRUE(e.detail().contains(QLatin1String(GetParam().reason))) << e.detail().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    XMLData, Limits,
    ::testing::Values(
        Bomb{"Elements", [] { return Repeated("<R>", "<a></a>", 1000001, "</R>"); }, "more than a million elements"},
        Bomb{"Attributes", [] { return Repeated("<R", " a=\"\"", 4000001, "></R>"); }, "more than four million attributes"},
        Bomb{"TextValue", [] { return Repeated("<R>", "x", 17 * 1024 * 1024, "</R>"); }, "longer than 16 Mi characters"},
        Bomb{"AttributeValue", [] { return Repeated("<R a=\"", "x", 17 * 1024 * 1024, "\"></R>"); },
             "longer than 16 Mi characters"},
        Bomb{"Nesting", [] { return Repeated("", "<a>", 600, ""); }, "nested too deeply"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(XMLData, TreesAtTheLimitsAreRead)
{
    // 999999 children plus the root make exactly one million elements, with 1999998 attributes, so
    // both counts sit at or under their limits.
    const QByteArray flat = Repeated("<R>", "<a b=\"1\" c=\"2\"></a>", 999999, "</R>");
    const auto tree = XMLNode::Parse('#' + ZCompress(flat.constData(), flat.size()));
    EXPECT_EQ(tree->Children.size(), 999999u);
    // Exactly MaxDepth nested levels are accepted, one below the depth that the Nesting case
    // refuses.
    QByteArray deep = Repeated("", "<a>", XMLNode::MaxDepth, "");
    deep += Repeated("", "</a>", XMLNode::MaxDepth, "");
    EXPECT_NO_THROW(XMLNode::Parse(deep));
}

TEST(XMLData, DamagedCompressedPayloadRaisesDecompressionError)
{
    XMLNode large(QStringLiteral("List"));
    for (int i = 0; i < 100; ++i)
        large.AddNode(QStringLiteral("Item"))->AddAttrI(QStringLiteral("N"), i);
    QByteArray bytes = large.SaveToBytes();
    ASSERT_EQ(bytes.at(0), '#');
    // Cutting the compressed stream in half is caught by decompression. Flipping two bytes may be
    // caught either there or by the parser, so the test only requires the common EKorvaneError
    // type.
    EXPECT_THROW(XMLNode::Parse(bytes.left(bytes.size() / 2)), EDecompressionError);
    bytes[3] = char(bytes[3] ^ 0xFF);
    bytes[4] = char(bytes[4] ^ 0xFF);
    EXPECT_THROW(XMLNode::Parse(bytes), EKorvaneError);
}

TEST(XMLData, InflationIsCapped)
{
    const QByteArray huge(64 * 1024 * 1024, ' ');
    const QByteArray packed = '#' + ZCompress(huge.constData(), huge.size());
    // The third argument caps the inflated size: 64 MiB of blanks fails under a 1 MiB cap and
    // succeeds with a cap of exactly its own size.
    EXPECT_THROW(ZDecompress(packed.constData() + 1, packed.size() - 1, 1024 * 1024), EDecompressionError);
    EXPECT_EQ(ZDecompress(packed.constData() + 1, packed.size() - 1, huge.size()).size(), huge.size());
}

// --- Binary nodes --------------------------------------------------------------------

TEST(XMLData, BinaryNodesRoundTrip)
{
    XMLNode empty(true);
    EXPECT_EQ(empty.SaveToBytes(), QByteArray(">\xff\xff\xff\xff", 5));
    EXPECT_EQ(XMLNode::Parse(empty.SaveToBytes())->BufferCount(), 0);

    XMLNode node(true);
    node.AddBuffer("abc", 3);
    node.AddBuffer("", 0);
    node.AddBuffer("<#>", 3);
    const QByteArray bytes = node.SaveToBytes();
    // Each buffer is written as '>', a 4-byte length with the low byte first, then the buffer's
    // bytes. "abc" becomes 8 bytes, the empty buffer 5, and "<#>" another 8, for 21 in all.
    // Markers inside a buffer's contents are not mistaken for structure.
    EXPECT_EQ(bytes, QByteArray(">\x03\x00\x00\x00"
                                "abc>\x00\x00\x00\x00>\x03\x00\x00\x00<#>",
                                21));
    const auto back = XMLNode::Parse(bytes);
    ASSERT_TRUE(back->Binary);
    EXPECT_TRUE(*back == node);
    // DelBuffer matches on content: "abc" goes, an unknown buffer changes nothing, and 3 buffers
    // become 2.
    node.DelBuffer(QByteArray("abc"));
    node.DelBuffer(QByteArray("missing"));
    EXPECT_EQ(node.BufferCount(), 2);
}

// --- Numbers --------------------------------------------------------------------------

struct RealCase
{
    double value;
    const char *text;
};

void PrintTo(const RealCase &c, std::ostream *os)
{
    *os << c.text;
}

class RealForm : public ::testing::TestWithParam<RealCase>
{};

TEST_P(RealForm, WritesTwentyThreeCharactersAndReadsBack)
{
    const QString text = FormatXMLReal(GetParam().value);
    EXPECT_EQ(text, QString::fromLatin1(GetParam().text));
    // 23 characters hold a sign or blank, 15 significant digits, 'E', the exponent's sign and a
    // 4-digit exponent. Infinities and NaN are right-aligned in blanks, and -0.0 is written as
    // plain zero.
    EXPECT_EQ(text.size(), 23);
    const double back = ParseXMLReal(text);
    const double value = GetParam().value;
    if (std::isnan(value)) {
        EXPECT_TRUE(std::isnan(back));
    } else if (std::isinf(value) || value == 0) {
        EXPECT_EQ(back, value);
    } else {
        // The check is relative because only 15 significant digits are kept; for 1/3 the rest of
        // the digits are lost.
        EXPECT_NEAR(back / value, 1.0, 1e-14); // fifteen significant digits
    }
}

INSTANTIATE_TEST_SUITE_P(
    Storage, RealForm,
    ::testing::Values(RealCase{75, " 7.50000000000000E+0001"}, RealCase{0, " 0.00000000000000E+0000"},
                      RealCase{-0.0, " 0.00000000000000E+0000"}, RealCase{-0.125, "-1.25000000000000E-0001"},
                      RealCase{1.0 / 3.0, " 3.33333333333333E-0001"}, RealCase{1e300, " 1.00000000000000E+0300"},
                      RealCase{4.9406564584124654e-324, " 4.94065645841247E-0324"},
                      RealCase{42000.75, " 4.20007500000000E+0004"},
                      RealCase{std::numeric_limits<double>::infinity(), "                   +Inf"},
                      RealCase{-std::numeric_limits<double>::infinity(), "                   -Inf"},
                      RealCase{std::numeric_limits<double>::quiet_NaN(), "                    Nan"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST(XMLData, NumberReadingIsLocaleFreeAndStrict)
{
    // Leading blanks, '+', an exponent and a leading '.' are accepted. A comma, hex, a bare 'e'
    // and a blank after the sign are all refused, so '.' is the only decimal separator whatever
    // the locale.
    EXPECT_DOUBLE_EQ(ParseXMLReal(u"  -12.5e2"), -1250.0);
    EXPECT_DOUBLE_EQ(ParseXMLReal(u"+3"), 3.0);
    EXPECT_DOUBLE_EQ(ParseXMLReal(u".5"), 0.5);
    for (const QString &bad : {QStringLiteral(""), QStringLiteral("1,5"), QStringLiteral("abc"), QStringLiteral("1e"),
                               QStringLiteral("0x10"), QStringLiteral("- 1")})
        EXPECT_THROW(ParseXMLReal(bad), EConvertError) << bad.toStdString();

    // The full 32-bit range is read; one past INT32_MAX is refused rather than wrapped.
    EXPECT_EQ(ParseXMLInt(u" -2147483648"), INT32_MIN);
    EXPECT_EQ(ParseXMLInt(u"+2147483647"), INT32_MAX);
    for (const QString &bad : {QStringLiteral("2147483648"), QStringLiteral("1.0"), QStringLiteral(""),
                               QStringLiteral("-"), QStringLiteral("12a")})
        EXPECT_THROW(ParseXMLInt(bad), EConvertError) << bad.toStdString();

    XMLNode node(QStringLiteral("R"));
    node.AddAttrF(QStringLiteral("F"), 2.5);
    EXPECT_DOUBLE_EQ(RoundTrip(node)->GetAttrF(u"F"), 2.5);
    EXPECT_THROW(node.GetAttrI(u"Missing"), EInvalidXMLFile);
}

TEST(XMLData, EveryStoredAttributeReaderCallsDamageTheSame)
{
    XMLNode node(QStringLiteral("R"));
    node.AddAttr(QStringLiteral("Bad"), QStringLiteral("1,5"));
    node.AddAttr(QStringLiteral("Empty"), QString());
    node.AddAttr(QStringLiteral("Two"), QStringLiteral("2"));
    node.AddAttr(QStringLiteral("Real"), QStringLiteral(" 2.50000000000000E+0000"));
    node.AddAttr(QStringLiteral("Day"), QStringLiteral("42000.5"));
    node.AddAttr(QStringLiteral("NotGiven"), QStringLiteral("-1"));
    node.AddAttr(QStringLiteral("YearOne"), QStringLiteral("-693593"));
    node.AddAttr(QStringLiteral("After9999"), QStringLiteral("2958466"));
    node.AddAttr(QStringLiteral("NaNDay"), QStringLiteral("Nan"));

    // Absent keeps the default; empty does only where an older form wrote it.
    EXPECT_EQ(ReadInt(node, u"Missing", -1), -1);
    EXPECT_EQ(ReadReal(node, u"Missing", -1), -1);
    EXPECT_EQ(ReadReal(node, u"Empty", -1, evAbsent), -1);
    EXPECT_EQ(ReadInt(node, u"Empty", 7, evAbsent), 7);
    EXPECT_EQ(ReadReal(node, u"Real", -1, evAbsent), 2.5);
    EXPECT_EQ(ReadOrdinal(node, u"Two", 2, 0), 2);
    EXPECT_EQ(ReadFlag(node, u"Missing", true), true);
    EXPECT_EQ(StoredReal(u" 1.5"), 1.5);
    EXPECT_EQ(StoredInt(u"-3"), -3);
    EXPECT_EQ(ReadDate(node, u"Day"), 42000.5);
    EXPECT_EQ(ReadDate(node, u"NotGiven"), -1);
    EXPECT_EQ(ReadDate(node, u"Missing", 7), 7);

    const std::function<void()> damaged[] = {
        [&] { node.GetAttrF(u"Bad"); },         [&] { node.GetAttrI(u"Real"); },
        [&] { node.GetAttrSL(u"Missing"); },    [&] { node.GetAttrF(u"Missing"); },
        [&] { ReadReal(node, u"Bad", 0); },     [&] { ReadReal(node, u"Empty", 0); },
        [&] { ReadInt(node, u"Real", 0); },     [&] { ReadOrdinal(node, u"Two", 1, 0); },
        [&] { ReadFlag(node, u"Two", false); }, [&] { RequireName(node, u"Other"); },
        [&] { StoredReal(u"Nan?"); },           [&] { StoredInt(u"2.0"); },
        [&] { ReadDate(node, u"YearOne"); },    [&] { ReadDate(node, u"After9999", 0); },
        [&] { ReadDate(node, u"NaNDay"); },     [&] { ReadDate(node, u"Missing"); },
    };
    // Every reader is wrapped in a std::function so that one loop checks they all raise
    // EInvalidXMLFile, and the index identifies the one that did not.
    for (size_t i = 0; i < std::size(damaged); ++i)
        EXPECT_THROW(damaged[i](), EInvalidXMLFile) << "reader " << i;
}
